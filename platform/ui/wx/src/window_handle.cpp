/*
 * Ties wx windows to handles: attaching registers a handler and records the window in a table,
 * which lookups read until the window's destruction clears both.
 */
#include "platform/ui/window_handle.h"

#include <wx/app.h>
#include <wx/window.h>

#include <map>

namespace platform::ui {

namespace {

// Touched on the UI thread only.
std::map<platform::Handle, wxWindow*>& windows() {
    static std::map<platform::Handle, wxWindow*> table;
    return table;
}

} // namespace

platform::Handle attach_window_handle(wxWindow* window, platform::MessageHandler handler) {
    if (!window) return 0;
    const platform::Handle handle = platform::register_window(
        [](std::function<void()> call) {
            // Queued for the event loop, not run at once; dropped when no app object exists.
            if (wxTheApp) wxTheApp->CallAfter(std::move(call));
        },
        std::move(handler));
    if (!handle) return 0;
    windows()[handle] = window;
    window->Bind(wxEVT_DESTROY, [window, handle](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events also propagate up from child windows, so only the window's own may retire
        // the handle.
        if (event.GetEventObject() != window) return;
        platform::unregister_window(handle);
        windows().erase(handle);
    });
    return handle;
}

wxWindow* window_from_handle(platform::Handle handle) {
    auto it = windows().find(handle);
    return it == windows().end() ? nullptr : it->second;
}

} // namespace platform::ui
