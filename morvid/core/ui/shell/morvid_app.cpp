#include "morvid_app.h"

#include "about_dialog.h"
#include "child_frame.h"
#include "child_view_frame.h"
#include "main_frame.h"
#include "morvid_doc_template.h"
#include "rules/program_commands.h"
#include "rules/save_as_text.h"
#include "rules/shell_commands.h"
#include "rules/single_instance.h"
#include "shell_menus.h"
#include "splash_dialog.h"

#include "core/data/code_tables.h"
#include "core/data/string_table.h"
#include "core/docs/text_sink.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/cmndata.h>
#include <wx/dialog.h>
#include <wx/docmdi.h>
#include <wx/printdlg.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>


namespace morvid {

using platform::ui::wx_id;

namespace {

// The pause of start-up after the splash shows.
constexpr int START_PAUSE_MS = 1000;

// The framework's file commands take the application's routes here: new and open are the
// program's, save and its kin have no meaning (ID_FILE_SAVE_TEXT is the views' text export), and
// every command first meets the active document window.
class MorvidDocManager : public wxDocManager {
public:
    explicit MorvidDocManager(CMorvidApp& app) : wxDocManager(0, false) {
        Initialize();
        Bind(wxEVT_MENU, [&app](wxCommandEvent& event) {
            const int command = platform::ui::event_command(event);
            switch (command) {
            case ID_FILE_NEW:
            case ID_FILE_OPEN:
            case ID_FILE_PRINT_SETUP:
            case ID_FILE_MRU_FIRST:
                app.RunCommand(command);
                return;
            default:
                break;
            }
            if (app.RouteToActiveWindow(command)) return;
            // The framework's own handling of these would ask for a file to save into.
            if (event.GetId() == wxID_SAVE || event.GetId() == wxID_SAVEAS || event.GetId() == wxID_REVERT) return;
            event.Skip();
        });
    }
};

} // namespace

CMorvidApp::CMorvidApp(const ProgramEdition& edition, std::unique_ptr<platform::InstanceLock> lock)
    : App(edition.title), edition_(edition), instance_(std::move(lock)) {}

CMorvidApp::~CMorvidApp() = default;

bool CMorvidApp::OnInit() {
    // One copy per user was settled in main, before any window. The settings files live in the
    // user's settings folder (MakeStartupPath): no start-up folder is set here.
    month_marks_ = edition_.String(IDS_MONTH_MARKS);
    // The profile under the application's title, without recent files. Before any font, as the
    // controls' face is set up there.
    if (!App::OnInit()) return false;
    // The action bar's font: 12 pixels of the default Gothic face.
    action_bar_font_ = platform::ui::to_wx_font(platform::ui::Font{"ＭＳ Ｐゴシック", -12, 400});
    // The splash, then a pause in which it stays answering (an edition whose start-up waits for
    // it shows it later). The help book is the program's path + ".htb" (the main frame's).
    if (!edition_.splash_waits) ShowSplash();
    manager_ = new MorvidDocManager(*this);
    for (std::size_t i = 0; i < edition_.templates.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* templ = new CMorvidDocTemplate(
            manager_, edition_, edition_.templates[i], [this]() -> DocumentHost& { return *host_; },
            [this, index](wxDocument& document, platform::ui::DocView& view) {
                return MakeChildFrame(index, document, view);
            });
        templates_.push_back(templ);
    }
    frame_ = new CMainFrame(manager_, edition_, profile(), action_bar_font_,
                            {[this](int command) { return RunCommand(command); },
                             [this]() { return profile_.get(); }});
    if (!frame_->complete()) {
        frame_->Destroy();
        frame_ = nullptr;
        CloseSplash();
        return false;
    }
    SetTopWindow(frame_);
    platform::ui::forget_when_destroyed(frame_);
    // From now on a later start finds the main window and brings it forward.
    instance_.answer_raise(
        edition_.instance_name, edition_.caption, [this] { return frame_; },
        [this] {
            if (frame_) frame_->RestoreAndRaise();
        });
    // The command line is not read: no file named there opens.
    profile_ = edition_.make_profile ? edition_.make_profile() : std::make_unique<PAppProfile>();
    host_ = edition_.make_host ? edition_.make_host(*profile_, *this) : std::make_unique<DocumentHost>(*profile_);
    dialogs_ = edition_.make_dialogs(*this);
    // The chart views' label font.
    if (edition_.profile_ready) edition_.profile_ready(*profile_);
    frame_->RefreshFavouritesMenus();
    frame_->ShowWithCommand(ReadWindowInfo(profile()).show);
    // The main window is put on the screen (mapped and drawn) before the splash goes back over it.
    if (splash_) Yield(true);
    KeepSplashOnTop();
    // Keys reach the frame's accelerators through a focused window: without a document window
    // the client area takes the focus.
    if (frame_->GetClientWindow()) frame_->GetClientWindow()->SetFocus();
    // The waiting splash: shown over the main window, start-up goes on once it has closed.
    if (edition_.splash_waits) WaitForSplash();
    OpenFirstFavourite(*this);
    KeepSplashOnTop();
    // Start-up has ended; the splash goes at its next look.
    if (splash_) splash_->StartupFinished();
    return true;
}

int CMorvidApp::FilterEvent(wxEvent& event) {
    // The splash stays over every window of the program while it shows. Without a window manager
    // nothing keeps a window on top and the newest window covers the others, so the splash is put
    // back over each frame that shows under it (the main window, a window opened at start-up),
    // once that frame is on the screen. A dialog is left over it: it asks something.
    if (splash_ && event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) {
        auto* shown = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
        if (shown && shown != splash_ && !dynamic_cast<wxDialog*>(shown)) CallAfter([this] { KeepSplashOnTop(); });
    }
    return App::FilterEvent(event);
}

void CMorvidApp::KeepSplashOnTop() {
    if (!splash_) {
        splash_keeper_.Stop();
        return;
    }
    // A modal dialog asks something: it stays over the splash.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsShown() && dialog->IsModal()) return;
    }
    splash_->Raise();
}

