#include "cor_menu_dlg.h"

#include "engine/file_version.h"
#include "engine/launcher_ids.h"
#include "engine/launcher_strings.h"
#include "small_dialogs.h"

#include <platform/paths.h>
#include <platform/ui/app.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace launcher {

using platform::ui::to_wx;
using namespace control_ids;
using namespace command_ids;
using program_ids::button;
using program_ids::running_label;

namespace {

constexpr int kTimerMs = 250;
constexpr int kScMinimize = platform::ui::kScMinimize;
constexpr int kScClose = platform::ui::kScClose;

// The program buttons' icons, by entry (the spread program's button has none).
const wxColour kIconColours[] = {wxColour(0, 96, 160),  wxColour(0, 128, 64),  wxColour(160, 96, 0),
                                 wxColour(128, 0, 128), wxColour(176, 32, 32), wxColour(64, 64, 64)};
const char* const kIconLetters[] = {"M", "S", "F", "W", "G", "D"};

// One help book for the launcher's dialogs; its viewer goes with the main dialog, before the
// toolkit is shut down.
std::unique_ptr<platform::ui::HtmlHelp>& help_holder() {
    static std::unique_ptr<platform::ui::HtmlHelp> help;
    return help;
}

platform::ui::HtmlHelp& help_book() {
    auto& help = help_holder();
    if (!help) help = std::make_unique<platform::ui::HtmlHelp>();
    return *help;
}

} // namespace

void CDialogWithHtmlHelp::help(unsigned command, unsigned long data) {
    help_book().request(command, data);
}

CCorMenuDlg::CCorMenuDlg()
    : CDialogWithHtmlHelp(nullptr, wxID_ANY, to_wx(kDialogCaption), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX),
      timer_(this) {
    icon_ = platform::ui::make_icon(wxColour(0, 64, 128), "C");
    build_controls();
    place_as_stored();
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { on_timer(); });
    timer_.Start(kTimerMs);
    bind_system_menu();
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        // Enter and Escape do nothing here.
        if (event.GetKeyCode() == WXK_ESCAPE || event.GetKeyCode() == WXK_RETURN ||
            event.GetKeyCode() == WXK_NUMPAD_ENTER)
            return;
        event.Skip();
    });
    SetIcon(icon_);
    if (platform::ui::tray_available()) make_tray_icon();
    // The start-up tray state is applied once the dialog runs.
    CallAfter([this] { apply_startup_tray_state(); });
}

void CCorMenuDlg::place_as_stored() {
    start_pos_ = load_window_pos();
    tray_ = start_pos_.starts_in_tray();
    wxRect screen = wxDisplay(0u).GetGeometry();
    wxSize size = GetSize();
    if (placement_fits(start_pos_.left, start_pos_.top, size.x, size.y, screen.width, screen.height))
        Move(start_pos_.left, start_pos_.top);
    else
        CentreOnScreen();
    start_rect_ = GetRect();
}

void CCorMenuDlg::bind_system_menu() {
    platform::ui::attach_system_menu(
        this, [this] { return build_system_menu(); }, [this](int id) { run_command(id); },
        [this] {
            if (!tray_) set_tray(true, false);
        });
    // Without a tray, "in the tray" is the iconised window: a window the user restores (from
    // the task bar or the dock) has left the tray state, which the exit saves and the tray
    // toggle reverses.
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        if (!event.IsIconized() && !tray_icon_) tray_ = false;
        event.Skip();
    });
}

void CCorMenuDlg::make_tray_icon() {
    tray_icon_ = std::make_unique<wxTaskBarIcon>();
    tray_icon_->Bind(wxEVT_TASKBAR_LEFT_DCLICK,
                     [this](wxTaskBarIconEvent&) { CallAfter([this] { leave_tray_or_raise(); }); });
    tray_icon_->Bind(wxEVT_TASKBAR_LEFT_DOWN, [this](wxTaskBarIconEvent&) {
        // Raise() would also show a window hidden in the tray without leaving the tray
        // state: only double click and the menu's command bring it out.
        if (IsShown()) Raise();
        if (!modal_ && !ending_) show_tray_menu();
    });
}

