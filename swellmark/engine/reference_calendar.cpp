/*
 * Copies the loaded stock's dates and finds days among them by binary search, which needs the
 * dates in ascending order.
 */
#include "engine/reference_calendar.h"

#include <algorithm>

namespace swellmark {

void ReferenceCalendar::take_loaded(SwellState& state) {
    count_ = std::clamp<int>(state.DayCount, 0, LastStorageDay);
    std::copy(state.DayDate.begin() + 1, state.DayDate.begin() + 1 + count_, dates_.begin() + 1);
    state.ReferenceDayCount = static_cast<std::int16_t>(count_);
}

int ReferenceCalendar::day_on_or_after(double date) const {
    auto first = dates_.begin() + 1, last = dates_.begin() + 1 + count_;
    auto at = std::lower_bound(first, last, date);
    // Measured from begin(), not from first, so the third date gives day 3.
    return at == last ? 0 : static_cast<int>(at - dates_.begin());
}

} // namespace swellmark
