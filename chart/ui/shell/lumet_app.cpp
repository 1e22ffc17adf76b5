/*
 * Builds the charting program around one main frame: OnInit makes the document manager, the frame,
 * the command handlers and the hand-over answer in that order, and OnExit writes the settings back
 * before it takes these apart. Files from the command line, a drop on the frame or another start
 * go through OpenDocumentFile, whose routing comes back to open_with with a template chosen. New
 * documents go through new_document, which leaves a chart's step in pending_kind_; a chart with a
 * builder also finds it in pending_builder_. The batch runner reaches dialogs and documents only
 * through the callbacks set in bind_commands.
 */
#include "shell/lumet_app.h"

#include "shell/default_pens_sheet.h"
#include "shell/ext_mdi_child_wnd.h"
#include "shell/lumet_commands.h"
#include "shell/lumet_templates.h"
#include "shell/main_frame.h"
#include "shell/page_header.h"
#include "shell/preferences_sheet.h"
#include "shell/splash_wnd.h"
#include "shell/spread_chart.h"

#include <platform/message_box.h>
#include <platform/paths.h>
#include <platform/process.h>
#include <platform/text_encoding.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <unistd.h>

#include <climits>

namespace chart {

using platform::ui::wx_id;

namespace {

// The about box's dialog id.
constexpr int kAboutBox = 100;

// Names no file, so the same text serves whether one start-up file failed or both did.
constexpr const char* kStartUpHint = "起動時に開くファイルは「ツール」メニューの「設定」コマンドから指定できます。";

} // namespace

// The lock moves into instance_ and stays there until OnExit releases it, so later starts find
// this program running.
LumetApp::LumetApp(std::string startFile, std::unique_ptr<platform::InstanceLock> startLock)
    : App(kLumetTitle), start_file_(std::move(startFile)), instance_(std::move(startLock)) {}

// Covers a start that fails after the manager was made: wxWidgets does not call OnExit when OnInit
// returns false. After a normal exit manager_ is already null and the delete does nothing.
LumetApp::~LumetApp() {
    delete manager_;
}

// The cast is unchecked, so this may be called only while the application object exists and is a
// LumetApp.
LumetApp& LumetApp::get() {
    return *static_cast<LumetApp*>(wxTheApp);
}

// The order of the steps matters: the manager comes before the frame that takes it, the frame
// before the commands bound to it, and the stored settings and folder before the first document
// opens. Returning false ends the program.
bool LumetApp::OnInit() {
    if (!App::OnInit()) return false;
    CSplashWnd::SetEnabled(true);
    // The manager gets OpenDocumentFile as its way to open a path, so such a file is routed to its
    // template just like a dropped one.
    manager_ = new LumetDocManager([this](const wxString& path) { return OpenDocumentFile(path.utf8_string()); });
    manager_->load_recent_files(profile());
    // The callback reads frame_ when a child window is made, not now, so the templates can be
    // added before the frame exists.
    manager_->add_templates(
        [this](wxDocument& document, platform::ui::DocView& view) { return make_child_frame(document, view); });

    frame_ = new CMainFrame(manager_, profile());
    // A frame without its toolbar or status bar failed to load: the start fails.
    if (!frame_->GetToolBar() || !frame_->GetStatusBar()) {
        frame_->Destroy();
        return false;
    }
    SetTopWindow(frame_);
    frame_->DragAcceptFiles(true);
    // Each dropped file is opened on its own; one that fails does not keep the rest from opening.
    frame_->Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        for (int i = 0; i < event.GetNumberOfFiles(); ++i)
            OpenDocumentFile(event.GetFiles()[i].utf8_string());
    });
    platform::ui::forget_when_destroyed(frame_);
    bind_commands();
    // The callback holds this object, which is why OnExit puts an empty one in its place before
    // the application goes.
    platform::ui::set_page_header_printer(
        [this](platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info) { PrintPageHeader(canvas, info); });

    // Restored before the start file and the start-up files open, so their child windows already
    // find the stored state.
    ExtMDIChildWnd::set_child_maximized(profile().get_int("Geometry", "ChildMaximized", 0) != 0);
    preferences_.load(profile());
    set_current_directory();

    // The frame is passed as a function, so it is looked up at each request instead of being fixed
    // here.
    instance_.answer_hand_over(
        kInstanceName, kLumetTitle, [this] { return frame_; }, [this](const std::string& path) { on_hand_over(path); });

    // The client area takes the frame's size before any document window opens in it: laid out at
    // its default few pixels, GTK would draw the tabs and scroll bars of what opens there
    // smaller than themselves.
    frame_->SendSizeEvent();
    // A command-line file that cannot be opened ends the start. Answering stops before the frame
    // is destroyed, so that no hand-over arrives for a window on its way out.
    if (!start_file_.empty() && !OpenDocumentFile(start_file_)) {
        instance_.stop_answering();
        frame_->Destroy();
        return false;
    }
    // Maximized before it is shown, so the frame does not appear at its normal size first.
    if (profile().get_int("Geometry", "Maximized", 0) != 0) frame_->Maximize();
    frame_->Show();
    CSplashWnd::KeepAbove();
    frame_->Update();
    // Keys reach the frame's accelerators through a focused window: without a document window
    // the client area takes the focus.
    if (!frame_->GetActiveChild() && frame_->GetClientWindow()) frame_->GetClientWindow()->SetFocus();
    // The configured files open only when the command line named none. Unlike a failed start file,
    // a failure here gives a message and the program goes on, so this can wait until the frame is
    // visible.
    if (start_file_.empty()) open_start_up_files();
    return true;
}

