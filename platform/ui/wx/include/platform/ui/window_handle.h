#pragma once
// The handle of a window for plug-ins and other threads: messages posted to it run the
// window's handler on the UI thread, and the handle leads back to the window (to own a
// plug-in's dialogs). It dies with the window.
#include <platform/handles.h>

class wxWindow;

namespace platform::ui {

// Registers the window (on the UI thread); 0 when no handle could be made.
platform::Handle attach_window_handle(wxWindow* window, platform::MessageHandler handler);
// The window the handle was made for; nullptr for any other value.
wxWindow* window_from_handle(platform::Handle handle);

} // namespace platform::ui
