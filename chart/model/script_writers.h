#pragma once
// The condition-language writers of catalogue rows 2 to 43: the SV lines that define one program
// variable as the row's indicator, on the base price variables O, H, L, C, V and OI.
#include "model/indicator_catalog.h"

namespace chart {

// The lines of any row 2 to 43; nothing for other rows.
std::ostream& WriteIndicatorScript(int row, std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v,
                                   double p1, double p2, double p3);

// The writer of one row, a ScriptWriter; the catalogue holds &WriteRowScript<row> for rows 2 to 43.
template <int Row>
std::ostream& WriteRowScript(std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v, double p1,
                             double p2, double p3) {
    return WriteIndicatorScript(Row, out, nodeName, argumentIndex, v, p1, p2, p3);
}

} // namespace chart
