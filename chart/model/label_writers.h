#pragma once
// The series titles of the catalogue rows, such as "13日平均" for a 13-day moving average, written
// as the row's label form says.
#include "model/indicator_catalog.h"

namespace chart {

// I(p): truncated toward zero, or "?" for the variable parameter.
std::ostream& WriteIntOrMarker(std::ostream& out, double p);
// R(p): the stream's default real format, or "?" for the variable parameter.
std::ostream& WriteRealOrMarker(std::ostream& out, double p);

// The title of any row with a label form; nothing for other rows.
std::ostream& WriteIndicatorLabel(int row, std::ostream& out, int step, double p1, double p2, double p3);

// The writer of one row, a LabelWriter; the catalogue holds &WriteRowLabel<row> for the rows with
// a label form.
template <int Row> std::ostream& WriteRowLabel(std::ostream& out, int step, double p1, double p2, double p3) {
    return WriteIndicatorLabel(Row, out, step, p1, p2, p3);
}

} // namespace chart
