#pragma once
// The data manager's child frame (class CorsprMDIChildWnd): the frame of every child window
// (the text windows, later the price editors), a tab of the main window with its own menu bar,
// shown while it is active. A command of that menu goes to the window first and then to the
// main frame.
#include <wx/mdi.h>

#include <functional>

namespace cordtmgr {

class CorsprMDIChildWnd : public wxMDIChildFrame {
public:
    using FrameCommand = std::function<void(int command)>;
    CorsprMDIChildWnd(wxMDIParentFrame* parent, const wxString& title, wxMenuBar* menu, FrameCommand frame_command);

    // The window's own commands; false hands the command on to the main frame.
    virtual bool run_command(int command) = 0;
};

} // namespace cordtmgr
