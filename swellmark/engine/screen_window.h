#pragma once
// Which trading days a chart shows: a window of ScreenDays days that ends at the scroll bar's
// value, and the scroll bar's range over the loaded days.
#include <cstdint>

namespace swellmark {

struct DayWindow {
    std::int16_t first = 0;
    std::int16_t last = 0;
    bool operator==(const DayWindow&) const = default;
};

struct ScrollRange {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    bool operator==(const ScrollRange&) const = default;
};

// The window at the scroll value: last = the value, at least `screen_days` and at most
// `day_count`; first = last − screen_days + 1, at least 1. The opening window is the one at
// `day_count`.
DayWindow window_at(int value, int screen_days, int day_count);
// Minimum `screen_days` (or `day_count` when the screen holds more days), maximum and value
// `day_count`: the window opens on the last screen.
ScrollRange scroll_range(int screen_days, int day_count);

} // namespace swellmark
