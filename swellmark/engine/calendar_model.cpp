/*
 * Keeps a year and a month-bar value, finds the stretch of reference trading days that falls in
 * that month, and fills the day cells from it. Whatever moves the month runs set_month_range
 * before draw, because draw reads the index range the former leaves behind. The year buttons
 * change the fields directly, while the bar goes through a handler that can set the bar again and
 * so re-enter itself. A click joins the same year and bar value with the cell's text to make the
 * chosen date.
 */
#include "engine/calendar_model.h"

#include "engine/number_text.h"
#include "engine/ole_date.h"

#include <algorithm>

namespace swellmark {

namespace {

constexpr platform::ui::Colorref Red = platform::ui::rgb(255, 0, 0);
constexpr platform::ui::Colorref Black = platform::ui::rgb(0, 0, 0);

// For December this asks for month 13, so it relies on DateSerial carrying into the next January.
int days_in_month(int year, int month) {
    return static_cast<int>(DateSerial(year, month + 1, 1) - DateSerial(year, month, 1));
}

} // namespace

CalendarModel::CalendarModel(SwellState& state, Message message) : state_(state), message_(std::move(message)) {}

bool CalendarModel::open() {
    reference_.take_loaded(state_);
    // first_date() and last_date() read days 1 and count, so an empty calendar has to leave before
    // them.
    if (reference_.count() == 0) return false;
    CivilDate first = civil_date(first_date()), last = civil_date(last_date());
    y1_ = first.year, m1_ = first.month, d1_ = first.day;
    y2_ = last.year, m2_ = last.month, d2_ = last.day;
    year_ = y2_;
    set_month_range(y2_, m2_);
    // Set quietly: the calendar opens on this month whatever the bar held.
    month_value_ = m2_;
    draw(y2_, m2_);
    return true;
}

std::string CalendarModel::data_range_text() const {
    auto t = [](int n) { return std::to_string(n); };
    return "データは " + t(y1_) + "年" + t(m1_) + "月" + t(d1_) + "日 から " + t(y2_) + "年" + t(m2_) + "月" + t(d2_) +
           "日 までです";
}

void CalendarModel::set_month_range(int year, int month) {
    int count = reference_.count();
    // Day 0 is the last day of the month before, so the month's dates are those above `before` and
    // up to `end`. Both searches below rely on the dates ascending.
    double before = DateSerial(year, month, 0), end = DateSerial(year, month + 1, 0);
    int k = 1;
    while (k <= count && reference_date(k) <= before)
        ++k;
    first_index_ = k;
    k = first_index_ + 1;
    while (k <= count && reference_date(k) <= end)
        ++k;
    last_index_ = k - 1;
}

void CalendarModel::draw(int year, int month) {
    shown_year_ = year;
    shown_month_ = month;
    date_label_ = format_number(year % 100, "00") + "/" + format_number(month, "00") + "/";
    cells_.fill(DayCell{});
    // A 31-day month that begins in cell 6 ends in cell 36, the last of the 37.
    int c = weekday(DateSerial(year, month, 1));
    for (int d = 1, n = days_in_month(year, month); d <= n && c < CalendarCells; ++d, ++c)
        cells_[c] = {std::to_string(d), Red};
    // The cells and the month's trading days walked together: a cell showing the day of the
    // current trading day turns black and the walk takes the next one.
    int k = first_index_;
    // When the whole data lies before the month, first_index_ is count + 1; the cap then keeps the
    // walk from reading past the last date.
    int last = std::min(last_index_, reference_.count());
    for (int cell = 0; cell < CalendarCells && k <= last; ++cell) {
        if (cells_[cell].text == std::to_string(civil_date(reference_date(k)).day)) {
            cells_[cell].color = Black;
            ++k;
        }
    }
}

void CalendarModel::set_month_value(int value) {
    value = std::clamp(value, MonthBarMin, MonthBarMax);
    // This stops the handler and the setter from calling each other without end: month_value_ is
    // stored before the handler runs, so setting the same value again returns here.
    if (value == month_value_) return;
    month_value_ = value;
    handle_month(value);
}

void CalendarModel::show_chosen_month() {
    // 0 and 13 are turning positions of the bar, not months that can be drawn.
    if (month_value_ < 1 || month_value_ > 12) return;
    // Besides saving work, leaving here keeps the date label, which draw would overwrite.
    if (shown_year_ == year_ && shown_month_ == month_value_) return;
    set_month_range(year_, month_value_);
    draw(year_, month_value_);
}

void CalendarModel::next_year() {
    if (reference_.count() == 0) return;
    // Compares the day before the target month with the end of the data. With data to 25 February
    // 2000, February 1999 may advance (31 January is earlier), but March 1999 may not (29 February
    // is later).
    if (DateSerial(year_ + 1, month_value_, 0) < last_date()) {
        ++year_;
        set_month_range(year_, month_value_);
        draw(year_, month_value_);
        return;
    }
    // Back to the last month of the data, drawn, with one message.
    year_ = y2_;
    // Assigned directly rather than through set_month_value, so the handler does not run and
    // cannot add a message of its own.
    month_value_ = m2_;
    show_chosen_month();
    message_(OutOfRangeMessage, OutOfRangeTitle);
}

void CalendarModel::previous_year() {
    if (reference_.count() == 0) return;
    // Here the last day of the target month must come after the first date. With data from 1
    // November 1999, November 2000 may go back (30 November), October 2000 may not (31 October).
    if (DateSerial(year_ - 1, month_value_ + 1, 0) > first_date()) {
        --year_;
        set_month_range(year_, month_value_);
        draw(year_, month_value_);
        return;
    }
    year_ = y1_;
    month_value_ = m1_;
    show_chosen_month();
    message_(OutOfRangeMessage, OutOfRangeTitle);
}

void CalendarModel::month_changed(int value) {
    if (reference_.count() == 0) return;
    handle_month(value);
    // A day click picks in the month the bar and the year name: the calendar shows that month.
    show_chosen_month();
}

void CalendarModel::handle_month(int value) {
    month_value_ = std::clamp(value, MonthBarMin, MonthBarMax);
    double before = DateSerial(year_, month_value_, 0);
    if (before > last_date()) {
        // With data to February 2000, choosing month 12 of 2000 sets the bar to 2; the nested run
        // draws February, and the message follows once that is done.
        set_month_value(m2_);
        message_(OutOfRangeMessage, OutOfRangeTitle);
        return;
    }
    if (before < first_date()) {
        set_month_value(m1_);
        message_(OutOfRangeMessage, OutOfRangeTitle);
        return;
    }
    // The ends of the bar turn the year; the value set runs this handler again for the month
    // it names, and the month is then drawn here as well.
    if (month_value_ == MonthBarMin) {
        --year_;
        set_month_value(12);
    } else if (month_value_ == MonthBarMax) {
        // From 13 in 1999 the year becomes 2000 before the bar is set to 1, because the nested run
        // reads year_ and must see January 2000.
        ++year_;
        set_month_value(1);
    }
    double first = DateSerial(year_, month_value_, 1);
    if (DateSerial(y1_, m1_, 1) <= first && first <= DateSerial(y2_, m2_, 1)) {
        set_month_range(year_, month_value_);
        draw(year_, month_value_);
    } else {
        message_(NoDataMessage, NoDataTitle);
    }
}

void CalendarModel::day_clicked(int cell) {
    if (cell < 0 || cell >= CalendarCells) return;
    const std::string& text = cells_[cell].text;
    int day = text.empty() ? 0 : std::stoi(text);
    // The pick and its label are stored before the checks below, so a message does not undo them.
    state_.ChosenDate = DateSerial(year_, month_value_, day);
    date_label_ = short_date_text(state_.ChosenDate);
    if (reference_.count() == 0) {
        message_(NoDataMessage, NoDataTitle);
        return;
    }
    if (state_.ChosenDate < first_date() || state_.ChosenDate > last_date()) message_(NoDataMessage, NoDataTitle);
    bool trading = false;
    for (int k = 1; k <= reference_.count() && !trading; ++k)
        trading = reference_date(k) == state_.ChosenDate;
    if (!trading) message_(NoDataMessage, NoDataTitle);
}

} // namespace swellmark
