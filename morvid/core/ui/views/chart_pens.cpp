#include "chart_pens.h"

namespace morvid {

namespace {

constexpr char SECTION_CHART[] = "Chart";

// Series beyond the tenth take the pens of their index modulo 10; anything below the cursor pen
// the axis pen's.
int PenIndexOf(int index) {
    if (index > LAST_CHART_PEN) return index % 10;
    if (index < FIRST_CHART_PEN) return AXIS_PEN;
    return index;
}

} // namespace

const char* ChartPenName(int index) {
    return common::chart_pen_key(PenIndexOf(index));
}

ChartPenPair DefaultChartPen(int index) {
    return common::default_chart_pen(PenIndexOf(index));
}

std::string FormatChartPen(const ChartPenPair& pen) {
    return common::format_chart_pen(pen, true);
}

bool ParseChartPen(std::string_view text, ChartPenPair& pen) {
    return common::parse_whole_chart_pen(text, pen);
}

ChartPenPair ReadChartPen(const platform::Profile& profile, int index) {
    ChartPenPair pen;
    if (ParseChartPen(profile.get_string(SECTION_CHART, ChartPenName(index)), pen)) return pen;
    pen = DefaultChartPen(index);
    profile.write_string(SECTION_CHART, ChartPenName(index), FormatChartPen(pen));
    return pen;
}

} // namespace morvid
