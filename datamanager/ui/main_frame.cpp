#include "main_frame.h"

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
#include <platform/ui/grid/table_window.h>
#include <platform/ui/window_handle.h>
#include <platform/ui/wx_text.h>

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/docmdi.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <sstream>

namespace cordtmgr {

using platform::ui::CommandMenu;
using platform::ui::from_wx;
using platform::ui::to_wx;
using platform::ui::wx_id;
using namespace commands;

namespace {

constexpr const char* Geometry = "Geometry";
constexpr const char* RecentFiles = "Recent File List";
constexpr int FirstRecent = 57616, RecentCount = 4;
constexpr const char* FontSection = "Font";
constexpr const char* DefaultFace = "ＭＳ Ｐゴシック";
constexpr int Exit = 57665, Print = 57607, PrintSetup = 57606, About = 57664, HelpFinder = 57667, HelpId = 57670,
              ContextHelp = 57669, DefaultHelp = 57671, NextPane = 57680, PreviousPane = 57681, FileOpen = 57601,
              ToolBarToggle = 59392, StatusBarToggle = 59393, Cascade = 57650, Tile = 57651;

// The data commands, shown while no child window is active.
bool is_data_command(int command) {
    switch (command) {
    case Download:
    case ImportOneDay:
    case ImportDated:
    case AddDay:
    case PurgeDay:
    case RegisterInstrument:
    case DeleteInstrument:
    case ChangeTerm:
    case Rename:
    case Settings:
        return true;
    }
    return false;
}

CommandMenu view_menu() {
    CommandMenu view;
    view.append_check(ToolBarToggle, to_wx("ﾂｰﾙ ﾊﾞｰ(&T)"), true);
    view.append_check(StatusBarToggle, to_wx("ｽﾃｰﾀｽ ﾊﾞｰ(&S)"), true);
    view.append_separator();
    view.append(Font, to_wx("ﾌｫﾝﾄ(&F)..."));
    return view;
}

CommandMenu help_menu() {
    CommandMenu help;
    help.append(HelpFinder, to_wx("ﾄﾋﾟｯｸの検索(&H)"));
    help.append_separator();
    help.append(About, to_wx("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    return help;
}

// The end of every file menu: printer set-up, the recent files between two separators, exit;
// then the view menu.
void append_file_and_view(wxMenuBar* bar, CommandMenu file) {
    file.append(PrintSetup, to_wx("ﾌﾟﾘﾝﾀの設定(&R)..."));
    file.append_separator();
    file.append_separator();
    file.append(Exit, to_wx("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"));
    bar->Append(file.release(), to_wx("ﾌｧｲﾙ(&F)"));
    bar->Append(view_menu().release(), to_wx("表示(&V)"));
}

wxMenuBar* main_menu() {
    auto* bar = new wxMenuBar();
    CommandMenu file;
    file.append(FileOpen, to_wx("開く(&O)...\tCtrl+O"));
    append_file_and_view(bar, std::move(file));

    CommandMenu import;
    import.append(Download, to_wx("&Corvane\tF5"));
    import.append_separator();
    import.append(ImportOneDay, to_wx("ﾃｷｽﾄﾌｧｲﾙ - 1日分(&T)..."));
    import.append(ImportDated, to_wx("ﾃｷｽﾄﾌｧｲﾙ - 日付付き(&D)..."));
    CommandMenu instrument;
    instrument.append(RegisterInstrument, to_wx("登録(&N)..."));
    instrument.append(DeleteInstrument, to_wx("削除(&R)..."));
    instrument.append(ChangeTerm, to_wx("取引期間(&T)..."));
    instrument.append(Rename, to_wx("銘柄名(&M)..."));
    CommandMenu settings;
    settings.append(Settings, to_wx("&Corvane..."));
    CommandMenu prices;
    prices.append(FourPrices, to_wx("四本値形式(&F)..."));
    prices.append(AllMonths, to_wx("全限月場帳形式(&M)..."));
    CommandMenu data;
    data.append_submenu(to_wx("取り込み(&I)"), std::move(import));
    data.append_submenu(to_wx("価格編集(&E)"), std::move(prices));
    data.append_separator();
    data.append(AddDay, to_wx("日付追加(&D)..."));
    data.append(PurgeDay, to_wx("最新日削除(&R)..."));
    data.append_separator();
    data.append_submenu(to_wx("銘柄(&N)"), std::move(instrument));
    data.append_submenu(to_wx("設定(&P)"), std::move(settings));
    bar->Append(data.release(), to_wx("ﾃﾞｰﾀ管理(&D)"));
    bar->Append(help_menu().release(), to_wx("ﾍﾙﾌﾟ(&H)"));
    return bar;
}

// The submenu of the data menu that holds a command.
wxMenu* submenu_with(wxMenuBar* bar, int command) {
    wxMenu* data = bar ? bar->GetMenu(2) : nullptr;
    if (!data) return nullptr;
    for (wxMenuItem* item : data->GetMenuItems())
        if (wxMenu* sub = item->GetSubMenu(); sub && sub->FindItem(wx_id(command))) return sub;
    return nullptr;
}

// Menu 121: the text windows' file, view, window and help menus.
wxMenuBar* text_menu() {
    auto* bar = new wxMenuBar();
    CommandMenu file;
    file.append(FileOpen, to_wx("開く(&O)...\tCtrl+O"));
    file.append(57602, to_wx("閉じる(&C)"));
    file.append(57603, to_wx("上書き保存(&S)\tCtrl+S"));
    file.append(57604, to_wx("名前を付けて保存(&A)..."));
    file.append_separator();
    file.append(57612, to_wx("メールで送信(&M)..."));
    file.append_separator();
    file.append(Print, to_wx("印刷(&P)...\tCtrl+P"));
    append_file_and_view(bar, std::move(file));
    CommandMenu window;
    window.append(CloseAll, to_wx("すべて閉じる(&L)"));
    bar->Append(window.release(), to_wx("ｳｨﾝﾄﾞｳ(&W)"));
    bar->Append(help_menu().release(), to_wx("ﾍﾙﾌﾟ(&H)"));
    return bar;
}

// The LOGFONT values of the profile, and the font they make.
struct FontValues {
    int point_size = 90;
    int weight = 0;
    int italic = 0;
    int charset = 1;
    std::string face;
};

wxFont make_font(const FontValues& v) {
    wxFontInfo info(v.point_size / 10.0);
    info.FaceName(to_wx(v.face.empty() ? DefaultFace : v.face)).Italic(v.italic != 0);
    if (v.weight >= 600) info.Bold();
    return wxFont(info);
}

} // namespace

int clip_position(int position, int size, int screen) {
    // No window reaches the screen from further left than the largest size.
    if (position > screen || position < -32767 || (size > 0 && position + size <= 0)) return 0;
    return position;
}

CMainFrame::CMainFrame() : commands_(*this) {
    auto p = profile();
    wxSize screen = wxGetDisplaySize();
    // A size no screen has is taken as none.
    auto extent = [&p](const char* name) {
        int value = p.get_int(Geometry, name, wxDefaultCoord);
        return value >= 1 && value <= 32767 ? value : wxDefaultCoord;
    };
    int width = extent("Width"), height = extent("Height");
    wxPoint position(clip_position(p.get_int(Geometry, "X", wxDefaultCoord), width, screen.x),
                     clip_position(p.get_int(Geometry, "Y", wxDefaultCoord), height, screen.y));
    Create(nullptr, wxID_ANY, to_wx(Caption), position, wxSize(width, height),
           wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    child_maximized_ = p.get_int(Geometry, "ChildMaximized", 0) != 0;
    for (int i = 1; i <= RecentCount; ++i)
        if (std::string file = p.get_string(RecentFiles, "File" + std::to_string(i), ""); !file.empty())
            recent_.push_back(file);
    SetMenuBar(main_menu());
    show_recent(GetMenuBar());
    // The plug-ins' items, with their error boxes at start-up.
    datamanager::build_plugin_menus(submenu_with(GetMenuBar(), Download), submenu_with(GetMenuBar(), Settings));
    handle_ = platform::ui::attach_window_handle(this, [](unsigned, std::uintptr_t, std::intptr_t) {});

    // The price editors: their windows hold the download back while they are open.
    documents_ = std::make_unique<wxDocManager>();
    auto frame = [this](wxDocument& document, platform::ui::DocView& view) -> wxWindow* {
        auto* child = new wxDocMDIChildFrame(&document, &view, this, wxID_ANY, document.GetUserReadableName());
        view.SetFrame(child);
        return child;
    };
    four_prices_ = new datamanager::PriceEditorTemplate(
        documents_.get(), "four prices", "*.*", "", "four prices", "four prices",
        wxCLASSINFO(datamanager::FourPricesDocument), datamanager::make_four_prices_view, frame, wxTEMPLATE_INVISIBLE);
    all_months_ =
        new datamanager::PriceEditorTemplate(documents_.get(), "all months", "*.*", "", "all months", "all months",
                                             wxCLASSINFO(datamanager::AllMonthsDocument),
                                             datamanager::make_monthly_spread_view, frame, wxTEMPLATE_INVISIBLE);
    datamanager::set_download_flag_setter([this](bool enabled) { download_enabled_ = enabled ? 1 : 0; });
    // After every run the editors read again: a new day moves every position.
    on_data_changed(documents_.get(), [this] { datamanager::reread_price_documents(*documents_); });

    auto* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, to_wx("Corﾃﾞｰﾀ管理ﾂｰﾙﾊﾞｰ"));
    tools->AddTool(wx_id(Print), to_wx("印刷"), wxArtProvider::GetBitmap(wxART_PRINT, wxART_TOOLBAR), to_wx("印刷"));
    tools->AddTool(wx_id(Download), to_wx("取り込み"), wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_TOOLBAR),
                   to_wx("Corvaneから取り込み"));
    tools->AddTool(wx_id(About), to_wx("ﾊﾞｰｼﾞｮﾝ情報"), wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_TOOLBAR),
                   to_wx("ﾊﾞｰｼﾞｮﾝ情報"));
    tools->AddTool(wx_id(ContextHelp), to_wx("ﾍﾙﾌﾟ"), wxArtProvider::GetBitmap(wxART_HELP, wxART_TOOLBAR),
                   to_wx("ﾍﾙﾌﾟ"));
    tools->Realize();
    CreateStatusBar(1);

