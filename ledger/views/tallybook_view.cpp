/*
 * Shows the document's shown list as a table and turns commands on the selected row into edits of
 * that list. A row number less kFirstDealRow is the index into shownList, and shownCount has to
 * stay equal to the number of deals there. Keys and activated cells go through OnCommand, which
 * asks IsCommandEnabled before it calls a handler. Handlers that change a deal adjust totalProfit
 * by the difference instead of summing again, and finish with Changed. Filtering and showing all
 * set the filter, merge the shown list and rebuild it.
 */
#include "views/tallybook_view.h"

#include "engine/format_thousands.h"
#include "engine/ledger_commands.h"
#include "engine/ledger_dates.h"
#include "engine/ledger_messages.h"

#include <ledra/stock.h>

#include <algorithm>
#include <ostream>

namespace tallybook {

using platform::ui::Colorref;

namespace {

// Columns: the name, the sell side (date, price, quantity), a gap, the buy side, the profit, a
// gap and the remark.
enum Column : int {
    NameColumn = 0,
    SellDateColumn = 1,
    SellPriceColumn = 2,
    SellQuantityColumn = 3,
    BuyDateColumn = 5,
    BuyPriceColumn = 6,
    BuyQuantityColumn = 7,
    ProfitColumn = 8,
    RemarkColumn = 10,
};

constexpr const char* kHeaders[TallybookView::kColumns] = {"銘柄", " 売日付", "売値",     " 売数量", "",    " 買日付",
                                                           "買値", " 買数量", "損益", "",        "備考"};

// Meant for the date, price and quantity columns: 1 to 3 give the sell side, 5 to 7 the buy side.
// Other columns get an answer too, but it means nothing.
int SideOfColumn(int column) {
    return column >= BuyDateColumn ? BuySide : SellSide;
}

// Deliveries are compared only by what ledra::Month returns, so a different day alone does not
// make another contract.
bool SameContract(const CDealingData& a, const CDealingData& b) {
    return a.code == b.code && ledra::Month(a.delivery) == ledra::Month(b.delivery) && a.strike == b.strike;
}

} // namespace

TallybookView::TallybookView(TallybookDoc& document, TallybookViewDialogs& dialogs)
    : document_(document), dialogs_(dialogs) {}

void TallybookView::GetSize(int& rows, int& columns) {
    // Two rows above the deals and one spare below: 5 deals give 8 rows, with deals in rows 2 to
    // 6. An empty ledger still has row 2, which the selection needs.
    rows = document_.shownCount + 3;
    columns = kColumns;
}

void TallybookView::GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int) {
    // In the narrower widths the division comes first and truncates: with w = 70, w / 8 is 8 and a
    // price column is 81 wide, not 88.
    const int w = unit.cx;
    // Every width holds one pixel of spacing.
    const int widths[kColumns] = {4 * w + 1, w + 1,         (w / 8) * 10 + 1, w + 1,     w / 8 + 1, w + 1,
                                  (w / 8) * 10 + 1, w + 1, (w / 8) * 11 + 1, w / 8 + 1, 3 * w + 1};
    layout.rowHeight = unit.cy + 1;
    // Edges are running sums, one more than there are columns: column c lies between edges c and c
    // + 1. With w = 80 they begin 0, 321, 402, 503.
    layout.columnEdges.assign(1, 0);
    for (int width : widths)
        layout.columnEdges.push_back(layout.columnEdges.back() + width);
    layout.columnFormats.assign(kColumns, platform::ui::DtRight);
    for (int column : {NameColumn, SellDateColumn, BuyDateColumn, RemarkColumn})
        layout.columnFormats[column] = platform::ui::DtLeft;
    layout.startAtEnd = true;
}

bool TallybookView::WrapsWhenPrinted(int column) const {
    return column == RemarkColumn;
}

int TallybookView::RepeatedPrintColumns() const {
    // The remark's page across names each deal by its name and sell date (a deal in the contract
    // of the one above shows no name).
    return SellDateColumn + 1;
}

// What a row shows here depends on the row above, so a move, insert or delete can alter the name
// of a deal it did not touch. Changed therefore invalidates the whole table.
void TallybookView::NameCell(std::ostream& out, int index) {
    const CDealingData& deal = document_.shownList[index];
    // A deal in the same contract as the one above shows no name.
    if (index > 0 && SameContract(document_.shownList[index - 1], deal)) return;
    out << deal.GetDisplayName();
}

