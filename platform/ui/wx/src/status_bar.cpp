#include <platform/ui/status_bar.h>

#include <wx/frame.h>

namespace platform::ui {
namespace {

class DeferredStatusBar : public wxStatusBar {
public:
    using wxStatusBar::wxStatusBar;

protected:
    // The field is drawn again with the rest of the window, never on the spot.
    void DoUpdateStatusText(int field) override {
        wxRect rect;
        if (GetFieldRect(field, rect))
            RefreshRect(rect);
        else
            Refresh();
    }
};

} // namespace

wxStatusBar* create_status_bar(wxFrame& frame, int panes, long style, wxWindowID id) {
    auto* bar = new DeferredStatusBar(&frame, id, style);
    bar->SetFieldsCount(panes);
    frame.SetStatusBar(bar);
    return bar;
}

} // namespace platform::ui
