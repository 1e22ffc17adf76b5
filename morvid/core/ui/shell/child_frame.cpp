#include "child_frame.h"

#include "child_view_frame.h"
#include "main_frame.h"
#include "morvid_doc_template.h"
#include "rules/shell_commands.h"
#include "zoom_dialog.h"

#include "core/ui/views/morvid_view.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/tab_close_button.h>
#include <platform/ui/view_window.h>

#include <wx/app.h>

#include <algorithm>

namespace morvid {

namespace {

// The window's title from its document from the start: the frame exists before the document
// has opened (and named itself), while the opening may still ask the user something.
wxString FirstTitle(wxDocument* document, wxView* view) {
    if (auto* shell = dynamic_cast<ShellDocument*>(document)) return shell->FrameTitle(view);
    return document->GetUserReadableName();
}

constexpr long CHILD_STYLE = wxDEFAULT_FRAME_STYLE;

// The document's commands in the window's menus (with the edition's display periods), enabled as
// the document and its view say; a disabled one does nothing either when it comes from the tool
// bar or a key.
constexpr int DOCUMENT_COMMANDS[] = {ID_MORVID, ID_REPORT,           ID_OTHER_STEP,   ID_CANDLE,
                                     ID_SHEET,  ID_ALL_MONTHS_SHEET, ID_SET_SELECTED, ID_SET_ALL};

} // namespace

std::function<void()>& CChildFrame::idle_prompt() {
    static std::function<void()> show;
    return show;
}

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxMDIParentFrame* parent, const ProgramEdition& edition,
                         int default_period, const int& child_show)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, FirstTitle(document, view), wxDefaultPosition,
                         platform::ui::mdi_page_size(parent), CHILD_STYLE),
      edition_(edition), child_show_(child_show) {
    period_.period = default_period;
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive()) {
            changing_ = false;
            if (child_show_ == 3) Maximize(true);
            ShowOwnStatus();
        }
        event.Skip();
    });
    std::vector<int> commands(std::begin(DOCUMENT_COMMANDS), std::end(DOCUMENT_COMMANDS));
    for (const PeriodCommand& period : edition_.period_commands)
        commands.push_back(period.id);
    for (int command : commands)
        Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) { event.Enable(Serves(command)); },
             platform::ui::wx_id(command));
    platform::ui::make_tab_closable(this);
}

bool CChildFrame::Serves(int command) const {
    if (std::find(std::begin(DOCUMENT_COMMANDS), std::end(DOCUMENT_COMMANDS), command) == std::end(DOCUMENT_COMMANDS) &&
        !edition_.IsPeriodCommand(command))
        return true;
    auto* view = dynamic_cast<platform::ui::DocView*>(GetView());
    CBaseDocument* document = engine();
    return !view || !document || CommandEnabled(view->view(), *document, command);
}

CChildFrame::~CChildFrame() {
    changing_ = true;
    if (idle_prompt()) wxTheApp->CallAfter(idle_prompt());
}

void CChildFrame::ShowStatus(const std::string& text) {
    status_ = text;
    ShowOwnStatus();
}

void CChildFrame::ShowOwnStatus() {
    auto* main = dynamic_cast<CMainFrame*>(GetMDIParent());
    if (main) main->SetStatusText(status_.empty() ? std::string(platform::ui::framework_texts::Ready) : status_);
}

CBaseDocument* CChildFrame::engine() const {
    return EngineOf(GetDocument());
}

bool CChildFrame::AskPeriod(bool update) {
    CBaseDocument* document = engine();
    std::unique_ptr<TradingCalendar> own =
        edition_.period_calendar && document ? edition_.period_calendar(*document) : nullptr;
    CZoomDialog dialog(this, own ? *own : DatabaseCalendar(), edition_.zoom_layout);
    dialog.period = period_.period;
    dialog.start_date = period_.start;
    if (dialog.ShowModal() != wxID_OK) return false;
    const FramePeriod chosen = ChosenPeriod(dialog);
    SetPeriod(chosen.start, chosen.period, update);
    return true;
}

void CChildFrame::SetPeriod(ledra::Date start, int period, bool update) {
    period_ = {period, start};
    // The hint names the window's document: a method chart then also refills its signal list,
    // which shows the chart's period.
    if (update && GetDocument()) platform::ui::update_all_views(*GetDocument(), nullptr, PeriodUpdateHint(engine()));
}

bool CChildFrame::RouteCommand(int command) {
    if (!Serves(command)) return true;
    // The period dialog belongs to the window (the document leaves 32793 to it).
    if (command == ID_PERIOD_ASK) {
        AskPeriod(true);
        return true;
    }
    if (auto* view = dynamic_cast<platform::ui::DocView*>(GetView()); view && view->window())
        if (view->window()->run_command(command)) return true;
    CBaseDocument* document = engine();
    if (!document || !document->OnCommand(command)) return false;
    if (auto* shell = dynamic_cast<ShellDocument*>(GetDocument())) shell->SyncTitle();
    return true;
}

} // namespace morvid