// Everything is written while the objects holding it still exist, the recent files before the
// manager is deleted. The instance lock goes last of these, so a new start cannot become the first
// one and read the profile before this one has finished writing it.
int LumetApp::OnExit() {
    const platform::Profile& settings = profile();
    settings.write_int("Geometry", "ChildMaximized", ExtMDIChildWnd::child_maximized() ? 1 : 0);
    preferences_.save(settings);
    char folder[PATH_MAX];
    // When getcwd fails, for example because the folder was deleted meanwhile, the folder stored
    // earlier is kept.
    if (::getcwd(folder, sizeof folder)) write_profile_path(settings, kPreferencesSection, "CurrentDirectory", folder);
    if (manager_) manager_->save_recent_files(settings);
    platform::ui::set_page_header_printer({});
    instance_.stop_answering();
    delete manager_;
    // Cleared so that the destructor does not delete the manager a second time and open_with
    // returns null from here on.
    manager_ = nullptr;
    instance_.release();
    return App::OnExit();
}

// The splash window sees each event first. One it takes stops here and reaches no window; the
// others get the base class's handling.
int LumetApp::FilterEvent(wxEvent& event) {
    return CSplashWnd::FilterMessage(event) ? Event_Processed : App::FilterEvent(event);
}

// route_document_file picks the template and calls back into open_with through the DocumentOpener
// base. The result travels as void*, so open_with has to return a plain wxDocument pointer: the
// cast back cannot adjust a pointer to another type.
wxDocument* LumetApp::OpenDocumentFile(const std::string& path) {
    return static_cast<wxDocument*>(route_document_file(path, *this, pending_kind_));
}

// Null before OnInit has made the manager and after OnExit has deleted it, as well as when the
// open fails.
void* LumetApp::open_with(TemplateId id, const std::string& path) {
    return manager_ ? manager_->open_through(id, wxString::FromUTF8(path)) : nullptr;
}

void LumetApp::CopySampleFiles(const std::string& folder) {
    copy_sample_files(GetDatabaseFolder(), folder, profile());
}

// With no stored folder, as on a first run, the documents folder is used and the sample files are
// copied there. OnExit stores the working folder, so later starts find an entry and skip the
// copying.
void LumetApp::set_current_directory() {
    std::string folder = profile_path(profile(), kPreferencesSection, "CurrentDirectory");
    if (folder.empty()) {
        folder = platform::paths::documents_dir();
        CopySampleFiles(folder);
    }
    // A folder that is gone leaves the starting one.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) return;
}

