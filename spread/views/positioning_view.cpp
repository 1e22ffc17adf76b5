/*
 * Shows the rows of a running search as a table and opens a chart for the pair on a chosen row.
 * Row count, cell texts and selectability are asked of the searcher each time, so the view keeps
 * no copy of the results. The calls that report progress do nothing while there is no host window.
 */
#include "views/positioning_view.h"

#include "engine/positioning_table.h"

namespace corspr {

PositioningView::PositioningView(const PositioningSearcher& searcher, SpreadWindows& windows)
    : searcher_(searcher), windows_(windows) {
    SetGeometry(spread_table_geometry());
}

void PositioningView::OnInitialUpdate() {
    RowSelectionTable::OnInitialUpdate();
    // RepaintRow drops its requests until this is set, which happens only after the base class has
    // done its initial update.
    ready_ = true;
}

void PositioningView::GetSize(int& rows, int& columns) {
    rows = positioning_rows(searcher_);
    columns = PositioningColumns;
}

void PositioningView::GetLayout(platform::ui::TableLayout& layout, platform::ui::Size unit, int) {
    const auto edges = positioning_column_edges(unit.cx);
    layout.rowHeight = unit.cy + 1;
    layout.columnEdges.assign(edges.begin(), edges.end());
    layout.columnFormats.assign(PositioningColumns, platform::ui::DtLeft);
    layout.startAtEnd = false;
}

void PositioningView::WriteCell(std::ostream& out, platform::ui::Colorref&, int row, int column) {
    write_positioning_cell(out, searcher_, row, column);
}

bool PositioningView::IsRowSelectable(int row) {
    return is_positioning_selectable(searcher_, row);
}

void PositioningView::ActivateRow(int row, unsigned) {
    const std::optional<PendingSelection> pending = activate_positioning_row(searcher_, row);
    if (!pending) {
        host().beep(platform::ui::kBeepExclamation);
        return;
    }
    // A pair that can no longer be opened shows nothing.
    windows_.Open(DualChartResource, *pending);
}

bool PositioningView::OnCommand(int id) {
    if (id == CmdSpreadChart) {
        // Takes the same path as activating the row directly, so a row without a pair beeps here
        // too.
        Activate(GetSelectedRow(), GetSelectedColumn(), 0);
        return true;
    }
    return RowSelectionTable::OnCommand(id);
}

void PositioningView::ShowRowsFound() {
    if (!has_host()) return;
    const int found = positioning_rows(searcher_);
    // Only the difference is added: with 50 rows shown and 53 found, 3 more. A smaller count
    // removes nothing.
    if (found > GetRowCount()) AddRows(found - GetRowCount());
}

void PositioningView::RepaintRow(int row) {
    if (!ready_ || !has_host() || !HasLayout()) return;
    platform::ui::Rect rect;
    GetRowRect(rect, row);
    host().invalidate(rect);
}

void PositioningView::ShowSearchEnded() {
    if (!has_host()) return;
    host().invalidate();
    host().update_window();
}

void PositioningView::ShowTooManyRows() {
    if (has_host())
        host().message_box(TooManyRowsMessage, "", platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace corspr
