#pragma once
// The ids of the windows' controls, after their names: CommandN, LabelN, TextN and the rest.
// The same number means the same control name in every window (the window's title tells them
// apart); window tests find controls by them.
namespace swellmark::ids {

constexpr int command(int n) {
    return 1000 + n;
}
constexpr int label(int n) {
    return 1100 + n;
}
constexpr int text(int n) {
    return 1200 + n;
}
constexpr int grid(int n) {
    return 1300 + n;
}
constexpr int picture(int n) {
    return 1400 + n;
}
constexpr int scroll(int n) {
    return 1500 + n;
}
constexpr int progress(int n) {
    return 1600 + n;
}
constexpr int list(int n) {
    return 1700 + n;
}

// The calendar's control arrays: day cells Cday(0..36), weekday heads WEEK(0) and Cweek(1..6),
// and its year buttons.
constexpr int day_cell(int c) {
    return 1800 + c;
}
constexpr int weekday_head(int n) {
    return 1850 + n;
}
constexpr int PreviousYear = 1901;
constexpr int NextYear = 1902;

} // namespace swellmark::ids
