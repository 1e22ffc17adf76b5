#include "candle_view.h"

#include "printing_helper.h"

#include <ostream>

namespace morvid {

CCandleView::CCandleView(PAppProfile& profile, ViewFrame& frame, std::unique_ptr<CandleChartSource> source)
    : CandleChart(profile, frame), source_(std::move(source)) {
    source_->AttachChart(this);
}

CCandleView::~CCandleView() {
    source_->DetachChart(this);
}

void CCandleView::OnInitialUpdate() {
    shown_.ReadFrame(frame_, profile_, *source_);
    UpdateChart(true);
}

void CCandleView::OnUpdate(platform::ui::View*, long) {
    shown_.ReadFrame(frame_, profile_, *source_);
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

bool CCandleView::FormatValueLabel(std::ostream& text, double value) {
    text << source_->ValueLabel(value);
    return true;
}

int CCandleView::FormatDateMark(std::ostream& text, int bar) {
    return FormatMonthMark(text, *source_, shown_.first + bar);
}

void CCandleView::GetOHLC(int bar, double& open, double& high, double& low, double& close) {
    source_->GetOHLC(shown_.first + bar, open, high, low, close);
}

void CCandleView::FormatCursorText(std::ostream& text, int bar) {
    if (bar >= 0 && bar < shown_.count) text << source_->CursorText(shown_.first + bar);
}

void CCandleView::OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) {
    printer.set_font(nullptr);
    CPrintingHelper(frame_.Edition().product).DrawHeaderFooter(printer, info, source_->Title());
    CandleChart::OnPrint(printer, info);
}

void CCandleView::OnRButtonDown(unsigned, platform::ui::Point point) {
    frame_.ShowContextMenu(MENU_CHART, point, {});
}

int CCandleView::CursorBar() const {
    return cursor_bar() >= 0 && cursor_bar() < shown_.count ? shown_.first + cursor_bar() : -1;
}

void CCandleView::ScrollToBar(int bar) {
    EnsureVisible(bar - shown_.first);
    if (has_host()) host().update_window();
}

} // namespace morvid
