#pragma once
// The spread ledger's table. In the block view: per leg a triangle of the current date's prices
// and spreads between every pair of delivery months (farthest month at the top), and with two legs
// a cross block of the legs traded in their ratio. In the list view: one leg's closes of every
// contract rank date by date, with a separator and a fresh heading after each roll-over.
#include "ledger_chart.h"
#include "spread_doc.h"

#include <platform/settings_store.h>
#include <platform/ui/grid/selection_table.h>

#include <vector>

namespace chart {

class SpreadTable : public platform::ui::SelectionTable {
public:
    static constexpr int kCommandChart = 32800;
    static constexpr int kContextMenu = 142;
    // Row map entries of the list view besides date indexes.
    static constexpr int HeadingRow = -1;
    static constexpr int SeparatorRow = -2;

    SpreadTable(SpreadDoc& document, const platform::Profile& profile, OpenDailyChart openChart);

    void OpenSpreadChart();
    void OpenContractChart(int leg);
    int RowOfDate(int index) const;
    bool IsCommandEnabled(int id) const;
    bool OnCommand(int id) override;

    const std::vector<int>& rowMap() const { return rowMap_; }
    int block1End() const { return block1End_; }
    int block2Start() const { return block2Start_; }
    platform::ui::Colorref negativeColor() const { return negativeColor_; }

    // The builders of the two openers' requests; public for tests.
    static int BuildContractChart(ChartDoc& document, const LedgerChartRequest& request);
    static int BuildSpreadChart(ChartDoc& document, const LedgerChartRequest& request);

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;
    void OnSelectionChanged(int row, int column) override;

private:
    // Where a block-view row lies: which block (0, 1 for the legs, 2 the cross block, -1 none),
    // its local row and the block's size.
    struct BlockPlace {
        int block = -1;
        int row = 0;
        int size = 0;
    };
    BlockPlace PlaceOf(int row) const;
    int ListLeg() const { return document_.view() > 0 ? 1 : 0; }
    void BuildRowMap();
    void WriteBlockCell(std::ostream& out, platform::ui::Colorref& color, int row, int column);
    void WriteListCell(std::ostream& out, int row, int column);
    // Puts the cursor on the ledger's date and hands the request to the open-chart call.
    void StartChart(LedgerChartRequest& request);

    SpreadDoc& document_;
    const platform::Profile& profile_;
    OpenDailyChart openChart_;
    std::vector<int> rowMap_;
    int block1End_ = 0;
    int block2Start_ = 0;
    platform::ui::Colorref negativeColor_ = 255;
};

} // namespace chart
