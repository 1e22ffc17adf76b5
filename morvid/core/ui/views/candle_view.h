#pragma once
// CCandleView: candlesticks of the daily prices of one code over the frame's display period,
// with month marks, the bar's prices in the status bar and a page header in print.
#include "candle_chart.h"
#include "chart_sources.h"
#include "shown_bars.h"

#include <memory>

namespace morvid {

class CCandleView : public CandleChart, public ChartCursor {
public:
    CCandleView(PAppProfile& profile, ViewFrame& frame, std::unique_ptr<CandleChartSource> source);
    ~CCandleView() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnRButtonDown(unsigned flags, platform::ui::Point point) override;

    // ChartCursor
    int CursorBar() const override;
    void ScrollToBar(int bar) override;

    const ShownBars& shown() const { return shown_; }

protected:
    void GetSeriesInfo(int& series, int& bars, double& minimum, double& maximum) override;
    bool FormatValueLabel(std::ostream& text, double value) override;
    int FormatDateMark(std::ostream& text, int bar) override;
    void GetOHLC(int bar, double& open, double& high, double& low, double& close) override;
    void FormatCursorText(std::ostream& text, int bar) override;

private:
    std::unique_ptr<CandleChartSource> source_;
    ShownBars shown_;
};

} // namespace morvid
