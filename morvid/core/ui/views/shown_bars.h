#pragma once
// The bars a chart view shows of its document: the child frame's display period, and where the
// frame's start date lies among the document's bars. Both chart views also mark months alike.
#include "chart_sources.h"
#include "view_frame.h"

#include "core/data/app_profile.h"

#include <iosfwd>

namespace morvid {

class ShownBars {
public:
    // The start limit when the frame has no start date.
    static constexpr int NO_START = 8192;

    // The frame's period (the profile's default width when the frame reports none) and the
    // position of its start date among the source's bars.
    void ReadFrame(const ViewFrame& frame, PAppProfile& profile, const ChartSource& source);
    // With 0 < period < bars the period's bars, starting at the start limit when that is earlier
    // than the last period's bars; otherwise all bars.
    void Compute(int bars);

    int period = 0;
    int start_limit = NO_START;
    int first = 0;
    int count = 0;
};

// The month mark of a document bar: 2 (a line at its left edge, no text) where the month
// changes; the month's text ("05/03") and 0 on the first day past the 15th; else 0. Bar 0 of
// the document has none.
int FormatMonthMark(std::ostream& text, const ChartSource& source, int bar);

} // namespace morvid
