/*
 * Feeds the candle chart from its source; GetSeriesInfo sets the shown range that GetOHLC then
 * relies on.
 */
#include "candle_view.h"

namespace morvid {

void CCandleView::OnUpdate(platform::ui::View*, long) {
    ReadFrame();
    UpdateChart(true);
}

void CCandleView::GetSeriesInfo(int& series, int& bars, double& minimum, double& maximum) {
    shown_.Compute(source_->BarCount());
    series = 1;
    bars = shown_.count;
    minimum = maximum = 0;
    // From the first shown bar on.
    if (shown_.count > 0) source_->RangeLowHigh(shown_.first, source_->BarCount() - 1, minimum, maximum);
}

void CCandleView::GetOHLC(int bar, double& open, double& high, double& low, double& close) {
    // Chart bars count from the first shown one: with first 40, bar 5 reads source bar 45.
    source_->GetOHLC(shown_.first + bar, open, high, low, close);
}

} // namespace morvid
