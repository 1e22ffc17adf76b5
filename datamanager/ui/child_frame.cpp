// The child frames of the data manager: the text windows' and the price editors' frames.
#include "child_frame.h"

#include <engine/command_ids.h>

#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/tab_close_button.h>
#include <platform/ui/view_window.h>

namespace cordtmgr {

namespace commands = datamanager::commands;

namespace {

// A child frame starts small and grows to its place with the first layout, as a grid that
// starts at its end expects (it keeps its last rows in view while it grows). Not at the toolkit's
// default of 20 by 20 pixels, though: the scroll bars of its window would be given less than
// nothing there (GTK-CRITICAL).
const wxSize child_size(100, 100);

} // namespace

void route_child_menu(wxFrame& frame, wxMenuBar* menu, std::function<bool(int command)> own,
                      FrameCommand frame_command) {
    frame.SetMenuBar(menu);
    platform::ui::track_menu_bar(&frame);
    frame.Bind(wxEVT_MENU,
               [&frame, own = std::move(own), frame_command = std::move(frame_command)](wxCommandEvent& e) {
                   // Run once the menu's event is over: a command may close this very window
                   // (close, close-all), which must not go while its menu still holds it. A
                   // window that goes first takes its pending command with it.
                   const int command = platform::ui::event_command(e);
                   frame.CallAfter([own, frame_command, command] {
                       if (!own(command) && frame_command) frame_command(command);
                   });
               });
}

CorsprMDIChildWnd::CorsprMDIChildWnd(wxMDIParentFrame* parent, const wxString& title, wxMenuBar* menu,
                                     FrameCommand frame_command)
    : wxMDIChildFrame(parent, wxID_ANY, title, wxDefaultPosition, child_size) {
    route_child_menu(*this, menu, [this](int command) { return run_command(command); }, std::move(frame_command));
    platform::ui::make_tab_closable(this);
}

PriceEditorFrame::PriceEditorFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent, wxMenuBar* menu,
                                   FrameCommand frame_command)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, document->GetUserReadableName(), wxDefaultPosition,
                         child_size) {
    route_child_menu(*this, menu, [this](int command) { return run_command(command); }, std::move(frame_command));
    // The grid takes the keys whenever its window comes to the front.
    // Once the activation is over, and only if the frame is still there: a frame activated
    // as it closes would hand the focus to a window that is going.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive()) return;
        CallAfter([this] {
            if (IsBeingDeleted()) return;
            if (auto* view = dynamic_cast<platform::ui::DocView*>(GetView()); view && view->window())
                view->window()->SetFocus();
        });
    });
    platform::ui::make_tab_closable(this);
}

bool PriceEditorFrame::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MENU) return wxMDIChildFrame::TryBefore(event);
    return wxDocMDIChildFrame::TryBefore(event);
}

bool PriceEditorFrame::run_command(int command) {
    switch (command) {
    case commands::FileClose:
        Close();
        return true;
    case commands::Print:
    case commands::PrintPreview:
        if (auto* view = dynamic_cast<platform::ui::DocView*>(GetView()); view && view->window())
            return view->window()->run_command(command);
        return true;
    default:
        return false;
    }
}

} // namespace cordtmgr
