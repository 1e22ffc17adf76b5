/*
 * Keeps one text editor over the current cell of a scrolling table and moves it from cell to cell.
 * BeginEdit loads a cell's text and places the editor; before a key or click moves on, CommitEdit
 * compares the typed text with what was loaded and hands a change to ParseCell. A refused text
 * keeps the editor where it is. Whatever scrolls or resizes the table must place the editor again.
 */
#include <platform/text_encoding.h>
#include <platform/ui/grid/table_editor.h>

#include <sstream>

namespace platform::ui {

bool TableEditor::IsValidEditCell(int row, int column) {
    return IsCellInTable(row, column) && IsEditable(row, column);
}

void TableEditor::SelectEditorText() {
    if (editor_) editor_->select_all();
}

// The current cell is set first because EnsureVisible may scroll, and the scroll overrides place
// the editor from these fields. The last call covers the case where nothing scrolled.
void TableEditor::BeginEdit(int row, int column) {
    current_row_ = row;
    current_column_ = column;
    LoadCellText();
    EnsureVisible(row, column);
    PositionEditor();
}

void TableEditor::LoadCellText() {
    // A cell outside the table (no rows yet) loads as empty.
    std::string text;
    if (IsCellInTable(current_row_, current_column_)) {
        std::ostringstream out;
        Colorref color = 0;
        WriteCell(out, color, current_row_, current_column_);
        // Cut to the same limit as the typed text in CommitEdit, so that an overlong cell left
        // untouched does not count as changed.
        text = text::cut_cp932(out.str(), kMaxText);
    }
    loaded_text_ = text;
    if (editor_) {
        editor_->set_text(loaded_text_);
        editor_->select_all();
    }
}

void TableEditor::PositionEditor() {
    if (!editor_) return;
    if (!HasLayout() || !IsCellInTable(current_row_, current_column_)) {
        // An empty rectangle takes the editor off the table while there is no cell to stand on;
        // GetCellRect must not be called then, as it indexes columnEdges unchecked.
        editor_->move(Rect{});
        return;
    }
    Rect rect;
    GetCellRect(rect, current_row_, current_column_);
    rect.right += 2;
    editor_->move(rect);
}

// True means the editor may leave the cell: there is no editor, the text is unchanged, or
// ParseCell took it. loaded_text_ is not renewed here; loading a cell does that.
bool TableEditor::CommitEdit() {
    if (!editor_) return true;
    std::optional<std::string> typed = editor_->text();
    if (!typed) return false;
    std::string text = text::cut_cp932(*typed, kMaxText);
    if (text == loaded_text_) return true;
    if (!IsCellInTable(current_row_, current_column_)) return false;
    std::istringstream in(text);
    bool accepted = ParseCell(in, current_row_, current_column_);
    // The other views show the stored value; this one keeps its editor as it is.
    if (accepted && document()) document()->update_all_views(this, 0);
    return accepted;
}

// The key is only a direction here: Tab and Enter arrive as VkRight, or as VkLeft with Shift. When
// the commit is refused, the typed text stays and is selected for correction.
bool TableEditor::MoveByKey(int key) {
    if (!CommitEdit()) {
        host().beep(kBeepExclamation);
        SelectEditorText();
        return false;
    }
    bool moved = false;
    switch (key) {
    case VkLeft:
        moved = EditPrevious();
        break;
    case VkUp:
        moved = EditUp();
        break;
    case VkRight:
        moved = EditNext();
        break;
    case VkDown:
        moved = EditDown();
        break;
    default:
        break;
    }
    // Staying on the cell shows its stored value as the table writes it.
    if (!moved) LoadCellText();
    return moved;
}

bool TableEditor::Move(CellStep step) {
    auto cell = FindCell(step, current_row_, current_column_, [this](int r, int c) { return IsEditable(r, c); });
    if (!cell) {
        host().beep(kBeepExclamation);
        SelectEditorText();
        return false;
    }
    BeginEdit(cell->first, cell->second);
    return true;
}

bool TableEditor::EditNext() {
    return Move(CellStep::Next);
}

bool TableEditor::EditPrevious() {
    return Move(CellStep::Previous);
}

bool TableEditor::EditDown() {
    return Move(CellStep::Down);
}

bool TableEditor::EditUp() {
    return Move(CellStep::Up);
}

// True means the key is used up, false leaves it to the editor. Ctrl keys go to the table, so
// Ctrl+Down scrolls while the current cell stays the same.
bool TableEditor::OnEditorKey(const KeyEvent& key) {
    if (key.ctrl) return OnKeyDown(key);
    switch (key.key) {
    case VkUp:
    case VkDown:
        MoveByKey(key.key);
        return true;
    case VkLeft:
    case VkRight:
        if (!key.shift) return false; // the caret moves inside the text
        MoveByKey(key.key);
        return true;
    case VkTab:
    case VkReturn:
        MoveByKey(key.shift ? VkLeft : VkRight);
        return true;
    case VkEscape:
        // Drops what was typed by writing the cell's text afresh.
        LoadCellText();
        return true;
    default:
        return false;
    }
}

void TableEditor::OnInitialUpdate() {
    TableWindow::OnInitialUpdate();
    int row = -1, column = -1;
    GetInitialCell(row, column);
    // The editor must exist, with its font, before BeginEdit, which loads the text into it and
    // places it.
    if (editor_factory_) editor_ = editor_factory_(*this, kEditorId);
    if (editor_ && GetFont()) editor_->set_font(*GetFont());
    BeginEdit(row, column);
}

void TableEditor::OnUpdate(View* sender, long hint) {
    TableWindow::OnUpdate(sender, hint);
    // Nothing to refresh until OnInitialUpdate has made the editor. After that, each update loads
    // the cell again and replaces uncommitted text.
    if (!editor_) return;
    if (GetFont()) editor_->set_font(*GetFont());
    BeginEdit(current_row_, current_column_);
}

void TableEditor::OnSetFocus() {
    TableWindow::OnSetFocus();
    if (editor_) editor_->set_focus();
}

void TableEditor::OnSize(int cx, int cy) {
    TableWindow::OnSize(cx, cy);
    // A row of -1 means no cell has been chosen yet.
    if (current_row_ != -1) PositionEditor();
}

void TableEditor::OnHScroll(int code, int pos) {
    TableWindow::OnHScroll(code, pos);
    PositionEditor();
}

void TableEditor::OnVScroll(int code, int pos) {
    TableWindow::OnVScroll(code, pos);
    PositionEditor();
}

bool TableEditor::OnKeyDown(const KeyEvent& key) {
    bool handled = TableWindow::OnKeyDown(key);
    PositionEditor();
    return handled;
}

void TableEditor::OnClick(unsigned, int row, int column) {
    // The commit comes before the clicked cell is looked at, so a refused text keeps the editor on
    // its cell wherever the click fell.
    if (!CommitEdit()) return;
    if (IsValidEditCell(row, column) && column != -1) {
        BeginEdit(row, column);
    } else {
        host().beep(kBeepExclamation);
        SelectEditorText();
    }
}

} // namespace platform::ui
