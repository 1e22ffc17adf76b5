#pragma once
// A frame's status bar that shows a new text when the window next draws. The toolkit's own bar
// draws the whole window at once to show it, in the middle of whatever the program is doing: a
// document window given its first status text while it is being made has its notebook drawn
// before the new tab is laid out, and GTK then complains of a gadget of negative size.
#include <wx/defs.h>
#include <wx/statusbr.h>

class wxFrame;

namespace platform::ui {

// Gives the frame a status bar of `panes` fields, as wxFrame::CreateStatusBar does.
wxStatusBar* create_status_bar(wxFrame& frame, int panes, long style = wxSTB_DEFAULT_STYLE, wxWindowID id = 0);

} // namespace platform::ui