void TallybookView::WriteCell(std::ostream& out, Colorref& colour, int row, int column) {
    if (row == 0) {
        if (column == NameColumn) out << "損益 : " << FormatThousands(document_.GetTotalProfitCell(colour));
        return;
    }
    if (row == 1) {
        out << kHeaders[column];
        return;
    }
    // Leaves the spare row blank, as well as rows left over after deletions or a narrower filter,
    // and keeps the index below within shownList.
    if (!IsDealRow(row)) return;
    const int index = row - kFirstDealRow;
    const CDealingData& deal = document_.shownList[index];
    switch (column) {
    case NameColumn:
        NameCell(out, index);
        break;
    case SellDateColumn:
    case BuyDateColumn:
        out << DateText(deal.GetSideDateCell(SideOfColumn(column), colour));
        break;
    case SellPriceColumn:
    case BuyPriceColumn:
        out << ledra::HumanReal(deal.GetSidePriceCell(SideOfColumn(column), colour));
        break;
    case SellQuantityColumn:
    case BuyQuantityColumn:
        out << ledra::HumanReal(deal.GetSideQuantityCell(SideOfColumn(column), colour));
        break;
    case ProfitColumn:
        out << deal.GetProfitCell(colour);
        break;
    case RemarkColumn:
        out << deal.remark;
        break;
    default:
        break;
    }
}

void TallybookView::GetInitialSelection(int& row, int& column) {
    row = kFirstDealRow;
    column = SellDateColumn;
}

bool TallybookView::IsSelectable(int row, int column) {
    // With no deals a single cell stays selectable, the same one GetInitialSelection names.
    if (!HasDeals()) return row == kFirstDealRow && column == SellDateColumn;
    if (!IsDealRow(row)) return false;
    switch (column) {
    case SellDateColumn:
    case SellPriceColumn:
    case SellQuantityColumn:
    case BuyDateColumn:
    case BuyPriceColumn:
    case BuyQuantityColumn:
        return true;
    default:
        return false;
    }
}

void TallybookView::Activate(int row, int column, unsigned) {
    // Column 4 is the gap between the two sides. The row passed in only chooses the command; the
    // handler then works on the selected row, so both must be the same row.
    if (!HasDeals() || !IsDealRow(row) || column < SellDateColumn || column == 4 || column > BuyQuantityColumn) return;
    const CDealingData& deal = document_.shownList[row - kFirstDealRow];
    // A closed deal, or an open deal's own side, is corrected; an open deal's estimated side
    // closes it.
    if (deal.closed || SideOfColumn(column) == deal.OpeningSide())
        OnCommand(CmdCorrectDeal);
    else
        OnCommand(CmdCloseDeal);
}

void TallybookView::OnInitialUpdate() {
    SelectionTable::OnInitialUpdate();
    // The frame would be maximized here; GTK's child frames are tabs, which are always full size.
}

// The pointer leads into shownList and must not be kept across an insert or erase there.
const CDealingData* TallybookView::SelectedDeal() const {
    if (!IsDealRow(GetSelectedRow())) return nullptr;
    return &document_.shownList[SelectedIndex()];
}

bool TallybookView::IsCommandEnabled(int command) const {
    const CDealingData* selected = SelectedDeal();
    switch (command) {
    case CmdCorrectDeal:
    case CmdDeleteDeal:
    case CmdFilter:
        return HasDeals();
    case CmdShowAll:
        return document_.filter.filterOn != 0;
    case CmdMoveUp:
        return GetSelectedRow() > kFirstDealRow;
    case CmdMoveDown:
        // The last deal is in row shownCount + 1: with 3 deals in rows 2 to 4, rows 2 and 3 can
        // move down and row 4 cannot.
        return GetSelectedRow() < document_.shownCount + 1;
    case CmdCloseDeal:
        return HasDeals() && selected && !selected->closed;
    default:
        return true;
    }
}

// Decides only how the menu looks. A chosen item still has to pass IsCommandEnabled in OnCommand.
bool TallybookView::IsContextMenuItemEnabled(int command) const {
    const bool filterOn = document_.filter.filterOn != 0;
    if (!HasDeals()) {
        switch (command) {
        case CmdCorrectDeal:
        case CmdCloseDeal:
        case CmdDeleteDeal:
        case CmdFilter:
        case CmdMoveUp:
        case CmdMoveDown:
            return false;
        case CmdShowAll:
            return filterOn;
        default:
            return true;
        }
    }
    const CDealingData* selected = SelectedDeal();
    switch (command) {
    case CmdCloseDeal:
        return !selected || !selected->closed;
    case CmdMoveUp:
        return GetSelectedRow() != kFirstDealRow;
    case CmdMoveDown:
        return GetSelectedRow() != kFirstDealRow + document_.shownCount - 1;
    case CmdShowAll:
        return filterOn;
    default:
        return true;
    }
}

