#pragma once
// The moment pages are printed, for the dates and times their footers carry. The test build
// takes a fixed moment from CORVANE_PRINT_TIME (seconds since the epoch) when it is set, so that
// pictures of printed pages stay the same from one day to the next.
#include <ctime>

namespace platform::ui {

std::time_t print_time();

} // namespace platform::ui
