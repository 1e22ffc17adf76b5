#include "shell/ext_mdi_child_wnd.h"

namespace chart {

ExtMDIChildWnd::ExtMDIChildWnd(wxDocument* document, wxView* view, wxMDIParentFrame* parent, const wxString& title)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, title) {
    Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& event) {
        on_size_type(true);
        event.Skip();
    });
    // Activated and shown by the framework now: later size changes are the user's.
    ignore_size_changes_ = false;
}

ExtMDIChildWnd::~ExtMDIChildWnd() {
    ignore_size_changes_ = true;
}

void ExtMDIChildWnd::on_size_type(bool maximized) {
    if (!ignore_size_changes_) child_maximized_ = maximized;
}

} // namespace chart