void CMorvidApp::WaitForSplash() {
    splash_ = new CSplashDialog(edition_.about_product, CSplashDialog::display_ms(edition_.splash_ms),
                                [this] { CloseSplash(); });
    KeepSplashOnTopWhileItShows();
    // Nothing else of start-up is left for it to wait for: its first tick or a click closes it.
    splash_->StartupFinished();
    splash_->Raise();
    while (splash_) {
        Yield(true);
        wxMilliSleep(20);
    }
}

void CMorvidApp::KeepSplashOnTopWhileItShows() {
    // Whatever else shows while the program starts (a window the toolkit maps a moment later),
    // the splash is over it again within a tenth of a second.
    splash_keeper_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { KeepSplashOnTop(); });
    splash_keeper_.Start(100);
}

void CMorvidApp::ShowSplash() {
    splash_ = new CSplashDialog(edition_.about_product, CSplashDialog::display_ms(edition_.splash_ms),
                                [this] { CloseSplash(); });
    KeepSplashOnTopWhileItShows();
    // The program pauses while the splash shows, answering its clicks meanwhile.
    const wxStopWatch pause;
    while (pause.Time() < START_PAUSE_MS) {
        Yield(true);
        wxMilliSleep(20);
    }
}

void CMorvidApp::CloseSplash() {
    splash_keeper_.Stop();
    if (!splash_) return;
    CSplashDialog* splash = splash_;
    splash_ = nullptr;
    splash->CloseWindow();
}

int CMorvidApp::OnExit() {
    instance_.stop_answering();
    CloseSplash();
    delete manager_;
    manager_ = nullptr;
    templates_.clear();
    dialogs_.reset();
    host_.reset();
    // The settings object (with its code tables) writes nothing; then the month marks go.
    profile_.reset();
    month_marks_.clear();
    return App::OnExit();
}

wxWindow* CMorvidApp::MakeChildFrame(int template_index, wxDocument& document, wxView& view) {
    if (!frame_) return nullptr;
    const int period = profile_ ? profile_->DefaultDayWidth(-1) : PERIOD_THREE_MONTHS;
    auto* child = new CChildFrame(&document, &view, frame_, edition_, period, frame_->child_show());
    const TemplateSpec& spec = edition_.templates[static_cast<std::size_t>(template_index)];
    child->SetMenuBar(make_document_menu(edition_, spec.window_commands));
    platform::ui::track_menu_bar(child);
    frame_->WatchFavouritesMenu(child);
    return child;
}

CBaseDocument* CMorvidApp::OpenDocument(int template_index, const OpenKey& key, PContext* context) {
    CMorvidDocTemplate* templ = template_index >= 0 && template_index < static_cast<int>(templates_.size())
                                    ? templates_[static_cast<std::size_t>(template_index)]
                                    : nullptr;
    return CMorvidDocTemplate::OpenWithValue(templ, edition_, template_index, key, context, true);
}

std::vector<CBaseDocument*> CMorvidApp::CollectDocuments() {
    std::vector<CBaseDocument*> documents;
    if (!manager_) return documents;
    for (CMorvidDocTemplate* templ : templates_)
        for (wxDocument* document : manager_->GetDocumentsVector())
            if (document->GetDocumentTemplate() == templ)
                if (CBaseDocument* engine = EngineOf(document)) documents.push_back(engine);
    return documents;
}

