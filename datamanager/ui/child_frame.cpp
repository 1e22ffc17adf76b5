#include "child_frame.h"

#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/view_window.h>

namespace cordtmgr {

void route_child_menu(wxFrame& frame, wxMenuBar* menu, std::function<bool(int command)> own,
                      FrameCommand frame_command) {
    frame.SetMenuBar(menu);
    frame.Bind(wxEVT_MENU, [own = std::move(own), frame_command = std::move(frame_command)](wxCommandEvent& e) {
        int command = platform::ui::event_command(e);
        if (!own(command) && frame_command) frame_command(command);
    });
}

CorsprMDIChildWnd::CorsprMDIChildWnd(wxMDIParentFrame* parent, const wxString& title, wxMenuBar* menu,
                                     FrameCommand frame_command)
    : wxMDIChildFrame(parent, wxID_ANY, title) {
    route_child_menu(*this, menu, [this](int command) { return run_command(command); }, std::move(frame_command));
}

PriceEditorFrame::PriceEditorFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent, wxMenuBar* menu,
                                   FrameCommand frame_command)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, document->GetUserReadableName()) {
    route_child_menu(*this, menu, [this](int command) { return run_command(command); }, std::move(frame_command));
}

bool PriceEditorFrame::run_command(int command) {
    constexpr int Close = 57602;
    switch (command) {
    case Close:
        this->Close();
        return true;
    case platform::ui::kCommandFilePrint:
    case platform::ui::kCommandFilePrintPreview:
        if (auto* view = dynamic_cast<platform::ui::DocView*>(GetView()); view && view->window())
            return view->window()->run_command(command);
        return true;
    default:
        return false;
    }
}

} // namespace cordtmgr