    wxAcceleratorEntry keys[] = {platform::ui::accelerator(wxACCEL_CTRL, 'P', Print),
                                 platform::ui::accelerator(wxACCEL_NORMAL, WXK_F1, HelpId),
                                 platform::ui::accelerator(wxACCEL_SHIFT, WXK_F1, ContextHelp),
                                 platform::ui::accelerator(wxACCEL_NORMAL, WXK_F5, Download),
                                 platform::ui::accelerator(wxACCEL_NORMAL, WXK_F6, NextPane),
                                 platform::ui::accelerator(wxACCEL_SHIFT, WXK_F6, PreviousPane)};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));

    // The view font: the profile's, or the default written back on the first start.
    FontValues v;
    v.point_size = p.get_int(FontSection, "PointSize", 90);
    v.weight = p.get_int(FontSection, "Weight", 0);
    v.italic = p.get_int(FontSection, "Italic", 0);
    v.charset = p.get_int(FontSection, "CharSet", 1);
    v.face = p.get_string(FontSection, "FaceName", "");
    if (v.point_size <= 0 || v.point_size > 720) v.point_size = 90;
    wxFont font = make_font(v);
    if (font.IsOk() && v.face.empty()) {
        p.write_int(FontSection, "PointSize", v.point_size);
        p.write_int(FontSection, "Weight", v.weight);
        p.write_int(FontSection, "Italic", v.italic);
        p.write_int(FontSection, "CharSet", v.charset);
        p.write_string(FontSection, "FaceName", DefaultFace);
    }
    grid_font_ = platform::ui::Font{v.face.empty() ? DefaultFace : v.face, -(v.point_size * 96 / 720),
                                    v.weight ? v.weight : 400, v.italic != 0};
    platform::ui::TableWindow::SetFont(&grid_font_);
    apply_font(font);

    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { run_command(platform::ui::event_command(e)); });
    Bind(wxEVT_UPDATE_UI, &CMainFrame::update_ui, this);
    // GTK's widgets take F1 for their own help signal before the accelerators see it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_F1 && !e.ControlDown() && !e.AltDown()) {
            run_command(e.ShiftDown() ? ContextHelp : HelpId);
            return;
        }
        e.Skip();
    });
    Bind(wxEVT_HELP, [this](wxHelpEvent&) { run_command(HelpId); });
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::on_close, this);
    // The placement written on close is that of the window neither maximized nor iconised.
    normal_rect_ = GetRect();
    auto track = [this](wxEvent& e) {
        if (!IsMaximized() && !IsIconized()) normal_rect_ = GetRect();
        e.Skip();
    };
    Bind(wxEVT_SIZE, track);
    Bind(wxEVT_MOVE, track);

    link_ = platform::ProgramLink::open(
        "Wnd_cordtmgr", {Caption},
        [this](const platform::LinkRequest& r) -> platform::LinkAnswer {
            if (r.kind == platform::LinkRequestKind::Raise) {
                platform::ui::raise_visible_windows();
                return {1, {}};
            }
            if (r.kind == platform::LinkRequestKind::Quit) {
                Close();
                return {1, {}};
            }
            return {0, {}};
        },
        platform::ui::ui_thread_executor());
}

