// The data manager's main window: its parts, the child windows, the runs of the data commands
// and the import plug-ins' host.
#include "main_frame.h"
#include "main_frame_parts.h"

#include "progress_window.h"
#include "rules/rules_common.h"
#include "selection_dialogs.h"

#include <editors/plugin_menus.h>
#include <engine/plugin_list.h>

#include <engine/background_progress_dialog.h>

#include <platform/message_box.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/window_handle.h>
#include <platform/ui/wx_text.h>

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/docmdi.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/toolbar.h>

#include <sstream>
#include <string>

namespace cordtmgr {

using platform::ui::CommandMenu;
using platform::ui::from_wx;
using platform::ui::to_wx;
using platform::ui::wx_id;
using namespace commands;
using namespace frame_parts;

// The base window is default-constructed and becomes a real one only in Create, so commands_
// receives a host that has no window yet. The steps build on each other: Create comes before
// whatever asks for the client window or the menu bar, and open_link comes last, so that a request
// to raise or quit meets a finished frame.
CMainFrame::CMainFrame() : commands_(*this) {
    const wxRect placement = saved_placement();
    // wx would otherwise add a Window menu of its own; the child windows' menu bars bring theirs.
    Create(nullptr, wxID_ANY, to_wx(Caption), placement.GetPosition(), placement.GetSize(),
           wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    child_maximized_ = profile().get_int(Geometry, "ChildMaximized", 0) != 0;
    GetClientWindow()->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    build_menus();
    // The handle's messages are ignored. It serves as the target of send_to_window, which brings a
    // worker's calls to the UI thread, and as the owner window given to plug-ins.
    handle_ = platform::ui::attach_window_handle(this, [](unsigned, std::uintptr_t, std::intptr_t) {});
    make_editor_templates();
    build_bars();
    bind_keys();
    load_view_font();
    print_page_headers();
    // Menu items, tool bar buttons and accelerator keys all arrive as wxEVT_MENU, so this one
    // binding serves the three of them.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { run_command(platform::ui::event_command(e)); });
    Bind(wxEVT_UPDATE_UI, &CMainFrame::update_ui, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::on_close, this);
    track_normal_placement();
    open_link();
}

void CMainFrame::build_menus() {
    // The recent files are loaded first because show_recent, here and for each child window made
    // later, fills a menu bar from that list.
    load_recent();
    SetMenuBar(main_menu());
    platform::ui::track_menu_bar(this);
    show_recent(GetMenuBar());
    // The plug-ins' items, with their error boxes at start-up.
    datamanager::build_plugin_menus(submenu_with(GetMenuBar(), Download), submenu_with(GetMenuBar(), Settings));
}

void CMainFrame::make_editor_templates() {
    // The price editors: their windows hold the download back while they are open.
    documents_ = std::make_unique<wxDocManager>();
    // Both templates keep a copy of this factory. It makes the child frame for a new view, and
    // commands chosen in that child come back to run_command.
    auto frame = [this](wxDocument& document, platform::ui::DocView& view) -> wxWindow* {
        auto* child =
            new PriceEditorFrame(&document, &view, this, editor_menu(), [this](int command) { run_command(command); });
        show_recent(child->GetMenuBar());
        // A destroy event travels up from the controls inside the child as well; comparing the
        // event's object lets child_gone run for the child frame itself and not for its parts.
        child->Bind(wxEVT_DESTROY, [this, child](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == child) child_gone();
            event.Skip();
        });
        view.SetFrame(child);
        return child;
    };
    // The document manager owns the templates and deletes them with itself, so four_prices_ and
    // all_months_ are plain pointers that must not outlive documents_. The invisible flag keeps
    // them out of wx's own choice of templates; open_price_editor uses them directly.
    four_prices_ = new datamanager::PriceEditorTemplate(
        documents_.get(), "four prices", "*.*", "", "four prices", "four prices",
        wxCLASSINFO(datamanager::FourPricesDocument), datamanager::make_four_prices_view, frame, wxTEMPLATE_INVISIBLE);
    all_months_ =
        new datamanager::PriceEditorTemplate(documents_.get(), "all months", "*.*", "", "all months", "all months",
                                             wxCLASSINFO(datamanager::AllMonthsDocument),
                                             datamanager::make_monthly_spread_view, frame, wxTEMPLATE_INVISIBLE);
    // The setter holds this frame and therefore has to be taken back in the destructor.
    datamanager::set_download_flag_setter([this](bool enabled) { download_enabled_ = enabled; });
    // After every run the editors read again: a new day moves every position.
    on_data_changed(documents_.get(), [this] { datamanager::reread_price_documents(*documents_); });
}

void CMainFrame::build_bars() {
    auto* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, to_wx("Corﾃﾞｰﾀ管理ﾂｰﾙﾊﾞｰ"));
    tools->AddTool(wx_id(Print), to_wx("印刷"), wxArtProvider::GetBitmap(wxART_PRINT, wxART_TOOLBAR), to_wx("印刷"));
    tools->AddTool(wx_id(Download), to_wx("取り込み"), wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_TOOLBAR),
                   to_wx("Corvaneから取り込み"));
    tools->AddTool(wx_id(About), to_wx("ﾊﾞｰｼﾞｮﾝ情報"), wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_TOOLBAR),
                   to_wx("ﾊﾞｰｼﾞｮﾝ情報"));
    tools->AddTool(wx_id(ContextHelp), to_wx("ﾍﾙﾌﾟ"), wxArtProvider::GetBitmap(wxART_HELP, wxART_TOOLBAR),
                   to_wx("ﾍﾙﾌﾟ"));
    // Tools added to the bar appear only after Realize, so new ones go above this line.
    tools->Realize();
    CreateStatusBar(1);
}

