#pragma once
// CChildFrame: the window of the open ledger, with menu 130 of its own (shown while it is the
// active window). On GTK it is a tab of the main window: it takes the main window's whole width
// and cannot be maximized, so the frame's full-width start and the view's maximizing act on
// nothing.
#include <wx/docmdi.h>

namespace platform::ui {
class DocView;
}

namespace tallybook {

class CChildFrame : public wxDocMDIChildFrame {
public:
    CChildFrame(wxDocument* document, platform::ui::DocView& view, wxMDIParentFrame* parent);
    ~CChildFrame() override;

    // The table's window takes the frame's size when it is made: a scrolled window smaller than
    // its scroll bars upsets GTK.
    void AddChild(wxWindowBase* child) override;

private:
    // The table's right button: the edit menu at the pointer, grayed as the table says.
    void OnContextMenu(wxContextMenuEvent& event);

    platform::ui::DocView& view_;
    wxMenu* historyMenu_ = nullptr;
};

} // namespace tallybook
