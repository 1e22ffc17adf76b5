#include "ledgers/spread_position_view.h"

namespace chart {

void SpreadPositionView::OnInitialUpdate() {
    auto* pane = new SpreadPositionPane;
    series0_ = new SpreadPositionSeries(document_, 0);
    pane->AppendSeries(series0_);
    if (document_.legCount() > 1) {
        series1_ = new SpreadPositionSeries(document_, 1);
        pane->AppendSeries(series1_);
    }
    AppendPane(pane);
    columns_.Rebuild(document_, *series0_, series1_);
    ChartView::OnInitialUpdate();
}

void SpreadPositionView::OnUpdate(platform::ui::View* sender, long hint) {
    if (!GetFirstPane()) return;
    columns_.Rebuild(document_, *series0_, series1_);
    ChartView::OnUpdate(sender, hint);
}

void SpreadPositionView::GetLayout(ChartLayout& layout) {
    layout.columnCount = columns_.count();
    layout.columnWidth = ColumnWidth;
    layout.cursorShown = false;
}

} // namespace chart
