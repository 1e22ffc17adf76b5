// Bringing the program's windows to the front when a second start asks.
#include <platform/ui/app.h>

#include <wx/toplevel.h>

namespace platform::ui {

void restore_and_raise(wxTopLevelWindow* window) {
    if (!window) return;
    if (window->IsIconized()) window->Iconize(false);
    if (!window->IsMaximized()) window->Restore();
    window->Raise();
}

void raise_visible_windows() {
    for (wxWindow* w : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (!top || !top->IsShown()) continue;
        if (top->IsIconized()) top->Iconize(false);
        top->Raise();
    }
}

} // namespace platform::ui
