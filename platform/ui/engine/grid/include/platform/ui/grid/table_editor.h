#pragma once
// A table with one in-place editor over the current cell: loaded with the cell's text as the
// table writes it and committed back through ParseCell, which the derived class answers. Every
// move (keys or click) commits first; a text the derived class rejects keeps the user on the
// cell. The editor itself is a toolkit control (TableItemEdit) seen through ItemEditControl.
#include <platform/ui/grid/table_window.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

// The in-place edit control as the editor view sees it.
class ItemEditControl {
public:
    virtual ~ItemEditControl() = default;
    virtual void set_text(const std::string& cp932) = 0;
    // The typed text, or nothing when it holds a character code page 932 cannot hold.
    virtual std::optional<std::string> text() const = 0;
    // Selects the whole text with the caret scrolled into view.
    virtual void select_all() = 0;
    // Moves the control onto a client rectangle of the view and repaints it.
    virtual void move(const Rect& rect) = 0;
    virtual void set_font(const Font& font) = 0;
    virtual void set_focus() = 0;
};

class TableEditor : public TableWindow {
public:
    static constexpr int kEditorId = 17139;
    // The longest text a cell loads or commits, in bytes.
    static constexpr std::size_t kMaxText = 79;

    // Creates the edit control as a child of the view's window (the wx adapter's TableItemEdit;
    // a fake in tests). Without one the view edits nothing.
    using EditorFactory = std::function<std::unique_ptr<ItemEditControl>(TableEditor& view, int id)>;
    void SetEditorFactory(EditorFactory factory) { editor_factory_ = std::move(factory); }

    int GetCurrentRow() const { return current_row_; }
    int GetCurrentColumn() const { return current_column_; }
    const std::string& GetLoadedText() const { return loaded_text_; }
    ItemEditControl* GetEditor() const { return editor_.get(); }

    void BeginEdit(int row, int column);
    void LoadCellText();
    void PositionEditor();
    bool CommitEdit();
    // Commits, then moves by an arrow key (VkLeft, VkUp, VkRight, VkDown); false when the
    // commit failed or there was nowhere to go.
    bool MoveByKey(int key);
    bool EditNext();
    bool EditPrevious();
    bool EditDown();
    bool EditUp();
    bool IsValidEditCell(int row, int column);
    void SelectEditorText();

    // The keys of the edit control (Tab, Enter and Esc included); false leaves the key to the
    // control's own handling.
    bool OnEditorKey(const KeyEvent& key);

    void OnInitialUpdate() override;
    void OnUpdate(View* sender, long hint) override;
    void OnSetFocus() override;
    void OnSize(int cx, int cy) override;
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    bool OnKeyDown(const KeyEvent& key) override;

protected:
    virtual void GetInitialCell(int& row, int& column) = 0;
    virtual bool IsEditable(int row, int column) = 0;
    virtual bool ParseCell(std::istream& in, int row, int column) = 0;

    void OnClick(unsigned flags, int row, int column) override;

    std::unique_ptr<ItemEditControl> editor_;
    std::string loaded_text_;
    int current_row_ = -1;
    int current_column_ = -1;

private:
    bool Move(CellStep step);

    EditorFactory editor_factory_;
};

} // namespace platform::ui
