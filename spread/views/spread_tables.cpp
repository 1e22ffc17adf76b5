/*
 * Connects the program's tables to their documents: sizes, cell texts and selection rules come
 * from engine functions, and commands open new windows through SpreadWindows. The block tables
 * hold the shown day as position_, and their cells are written for that position. SpreadBlockTable
 * carries the command handling for both block tables; SpreadBlockTable2 replaces the steps that
 * depend on the document or on the layout of the blocks. Without spread data a table of months or
 * blocks has no rows and no columns.
 */
#include "views/spread_tables.h"

#include "engine/four_prices_cells.h"
#include "engine/monthly_spread_cells.h"

#include <ledra/stock.h>

#include <sstream>

namespace corspr {

using platform::ui::Colorref;

platform::ui::TableGeometry spread_table_geometry() {
    platform::ui::TableGeometry geometry;
    geometry.cellsFromLeftEdge = true;
    geometry.frameAboveAndRight = true;
    geometry.fitExactHeight = true;
    geometry.exportFilter = "ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt";
    return geometry;
}

// ---- four prices

FourPricesTable::FourPricesTable(const SingleFuturesDoc& doc) : doc_(doc) {
    // The constructor sets the geometry, so the table has it before any size or cell is asked for.
    SetGeometry(spread_table_geometry());
}

void FourPricesTable::GetSize(int& rows, int& columns) {
    rows = four_prices_rows(doc_.stock.get());
    columns = FourPricesColumns;
}

void FourPricesTable::WriteCell(std::ostream& out, Colorref&, int row, int column) {
    write_four_prices_cell(out, doc_.stock.get(), row, column);
}

// ---- all months

MonthlySpreadTable::MonthlySpreadTable(MultiFuturesDoc& doc, SpreadWindows& windows) : doc_(doc), windows_(windows) {
    SetGeometry(spread_table_geometry());
}

void MonthlySpreadTable::GetSize(int& rows, int& columns) {
    rows = doc_.futuresSpread ? monthly_spread_rows(*doc_.futuresSpread) : 0;
    columns = doc_.futuresSpread ? monthly_spread_columns(*doc_.futuresSpread) : 0;
}

void MonthlySpreadTable::WriteCell(std::ostream& out, Colorref&, int row, int column) {
    if (doc_.futuresSpread) write_monthly_spread_cell(out, *doc_.futuresSpread, row, column);
}

void MonthlySpreadTable::GetInitialSelection(int& row, int& column) {
    TableCell cell = monthly_spread_initial_selection(doc_);
    row = cell.row;
    column = cell.column;
}

bool MonthlySpreadTable::IsSelectable(int row, int column) {
    return is_monthly_spread_selectable(row, column);
}

void MonthlySpreadTable::OnSelectionChanged(int row, int column) {
    monthly_spread_selected(doc_, row, column, this);
}

void MonthlySpreadTable::Activate(int, int, unsigned) {
    // The activated cell is not passed on, because OnCommand reads the selected row and column
    // itself.
    OnCommand(CmdBlockOfDay);
}

bool MonthlySpreadTable::Serves(int command) const {
    return command == CmdBlockOfDay || command == CmdFourPricesOfMonth || command == CmdCandleOfMonth;
}

bool MonthlySpreadTable::OnCommand(int id) {
    const int row = GetSelectedRow(), column = GetSelectedColumn();
    // Row 0 and column 0 name no day or contract to open. The commands below still return true in
    // that case, so they count as handled and do not reach the base class.
    const bool selected = doc_.futuresSpread && row > 0 && column > 0;
    switch (id) {
    case CmdBlockOfDay:
        // The block is opened for the row's day, while the two commands below use the column's
        // contract.
        if (selected) windows_.Open(BlockResource, monthly_spread_block_selection(doc_, row));
        return true;
    case CmdFourPricesOfMonth:
        if (selected) windows_.Open(FourPricesResource, monthly_spread_four_prices_selection(doc_, column));
        return true;
    case CmdCandleOfMonth:
        if (selected) windows_.Open(CandleChartResource, monthly_spread_candle_selection(doc_, column));
        return true;
    default:
        return SelectionTable::OnCommand(id);
    }
}

// ---- block of one commodity

SpreadBlockTable::SpreadBlockTable(MultiFuturesDoc& doc, SpreadWindows& windows, ledra::Date day)
    : doc_(doc), windows_(windows), day_(day) {
    SetGeometry(spread_table_geometry());
}

void SpreadBlockTable::OnInitialUpdate() {
    // The day is known before the first paint.
    position_ = ledra::Stock::datepos_eq_or_prev(day_);
    SelectionTable::OnInitialUpdate();
}

void SpreadBlockTable::GetSize(int& rows, int& columns) {
    const int n = doc_.futuresSpread ? doc_.futuresSpread->get_num_futures() : 0;
    // One row and one column more than there are contracts: 5 contracts make a table of 6 by 6.
    rows = columns = doc_.futuresSpread ? n + 1 : 0;
}

// Called only once the spread is known to exist, so it can take it by reference.
void SpreadBlockTable::WriteBlockCell(std::ostream& out, const ledra::FuturesSpread& spread, int row, int column) {
    write_block_cell(out, spread, position_, row, column);
}

void SpreadBlockTable::WriteCell(std::ostream& out, Colorref&, int row, int column) {
    if (doc_.futuresSpread) WriteBlockCell(out, *doc_.futuresSpread, row, column);
}

void SpreadBlockTable::GetInitialSelection(int& row, int& column) {
    // Without a spread the default cell is handed back, and no engine function sees a null
    // document part.
    TableCell cell = doc_.futuresSpread ? block_initial_selection(*doc_.futuresSpread) : TableCell{};
    row = cell.row;
    column = cell.column;
}

bool SpreadBlockTable::IsSelectable(int row, int column) {
    return doc_.futuresSpread && is_block_selectable(*doc_.futuresSpread, row, column);
}

void SpreadBlockTable::Activate(int row, int column, unsigned) {
    RunAction(block_activation(row, column));
}

void SpreadBlockTable::RunAction(BlockAction action) {
    switch (action) {
    case BlockAction::GivenDay:
        GivenDay();
        break;
    case BlockAction::SpreadChart:
        // Going through OnCommand applies the same enabled test to an activated cell as to the
        // menu or key.
        OnCommand(CmdSpreadChart);
        break;
    case BlockAction::TradeRatios:
        windows_.RunDocumentCommand(CmdTradeRatios);
        break;
    case BlockAction::None:
        break;
    }
}

bool SpreadBlockTable::Serves(int command) const {
    switch (command) {
    case CmdNextDay:
    case CmdPreviousDay:
    case CmdGivenDay:
    case CmdSpreadChart:
    case CmdAllMonthsOfBlock:
        return true;
    default:
        return false;
    }
}

bool SpreadBlockTable::CanStep(int step) {
    if (!doc_.futuresSpread) return false;
    // Only the sign of step counts here: anything above 0 asks for the next day, the rest for the
    // previous one.
    return step > 0 ? can_show_next_day(*doc_.futuresSpread, position_)
                    : can_show_previous_day(*doc_.futuresSpread, position_);
}

bool SpreadBlockTable::AcceptsDay(int position) {
    return doc_.futuresSpread && block_accepts_day(*doc_.futuresSpread, position);
}

void SpreadBlockTable::ShowGivenDay() {
    // The position travels as the hint, with no view named as the sender. SpreadBlockTable2
    // repaints only itself instead.
    doc_.UpdateViews(nullptr, position_);
}

std::optional<PendingSelection> SpreadBlockTable::SpreadChartSelection() {
    return block_spread_chart_selection(doc_, position_, GetSelectedRow(), GetSelectedColumn());
}

bool SpreadBlockTable::CanShowAllMonths() {
    return true;
}

PendingSelection SpreadBlockTable::AllMonthsSelection() {
    return block_all_months_selection(doc_, position_);
}

// CanStep and CanShowAllMonths are replaced in SpreadBlockTable2, so this one test serves both
// tables. Commands not listed count as enabled.
bool SpreadBlockTable::IsCommandEnabled(int command) {
    switch (command) {
    case CmdNextDay:
        return CanStep(1);
    case CmdPreviousDay:
        return CanStep(-1);
    case CmdSpreadChart:
        return can_show_spread_chart(GetSelectedColumn());
    case CmdAllMonthsOfBlock:
        return CanShowAllMonths();
    default:
        return true;
    }
}

void SpreadBlockTable::StepDay(int step) {
    // A disabled command reached by its key does nothing.
    if (!CanStep(step)) return;
    // CanStep has just approved the neighbouring position, so position_ stays on a day the table
    // can show. The change is sent to the document's views from both block tables, unlike a given
    // day.
    position_ += step;
    doc_.UpdateViews(nullptr, position_);
}

void SpreadBlockTable::GivenDay() {
    // Asks until a day is accepted or the dialog is cancelled. Each round offers the day still
    // shown, not the refused entry.
    for (;;) {
        std::ostringstream text;
        text << ledra::Stock::date(position_);
        std::optional<ledra::Date> day = windows_.AskDay(BlockDayPrompt, text.str());
        if (!day) return;
        const int p = ledra::Stock::datepos_eq_or_prev(*day);
        // position_ changes only after the test, so a refused or cancelled entry leaves the table
        // on its old day.
        if (AcceptsDay(p)) {
            position_ = p;
            ShowGivenDay();
            return;
        }
        windows_.Refuse(BlockDayRefused);
    }
}

bool SpreadBlockTable::OnCommand(int id) {
    switch (id) {
    case CmdNextDay:
        StepDay(1);
        return true;
    case CmdPreviousDay:
        StepDay(-1);
        return true;
    case CmdGivenDay:
        GivenDay();
        return true;
    case CmdSpreadChart:
        // Two conditions must hold: the selected column allows a chart, and the selection yields a
        // pair. If either fails nothing opens, but the command still counts as handled.
        if (IsCommandEnabled(CmdSpreadChart))
            if (std::optional<PendingSelection> pending = SpreadChartSelection())
                windows_.Open(DualChartResource, *pending);
        return true;
    case CmdAllMonthsOfBlock:
        // Tested again here because a key can send the command while it is disabled.
        if (CanShowAllMonths()) windows_.Open(AllMonthsResource, AllMonthsSelection());
        return true;
    default:
        return SelectionTable::OnCommand(id);
    }
}

// ---- blocks of two commodities

SpreadBlockTable2::SpreadBlockTable2(MultiFuturesDoc2& doc, SpreadWindows& windows, ledra::Date day)
    : SpreadBlockTable(doc, windows, day), doc2_(doc) {}

void SpreadBlockTable2::GetSize(int& rows, int& columns) {
    if (!doc2_.futuresSpread || !doc2_.futuresSpread2) {
        // Clearing the stored layout keeps cells and selections from using the blocks of an
        // earlier size.
        blocks_ = {};
        rows = columns = 0;
        return;
    }
    // GetSize is the only place that computes blocks_. Cell texts, selection, activation and the
    // chart and all-months commands all read it, so the size has to be asked for before them and
    // again when the contracts change.
    blocks_ = block_layout2(doc2_);
    rows = blocks_.rows;
    columns = blocks_.columns;
}

void SpreadBlockTable2::WriteCell(std::ostream& out, Colorref&, int row, int column) {
    if (doc2_.futuresSpread && doc2_.futuresSpread2) write_block2_cell(out, doc2_, blocks_, position_, row, column);
}

void SpreadBlockTable2::GetInitialSelection(int& row, int& column) {
    TableCell cell = block2_initial_selection(blocks_);
    row = cell.row;
    column = cell.column;
}

bool SpreadBlockTable2::IsSelectable(int row, int column) {
    // Both spreads must be present, since the selectable cells depend on the two commodities
    // together.
    return doc2_.futuresSpread && doc2_.futuresSpread2 && is_block2_selectable(doc2_, blocks_, row, column);
}

void SpreadBlockTable2::Activate(int row, int column, unsigned) {
    RunAction(block2_activation(blocks_, row, column));
}

bool SpreadBlockTable2::CanStep(int step) {
    return step > 0 ? can_show_next_day2(doc2_, position_) : can_show_previous_day2(doc2_, position_);
}

bool SpreadBlockTable2::AcceptsDay(int position) {
    return block2_accepts_day(doc2_, position);
}

void SpreadBlockTable2::ShowGivenDay() {
    // The cells are written from position_, so repainting is enough to show the new day;
    // update_window has it done at once. The document's other views are not told.
    host().invalidate();
    host().update_window();
}

std::optional<PendingSelection> SpreadBlockTable2::SpreadChartSelection() {
    return block2_spread_chart_selection(doc2_, blocks_, position_, GetSelectedRow(), GetSelectedColumn());
}

// Depends on the selected row, unlike the table of one commodity, where the answer is always yes.
// AllMonthsSelection uses the same row, so this test has to come first.
bool SpreadBlockTable2::CanShowAllMonths() {
    return can_show_all_months2(blocks_, GetSelectedRow());
}

PendingSelection SpreadBlockTable2::AllMonthsSelection() {
    return block2_all_months_selection(doc2_, blocks_, position_, GetSelectedRow());
}

} // namespace corspr