wxDocument* CMorvidApp::WindowDocumentOf(const CBaseDocument& document) const {
    if (!manager_) return nullptr;
    for (wxDocument* shown : manager_->GetDocumentsVector())
        if (EngineOf(shown) == &document) return shown;
    return nullptr;
}

CChildFrame* CMorvidApp::FrameOf(const CBaseDocument& document) const {
    wxDocument* shown = WindowDocumentOf(document);
    wxView* view = shown ? shown->GetFirstView() : nullptr;
    return view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr;
}

CChildFrame* CMorvidApp::ActiveChild() const {
    return frame_ ? dynamic_cast<CChildFrame*>(frame_->GetActiveChild()) : nullptr;
}

void CMorvidApp::ActivateDocument(CBaseDocument& document) {
    if (CChildFrame* child = FrameOf(document)) child->Activate();
}

void CMorvidApp::CloseDocument(CBaseDocument& document) {
    if (wxDocument* shown = WindowDocumentOf(document)) manager_->CloseDocument(shown, false);
}

void CMorvidApp::PostCommand(TextSink* view, int command) {
    if (!manager_) return;
    for (wxDocument* document : manager_->GetDocumentsVector())
        for (wxView* candidate : document->GetViewsVector()) {
            auto* shown = dynamic_cast<platform::ui::DocView*>(candidate);
            if (!shown || ViewSink(shown->view()) != view) continue;
            auto* child = dynamic_cast<CChildFrame*>(shown->GetFrame());
            if (!child) return;
            wxWeakRef<CChildFrame> target(child);
            CallAfter([target, command] {
                if (!target) return;
                if (command == ID_FILE_CLOSE)
                    target->Close();
                else
                    target->RouteCommand(command);
            });
            return;
        }
}

void CMorvidApp::BeginWait() {
    ::wxBeginBusyCursor();
}

void CMorvidApp::EndWait() {
    ::wxEndBusyCursor();
}

int CMorvidApp::FrameDays(const CBaseDocument& document) {
    const CChildFrame* child = FrameOf(document);
    return child ? child->GetPeriod() : 0;
}

ledra::Date CMorvidApp::FrameDate(const CBaseDocument& document) {
    const CChildFrame* child = FrameOf(document);
    return child ? child->GetStartDate() : ledra::Date();
}

void CMorvidApp::SetFrameRange(CBaseDocument& document, ledra::Date date, int days) {
    if (CChildFrame* child = FrameOf(document)) child->SetPeriod(date, days, true);
}

const void* CMorvidApp::ActiveFrame() {
    return ActiveChild();
}

void CMorvidApp::UpdateAllDocuments() {
    for (CBaseDocument* document : CollectDocuments())
        if (wxDocument* shown = WindowDocumentOf(*document)) platform::ui::update_all_views(*shown, nullptr, 0);
}

void CMorvidApp::PostProgramCommand(int command) {
    CallAfter([this, command] { RunCommand(command); });
}

int CMorvidApp::SaveViewAsText(const std::string& initial_name,
                               const std::function<int(const std::string& path)>& write) {
    CChildFrame* child = ActiveChild();
    auto* view = child ? dynamic_cast<platform::ui::DocView*>(child->GetView()) : nullptr;
    if (!view || !view->window()) return 0;
    return morvid::SaveViewAsText(*view->window(), initial_name, edition_.load_string, write);
}

bool CMorvidApp::RouteToActiveWindow(int command) {
    CChildFrame* child = ActiveChild();
    return child && child->RouteCommand(command);
}

bool CMorvidApp::RunCommand(int command) {
    switch (command) {
    case ID_FILE_PRINT_SETUP:
        OnPrintSetup();
        return true;
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_FAVOURITES: {
        const bool ran = host_ && RunProgramCommand(*this, *host_, command);
        if (frame_) frame_->RefreshFavouritesMenus();
        return ran;
    }
    default:
        return host_ && RunProgramCommand(*this, *host_, command);
    }
}

void CMorvidApp::OnAppAbout() {
    CAboutDlg about(frame_, edition_.about_caption, edition_.about_product, edition_.version);
    about.ShowModal();
}

void CMorvidApp::OnPrintSetup() {
    wxPageSetupDialog dialog(frame_, &manager_->GetPageSetupDialogData());
    if (dialog.ShowModal() == wxID_OK) manager_->GetPageSetupDialogData() = dialog.GetPageSetupDialogData();
}

} // namespace morvid