CCorMenuDlg::~CCorMenuDlg() {
    timer_.Stop();
    link_.reset();
    help_holder().reset();
    if (tray_icon_) {
        tray_icon_->RemoveIcon();
        tray_icon_.release()->Destroy();
    }
}

void CCorMenuDlg::build_controls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto make_button = [this](int id, const char* label) {
        auto* b = new wxToggleButton(this, id, to_wx(label), wxDefaultPosition, wxSize(72, 48));
        const int i = program_ids::entry_of_button(id);
        if (id != SpreadButton) b->SetBitmap(wxBitmap(platform::ui::make_icon(kIconColours[i], kIconLetters[i], 24)));
        buttons_[id] = b;
        b->Bind(wxEVT_TOGGLEBUTTON, [this, id, i, b](wxCommandEvent&) {
            // The check state shows only whether the program runs.
            b->SetValue(table_.running(i));
            run_command(id);
        });
        return b;
    };
    // Statics the program changes have ids; the others are wxID_ANY.
    auto make_static = [this](int id, const char* text, int wrap = -1) {
        wxString label = wrap > 0 ? platform::ui::wrap_text(this, to_wx(text), wrap) : to_wx(text);
        auto* s = new wxStaticText(this, id, label);
        if (id != wxID_ANY) controls_[id] = s;
        return s;
    };
    constexpr int flags = wxRESERVE_SPACE_EVEN_IF_HIDDEN;

    auto* data = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("データ取り込み・編集"));
    auto* row0 = new wxBoxSizer(wxHORIZONTAL);
    row0->Add(make_button(DataManagerButton, "&M"), 0, wxALL, 4);
    row0->Add(make_static(wxID_ANY, "Corデータ管理(M)"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    data->Add(row0);
    data->Add(make_static(OthersRunNotice,
                          "※下のアプリケーションのうち１つでも起動していると、データ取り込み・編集は行えません。", 380),
              0, wxALL | flags, 4);
    top->Add(data, 0, wxEXPAND | wxALL, 8);

    auto* apps = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("Corvane アプリケーション"));
    auto* grid = new wxFlexGridSizer(3, 4, 8);
    // In the dialog's order: Lumetra's button stands before the wave-method program's.
    struct Row {
        int entry;
        const char* button;
        const char* label;
    } rows[] = {{1, "&S", "Morvid建玉法98\n株式版(S)"},
                {2, "&F", "Morvid建玉法98\n商品版(F)"},
                {4, "&G", "チャートビューア\nLumetra(G)"},
                {3, "&W", "TW波動法(W)"},
                {5, "&D", "Cor Spread(D)"}};
    for (const auto& r : rows) {
        grid->Add(make_button(button(r.entry), r.button));
        grid->Add(make_static(button(r.entry) == SpreadButton ? SpreadLabel : wxID_ANY, r.label), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* running = make_static(running_label(r.entry), "起動中!!");
        running->SetForegroundColour(*wxRED);
        grid->Add(running, 0, wxALIGN_CENTER_VERTICAL | flags);
    }
    apps->Add(grid, 0, wxALL, 4);
    top->Add(apps, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* commands = new wxBoxSizer(wxHORIZONTAL);
    struct Command {
        int id;
        const char* text;
    } command_buttons[] = {{PropertiesButton, "CorMenuのプロパティ...(&P)"},
                           {VersionButton, "バージョン情報...(&V)"},
                           {HelpButton, "ヘルプ(&H)"},
                           {ExitButton, "CorMenuを終了する(&E)"}};
    for (const auto& c : command_buttons) {
        auto* b = new wxButton(this, c.id, to_wx(c.text));
        controls_[c.id] = b;
        b->Bind(wxEVT_BUTTON, [this, id = c.id](wxCommandEvent&) { run_command(id); });
        commands->Add(b, 0, wxALL, 4);
    }
    top->Add(commands, 0, wxALIGN_CENTER | wxALL, 4);
    top->Add(
        make_static(DataManagerRunsNotice,
                    "※データ取り込み・編集中は、下の各アプリケーションを起動することができません。起動するには、先に"
                    "データ管理プログラムを終了させてください。",
                    420),
        0, wxALL | flags, 8);

    // Hidden until the timer shows them.
    for (int i = 1; i < program_ids::Buttons; ++i)
        controls_[running_label(i)]->Hide();
    controls_[DataManagerRunsNotice]->Hide();
    controls_[OthersRunNotice]->Hide();
    SetSizerAndFit(top);
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);
}

void CCorMenuDlg::open_channel() {
    link_ = platform::ProgramLink::open(
        kChannelName, {kDialogCaption}, [this](const platform::LinkRequest& r) { return answer(r); },
        platform::ui::ui_thread_executor());
}

platform::LinkAnswer CCorMenuDlg::answer(const platform::LinkRequest& request) {
    if (ending_) return {0, {}};
    switch (request.kind) {
    case platform::LinkRequestKind::Raise:
        leave_tray_or_raise();
        return {1, {}};
    case platform::LinkRequestKind::Quit:
        return {answer_channel(CloseIfIdle, table_, *this), {}};
    case platform::LinkRequestKind::OpenFile:
        return {0, {}};  // the menu opens no documents
    case platform::LinkRequestKind::Message:
        break;
    }
    return {answer_channel(request.number, table_, *this), {}};
}

void CCorMenuDlg::on_timer() {
    table_.reap();
    auto running = table_.running_states();
    ControlStates s = control_states(running);
    for (int i = 0; i < table_.size() && i < program_ids::Buttons; ++i) {
        wxToggleButton* b = buttons_[button(i)];
        if (b->GetValue() != s.checked[i]) b->SetValue(s.checked[i]);
        if (i != program_ids::DataManager) {
            controls_[running_label(i)]->Show(s.label_shown[i]);
            b->Enable(s.enabled[i]);
        }
    }
    controls_[DataManagerRunsNotice]->Show(s.data_manager_runs_notice);
    controls_[OthersRunNotice]->Show(s.others_run_notice);
    buttons_[DataManagerButton]->Enable(s.enabled[program_ids::DataManager]);
    auto show_tooltip = [&](int id, wxWindow* w) {
        int string_id = tooltip_string(id, running);
        if (tooltips_[id] == string_id) return;
        tooltips_[id] = string_id;
        w->SetToolTip(to_wx(launcher_string(string_id)));
    };
    for (int i = 0; i < program_ids::Buttons; ++i)
        show_tooltip(button(i), buttons_[button(i)]);
    for (int id : {ExitButton, HelpButton, PropertiesButton, VersionButton})
        show_tooltip(id, controls_[id]);
    int count = 0;
    for (bool r : running)
        count += r ? 1 : 0;
    if (last_count_ != 0 && count == 0 && !tray_ && IsShown()) Raise();
    last_count_ = count;
}

void CCorMenuDlg::set_tray(bool state, bool forced) {
    if (!forced && state == tray_) return;
    tray_ = state;
    if (state) {
        if (tray_icon_) {
            Hide();
            tray_icon_->SetIcon(icon_, to_wx(launcher_string(string_ids::TrayTip)));
        } else {
            // No tray here: the window is iconised instead and the tray state kept.
            if (!IsShown()) Show();
            Iconize(true);
        }
    } else {
        if (tray_icon_) tray_icon_->RemoveIcon();
        if (!IsShown()) Show();
        if (IsIconized()) Iconize(false);
        Refresh();
        Raise();
    }
}

void CCorMenuDlg::apply_startup_tray_state() {
    if (!first_show_) return;
    first_show_ = false;
    set_tray(tray_, true);
}

void CCorMenuDlg::leave_tray_or_raise() {
    if (tray_)
        set_tray(false, false);
    else {
        if (IsIconized()) Iconize(false);
        Show();
        Raise();
    }
}

void CCorMenuDlg::end_for_client() {
    ending_ = true;
    timer_.Stop();
    // The client relies on the launcher ending: open dialogs and boxes end as their Cancel
    // would, and the window goes only once their loops have returned (after the answer has
    // gone out).
    platform::ui::end_modal_dialogs([this] {
        save_window_pos(window_pos_at_exit(window_left(), window_top(), tray_));
        Destroy();
    });
}

int CCorMenuDlg::window_left() {
    return GetPosition().x;
}
int CCorMenuDlg::window_top() {
    return GetPosition().y;
}

bool CCorMenuDlg::ask_startup(bool& remove_entry, bool& dont_ask_again) {
    AskStartupDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK) return false;
    remove_entry = dialog.remove_entry();
    dont_ask_again = dialog.dont_ask_again();
    return true;
}

