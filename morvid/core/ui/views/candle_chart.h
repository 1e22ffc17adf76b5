#pragma once
// CandleChart: series 0 as candlesticks (a hollow body for a rising day, a black one otherwise,
// wicks to the high and the low); further series as lines.
#include "polyline_chart.h"

namespace morvid {

class CandleChart : public PolylineChart {
public:
    using PolylineChart::PolylineChart;

protected:
    virtual void GetOHLC(int bar, double& open, double& high, double& low, double& close);

    void DrawSeriesPoint(platform::ui::Canvas& dc, int series, int bar) override;
};

} // namespace morvid
