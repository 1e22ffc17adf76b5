#include "view/chart_window.h"

#include "view/chart_pane_dlg.h"

#include <shell/main_frame.h>

#include <platform/ui/wx_text.h>

#include <wx/frame.h>
#include <wx/statusbr.h>

namespace chart {

ChartWindow::ChartWindow(wxWindow* parent, ChartView& view, ChartProfile* profile, ChartViewDocument* document,
                         ChartTree* tree, platform::ui::ViewDocument* viewDocument)
    : ViewWindow(parent, view, viewDocument) {
    view.AttachChart(this, profile, document, tree);
    // The main window hands its view font to every chart view, now and after each change.
    static const bool fontReceived = [] {
        CMainFrame::add_font_receiver([](const platform::ui::Font* font) { ChartView::SetFont(font); });
        return true;
    }();
    (void)fontReceived;
}

void ChartWindow::invalidate(std::optional<platform::ui::Rect> rect, bool) {
    // The paint clears what it repaints: erasing adds nothing.
    ViewWindow::invalidate(rect);
}

void ChartWindow::scroll_rect(int, int, const platform::ui::Rect& rect) {
    ViewWindow::invalidate(rect);
}

void ChartWindow::set_status_text(const std::string& text) {
    if (statusSink_) {
        statusSink_(text);
        return;
    }
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    // A child frame's top level is the main window on GTK's tabs; its status bar shows the text.
    if (frame && frame->GetStatusBar()) {
        frame->SetStatusText(platform::ui::to_wx(text));
        frame->GetStatusBar()->Update();
    }
}

bool ChartWindow::edit_pane_scale(ChartPane& pane, PaneScaleForm& form) {
    ChartPaneDlg dialog(this, pane, form);
    return dialog.ShowModal() == wxID_OK;
}

} // namespace chart