bool TallybookView::OnCommand(int id) {
    // Separates this table's commands from those of the base class. A new command needs a case in
    // both switches: missing here it goes to the base class, missing below it is swallowed without
    // effect.
    switch (id) {
    case CmdNewDeal:
    case CmdCloseDeal:
    case CmdCorrectDeal:
    case CmdDeleteDeal:
    case CmdMoveUp:
    case CmdMoveDown:
    case CmdFilter:
    case CmdShowAll:
        break;
    default:
        return SelectionTable::OnCommand(id);
    }
    // A command its menu item would not offer (a key, a stale toolbar) does nothing.
    if (!IsCommandEnabled(id)) return true;
    switch (id) {
    case CmdNewDeal:
        OnNewDeal();
        break;
    case CmdCloseDeal:
        OnCloseDeal();
        break;
    case CmdCorrectDeal:
        OnCorrectDeal();
        break;
    case CmdDeleteDeal:
        OnDeleteDeal();
        break;
    case CmdMoveUp:
        OnMove(-1);
        break;
    case CmdMoveDown:
        OnMove(1);
        break;
    case CmdFilter:
        OnFilter();
        break;
    case CmdShowAll:
        OnShowAll();
        break;
    default:
        break;
    }
    return true;
}

bool TallybookView::OnKeyDown(const platform::ui::KeyEvent& key) {
    // Plain Delete is consumed even when there is nothing to delete; with Ctrl or Shift it goes to
    // the base class.
    if (key.key == platform::ui::VkDelete && !key.ctrl && !key.shift) {
        if (HasDeals()) OnCommand(CmdDeleteDeal);
        return true;
    }
    return SelectionTable::OnKeyDown(key);
}

void TallybookView::Changed() {
    document_.SetModifiedFlag(true);
    document_.edited = 1;
    host().invalidate();
}

// Keeps the list, the total, the count and the table's rows in step. The deal passed in must not
// be an element of shownList, since the insert may move the elements before its profit is read. An
// index equal to shownCount appends.
void TallybookView::AddShownDeal(std::size_t at, const CDealingData& deal) {
    document_.shownList.insert(document_.shownList.begin() + static_cast<std::ptrdiff_t>(at), deal);
    document_.totalProfit = AddProfits(document_.totalProfit, deal.CalcProfit());
    ++document_.shownCount;
    AddRows(1);
}

void TallybookView::OnNewDeal() {
    DealDialogValues values = DealDialogDefaults(document_.filter.profile());
    values.title = kNewDealTitle;
    values.mode = NewDealMode;
    if (!dialogs_.RunDealDialog(values)) return;
    CDealingData deal;
    deal.CreateFromDialog(values);
    // The new deal goes in above the selected one: with row 4 selected it takes index 2 and the
    // old deal there moves down. The clamp turns a selection below the deals into an append.
    const int at = std::clamp(SelectedIndex(), 0, document_.shownCount);
    AddShownDeal(static_cast<std::size_t>(at), deal);
    const int row = kFirstDealRow + at;
    Select(row, values.side == BuySide ? BuyDateColumn : SellDateColumn, true);
    Changed();
}

void TallybookView::OnCloseDeal() {
    if (!SelectedDeal()) return;
    const int index = SelectedIndex();
    CDealingData& deal = document_.shownList[index];
    // Profit and quantity are taken now because UpdateFromDialog overwrites the deal they come
    // from.
    const std::int64_t oldProfit = deal.CalcProfit();
    const float opened = deal.sides[deal.OpeningSide()].quantity;
    DealDialogValues values = DealDialogDefaults(document_.filter.profile());
    deal.FillDialog(CloseDealMode, deal.OpeningSide(), values);
    if (!dialogs_.RunDealDialog(values)) return;
    const bool partly = values.quantity < opened;
    // Asked before anything is changed, so a refusal leaves the deal open as it was.
    if (partly && !Consents(ShowLedgerMessage(MsgPartialClose))) return;
    // Copied while the deal is still open, so the rest keeps its opening side and open state.
    CDealingData rest = deal;
    deal.closed = 1;
    deal.UpdateFromDialog(values);
    // Covers the closed part only; AddShownDeal adds the rest's own profit. If the open deal stood
    // at 500, the closed part makes 300 and the rest 240, the total moves by -200 and then by
    // +240.
    std::int64_t change = SubtractProfits(deal.CalcProfit(), oldProfit);
    if (partly) {
        // The rest stays open below the closed part, as a new deal.
        rest.sides[SellSide].quantity = rest.sides[BuySide].quantity = opened - values.quantity;
        // Cuts the copy's tie to the original's entry in fullList; otherwise deleting the rest
        // would mark that entry as deleted.
        rest.newMark = 1;
        rest.sequence = 0;
        document_.totalProfit = AddProfits(document_.totalProfit, change);
        AddShownDeal(static_cast<std::size_t>(index) + 1, rest);
    } else {
        document_.totalProfit = AddProfits(document_.totalProfit, change);
    }
    // Uses the index because AddShownDeal may have moved the elements, which leaves the deal
    // reference unusable.
    Select(kFirstDealRow + index, values.side == BuySide ? BuyDateColumn : SellDateColumn, true);
    Changed();
}

