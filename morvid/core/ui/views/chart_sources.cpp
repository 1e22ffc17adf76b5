/*
 * Counts bars before a date from the newest back, relying on ascending dates.
 */
#include "chart_sources.h"

namespace morvid {

int ChartSource::BarsBefore(ledra::Date date) const {
    int bar = BarCount();
    while (bar > 0 && BarDate(bar - 1) >= date)
        --bar;
    return bar;
}

} // namespace morvid
