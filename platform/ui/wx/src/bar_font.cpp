#include <platform/ui/bar_font.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace platform::ui {

void set_bar_font(wxFrame& frame, const wxFont& font) {
    if (wxToolBar* toolbar = frame.GetToolBar()) {
        toolbar->SetFont(font);
        toolbar->Refresh();
    }
    if (wxStatusBar* status = frame.GetStatusBar()) {
        status->SetFont(font);
        // A pane is the bar less its border above and below, and draws a line round its text.
        // Measured on a memory DC: the bar may not be on the screen yet.
        wxMemoryDC measuring;
        measuring.SetFont(font);
        const int needed = measuring.GetCharHeight() + 2 * status->GetBorderY() + 4;
        status->SetMinHeight(needed);
        status->SetSize(wxSize(status->GetSize().x, needed));
        status->Refresh();
    }
    if (frame.GetHandle()) frame.SendSizeEvent();
}

} // namespace platform::ui
