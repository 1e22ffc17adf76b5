#pragma once
// CCandleView: candlesticks of the daily prices of one code over the frame's display period,
// with month marks, the bar's prices in the status bar and a page header in print.
#include "candle_chart.h"
#include "document_chart.h"

namespace morvid {

class CCandleView : public DocumentChart<CandleChart, CandleChartSource> {
public:
    using DocumentChart::DocumentChart;

    void OnUpdate(platform::ui::View* sender, long hint) override;

protected:
    void GetSeriesInfo(int& series, int& bars, double& minimum, double& maximum) override;
    void GetOHLC(int bar, double& open, double& high, double& low, double& close) override;
};

} // namespace morvid
