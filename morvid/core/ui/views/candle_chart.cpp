/*
 * Draws one bar at a time: series 0 as a candle from the prices GetOHLC supplies, other series
 * through the line chart.
 */
#include "candle_chart.h"

#include <algorithm>

namespace morvid {

void CandleChart::GetOHLC(int, double& open, double& high, double& low, double& close) {
    open = high = low = close = 0;
}

void CandleChart::DrawSeriesPoint(platform::ui::Canvas& dc, int series, int bar) {
    if (series != 0) {
        PolylineChart::DrawSeriesPoint(dc, series, bar);
        return;
    }
    double open = 0, high = 0, low = 0, close = 0;
    GetOHLC(bar, open, high, low, close);
    const int x = BarX(bar);
    // Integer division: a width of 20 gives 2, so the body runs from x + 2 to x + 15; below 8 it
    // gives 0.
    const int eighth = day_width() / 8;
    const int top = ValueY(std::max(open, close));
    const int bottom = ValueY(std::min(open, close));
    const std::optional<platform::ui::Colorref> brush = dc.brush();
    if (open < close)
        dc.set_brush(std::nullopt);
    else
        dc.set_brush(platform::ui::rgb(0, 0, 0));
    // The added 1 keeps the rectangle's height above zero when open equals close.
    dc.rectangle({x + eighth, top, x + eighth * 7 + 1, bottom + 1});
    dc.set_brush(brush);
    const int centre = x + day_width() / 2;
    if (high > std::max(open, close)) dc.line({centre, top}, {centre, ValueY(high)});
    if (low < std::min(open, close)) dc.line({centre, bottom}, {centre, ValueY(low)});
}

} // namespace morvid
