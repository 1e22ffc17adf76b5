#pragma once
// The spread program's tables on the shared grid: the four prices of a contract, the closes of all
// contract months of a commodity, and the spread blocks of one or two commodities on one day.
#include "engine/multi_futures_doc2.h"
#include "engine/single_futures_doc.h"
#include "engine/spread_block_cells.h"
#include "views/spread_commands.h"

#include <platform/ui/grid/selection_table.h>

namespace corspr {

// How the spread program's tables are drawn, fitted and exported.
platform::ui::TableGeometry spread_table_geometry();

// Whether a table serves a command, and whether it is enabled now.
class CommandTable {
public:
    virtual ~CommandTable() = default;
    virtual bool Serves(int command) const = 0;
    virtual bool IsCommandEnabled(int) { return true; }
};

class FourPricesTable : public platform::ui::TableWindow {
public:
    explicit FourPricesTable(const SingleFuturesDoc& doc);

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;

private:
    const SingleFuturesDoc& doc_;
};

class MonthlySpreadTable : public platform::ui::SelectionTable, public CommandTable {
public:
    MonthlySpreadTable(MultiFuturesDoc& doc, SpreadWindows& windows);

    bool Serves(int command) const override;
    bool OnCommand(int id) override;

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;
    void OnSelectionChanged(int row, int column) override;

private:
    MultiFuturesDoc& doc_;
    SpreadWindows& windows_;
};

class SpreadBlockTable : public platform::ui::SelectionTable, public CommandTable {
public:
    // `day`: the day to show first, or the nearest earlier trading day.
    SpreadBlockTable(MultiFuturesDoc& doc, SpreadWindows& windows, ledra::Date day);

    int GetPosition() const { return position_; }

    bool Serves(int command) const override;
    bool IsCommandEnabled(int command) override;
    bool OnCommand(int id) override;
    void OnInitialUpdate() override;

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;

    // One cell of the block of `spread` on the shown day.
    virtual void WriteBlockCell(std::ostream& out, const ledra::FuturesSpread& spread, int row, int column);
    virtual bool CanStep(int step);
    virtual bool AcceptsDay(int position);
    // The given day was accepted: who is told.
    virtual void ShowGivenDay();
    virtual std::optional<PendingSelection> SpreadChartSelection();
    virtual bool CanShowAllMonths();
    virtual PendingSelection AllMonthsSelection();

    void RunAction(BlockAction action);
    void StepDay(int step);
    void GivenDay();

    MultiFuturesDoc& doc_;
    SpreadWindows& windows_;
    ledra::Date day_;
    int position_ = 0;
};

class SpreadBlockTable2 : public SpreadBlockTable {
public:
    SpreadBlockTable2(MultiFuturesDoc2& doc, SpreadWindows& windows, ledra::Date day);

    const BlockLayout2& GetBlockLayout() const { return blocks_; }

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;

    bool CanStep(int step) override;
    bool AcceptsDay(int position) override;
    void ShowGivenDay() override;
    std::optional<PendingSelection> SpreadChartSelection() override;
    bool CanShowAllMonths() override;
    PendingSelection AllMonthsSelection() override;

private:
    MultiFuturesDoc2& doc2_;
    BlockLayout2 blocks_;
};

} // namespace corspr
