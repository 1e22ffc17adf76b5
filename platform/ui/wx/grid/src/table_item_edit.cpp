/*
 * Connects TableEditor to a real wx text control. The factory makes the control as a child of the
 * parent window and wraps it in a handle, through which the view sets text, font, position and
 * focus. Keys go the other way, from the control to the view first. Either side may go first, so
 * the handle holds the control weakly and the control's view pointer can be cleared.
 */
#include <platform/ui/grid/table_item_edit.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/weakref.h>

namespace platform::ui {
namespace {

class EditHandle : public ItemEditControl {
public:
    explicit EditHandle(TableItemEdit* edit) : edit_(edit) {}
    ~EditHandle() override {
        if (edit_) {
            // Cleared before destruction, so a key handled from here on cannot reach the departing
            // view.
            edit_->detach();
            edit_->Destroy();
        }
    }
    void set_text(const std::string& cp932) override {
        // ChangeValue, unlike SetValue, sends no text event for a change made by the program.
        if (edit_) edit_->ChangeValue(to_wx(cp932));
    }
    std::optional<std::string> text() const override {
        // A control already gone reads as empty text; nullopt is kept for text that code page 932
        // cannot hold.
        if (!edit_) return std::string();
        wxString value = edit_->GetValue();
        std::string cp932 = from_wx(value);
        // A character without a code page 932 form came back as something else.
        if (to_wx(cp932) != value) return std::nullopt;
        return cp932;
    }
    void select_all() override {
        if (!edit_) return;
        // Selecting everything leaves the caret at the end, in view (moving the caret
        // afterwards would drop the selection on GTK).
        edit_->SelectAll();
    }
    void move(const Rect& rect) override {
        if (!edit_) return;
        // An empty rectangle is how the view hides the editor; a later non-empty one shows it
        // again.
        if (rect.empty()) {
            edit_->Hide();
            return;
        }
        edit_->SetSize(rect.left, rect.top, rect.width(), rect.height());
        edit_->Show();
        edit_->Refresh();
    }
    void set_font(const Font& font) override {
        if (edit_) edit_->SetFont(to_wx_font(font, edit_->GetFont()));
    }
    void set_focus() override {
        if (edit_) edit_->SetFocus();
    }

private:
    // Becomes null when the parent destroys the control, hence the check in each method.
    wxWeakRef<TableItemEdit> edit_;
};

} // namespace

TableItemEdit::TableItemEdit(wxWindow* parent, TableEditor& view, int id)
    : wxTextCtrl(parent, id, wxEmptyString, wxPoint(0, 0), wxSize(1, 1), wxTE_RIGHT | wxBORDER_NONE), view_(&view) {
    Hide();
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Skip passes the key on to the control's own handling; a key the view accepts stops here.
        if (!view_ || !view_->OnEditorKey(ViewWindow::key_event(event))) event.Skip();
    });
}

TableEditor::EditorFactory TableItemEdit::factory(wxWindow* parent) {
    return [parent](TableEditor& view, int id) -> std::unique_ptr<ItemEditControl> {
        return std::make_unique<EditHandle>(new TableItemEdit(parent, view, id));
    };
}

} // namespace platform::ui
