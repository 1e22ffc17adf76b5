/*
 * Turns a frame's period and start date into the run of bars to show, where ReadFrame has to run
 * before Compute because it stores the period and start_limit that Compute fits to the bar count;
 * month marks come from comparing the dates of neighbouring bars.
 */
#include "shown_bars.h"

#include <algorithm>
#include <ostream>

namespace morvid {

void ShownBars::ReadFrame(const ViewFrame& frame, PAppProfile& profile, const ChartSource& source) {
    period = frame.GetPeriod();
    if (period < 0) period = profile.DefaultDayWidth(-1);
    const ledra::Date start = frame.GetStartDate();
    start_limit = start ? source.BarsBefore(start) : NO_START;
}

void ShownBars::Compute(int bars) {
    if (period > 0 && period < bars) {
        count = period;
        // With 500 bars and period 70, a limit of 300 gives first 300, while 480 gives 430.
        first = std::min(bars - period, start_limit);
    } else {
        count = std::max(bars, 0);
        first = 0;
    }
}

int FormatMonthMark(std::ostream& text, const ChartSource& source, int bar) {
    if (bar <= 0) return 0;
    const ledra::Date date = source.BarDate(bar);
    const ledra::Date previous = source.BarDate(bar - 1);
    if (!date || !previous) return 0;
    if (ledra::Month(date) != ledra::Month(previous)) return 2;
    if (date.day() > 15 && previous.day() <= 15) text << ledra::Month(date);
    return 0;
}

} // namespace morvid
