#pragma once
// The ledger's only view: a grid with the total profit in row 0, the headers in row 1 and one
// row per shown deal below, and every editing command of the ledger (new, close (also partly),
// correct, delete, move, filter, show all). It reads and edits the document's shown list; the
// dialogs it opens are the window side's.
#include "engine/deal_dialog_values.h"
#include "engine/filter_data.h"
#include "engine/tallybook_doc.h"

#include <platform/ui/grid/selection_table.h>

#include <functional>

namespace tallybook {

// The dialogs the view opens; the window side shows them, tests script them.
class TallybookViewDialogs {
public:
    virtual ~TallybookViewDialogs() = default;
    // The deal dialog over the values; true on OK, the values then holding the entry.
    virtual bool RunDealDialog(DealDialogValues& values) = 0;
    // The filter dialog; true on OK with its values.
    virtual bool RunFilterDialog(FilterDialogValues& values) = 0;
};

class TallybookView : public platform::ui::SelectionTable {
public:
    static constexpr int kColumns = 11;
    static constexpr int kFirstDealRow = 2;

    TallybookView(TallybookDoc& document, TallybookViewDialogs& dialogs);

    // Menu states: the update handlers of the commands, and the graying of the right button's
    // menu (the edit menu).
    bool IsCommandEnabled(int command) const;
    bool IsContextMenuItemEnabled(int command) const;

    // The deal of the selected row; null when the row holds none.
    const CDealingData* SelectedDeal() const;

    void OnInitialUpdate() override;
    bool OnCommand(int id) override;
    bool OnKeyDown(const platform::ui::KeyEvent& key) override;

protected:
    void GetSize(int& rows, int& columns) override;
    void GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& colour, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;
    // A long remark prints on more lines of its deal's row, the table keeping its size.
    bool WrapsWhenPrinted(int column) const override;
    int RepeatedPrintColumns() const override;

private:
    int SelectedIndex() const { return GetSelectedRow() - kFirstDealRow; }
    bool HasDeals() const { return document_.shownCount > 0; }
    bool IsDealRow(int row) const { return row >= kFirstDealRow && row < kFirstDealRow + document_.shownCount; }
    // After a change of a deal: the ledger is modified and edited, and the table is redrawn.
    void Changed();
    void AddShownDeal(std::size_t at, const CDealingData& deal);
    void NameCell(std::ostream& out, int index);

    void OnNewDeal();
    void OnCloseDeal();
    void OnCorrectDeal();
    void OnDeleteDeal();
    void OnMove(int step);
    void OnFilter();
    void OnShowAll();
    // After the shown list was rebuilt: the first deal selected and enough rows for every deal.
    void ShowRebuiltList();

    TallybookDoc& document_;
    TallybookViewDialogs& dialogs_;
};

} // namespace tallybook
