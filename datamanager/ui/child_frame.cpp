#include "child_frame.h"

#include <platform/ui/command_menu.h>

namespace cordtmgr {

CorsprMDIChildWnd::CorsprMDIChildWnd(wxMDIParentFrame* parent, const wxString& title, wxMenuBar* menu,
                                     FrameCommand frame_command)
    : wxMDIChildFrame(parent, wxID_ANY, title) {
    SetMenuBar(menu);
    Bind(wxEVT_MENU, [this, frame_command](wxCommandEvent& e) {
        int command = platform::ui::event_command(e);
        if (!run_command(command) && frame_command) frame_command(command);
    });
}

} // namespace cordtmgr