void TallybookView::OnCorrectDeal() {
    if (!SelectedDeal()) return;
    CDealingData& deal = document_.shownList[SelectedIndex()];
    // For a closed deal the selected column picks the side to correct; an open deal offers its
    // opening side whichever column is selected.
    const int side = deal.closed ? SideOfColumn(GetSelectedColumn()) : deal.OpeningSide();
    const std::int64_t oldProfit = deal.CalcProfit();
    DealDialogValues values = DealDialogDefaults(document_.filter.profile());
    deal.FillDialog(ModifyDealMode, side, values);
    if (!dialogs_.RunDealDialog(values)) return;
    deal.UpdateFromDialog(values);
    document_.totalProfit = AddProfits(document_.totalProfit, SubtractProfits(deal.CalcProfit(), oldProfit));
    Changed();
}

void TallybookView::OnDeleteDeal() {
    if (!SelectedDeal()) return;
    const int index = SelectedIndex();
    const CDealingData& deal = document_.shownList[index];
    if (!Consents(ShowLedgerMessage(deal.closed ? MsgDeleteDeal : MsgDeleteOpenDeal))) return;
    // The sequence counts from 1, so 1 stands for fullList[0]. A deal from the file is marked
    // there as deleted; a new one has no entry and just leaves the shown list.
    if (!deal.newMark && deal.sequence >= 1 && deal.sequence <= document_.fullList.size())
        document_.fullList[deal.sequence - 1].deletedMark = 1;
    // Must come before the erase, after which the deal reference no longer names this deal.
    document_.totalProfit = SubtractProfits(document_.totalProfit, deal.CalcProfit());
    document_.shownList.erase(document_.shownList.begin() + index);
    // Deleting the last of 3 deals, in row 4, leaves row 3 as the last deal row, so the selection
    // moves up one. After the only deal is deleted it stays in row 2.
    --document_.shownCount;
    // The table keeps its rows: the selection leaves a row that no longer holds a deal.
    if (GetSelectedRow() > document_.shownCount + 1 && HasDeals()) MoveUp();
    Changed();
}

void TallybookView::OnMove(int step) {
    if (!SelectedDeal()) return;
    const int index = SelectedIndex();
    const int other = index + step;
    if (other < 0 || other >= document_.shownCount) return;
    CDealingData& a = document_.shownList[index];
    CDealingData& b = document_.shownList[other];
    // Deals numbered 3 and 4 first trade places with their numbers, then trade the numbers back,
    // so the upper row still carries 3.
    std::swap(a, b);
    // Deals from the file keep their places' numbers, so that the merge swaps them in the file;
    // a new deal's 0 travels with it.
    if (a.sequence != 0 && b.sequence != 0) std::swap(a.sequence, b.sequence);
    // The selection follows the moved deal, so repeating the command carries the same deal
    // further.
    if (step < 0)
        MoveUp();
    else
        MoveDown();
    Changed();
}

void TallybookView::ShowRebuiltList() {
    Select(kFirstDealRow, SellDateColumn, false);
    // Rows are added but not taken away: 5 deals need 7, and a table that already has 10 keeps
    // them, the last 3 blank.
    const int wanted = document_.shownCount + 2;
    if (GetRowCount() < wanted) AddRows(wanted - GetRowCount());
    host().invalidate();
}

void TallybookView::OnFilter() {
    FilterDialogValues values;
    if (!dialogs_.RunFilterDialog(values)) return;
    platform::ui::WaitCursor wait(host());
    document_.filter.SetFromDialog(values);
    // The merge goes first because the rebuild fills the shown list anew, and edits held only
    // there would be lost.
    document_.MergeShownList();
    document_.RebuildShownList();
    ShowRebuiltList();
}

void TallybookView::OnShowAll() {
    platform::ui::WaitCursor wait(host());
    // Follows the same merge and rebuild as OnFilter, but with the filter off and no dialog to
    // cancel.
    document_.filter.SetFilterOn(0);
    document_.MergeShownList();
    document_.RebuildShownList();
    ShowRebuiltList();
}

} // namespace tallybook
