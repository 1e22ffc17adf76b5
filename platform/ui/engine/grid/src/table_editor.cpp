#include <platform/text_encoding.h>
#include <platform/ui/grid/table_editor.h>

#include <sstream>

namespace platform::ui {

bool TableEditor::IsValidEditCell(int row, int column) {
    return IsCellInTable(row, column) && IsEditable(row, column);
}

void TableEditor::SelectEditorText() {
    if (editor) editor->select_all();
}

void TableEditor::BeginEdit(int row, int column) {
    currentRow = row;
    currentColumn = column;
    LoadCellText();
    EnsureVisible(row, column);
    PositionEditor();
}

void TableEditor::LoadCellText() {
    // A cell outside the table (no rows yet) loads as empty.
    std::string text;
    if (IsCellInTable(currentRow, currentColumn)) {
        std::ostringstream out;
        Colorref color = 0;
        WriteCell(out, color, currentRow, currentColumn);
        text = text::cut_cp932(out.str(), kMaxText);
    }
    loadedText = text;
    if (editor) {
        editor->set_text(loadedText);
        editor->select_all();
    }
}

void TableEditor::PositionEditor() {
    if (!editor) return;
    if (!HasLayout() || !IsCellInTable(currentRow, currentColumn)) {
        editor->move(Rect{});
        return;
    }
    Rect rect;
    GetCellRect(rect, currentRow, currentColumn);
    rect.right += 2;
    editor->move(rect);
}

bool TableEditor::CommitEdit() {
    if (!editor) return true;
    std::optional<std::string> typed = editor->text();
    if (!typed) return false;
    std::string text = text::cut_cp932(*typed, kMaxText);
    if (text == loadedText) return true;
    if (!IsCellInTable(currentRow, currentColumn)) return false;
    std::istringstream in(text);
    bool accepted = ParseCell(in, currentRow, currentColumn);
    // The other views show the stored value; this one keeps its editor as it is.
    if (accepted && document()) document()->update_all_views(this, 0);
    return accepted;
}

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
    auto cell = FindCell(step, currentRow, currentColumn, [this](int r, int c) { return IsEditable(r, c); });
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
    if (editorFactory_) editor = editorFactory_(*this, kEditorId);
    if (editor && GetFont()) editor->set_font(*GetFont());
    BeginEdit(row, column);
}

void TableEditor::OnUpdate(View* sender, long hint) {
    TableWindow::OnUpdate(sender, hint);
    if (!editor) return;
    if (GetFont()) editor->set_font(*GetFont());
    BeginEdit(currentRow, currentColumn);
}

void TableEditor::OnSetFocus() {
    TableWindow::OnSetFocus();
    if (editor) editor->set_focus();
}

void TableEditor::OnSize(int cx, int cy) {
    TableWindow::OnSize(cx, cy);
    if (currentRow != -1) PositionEditor();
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
    if (!CommitEdit()) return;
    if (IsValidEditCell(row, column) && column != -1) {
        BeginEdit(row, column);
    } else {
        host().beep(kBeepExclamation);
        SelectEditorText();
    }
}

} // namespace platform::ui