void CCorMenuDlg::run_command(int id) {
    if (ending_) return;
    if (int entry = program_ids::entry_of_command(id, table_.size()); entry >= 0)
        return table_.launch(entry, [this] { on_timer(); });
    switch (id) {
    case TrayToggle:
    case kScMinimize:
    case SystemTrayToggle:
        set_tray(!tray_, false);
        break;
    case PropertiesButton:
    case TrayProperties:
    case SystemProperties:
        show_properties();
        break;
    case VersionButton:
    case TrayVersion:
    case SystemVersion:
        show_versions();
        break;
    case HelpButton:
    case TrayHelp:
    case SystemHelp:
        help(platform::ui::HelpContents, 0);
        break;
    case ExitButton:
    case TrayExit:
    case kScClose:
        exit_command();
        break;
    default:
        break;
    }
}

void CCorMenuDlg::exit_command() {
    if (run_exit_rules(table_, *this, startup_)) {
        ending_ = true;
        Destroy();
    }
}

platform::ui::CommandMenu CCorMenuDlg::build_system_menu() {
    auto running = table_.running_states();
    platform::ui::CommandMenu menu;
    for (int i = 0; i < table_.size(); ++i) {
        int id = program_ids::system_item(i);
        menu.append_check(id, to_wx(table_.entry(i).menu_text), running[i]);
        menu.enable(id, !program_item_grayed(i, running));
    }
    menu.append_separator();
    menu.append(kScMinimize, to_wx("タスクトレイアイコンに入れる(&I)"));
    menu.append_separator();
    menu.append(SystemProperties, to_wx("CorMenuのプロパティ(&P)..."));
    menu.append_separator();
    menu.append(SystemVersion, to_wx("パージョン情報...(&V)"));
    menu.append(SystemHelp, to_wx("ヘルプ (&H)..."));
    menu.append_separator();
    menu.append(kScClose, to_wx("CorMenuの終了(&E)"));
    menu.enable(kScClose, !exit_item_grayed(running));
    return menu;
}

