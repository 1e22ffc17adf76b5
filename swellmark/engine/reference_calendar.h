#pragma once
// The trading days of the reference stock "1301": the calendar on which the over-reaction scan
// counts its occurrences and along which the calendar dialog and the bar graph run.
#include "engine/swell_state.h"

namespace swellmark {

inline constexpr const char* ReferenceCode = "1301";

class ReferenceCalendar {
public:
    // The loaded stock's dates (DayDate 1..DayCount) become the reference days; ReferenceDayCount
    // follows.
    void take_loaded(SwellState& state);

    int count() const { return count_; }
    // Reference day k, 1..count().
    double date(int k) const { return dates_[k]; }
    // The reference day an event on `date` counts on: the first reference day on or after it
    // (1 for a date before the first); 0 for a date after the last, which no day takes.
    int day_on_or_after(double date) const;

private:
    int count_ = 0;
    DayDates dates_{};
};

} // namespace swellmark
