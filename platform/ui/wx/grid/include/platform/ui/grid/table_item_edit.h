#pragma once
// The in-place edit control of TableEditor: a borderless, right-aligned, single-line wx text
// control over the current cell. Its key-down handler hands Tab, Enter, Esc, Up, Down,
// Shift+Left/Right and Ctrl keys to the editor view before GTK's focus navigation sees them
// (wxTE_PROCESS_TAB does nothing for a single-line control on GTK).
#include <platform/ui/grid/table_editor.h>

#include <wx/textctrl.h>

namespace platform::ui {

class TableItemEdit : public wxTextCtrl {
public:
    TableItemEdit(wxWindow* parent, TableEditor& view, int id);
    // The view is going away: keys are left to the control from now on.
    void detach() { view_ = nullptr; }

    // Makes editors as children of `parent` (the editor view's window). The control belongs to
    // its parent window; the view's handle destroys it when the view goes first.
    static TableEditor::EditorFactory factory(wxWindow* parent);

private:
    TableEditor* view_;
};

} // namespace platform::ui
