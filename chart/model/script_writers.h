#pragma once
// The condition-language writers of the catalogue rows: the SV lines that define one program
// variable as the row's indicator, on the base price variables O, H, L, C, V and OI, written as
// the row's script form says.
#include "model/indicator_catalog.h"

namespace chart {

// The lines of any row with a script form; nothing for other rows.
std::ostream& WriteIndicatorScript(int row, std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v,
                                   double p1, double p2, double p3);

// The writer of one row, a ScriptWriter; the catalogue holds &WriteRowScript<row> for the rows
// with a script form.
template <int Row>
std::ostream& WriteRowScript(std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v, double p1,
                             double p2, double p3) {
    return WriteIndicatorScript(Row, out, nodeName, argumentIndex, v, p1, p2, p3);
}

} // namespace chart
