#pragma once
// The chart pens of the "Chart" profile section by slot: -4 "CursorPen", -3 "LabelPen",
// -2 "ScalePen", -1 "AxisPen", 0 to 9 "Series1Pen" to "Series10Pen" (series slots taken modulo
// 10). Every window that draws with the chart pens reads them here.
#include "view/chart_view_services.h"

#include <model/series_pane.h>

namespace chart {

// Pen slots below 0; series use their place in the pane.
enum ChartPenSlot : int { CursorPen = -4, LabelPen = -3, ScalePen = -2, AxisPen = -1 };

// The screen or print pen of a slot. A stored triple that cannot be read or is automatic
// (negative style) takes the slot's default, and the pair is written back in that concrete form.
// Without a profile, the defaults.
SeriesPen ReadChartPen(ChartProfile* profile, int index, bool printing);

} // namespace chart
