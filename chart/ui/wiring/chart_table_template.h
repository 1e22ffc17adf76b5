#pragma once
// Joins the chart table to the charting shell: template 131 shows an open chart document as a
// table in a document window whose view menu brings the chart back to the front. The document
// knows the table as its table view; the chart's cursor and property tree move the table.
#include "model/chart_doc.h"

#include <wx/docview.h>

namespace chart {

class IndicatorTable;

// The table shown on the document; null when it has none (or its window has gone).
IndicatorTable* FindChartTable(wxDocument& document);
// The document's link to a table view; false for other views.
bool ClassifyChartTable(wxView& view, DocViewLink& link);

// Called once by the program before the toolkit starts.
void wire_chart_table_template();

} // namespace chart