platform::ui::CommandMenu CCorMenuDlg::build_tray_menu() {
    auto running = table_.running_states();
    platform::ui::CommandMenu menu;
    for (int i = 0; i < table_.size(); ++i) {
        int id = program_ids::tray_item(i);
        menu.append_check(id, to_wx(table_.entry(i).menu_text), running[i]);
        menu.enable(id, !program_item_grayed(i, running));
    }
    menu.append_separator();
    menu.append(TrayToggle, to_wx("通常のウィンドウに戻す(&D)"));
    menu.append_separator();
    menu.append(TrayProperties, to_wx("CorMenuのプロパティ(&P)..."));
    menu.append_separator();
    menu.append(TrayVersion, to_wx("パージョン情報...(&V)"));
    menu.append(TrayHelp, to_wx("ヘルプ (&H)..."));
    menu.append_separator();
    menu.append(TrayExit, to_wx("CorMenuの終了(&E)"));
    menu.enable(TrayExit, !exit_item_grayed(running));
    return menu;
}

void CCorMenuDlg::show_tray_menu() {
    if (!tray_icon_) return;
    platform::ui::CommandMenu menu = build_tray_menu();
    platform::ui::popup_tray_menu(*tray_icon_, menu, [this](int id) { CallAfter([this, id] { run_command(id); }); });
}

void CCorMenuDlg::show_properties() {
    modal_ = true;
    CPropertyDialog dialog(this, load_window_pos().start_mode);
    if (dialog.ShowModal() == wxID_OK) save_start_mode(dialog.start_mode());
    modal_ = false;
}

void CCorMenuDlg::show_versions() {
    modal_ = true;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < table_.size(); ++i)
        rows.emplace_back(table_.entry(i).title, file_version_text(platform::suite_program(table_.entry(i).exe)));
    std::string menu_version = file_version_text(platform::paths::program_path());
    std::string library_version =
        file_version_text(platform::paths::join(platform::paths::suite_root(), "lib/libLedra72.so"));
    CVersionDialog dialog(this, rows, menu_version, library_version);
    dialog.ShowModal();
    modal_ = false;
}

} // namespace launcher
