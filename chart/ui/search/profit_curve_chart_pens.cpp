/*
 * Fetches report pens from the chart profile anew at each call.
 */
#include "search/profit_curve_chart_pens.h"

#include "view/chart_pens.h"

namespace chart {

SeriesPen ProfitCurveChartPens::GetPen(int index, bool printing) const {
    return ReadChartPen(&profile_, index, printing);
}

} // namespace chart
