#pragma once
// The option ledger's table: the day's summary, the column titles and one row per strike with
// the call's and the put's closes, Black-Scholes values, implied volatilities, deltas and thetas.
// Any price, model or IV cell opens a daily chart of the underlying and that option.
#include "ledger_chart.h"
#include "option_doc.h"

#include <platform/ui/grid/selection_table.h>

namespace chart {

class OptionTable : public platform::ui::SelectionTable {
public:
    static constexpr int kCommandChart = 32817;
    static constexpr int kContextMenu = 145;
    static constexpr platform::ui::Colorref ComputedColor = 0x404040;

    OptionTable(OptionDoc& document, OpenDailyChart openChart);

    void OpenOptionChart();
    // The table's own command and the document's.
    bool IsCommandEnabled(int id) const;
    bool OnCommand(int id) override;
    void OnDraw(platform::ui::Canvas& canvas) override;
    // The at-the-money triangle, or nothing while the underlying has no price.
    std::optional<std::vector<platform::ui::Point>> MarkerPoints() const;

    // The builder of OpenOptionChart's request; public for tests.
    static int BuildChart(ChartDoc& document, const LedgerChartRequest& request);

protected:
    void GetSize(int& rows, int& columns) override;
    void GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;
    void OnSelectionChanged(int row, int column) override;

private:
    OptionDoc& document_;
    OpenDailyChart openChart_;
};

} // namespace chart
