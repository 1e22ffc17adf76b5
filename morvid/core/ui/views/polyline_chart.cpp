/*
 * Joins one value a bar into a connected line. BeginSeries has to run before the points of a
 * series, since it reads the mark kind and makes the next point a starting point.
 */
#include "polyline_chart.h"

namespace morvid {

bool PolylineChart::GetSeriesValue(int, int, double&) {
    return false;
}

int PolylineChart::GetSeriesMark(int) {
    return 0;
}

void PolylineChart::BeginSeries(platform::ui::Canvas&, int series, int) {
    mark_kind_ = GetSeriesMark(series);
    new_line_ = true;
}

void PolylineChart::DrawSeriesPoint(platform::ui::Canvas& dc, int series, int bar) {
    double value = 0;
    // A bar without a value leaves the pen where it stands, so the next value is joined straight
    // across the gap.
    if (!GetSeriesValue(series, bar, value)) return;
    const platform::ui::Point point{BarX(bar) + day_width() / 2, ValueY(value)};
    if (new_line_) {
        dc.move_to(point);
        new_line_ = false;
    } else {
        dc.line_to(point);
    }
    if (mark_kind_ == 1) {
        const int d = day_width() / 8;
        dc.rectangle({point.x - d, point.y - d, point.x + d + 1, point.y + d + 1});
    }
}

} // namespace morvid
