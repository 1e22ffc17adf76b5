#pragma once
// A document window of an MDI frame is a notebook page on GTK: its tab gets a small close button
// beside the title. wx replaces the tab's label whenever the title changes, so the button is
// added again after each change (adding it to a tab that has it changes nothing).
#include <wx/gdicmn.h>

#include <functional>
#include <optional>

class wxMDIChildFrame;

namespace platform::ui {

// `on_press` runs once the pressing is over (from the event loop, never inside the toolkit's
// handler), and only while the frame lives.
void add_tab_close_button(wxMDIChildFrame* frame, std::function<void()> on_press);

// Where the close button of the frame's tab shows on the screen; nothing when it has none.
std::optional<wxRect> tab_close_button_rect(wxMDIChildFrame* frame);

} // namespace platform::ui
