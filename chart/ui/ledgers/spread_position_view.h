#pragma once
// The left pane of a spread ledger's frame: the current date's closes by delivery month, one
// 16-pixel column per month and one line per leg, without a cursor and without stored scales.
#include "search/spread_doc.h"
#include "search/spread_position_series.h"
#include "view/chart_view.h"

namespace chart {

class SpreadPositionPane : public ChartPane {
public:
    void GetStoredScale(PaneScaleSettings&) override {}
    std::string GetName() const override { return {}; }
};

class SpreadPositionView : public ChartView {
public:
    static constexpr int ColumnWidth = 16;

    explicit SpreadPositionView(const SpreadDoc& document) : document_(document) {}

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    int SetCursorColumn(int, bool) override { return 0; }
    void GetLayout(ChartLayout& layout) override;
    int WriteAxisLabel(std::ostream& out, int column) override { return columns_.WriteAxisLabel(out, column); }
    void WriteValues(std::ostream&, int) override {}

    const SpreadPositionColumns& columns() const { return columns_; }
    SpreadPositionSeries* series(int leg) const { return leg == 0 ? series0_ : series1_; }

private:
    const SpreadDoc& document_;
    SpreadPositionColumns columns_;
    // Owned by the pane.
    SpreadPositionSeries* series0_ = nullptr;
    SpreadPositionSeries* series1_ = nullptr;
};

} // namespace chart