// Opens each file with a fixed template through open_with, without the routing by file. Failures
// are collected, so a bad name group file does not stop the chart from opening and the user gets
// one message at the end.
void LumetApp::open_start_up_files() {
    bool failed = false;
    struct StartUp {
        const char* open;
        const char* path;
        TemplateId id;
    };
    for (const StartUp& file :
         {StartUp{"OpenLqn", "PathLqn", TemplateId::NameGroup}, StartUp{"OpenLqg", "PathLqg", TemplateId::Chart}}) {
        // A switch missing from the profile counts as on. An empty path is passed over and is not
        // a failure.
        if (profile().get_int(kPreferencesSection, file.open, 1) == 0) continue;
        std::string path = profile_path(profile(), kPreferencesSection, file.path);
        if (!path.empty() && !open_with(file.id, path)) failed = true;
    }
    if (failed) platform::message_box(kStartUpHint, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

// The frame comes forward before the file opens, and for an empty path that is all that happens.
// Without a frame the request is dropped.
void LumetApp::on_hand_over(const std::string& path) {
    if (!frame_) return;
    platform::ui::restore_and_raise(frame_);
    if (!path.empty()) OpenDocumentFile(path);
}

// Only a chart changes pending_kind_; for the other templates the argument is ignored. The kind is
// set before create_new because the chart being made may ask for it.
void LumetApp::new_document(TemplateId id, int pending_kind) {
    if (id == TemplateId::Chart) pending_kind_ = pending_kind;
    manager_->create_new(id);
}

// The builder must be in place before new_document, since the chart takes it through
// TakeChartBuilder while it is being made.
void LumetApp::OnNewDailyChart(ChartBuilder builder) {
    pending_builder_ = std::move(builder);
    new_document(TemplateId::Chart, DailyStep);
    // A chart that failed before its builder ran leaves no builder for the next one.
    pending_builder_ = nullptr;
}

// Adds a second view to an existing document, so no new document is made. A view created directly
// from the template gets its first update here. Null when the chart, the template or the view is
// missing.
wxWindow* LumetApp::CreateTableFrame(wxDocument* chart) {
    wxDocTemplate* table = manager_->find(TemplateId::ChartTable);
    if (!chart || !table) return nullptr;
    wxView* view = table->CreateView(chart, 0);
    if (!view) return nullptr;
    if (auto* shown = dynamic_cast<platform::ui::DocView*>(view)) shown->initial_update();
    return view->GetFrame();
}

// The new window belongs to frame_, which destroys it along with its other children, so no caller
// deletes it.
wxWindow* LumetApp::make_child_frame(wxDocument& document, wxView& view) {
    if (!frame_) return nullptr;
    return new ExtMDIChildWnd(&document, &view, frame_, document.GetUserReadableName());
}

void LumetApp::bind_commands() {
    struct NewCommand {
        int command;
        TemplateId id;
        int pending_kind;
    };
    // One row per command: the monthly command, for example, calls new_document(TemplateId::Chart,
    // MonthlyStep). In the rows for other templates kAskKind is only a filler.
    static constexpr NewCommand kNewCommands[] = {
        {kCommandNewChart, TemplateId::Chart, kAskKind},
        {kCommandNewDailyChart, TemplateId::Chart, DailyStep},
        {kCommandNewWeeklyChart, TemplateId::Chart, WeeklyStep},
        {kCommandNewMonthlyChart, TemplateId::Chart, MonthlyStep},
        {kCommandNewYearlyChart, TemplateId::Chart, YearlyStep},
        {kCommandNewNameGroup, TemplateId::NameGroup, kAskKind},
        {kCommandNewSpreadLedger, TemplateId::SpreadLedger, kAskKind},
        {kCommandNewOptionLedger, TemplateId::OptionLedger, kAskKind},
        {kCommandNewSearch, TemplateId::Search, kAskKind},
    };
    for (const NewCommand& c : kNewCommands)
        frame_->Bind(
            wxEVT_MENU, [this, c](wxCommandEvent&) { new_document(c.id, c.pending_kind); }, wx_id(c.command));
    // The handler is captured by value because it is a parameter of this lambda and is gone by the
    // time the menu event comes.
    auto bind = [this](int command, void (LumetApp::*handler)()) {
        frame_->Bind(
            wxEVT_MENU, [this, handler](wxCommandEvent&) { (this->*handler)(); }, wx_id(command));
    };
    bind(kCommandAbout, &LumetApp::OnAppAbout);
    bind(kCommandPreferences, &LumetApp::OnPreferences);
    bind(kCommandDefaultPens, &LumetApp::OnDefaultPens);
    bind(kCommandPositionLedger, &LumetApp::OnPositionLedger);
    bind(kCommandNewSpreadChart, &LumetApp::OnNewSpreadChart);
    frame_->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { batch_.Start(RunKind::Search); }, wx_id(kCommandBatchSearch));
    frame_->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { batch_.Start(RunKind::Inspect); }, wx_id(kCommandBatchInspect));
    batch_.chooseFiles = [this] {
        std::vector<std::string> files;
        wxFileDialog box(frame_, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString,
                         platform::ui::to_wx("検索条件 (*.lqs)|*.lqs"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
        // A cancelled box gives an empty list.
        if (box.ShowModal() != wxID_OK) return files;
        wxArrayString paths;
        box.GetPaths(paths);
        for (const wxString& path : paths)
            files.push_back(path.utf8_string());
        return files;
    };
    // The dialog is looked up at each call, so it may be set after this binding. While none is set
    // the answer is false.
    batch_.askSettings = [this](BatchSettings& settings) {
        return batch_settings_dialog() && batch_settings_dialog()(frame_, settings);
    };
    // Opens the path as a search document whatever its extension, then has the registered maker
    // wrap it. Null when the open fails or no maker is set.
    batch_.openDocument = [this](const std::string& path) -> std::unique_ptr<BatchDocument> {
        wxDocument* document = static_cast<wxDocument*>(open_with(TemplateId::Search, path));
        return document && batch_document_of() ? batch_document_of()(document) : nullptr;
    };
}

// The static lives inside the function so that it is constructed at the first call; code that sets
// it during static initialization needs no particular order between source files.
std::function<std::unique_ptr<BatchDocument>(wxDocument*)>& LumetApp::batch_document_of() {
    static std::function<std::unique_ptr<BatchDocument>(wxDocument*)> maker;
    return maker;
}

std::function<bool(wxWindow*, BatchSettings&)>& LumetApp::batch_settings_dialog() {
    static std::function<bool(wxWindow*, BatchSettings&)> dialog;
    return dialog;
}

// The name comes from the child window active while the page is drawn. Without a frame, an active
// child or its document it stays unset, which PageHeaderText can tell from an empty name.
void LumetApp::PrintPageHeader(platform::ui::Canvas& canvas, const platform::ui::PrintInfo& info) {
    std::optional<std::string> document;
    if (frame_)
        if (wxDocMDIChildFrame* child = dynamic_cast<wxDocMDIChildFrame*>(frame_->GetActiveChild()))
            if (child->GetDocument()) document = platform::ui::from_wx(child->GetDocument()->GetUserReadableName());
    DrawPageHeader(canvas, info, PageHeaderText(kLumetTitle, document, info.current_page));
}

void LumetApp::OnAppAbout() {
    wxDialog box(frame_, wx_id(kAboutBox), platform::ui::to_wx("バージョン情報"));
    // The sizer, text and button are made with new but belong to the box, which deletes them when
    // it goes out of scope.
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(new wxStaticText(&box, wxID_ANY, std::string(kLumetTitle) + " Version " + LUMET_VERSION), 0, wxALL, 12);
    body->Add(new wxButton(&box, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxBOTTOM, 12);
    box.SetSizerAndFit(body);
    box.ShowModal();
}

// A spread chart is a daily chart with a builder. The legs are copied into the builder because
// they are local here; cancelling the question creates no document.
void LumetApp::OnNewSpreadChart() {
    SeriesDefinition legs;
    if (!AskSpreadLegs(
            frame_, profile(), [](platform::ui::PropertySheet& sheet) { return sheet.ShowModal(); }, legs))
        return;
    OnNewDailyChart([legs](ChartDoc& document) { return BuildSpreadChart(document, legs); });
}

void LumetApp::OnPreferences() {
    ShowPreferencesSheet(frame_, preferences_, profile(),
                         [](platform::ui::PropertySheet& sheet) { return sheet.ShowModal(); });
}

void LumetApp::OnDefaultPens() {
    ShowDefaultPensSheet(frame_, profile(), [](platform::ui::PropertySheet& sheet) { return sheet.ShowModal(); });
}

// Only a failed start gives a message, with the code that start left in error.
void LumetApp::OnPositionLedger() {
    int error = 0;
    if (!platform::Process::start(platform::suite_program("tallybook"), {}, {}, &error))
        platform::message_box("玉帳プログラムを実行できません。Status: " + std::to_string(error), {},
                              platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace chart
