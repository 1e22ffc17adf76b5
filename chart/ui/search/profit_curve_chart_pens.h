#pragma once
// The report's pens in programs: the chart pens of the profile, as the chart windows read them.
#include "search/views/profit_curve_view.h"

#include "view/chart_view_services.h"

namespace chart {

class ProfitCurveChartPens : public ProfitCurvePens {
public:
    explicit ProfitCurveChartPens(ChartProfile& profile) : profile_(profile) {}
    SeriesPen GetPen(int index, bool printing) const override;

private:
    ChartProfile& profile_;
};

} // namespace chart
