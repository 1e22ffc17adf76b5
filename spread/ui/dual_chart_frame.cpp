#include "ui/dual_chart_frame.h"

#include "ui/main_frame.h"
#include "ui/spread_dialogs.h"
#include "views/chart_window.h"
#include "views/dual_chart_panes.h"
#include "views/spread_commands.h"

#include <platform/ui/command_ids.h>

#include <ledra/stock.h>

#include <wx/splitter.h>

namespace corspr {

DualChartFrame::DualChartFrame(wxDocument* document, platform::ui::DocView& view, wxMDIParentFrame* parent,
                               int resource, DocumentCommandRunner runDocumentCommand, const platform::Profile& profile,
                               std::unique_ptr<platform::ui::View> lower)
    : CorsprMDIChildWnd(document, view, parent, resource, std::move(runDocumentCommand)), profile_(profile) {
    creationHeight_ = GetClientSize().y;
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, GetClientSize(), wxSP_3D | wxSP_LIVE_UPDATE);
    splitter_->SetMinimumPaneSize(20);
    auto* pane = new platform::ui::DocView(std::move(lower));
    pane->SetDocument(document);
    pane->SetFrame(this);
    pane->create_window(splitter_);
    lower_ = pane;
    Bind(wxEVT_CLOSE_WINDOW, &DualChartFrame::OnClose, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        splitter_->SetSize(GetClientSize());
        event.Skip();
    });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnPeriod(); }, platform::ui::wx_id(CmdDisplayPeriod));
}

DualChartFrame::~DualChartFrame() {
    // The main window's status bar goes back to its idle prompt once this frame is gone.
    if (auto* main = dynamic_cast<CMainFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        main->CallAfter([main] { main->SetStatusText(IdlePrompt); });
    // A lower pane still on the document goes with the document's other views.
}

wxWindow* DualChartFrame::pane_parent() const {
    return splitter_;
}

DualPaneFrame* DualChartFrame::panes() const {
    if (auto* chart = dynamic_cast<ChartWindow*>(&doc_view().view()))
        return dynamic_cast<DualPaneFrame*>(chart->frame_link().get());
    return nullptr;
}

void DualChartFrame::split() {
    wxWindow* upper = doc_view().window();
    wxWindow* lower = lower_ ? lower_->window() : nullptr;
    if (!upper || !lower || splitter_->IsSplit()) return;
    // A window made at a size takes it as its least size, which would leave no room for the other pane.
    upper->SetMinSize(wxDefaultSize);
    lower->SetMinSize(wxDefaultSize);
    creationHeight_ = std::max(creationHeight_, GetClientSize().y);
    splitter_->SetSize(GetClientSize());
    splitter_->SplitHorizontally(upper, lower, std::max(creationHeight_ * 4 / 8, 1));
    if (DualPaneFrame* shared = panes()) {
        shared->panes.set_pane(0, dynamic_cast<ChartWindow*>(&doc_view().view()));
        shared->panes.set_pane(1, dynamic_cast<ChartWindow*>(&lower_->view()));
    }
}

void DualChartFrame::initial_update_lower() {
    if (lower_) lower_->initial_update();
    // The splitter takes its panes' sizes once the page is laid out: the upper pane's height is
    // set again then.
    splitter_->SetSashPosition(std::max(creationHeight_ * 4 / 8, 1));
    CallAfter([this] { splitter_->SetSashPosition(std::max(creationHeight_ * 4 / 8, 1)); });
}

void DualChartFrame::OnClose(wxCloseEvent& event) {
    // The lower pane's view goes first, so the upper one closes the document as its last view.
    if (DualPaneFrame* shared = panes()) shared->panes.set_pane(1, nullptr);
    if (lower_) {
        if (wxDocument* document = lower_->GetDocument()) document->RemoveView(lower_.get());
        lower_->SetDocument(nullptr);
        delete lower_.get();
    }
    event.Skip();
}

void DualChartFrame::OnPeriod() {
    DualPaneFrame* shared = panes();
    if (!shared) return;
    DualChartPanes& dual = shared->panes;
    PeriodSelectionDlg dialog(this, profile_);
    dialog.rules.prompt = PeriodPrompt;
    if (dual.period_begin() >= 0) {
        dialog.rules.first = ledra::Stock::date(dual.period_begin());
        dialog.rules.last = ledra::Stock::date(std::max(dual.period_end() - 1, 0));
    }
    if (dialog.ShowModal() != wxID_OK) return;
    dual.set_period(dialog.rules.first, dialog.rules.last);
}

} // namespace corspr