CMainFrame::~CMainFrame() {
    datamanager::set_download_flag_setter({});
    forget_data_changed(documents_.get());
    // The child windows tell this frame when they go: they go while it still exists.
    DestroyChildren();
    platform::ui::TableWindow::SetFont(nullptr);
}

void CMainFrame::apply_font(const wxFont& font) {
    if (!font.IsOk()) return;
    font_ = font;
    for (TextEditor* t : text_windows())
        t->set_font(font);
    SetFont(font);
    if (GetToolBar()) GetToolBar()->SetFont(font);
    Refresh();
    Layout();
}

std::vector<TextEditor*> CMainFrame::text_windows() const {
    std::vector<TextEditor*> windows;
    for (wxWindow* child : GetChildren())
        if (auto* t = dynamic_cast<TextEditor*>(child); t && !t->IsBeingDeleted()) windows.push_back(t);
    if (wxWindow* client = const_cast<CMainFrame*>(this)->GetClientWindow())
        for (wxWindow* child : client->GetChildren())
            if (auto* t = dynamic_cast<TextEditor*>(child); t && !t->IsBeingDeleted()) windows.push_back(t);
    return windows;
}

TextEditor* CMainFrame::open_text_window(const std::string& path) {
    auto* window = new TextEditor(
        this, text_menu(), [this](int command) { run_command(command); }, font_,
        [this](TextEditor*, bool opened) {
            download_enabled_ = opened ? 0 : 1;
            // The keys go to the frame again once its last child has gone.
            if (!opened)
                CallAfter([this] {
                    if (text_windows().empty() && GetClientWindow()) GetClientWindow()->SetFocus();
                });
        });
    show_recent(window->GetMenuBar());
    if (!path.empty() && !window->open_file(path)) {
        window->Destroy();
        platform::message_box("ファイルを開けません。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        remember_recent(path, false);
        return nullptr;
    }
    window->Show();
    if (!path.empty()) remember_recent(path, true);
    return window;
}

void CMainFrame::remember_recent(const std::string& path, bool opened) {
    std::erase(recent_, path);
    if (opened) recent_.insert(recent_.begin(), path);
    if (recent_.size() > RecentCount) recent_.resize(RecentCount);
    auto p = profile();
    for (int i = 0; i < RecentCount; ++i)
        p.write_string(RecentFiles, "File" + std::to_string(i + 1),
                       i < static_cast<int>(recent_.size()) ? recent_[i] : std::string());
    show_recent(GetMenuBar());
    for (TextEditor* t : text_windows())
        show_recent(t->GetMenuBar());
}

void CMainFrame::show_recent(wxMenuBar* bar) {
    // The file menu holds the recent files between the two separators above its exit item.
    wxMenu* file = bar ? bar->GetMenu(0) : nullptr;
    if (!file) return;
    for (int i = 0; i < RecentCount; ++i)
        if (file->FindItem(wx_id(FirstRecent + i))) file->Destroy(wx_id(FirstRecent + i));
    size_t position = 0;
    file->FindChildItem(wx_id(Exit), &position);
    if (position < 2) return;
    position -= 1;
    if (recent_.empty()) {
        file->Insert(position, wx_id(FirstRecent), to_wx("最近使ったﾌｧｲﾙ"));
        file->Enable(wx_id(FirstRecent), false);
        return;
    }
    for (size_t i = 0; i < recent_.size(); ++i)
        file->Insert(position + i, wx_id(FirstRecent + static_cast<int>(i)),
                     wxString::Format("&%d ", static_cast<int>(i + 1)) + to_wx(recent_[i]));
}

bool CMainFrame::ask_date(DateSelection& rules) {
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
    if (dialog.ShowModal() != wxID_OK) return {};
    return from_wx(dialog.GetPath());
}

void CMainFrame::run_update(const MakeUpdater& make) {
    auto poster = std::make_shared<ProgressPoster>();
    LeftOver run{make, poster, nullptr};
    run.run = run.make(*poster);
    // No child window reads the database while the worker writes it.
    std::vector<TextEditor*> frozen = text_windows();
    for (TextEditor* t : frozen)
        t->Disable();
    int answer;
    {
        ProgressDialog dialog(this, poster, *run.run);
        answer = dialog.ShowModal();
    }
    for (TextEditor* t : text_windows())
        t->Enable();
    if (!run.run->worker_ended()) leftovers_.push_back(std::move(run));
    if (answer == ProgressDialog::ShowResults) open_text_window(datamanager::BackgroundProgressDialog::log_path());
}

platform::Handle CMainFrame::progress_window() {
    return ProgressDialog::showing_handle();
}

std::optional<ledra::Date> CMainFrame::ask_date(ledra::Date preset) {
    // Asked by the worker: the dialog runs on the UI thread, which stays free meanwhile.
    std::optional<ledra::Date> answer;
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
            const bool spot = rules.kind == NameSelection::spot;
            choice.date = spot ? ledra::Date() : rules.delivery;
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
    for (const auto& [window, reread] : rereads_)
        reread();
}

bool CMainFrame::runs_left_over() {
    std::erase_if(leftovers_, [](const LeftOver& l) { return l.run->worker_ended(); });
    return !leftovers_.empty();
}

void CMainFrame::wait_leftover_runs() {
    leftovers_.clear(); // each updater waits for its worker
}

void CMainFrame::update_ui(wxUpdateUIEvent& event) {
    int command = platform::ui::command_id(event.GetId());
    if (command == Download)
        event.Enable(download_enabled_ == 1 && !runs_left_over());
    else if (is_data_command(command))
        event.Enable(!runs_left_over());
    else if (command == 57612)
        event.Enable(!mail_program().empty());
    else if (command == ToolBarToggle)
        event.Check(GetToolBar() && GetToolBar()->IsShown());
    else if (command == StatusBarToggle)
        event.Check(GetStatusBar() && GetStatusBar()->IsShown());
    else if (command == Print || command == CloseAll)
        event.Enable(GetActiveChild() != nullptr);
    else
        event.Skip();
}

void CMainFrame::run_command(int command) {
    if (is_data_command(command) && runs_left_over()) return;
    if (command >= datamanager::plugin_import_command &&
        command < datamanager::plugin_import_command + datamanager::plugin_slots) {
        if (!runs_left_over()) run_plugin(command - datamanager::plugin_import_command);
        return;
    }
    if (command >= datamanager::plugin_settings_command &&
        command < datamanager::plugin_settings_command + datamanager::plugin_slots) {
        plugin_settings(command - datamanager::plugin_settings_command);
        return;
    }
    switch (command) {
    case FourPrices:
    case AllMonths:
        open_price_editor(command);
        break;
    case Download:
        if (download_enabled_) commands_.download();
        break;
    case ImportOneDay:
        commands_.import_text(false);
        break;
    case ImportDated:
        commands_.import_text(true);
        break;
    case AddDay:
        commands_.add_day();
        break;
    case PurgeDay:
        commands_.purge_day();
        break;
    case RegisterInstrument:
        commands_.register_instrument();
        break;
    case DeleteInstrument:
        commands_.delete_instrument();
        break;
    case ChangeTerm:
        commands_.change_term();
        break;
    case Rename:
        commands_.rename();
        break;
    case Settings:
        commands_.settings();
        break;
    case Font:
        choose_font();
        break;
    case CloseAll:
        close_all();
        break;
    case About:
        about();
        break;
    case HelpFinder:
        help(platform::ui::HelpFinder, 0);
        break;
    case HelpId:
    case ContextHelp:
        help(platform::ui::HelpContext, 0x20000 + 2);
        break;
    case DefaultHelp:
        help(platform::ui::HelpContents, 0);
        break;
    case FileOpen:
        if (std::string path = ask_text_file(); !path.empty()) open_text_window(path);
        break;
    case Print:
        if (auto* t = dynamic_cast<TextEditor*>(GetActiveChild())) t->run_command(Print);
        break;
    case PrintSetup:
        if (auto* t = dynamic_cast<TextEditor*>(GetActiveChild()))
            t->run_command(PrintSetup);
        else
            TextEditor::page_setup(this);
        break;
    case FirstRecent:
    case FirstRecent + 1:
    case FirstRecent + 2:
    case FirstRecent + 3:
        if (std::size_t i = command - FirstRecent; i < recent_.size()) open_text_window(std::string(recent_[i]));
        break;
    case NextPane:
        ActivateNext();
        break;
    case PreviousPane:
        ActivatePrevious();
        break;
    case ToolBarToggle:
        if (GetToolBar()) GetToolBar()->Show(!GetToolBar()->IsShown());
        SendSizeEvent();
        break;
    case StatusBarToggle:
        if (GetStatusBar()) GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        break;
    case Exit:
        Close();
        break;
    default:
        break;
    }
}

void CMainFrame::choose_font() {
    wxFontData data;
    data.SetInitialFont(font_);
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFont font = dialog.GetFontData().GetChosenFont();
    if (!font.IsOk()) return;
    auto p = profile();
    int point_size = static_cast<int>(font.GetFractionalPointSize() * 10 + 0.5);
    int weight = font.GetNumericWeight();
    std::string face = from_wx(font.GetFaceName());
    grid_font_ = platform::ui::Font{face, -(point_size * 96 / 720), weight, font.GetStyle() == wxFONTSTYLE_ITALIC};
    platform::ui::TableWindow::SetFont(&grid_font_);
    apply_font(font);
    p.write_int(FontSection, "PointSize", point_size);
    p.write_int(FontSection, "Weight", weight);
    p.write_int(FontSection, "Italic", font.GetStyle() == wxFONTSTYLE_ITALIC ? 1 : 0);
    p.write_int(FontSection, "CharSet", p.get_int(FontSection, "CharSet", 1));
    p.write_string(FontSection, "FaceName", face);
}

void CMainFrame::close_all() {
    for (TextEditor* t : text_windows()) {
        if (t->modified()) {
            auto answer = platform::message_box(platform::ui::framework_texts::ask_to_save(from_wx(t->GetTitle())), {},
                                                platform::MbButtons::YesNoCancel, platform::MbIcon::Warning);
            if (answer == platform::MbAnswer::Cancel || (answer == platform::MbAnswer::Yes && !t->run_command(57603))) {
                wxBell();
                return;
            }
        }
    }
    for (TextEditor* t : text_windows())
        t->Destroy();
}

void CMainFrame::about() {
    wxDialog dialog(this, wxID_ANY, to_wx("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&dialog, wxID_ANY, to_wx("Corデータ管理 3.2")), 0, wxALL, 12);
    top->Add(new wxButton(&dialog, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
    dialog.SetSizerAndFit(top);
    dialog.ShowModal();
}

void CMainFrame::help(unsigned command, unsigned long data) {
    help_.request(command, data);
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
    auto p = profile();
    bool maximized = IsMaximized();
    wxRect r = maximized || IsIconized() ? normal_rect_ : GetRect();
    p.write_int(Geometry, "X", r.x);
    p.write_int(Geometry, "Y", r.y);
    p.write_int(Geometry, "Width", r.width);
    p.write_int(Geometry, "Height", r.height);
    p.write_int(Geometry, "Maximized", maximized ? 1 : 0);
    p.write_int(Geometry, "ChildMaximized", child_maximized_ ? 1 : 0);
    link_.reset();
    wait_leftover_runs();
    event.Skip();
}

} // namespace cordtmgr
