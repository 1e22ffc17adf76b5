#pragma once
// The trading-date calendar of the date-bound over-reaction analyses: one month at a time in 37
// day cells (a week a row, Sunday first), the trading days of the reference stock "1301" in
// black and the other days red; the year buttons and the month bar move it within the data, and
// a click on a cell picks ChosenDate. Messages go through `message` (text, title; OK only).
#include "engine/reference_calendar.h"
#include "engine/swell_state.h"

#include <platform/ui/canvas.h>

#include <array>
#include <functional>
#include <string>

namespace swellmark {

inline constexpr int CalendarCells = 37;
// The month bar runs from 0 (December of the year before) to 13 (January of the next).
inline constexpr int MonthBarMin = 0;
inline constexpr int MonthBarMax = 13;

inline constexpr const char* OutOfRangeMessage = "指定した年月が範囲外です";
inline constexpr const char* OutOfRangeTitle = "指定のし直しです";
inline constexpr const char* NoDataMessage = "この年月日のデータはありません";
inline constexpr const char* NoDataTitle = "指定年月日の修正が必要です";

struct DayCell {
    std::string text; // the day of the month, empty for a cell outside it
    platform::ui::Colorref color = platform::ui::rgb(0, 0, 0);
    bool operator==(const DayCell&) const = default;
};

class CalendarModel {
public:
    using Message = std::function<void(const std::string& text, const std::string& title)>;

    CalendarModel(SwellState& state, Message message);

    // The stock just loaded (the reference stock "1301") becomes the reference calendar
    // (ReferenceDayCount follows) and the calendar opens on the month of its last trading day;
    // false, with nothing shown, when it has no days.
    bool open();

    // "データは 1999年11月1日 から 2000年2月25日 までです".
    std::string data_range_text() const;
    int year() const { return year_; }
    // The month bar's value: the month shown, 0 or 13 only while it turns the year.
    int month_value() const { return month_value_; }
    // Reference indexes of the month shown (the last below the first when it has none).
    int first_index() const { return first_index_; }
    int last_index() const { return last_index_; }
    const std::array<DayCell, CalendarCells>& cells() const { return cells_; }
    // "00/02/" for the month shown, the picked date "2000/02/10" after a click.
    const std::string& date_label() const { return date_label_; }

    void next_year();
    void previous_year();
    // The month bar moved to `value` (by the user or by this model).
    void month_changed(int value);
    void day_clicked(int cell);

private:
    // The month bar's change handler; it runs again for a value it sets.
    void handle_month(int value);
    // The month bar takes `value`; a change runs the handler again for it.
    void set_month_value(int value);
    // Draws the month of the year and the bar when another is shown, so that what a day click
    // picks is what the user sees.
    void show_chosen_month();
    void set_month_range(int year, int month);
    void draw(int year, int month);
    double reference_date(int k) const { return reference_.date(k); }
    double first_date() const { return reference_date(1); }
    double last_date() const { return reference_date(reference_.count()); }

    SwellState& state_;
    Message message_;
    ReferenceCalendar reference_;
    int y1_ = 0, m1_ = 0, d1_ = 0, y2_ = 0, m2_ = 0, d2_ = 0;
    int year_ = 0;
    int month_value_ = 1;
    int first_index_ = 0, last_index_ = 0;
    int shown_year_ = 0, shown_month_ = 0;
    std::array<DayCell, CalendarCells> cells_{};
    std::string date_label_;
};

} // namespace swellmark