void CMainFrame::bind_keys() {
    wxAcceleratorEntry keys[] = {platform::ui::accelerator(wxACCEL_CTRL, 'P', Print),
                                 platform::ui::accelerator(wxACCEL_NORMAL, WXK_F1, Help),
                                 platform::ui::accelerator(wxACCEL_SHIFT, WXK_F1, ContextHelp),
                                 platform::ui::accelerator(wxACCEL_NORMAL, WXK_F5, Download),
                                 platform::ui::accelerator(wxACCEL_NORMAL, WXK_F6, NextPane),
                                 platform::ui::accelerator(wxACCEL_SHIFT, WXK_F6, PreviousPane)};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    // GTK's widgets take F1 for their own help signal before the accelerators see it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // F1 and Shift+F1 are used up here: returning without Skip keeps the accelerators above
        // from running the same command a second time. Ctrl+F1 and Alt+F1 pass on untouched.
        if (e.GetKeyCode() == WXK_F1 && !e.ControlDown() && !e.AltDown()) {
            run_command(e.ShiftDown() ? ContextHelp : Help);
            return;
        }
        e.Skip();
    });
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { run_command(Help); });
}

void CMainFrame::print_page_headers() {
    // Every printed page of the program, a price editor's table or a text window's text, carries
    // its window's title and its page number.
    platform::ui::set_page_header_printer(platform::ui::title_and_page_number_header(
        [this] {
            // The title is fetched by a call instead of being stored, since the active child
            // changes. Without a child the title is empty. The printer also keeps a pointer to
            // grid_font_, so the destructor removes it before that member goes.
            wxMDIChildFrame* child = GetActiveChild();
            return child ? from_wx(child->GetTitle()) : std::string();
        },
        &grid_font_));
}

void CMainFrame::track_normal_placement() {
    // The placement written on close is that of the window neither maximized nor iconised.
    normal_rect_ = GetRect();
    auto track = [this](wxEvent& e) {
        if (!IsMaximized() && !IsIconized()) normal_rect_ = GetRect();
        // wx has to see the event too: its own size handling fits the client area and the bars to
        // the frame.
        e.Skip();
    };
    Bind(wxEVT_SIZE, track);
    Bind(wxEVT_MOVE, track);
}

void CMainFrame::open_link() {
    // Requests are run by the UI thread's executor because the answers touch windows. An unknown
    // kind of request is answered with 0.
    link_ = platform::ProgramLink::open(
        "Wnd_cordtmgr", {Caption},
        [this](const platform::LinkRequest& r) -> platform::LinkAnswer {
            if (r.kind == platform::LinkRequestKind::Raise) {
                platform::ui::raise_visible_windows();
                return {1, {}};
            }
            if (r.kind == platform::LinkRequestKind::Quit) {
                // Close goes through on_close, so a changed text is still asked about and may keep
                // the program open; the answer is 1 either way.
                Close();
                return {1, {}};
            }
            return {0, {}};
        },
        platform::ui::ui_thread_executor());
}

CMainFrame::~CMainFrame() {
    // The callbacks registered outside this object hold a pointer to it, so they are taken back
    // while its members still exist. The reread entry is keyed by the document manager's address
    // and goes before the manager does.
    datamanager::set_download_flag_setter({});
    forget_data_changed(documents_.get());
    // The child windows tell this frame when they go: they go while it still exists.
    DestroyChildren();
    platform::ui::set_page_header_printer({});
}

std::vector<wxMDIChildFrame*> CMainFrame::child_frames() const {
    // Children are collected from the frame and from its client window, as a child may hang under
    // either. Those already being deleted are left out. The result is a copy, so callers may close
    // or destroy windows while they walk it.
    std::vector<wxMDIChildFrame*> frames;
    auto collect = [&frames](const wxWindowList& children) {
        for (wxWindow* child : children)
            if (auto* f = dynamic_cast<wxMDIChildFrame*>(child); f && !f->IsBeingDeleted()) frames.push_back(f);
    };
    collect(GetChildren());
    if (wxWindow* client = const_cast<CMainFrame*>(this)->GetClientWindow()) collect(client->GetChildren());
    return frames;
}

