/*
 * Draws a spread ledger's closes as one series per leg in a single pane, and rebuilds the month
 * columns from the document before the base view handles an update.
 */
#include "ledgers/spread_position_view.h"

#include <memory>

namespace chart {

void SpreadPositionView::OnInitialUpdate() {
    auto* pane = new SpreadPositionPane;
    auto first = std::make_unique<SpreadPositionSeries>(document_, 0);
    // The plain pointer is taken before the move, which leaves `first` empty.
    series0_ = first.get();
    pane->AppendSeries(std::move(first));
    if (document_.legCount() > 1) {
        auto second = std::make_unique<SpreadPositionSeries>(document_, 1);
        series1_ = second.get();
        pane->AppendSeries(std::move(second));
    }
    AppendPane(pane);
    columns_.Rebuild(document_, *series0_, series1_);
    ChartView::OnInitialUpdate();
}

void SpreadPositionView::OnUpdate(platform::ui::View* sender, long hint) {
    // Before the initial update there is no pane and series0_ is null, so dereferencing it below
    // would fail.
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
