/*
 * Draws a series as one connected line and writes its values as text. BeginDraw resets the pen,
 * Draw adds one column per call, and EndDraw finishes the line, so they must run in that order.
 */
#include "model/polyline_chart.h"

#include <cmath>
#include <ios>

namespace chart {

void WriteLineValueText(std::ostream& out, double value) {
    if (value >= 10000 || value <= -10000) {
        // Truncated in double: an int cannot hold every value a series reaches.
        double whole = std::trunc(value >= 0 ? value + 0.5 : value - 0.5);
        std::ios::fmtflags flags = out.flags();
        std::streamsize precision = out.precision();
        out.setf(std::ios::fixed, std::ios::floatfield);
        out.precision(0);
        out << whole;
        out.flags(flags);
        out.precision(precision);
        return;
    }
    std::streamsize precision = out.precision(4);
    out << value;
    out.precision(precision);
}

void PolylineChart::BeginDraw(platform::ui::Canvas&, int, int) {
    markerKind_ = MarkerKind();
    penDown_ = false;
}

void PolylineChart::Draw(platform::ui::Canvas& dc, int column, int x) {
    double value;
    if (!ValueAt(value, column)) return;
    // Written as a negation so that NaN is skipped too.
    if (pane->IsLogarithmic() && !(value > 0)) return;
    int w = GetColumnWidth();
    platform::ui::Point p{x + w / 2, ValueToY(value)};
    if (penDown_) {
        dc.line_to(p);
    } else {
        dc.move_to(p);
        penDown_ = true;
    }
    if (markerKind_ == 1) {
        // A column 16 wide gives e = 2, a square of 5 pixels centred on the point.
        int e = w / 8;
        dc.rectangle({p.x - e, p.y - e, p.x + e + 1, p.y + e + 1});
        // The next segment starts from the point itself.
        dc.move_to(p);
    }
    last_ = p;
}

void PolylineChart::EndDraw(platform::ui::Canvas& dc, int, int) {
    // Sets the last point, which the line to it leaves out.
    if (penDown_) dc.line_to({last_.x + 1, last_.y});
}

void PolylineChart::WriteValue(std::ostream& out, int column) {
    WriteColumnValue(out, *this, column);
}

} // namespace chart