std::vector<TextEditor*> CMainFrame::text_windows() const {
    std::vector<TextEditor*> windows;
    for (wxMDIChildFrame* frame : child_frames())
        if (auto* t = dynamic_cast<TextEditor*>(frame)) windows.push_back(t);
    return windows;
}

void CMainFrame::child_gone() {
    // Once the last child has gone the keys go to the frame again, and the emptied client area
    // is drawn afresh.
    CallAfter([this] {
        if (!child_frames().empty() || !GetClientWindow()) return;
        GetClientWindow()->SetFocus();
        GetClientWindow()->Refresh();
    });
}

// An empty path gives an empty window. When a file does not open, the new window is destroyed, the
// user is told and the result is null, so callers must not use the pointer unchecked.
TextEditor* CMainFrame::open_text_window(const std::string& path, bool remember) {
    auto* window = new TextEditor(
        this, text_menu(), [this](int command) { run_command(command); }, font_description_,
        [this](TextEditor*, bool opened) {
            download_enabled_ = !opened;
            if (!opened) child_gone();
        });
    show_recent(window->GetMenuBar());
    if (!path.empty() && !window->open_file(path)) {
        window->Destroy();
        platform::message_box("ファイルを開けません。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        // Takes a file that would not open off the recent files; with remember false the list
        // stays as it is.
        if (remember) remember_recent(path, false);
        return nullptr;
    }
    window->Show();
    if (!path.empty() && remember) remember_recent(path, true);
    return window;
}

bool CMainFrame::ask_date(DateSelection& rules) {
    // As in the three questions below, the dialog works on the caller's rules object, and true
    // means that it was ended with OK. After false the caller should not use what the rules hold.
    DateSelectionDlg dialog(this, rules);
    return dialog.ShowModal() == wxID_OK;
}

bool CMainFrame::ask_term(TradingTerm& rules) {
    TradingTermDlg dialog(this, rules);
    return dialog.ShowModal() == wxID_OK;
}

bool CMainFrame::ask_rename(StockInfoEdit& rules) {
    StockInfoEditDialog dialog(this, rules);
    return dialog.ShowModal() == wxID_OK;
}

bool CMainFrame::ask_settings(DownloadPreference& rules) {
    CorDataPreferenceDialog dialog(this, rules);
    return dialog.ShowModal() == wxID_OK;
}

std::string CMainFrame::ask_text_file() {
    wxFileDialog dialog(this, to_wx("開く"), wxString(), wxString(), text_file_filter(), wxFD_OPEN);
    // An empty string stands for a cancelled dialog. The caller has to test for it, since
    // open_text_window takes an empty path as a request for an empty window.
    if (dialog.ShowModal() != wxID_OK) return {};
    return from_wx(dialog.GetPath());
}

void CMainFrame::run_update(const MakeUpdater& make) {
    auto poster = std::make_shared<ProgressPoster>();
    // The updater is made by the copy of make stored beside it and writes to the shared poster.
    // All three stay together because a worker may outlive this call. Members are destroyed in
    // reverse order, so the updater goes first and waits for its worker while the poster still
    // exists.
    LeftOver run{make, poster, nullptr};
    run.run = run.make(*poster);
    // No child window reads the database while the worker writes it.
    for (wxMDIChildFrame* frame : child_frames())
        frame->Disable();
    int answer;
    {
        // The inner block ends the dialog before the children are enabled and before the log is
        // opened.
        ProgressDialog dialog(this, poster, *run.run);
        answer = dialog.ShowModal();
    }
    // The list is asked for again, since a child may have gone while the dialog ran its own event
    // loop.
    for (wxMDIChildFrame* frame : child_frames())
        frame->Enable();
    // A worker still running after a failed cancel is kept in leftovers_. Letting the run go out
    // of scope here would make its destructor wait and block the UI thread.
    if (!run.run->worker_ended()) leftovers_.push_back(std::move(run));
    // The log is a file of the temporary folder, rewritten by every run: no recent file.
    if (answer == ProgressDialog::ShowResults)
        open_text_window(datamanager::BackgroundProgressDialog::log_path(), false);
}

platform::Handle CMainFrame::progress_window() {
    return ProgressDialog::showing_handle();
}

std::optional<ledra::Date> CMainFrame::ask_date(ledra::Date preset) {
    // Asked by the worker: the dialog runs on the UI thread, which stays free meanwhile.
    std::optional<ledra::Date> answer;
    // The call writes to answer and reads preset by reference, and answer is returned straight
    // afterwards, so this relies on send_to_window coming back only when the call has run. Cancel,
    // or OK without a valid date, leaves the result empty.
    platform::send_to_window(handle_, [&] {
        DateSelection rules;
        rules.prompt = datamanager::plugin_date_prompt;
        std::ostringstream text;
        text << preset;
        rules.text = text.str();
        rules.date = preset;
        DateSelectionDlg dialog(nullptr, rules);
        if (dialog.ShowModal() == wxID_OK && rules.date) answer = rules.date;
    });
    return answer;
}

void CMainFrame::run_on_ui(std::function<void()> call) {
    platform::send_to_window(handle_, std::move(call));
}

void CMainFrame::run_plugin(int index) {
    // The frame is handed over as the plug-in's host, through which the worker reaches ask_date
    // and run_on_ui. run_update does not tell the windows that hold data, so data_changed follows,
    // whatever the outcome of the run.
    run_update(
        [this, index](datamanager::ProgressSink& sink) -> std::unique_ptr<datamanager::BackgroundProgressDialog> {
            return std::make_unique<datamanager::UsersUpdater>(sink, *this, index);
        });
    data_changed();
}

void CMainFrame::plugin_settings(int index) {
    datamanager::show_plugin_settings(index, handle_);
    Raise();
}

void CMainFrame::open_price_editor(int command) {
    if (command == FourPrices) {
        datamanager::run_four_prices_command(*four_prices_, [this]() -> std::optional<datamanager::PriceEditorChoice> {
            NameSelection rules;
            NameSelectionDlg dialog(this, rules);
            if (dialog.ShowModal() != wxID_OK) return std::nullopt;
            datamanager::PriceEditorChoice choice;
            choice.code = rules.code;
            choice.market = rules.market;
            // A spot instrument has no delivery, so its date stays empty.
            const bool spot = rules.kind == NameSelection::spot;
            choice.date = spot ? ledra::Date() : rules.delivery;
            // The sign of the strike tells calls from puts: a call entered as 15000 becomes
            // -15000, and a put entered as -15000 becomes 15000. The size is taken first so that a
            // typed sign cannot turn one into the other. Every other kind gets 0.
            const float strike = rules.strike < 0 ? -rules.strike : rules.strike;
            choice.strike = rules.kind == NameSelection::call ? -strike : rules.kind == NameSelection::put ? strike : 0;
            return choice;
        });
        return;
    }
    datamanager::run_all_months_command(*all_months_, [this]() -> std::optional<datamanager::PriceEditorChoice> {
        NameDateSelection rules;
        NameDateSelectionDlg dialog(this, rules);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        datamanager::PriceEditorChoice choice;
        choice.code = rules.code;
        choice.market = rules.market;
        choice.date = rules.date;
        return choice;
    });
}

void CMainFrame::data_changed() {
    // A reread must not remove its own entry from the map, as the loop is standing on it.
    for (const auto& [window, reread] : rereads_)
        reread();
}

bool CMainFrame::runs_left_over() {
    // Asking also tidies up: runs whose worker has ended are destroyed here, which is how the data
    // commands come back after a failed cancel.
    std::erase_if(leftovers_, [](const LeftOver& l) { return l.run->worker_ended(); });
    return !leftovers_.empty();
}

void CMainFrame::wait_leftover_runs() {
    leftovers_.clear(); // each updater waits for its worker
}

void CMainFrame::close_all() {
    // All texts are asked about before any window goes, so one refusal leaves every window open.
    // After that Destroy is used, which does not ask again.
    if (!text_windows_may_close()) {
        wxBell();
        return;
    }
    for (TextEditor* t : text_windows())
        t->Destroy();
    // The price editors' documents have nothing to save: they close with their windows, each
    // closed as its own close command does.
    for (wxMDIChildFrame* frame : child_frames())
        if (auto* editor = dynamic_cast<PriceEditorFrame*>(frame); editor && !editor->Close()) wxBell();
}

bool CMainFrame::text_windows_may_close() {
    for (TextEditor* t : text_windows())
        if (!t->may_close()) return false;
    return true;
}

void CMainFrame::on_close(wxCloseEvent& event) {
    // A modal dialog (a run included) ends first, then the frame closes.
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive(); active && active != wxTheApp->GetMainLoop()) {
        if (event.CanVeto()) {
            event.Veto();
            platform::ui::end_modal_dialogs([this] { Close(); });
            return;
        }
    }
    // The program ends with its windows: a changed text is asked about first.
    if (event.CanVeto() && !text_windows_may_close()) {
        event.Veto();
        return;
    }
    // Past this point the close is final. The link goes before the wait, which can block the UI
    // thread until the last left-over worker ends. Skip then lets wx's default handling destroy
    // the frame.
    save_placement();
    link_.reset();
    wait_leftover_runs();
    event.Skip();
}

} // namespace cordtmgr
