/*
 * Adds a selected cell to the scrolling table, and a second form that selects whole rows. Keys and
 * clicks find a selectable cell and hand it to Select, the one place here that changes the
 * selection fields; Select invalidates the old and new frames, and OnDraw later paints the frame
 * over the cells. The row form reuses all of this by mapping the cell hooks onto row hooks that
 * ignore the column.
 */
#include <platform/ui/grid/selection_table.h>

#include <algorithm>
#include <sstream>

namespace platform::ui {

// With rows 17 high and row 0 at the top, row 2 has top 35 and bottom 51. The usual frame then
// runs from 34 to 52, the frameAboveAndRight one from 34 to 51.
void SelectionTable::GetSelectionRect(Rect& rect, int row, int column) {
    GetCellRect(rect, row, column);
    if (GetGeometry().frameAboveAndRight) {
        rect.top -= 1;
        rect.right += 2;
        return;
    }
    rect.left -= 1;
    rect.top -= 1;
    rect.right += 1;
    rect.bottom += 1;
}

void SelectionTable::OnSelectionChanged(int, int) {}

bool SelectionTable::IsValidCell(int row, int column) {
    // The range first: derived classes need not guard against cells outside the table.
    return IsCellInTable(row, column) && IsSelectable(row, column);
}

// The old frame is invalidated before the fields change, since its place is computed from them. A
// row or column of -1 means no selection: nothing is framed or scrolled, but notify still reports
// it.
void SelectionTable::Select(int row, int column, bool notify) {
    if (selected_row_ >= 0) DrawSelectionFrame(selected_row_, selected_column_, false, nullptr);
    selected_row_ = row;
    selected_column_ = column;
    DrawSelectionFrame(row, column, true, nullptr);
    EnsureVisible(row, column);
    if (notify) OnSelectionChanged(row, column);
}

// Without a canvas the frame's area is only invalidated and highlight has no effect. The column is
// checked against the table because it indexes columnEdges; a row's position is plain arithmetic.
void SelectionTable::DrawSelectionFrame(int row, int column, bool highlight, Canvas* canvas) {
    Rect rect;
    if (row >= 0 && column >= 0 && column < columns_ && HasLayout())
        GetSelectionRect(rect, row, column);
    else
        return;
    if (!canvas) {
        host().invalidate(rect);
        return;
    }
    canvas->set_pen(PenStyle::Solid, 1, canvas->system_color(highlight ? SystemColor::Highlight : SystemColor::Window));
    canvas->set_brush(std::nullopt);
    canvas->rectangle(rect);
}

bool SelectionTable::Move(CellStep step) {
    // FindCell offers only cells inside the table, so IsSelectable needs no range check. From (-1,
    // -1), Next starts at row 0, column 0, while Down finds nothing because column -1 is in no
    // row.
    auto cell = FindCell(step, selected_row_, selected_column_, [this](int r, int c) { return IsSelectable(r, c); });
    if (!cell) {
        host().beep(kBeepExclamation);
        return false;
    }
    Select(cell->first, cell->second, true);
    return true;
}

bool SelectionTable::SelectNext() {
    return Move(CellStep::Next);
}

bool SelectionTable::SelectPrevious() {
    return Move(CellStep::Previous);
}

bool SelectionTable::MoveDown() {
    return Move(CellStep::Down);
}

bool SelectionTable::MoveUp() {
    return Move(CellStep::Up);
}

void SelectionTable::CopySelectedRow() {
    // Nothing selected, or a row an update took away: the clipboard is left as it is.
    if (selected_row_ < 0 || selected_row_ >= rows_) {
        host().beep(kBeepExclamation);
        return;
    }
    std::ostringstream out;
    WriteRow(out, selected_row_);
    CopyToClipboard(out.str());
}

void SelectionTable::OnInitialUpdate() {
    // The base first settles the scroll position and page size, which EnsureVisible inside Select
    // depends on.
    TableWindow::OnInitialUpdate();
    int row = -1, column = -1;
    GetInitialSelection(row, column);
    Select(row, column, false);
}

void SelectionTable::OnUpdate(View* sender, long hint) {
    TableWindow::OnUpdate(sender, hint);
    // Only a positive hint resets the selection. With 0 the old cell stays selected even if its
    // row is gone, so later uses check the range again.
    if (hint > 0) {
        int row = -1, column = -1;
        GetInitialSelection(row, column);
        Select(row, column, false);
    }
}

void SelectionTable::OnDraw(Canvas& canvas) {
    TableWindow::OnDraw(canvas);
    if (!printing() && selected_row_ >= 0) DrawSelectionFrame(selected_row_, selected_column_, true, &canvas);
}

bool SelectionTable::OnKeyDown(const KeyEvent& key) {
    // With Ctrl held the arrows scroll the view and leave the selection where it is.
    if (key.ctrl) return TableWindow::OnKeyDown(key);
    switch (key.key) {
    case VkTab:
        key.shift ? SelectPrevious() : SelectNext();
        return true;
    case VkRight:
        SelectNext();
        return true;
    case VkLeft:
        SelectPrevious();
        return true;
    case VkDown:
        MoveDown();
        return true;
    case VkUp:
        MoveUp();
        return true;
    case VkReturn:
        if (IsCellInTable(selected_row_, selected_column_))
            Activate(selected_row_, selected_column_, key.flags);
        else
            host().beep(kBeepExclamation);
        return true;
    default:
        return TableWindow::OnKeyDown(key);
    }
}

void SelectionTable::OnClick(unsigned, int row, int column) {
    if (IsValidCell(row, column))
        Select(row, column, true);
    else
        host().beep(kBeepExclamation);
}

void SelectionTable::OnDoubleClick(unsigned flags, int row, int column) {
    if (IsValidCell(row, column))
        Activate(row, column, flags);
    else
        host().beep(kBeepExclamation);
}

void RowSelectionTable::OnRowChanged(int) {}

// The left side is not moved out as for a cell: the row's rectangle already starts at the table's
// left edge.
void RowSelectionTable::GetSelectionRect(Rect& rect, int row, int) {
    GetRowRect(rect, row);
    rect.top -= 1;
    rect.right += 2;
    if (!GetGeometry().frameAboveAndRight) rect.bottom += 1;
}

void RowSelectionTable::GetInitialSelection(int& row, int& column) {
    GetInitialRow(row);
    // Column 0 stands for the row; it has to be a real column, or no frame would be drawn and Up
    // and Down would find no cell.
    column = 0;
}

bool RowSelectionTable::IsSelectable(int row, int) {
    return IsRowSelectable(row);
}

void RowSelectionTable::Activate(int row, int, unsigned flags) {
    ActivateRow(row, flags);
}

void RowSelectionTable::OnSelectionChanged(int row, int) {
    OnRowChanged(row);
}

bool RowSelectionTable::OnKeyDown(const KeyEvent& key) {
    if (key.ctrl || key.key == VkLeft || key.key == VkRight) return TableWindow::OnKeyDown(key);
    return SelectionTable::OnKeyDown(key);
}

bool RowSelectionTable::OnCommand(int id) {
    // Only this command is narrowed to the selected row; kCommandCopyAll still reaches the base
    // and copies the export range.
    if (id == kCommandCopy) {
        CopySelectedRow();
        return true;
    }
    return SelectionTable::OnCommand(id);
}

} // namespace platform::ui
