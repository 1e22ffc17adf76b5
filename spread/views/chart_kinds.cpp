/*
 * Draws a single column at a time as a line point, a candle or a bar. PolylineChart carries its
 * marker kind and pen state from begin_series through the columns that follow, so begin_series
 * must run before the first column of each series. CandleChart draws series 0 itself and hands the
 * other series to the line drawing.
 */
#include "views/chart_kinds.h"

#include <algorithm>

namespace corspr {

using platform::ui::Canvas;
using platform::ui::Rect;

void PolylineChart::begin_series(Canvas&, int series, int) {
    marker_kind(marker_, series);
    // The first column with a value then only positions the pen, so no line runs in from the
    // previous series.
    pen_up_ = true;
}

void PolylineChart::draw_column(Canvas& dc, int series, int column) {
    double v = 0;
    if (!get_value(v, series, column)) return;
    const platform::ui::Point point{column_x(column) + column_width() / 2, value_y(v)};
    if (pen_up_) {
        dc.move_to(point);
        pen_up_ = false;
    } else {
        dc.line_to(point);
    }
    if (marker_ == 1) {
        const int w = column_width() / 8;
        dc.rectangle(Rect{point.x - w, point.y - w, point.x + w + 1, point.y + w + 1});
    }
}

void CandleChart::draw_column(Canvas& dc, int series, int column) {
    if (series != 0) {
        PolylineChart::draw_column(dc, series, column);
        return;
    }
    double open = 0, high = 0, low = 0, close = 0;
    if (!get_four_prices(open, high, low, close, column)) return;
    const std::optional<platform::ui::Colorref> brush = dc.brush();
    double upper = close;
    double lower = open;
    // An unchanged day (open equal to close) counts as a falling one and gets the black body.
    if (open >= close) {
        dc.set_brush(platform::ui::rgb(0, 0, 0));
        upper = open;
        lower = close;
    } else {
        dc.set_brush(std::nullopt);
    }
    const int x = column_x(column);
    const int w8 = column_width() / 8;
    const int y_upper = value_y(upper);
    const int y_lower = value_y(lower);
    // The body leaves an eighth free on each side: at width 16 it runs from x + 2 to x + 15.
    dc.rectangle(Rect{x + w8, y_upper, x + 7 * w8 + 1, y_lower + 1});
    const int xm = x + column_width() / 2;
    if (high > upper) dc.line({xm, y_upper}, {xm, value_y(high)});
    if (low < lower) dc.line({xm, y_lower + 1}, {xm, value_y(low)});
    dc.set_brush(brush);
}

void BarChart::draw_column(Canvas& dc, int series, int column) {
    double v = 0;
    if (!get_value(v, series, column)) return;
    const int x = column_x(column);
    const int q = column_width() / 4;
    // With a positive minimum, zero lies off the scale, so bars stand on the minimum instead.
    int base = minimum() > 0 ? value_y(minimum()) : value_y(0);
    // Never above the view's top edge.
    if (base < 0) base = 0;
    const int y = value_y(v);
    // Ordering the two heights lets a negative value hang below the zero line.
    dc.rectangle(Rect{x + q, std::min(y, base), x + 3 * q + 1, std::max(y, base)});
}

} // namespace corspr
