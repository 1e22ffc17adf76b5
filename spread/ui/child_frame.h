#pragma once
// CorsprMDIChildWnd: the frame of every window of the spread program, with the menu and the keys
// of its window kind. The table's commands go to the table, which also says whether they are
// enabled; the document's commands (trade ratios, exchange of the names, a new window on the same
// document) go to the program. On GTK it is a tab of the main window: it opens at the tab area's
// size and is never maximized on its own.
#include <wx/docmdi.h>

#include <functional>

namespace platform::ui {
class DocView;
}

namespace corspr {

// Runs a command of a document's menu that the program serves, from a window of the kind
// `resource` on that document.
using DocumentCommandRunner = std::function<void(wxDocument& document, int command, int resource)>;

class CorsprMDIChildWnd : public wxDocMDIChildFrame {
public:
    CorsprMDIChildWnd(wxDocument* document, platform::ui::DocView& view, wxMDIParentFrame* parent, int resource,
                      DocumentCommandRunner runDocumentCommand);

    int resource() const { return resource_; }
    platform::ui::DocView& doc_view() const { return view_; }

    // The view's window takes the frame's size when it is made: a scrolled window smaller than
    // its scroll bars upsets GTK.
    void AddChild(wxWindowBase* child) override;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void ShowOwnStatus();

    platform::ui::DocView& view_;
    int resource_;
    DocumentCommandRunner runDocumentCommand_;
};

} // namespace corspr
