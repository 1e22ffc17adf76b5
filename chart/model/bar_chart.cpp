/*
 * Draws a column's value as a filled span between two heights, the base level's and the value's,
 * and skips columns without a value.
 */
#include "model/bar_chart.h"

#include "model/polyline_chart.h"

#include <algorithm>

namespace chart {

void BarChart::Draw(platform::ui::Canvas& dc, int column, int x) {
    double value;
    if (!ValueAt(value, column)) return;
    double minimum = pane->GetMinimum();
    double maximum = pane->GetMaximum();
    double base = 0;
    if (minimum >= 0) {
        base = minimum;
        if (value < base) return;
    } else if (maximum <= 0) {
        base = maximum;
        if (value > base) return;
    }
    // The bar takes the middle half: width 20 gives q 5 and a rectangle from x + 5 to x + 16.
    int q = GetColumnWidth() / 4;
    int yBase = ValueToY(base);
    int yValue = ValueToY(value);
    dc.rectangle({x + q, std::min(yBase, yValue), x + 3 * q + 1, std::max(yBase, yValue)});
}

void BarChart::WriteValue(std::ostream& out, int column) {
    WriteColumnValue(out, *this, column);
}

} // namespace chart
