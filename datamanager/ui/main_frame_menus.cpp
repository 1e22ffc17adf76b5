// The main frame's menus and the routing of their commands.
#include "main_frame.h"
#include "main_frame_parts.h"

#include <engine/plugin_list.h>
#include <engine/users_updater.h>

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/view_printout.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace cordtmgr {

using platform::ui::CommandMenu;
using platform::ui::to_wx;
using platform::ui::wx_id;
using namespace commands;
using namespace frame_parts;

namespace {

CommandMenu view_menu() {
    // Built anew for each menu bar, because a bar owns its menus and one menu cannot hang in two
    // bars. The check marks set here are only a start; update_ui sets them from what is really
    // shown.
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
    // The gap between the two separators is left on purpose: show_recent is called on each
    // finished bar and puts the files there.
    file.append_separator();
    file.append_separator();
    file.append(Exit, to_wx("ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"));
    bar->Append(file.release(), to_wx("ﾌｧｲﾙ(&F)"));
    bar->Append(view_menu().release(), to_wx("表示(&V)"));
}

// The child windows' window and help menus.
void append_window_and_help(wxMenuBar* bar) {
    CommandMenu window;
    window.append(CloseAll, to_wx("すべて閉じる(&L)"));
    bar->Append(window.release(), to_wx("ｳｨﾝﾄﾞｳ(&W)"));
    bar->Append(help_menu().release(), to_wx("ﾍﾙﾌﾟ(&H)"));
}

// The main menu bar: file, view, data, help.
constexpr std::size_t data_menu_position = 2;

CommandMenu import_menu() {
    // build_plugin_menus looks this submenu up by its Download item, so that item must stay here
    // for the plug-ins' imports to find their place.
    CommandMenu import;
    import.append(Download, to_wx("&Corvane\tF5"));
    import.append_separator();
    import.append(ImportOneDay, to_wx("ﾃｷｽﾄﾌｧｲﾙ - 1日分(&T)..."));
    import.append(ImportDated, to_wx("ﾃｷｽﾄﾌｧｲﾙ - 日付付き(&D)..."));
    return import;
}

CommandMenu prices_menu() {
    CommandMenu prices;
    prices.append(FourPrices, to_wx("四本値形式(&F)..."));
    prices.append(AllMonths, to_wx("全限月場帳形式(&M)..."));
    return prices;
}

CommandMenu instrument_menu() {
    CommandMenu instrument;
    instrument.append(RegisterInstrument, to_wx("登録(&N)..."));
    instrument.append(DeleteInstrument, to_wx("削除(&R)..."));
    instrument.append(ChangeTerm, to_wx("取引期間(&T)..."));
    instrument.append(Rename, to_wx("銘柄名(&M)..."));
    return instrument;
}

CommandMenu settings_menu() {
    // A submenu despite its single item: submenu_with finds it by the Settings command, and it is
    // handed to build_plugin_menus.
    CommandMenu settings;
    settings.append(Settings, to_wx("&Corvane..."));
    return settings;
}

CommandMenu data_menu() {
    CommandMenu data;
    data.append_submenu(to_wx("取り込み(&I)"), import_menu());
    data.append_submenu(to_wx("価格編集(&E)"), prices_menu());
    data.append_separator();
    data.append(AddDay, to_wx("日付追加(&D)..."));
    data.append(PurgeDay, to_wx("最新日削除(&R)..."));
    data.append_separator();
    data.append_submenu(to_wx("銘柄(&N)"), instrument_menu());
    data.append_submenu(to_wx("設定(&P)"), settings_menu());
    return data;
}

} // namespace

namespace frame_parts {

wxMenuBar* main_menu() {
    auto* bar = new wxMenuBar();
    CommandMenu file;
    file.append(FileOpen, to_wx("開く(&O)...\tCtrl+O"));
    append_file_and_view(bar, std::move(file));
    // This has to be the third menu, after file (0) and view (1), to agree with
    // data_menu_position.
    bar->Append(data_menu().release(), to_wx("ﾃﾞｰﾀ管理(&D)"));
    bar->Append(help_menu().release(), to_wx("ﾍﾙﾌﾟ(&H)"));
    return bar;
}

wxMenu* submenu_with(wxMenuBar* bar, int command) {
    // Meant for the main menu bar. In a child window's bar position 2 is the window menu, which
    // has no submenus, so the search would give null.
    wxMenu* data = bar ? bar->GetMenu(data_menu_position) : nullptr;
    if (!data) return nullptr;
    // Looks through the data menu's direct submenus for the one that holds the command: Download
    // gives the import submenu, Settings the settings one. Plain items and separators have no
    // submenu and are passed over.
    for (wxMenuItem* item : data->GetMenuItems())
        if (wxMenu* sub = item->GetSubMenu(); sub && sub->FindItem(wx_id(command))) return sub;
    return nullptr;
}

// Menu 121: the text windows' file, view, window and help menus.
wxMenuBar* text_menu() {
    auto* bar = new wxMenuBar();
    CommandMenu file;
    // Close, save, save as, send mail and print preview have no case in CMainFrame::run_command,
    // so a text window has to deal with them itself before it hands a command on to the frame.
    file.append(FileOpen, to_wx("開く(&O)...\tCtrl+O"));
    file.append(FileClose, to_wx("閉じる(&C)"));
    file.append(FileSave, to_wx("上書き保存(&S)\tCtrl+S"));
    file.append(FileSaveAs, to_wx("名前を付けて保存(&A)..."));
    file.append_separator();
    file.append(SendMail, to_wx("メールで送信(&M)..."));
    file.append_separator();
    file.append(Print, to_wx("印刷(&P)...\tCtrl+P"));
    file.append(PrintPreview, to_wx("印刷ﾌﾟﾚﾋﾞｭｰ(&V)"));
    append_file_and_view(bar, std::move(file));
    append_window_and_help(bar);
    return bar;
}

// Menus 118 and 123: the price editors' file, view, window and help menus. The editors write
// at once: there is nothing to save.
wxMenuBar* editor_menu() {
    auto* bar = new wxMenuBar();
    CommandMenu file;
    file.append(FileOpen, to_wx("開く(&O)...\tCtrl+O"));
    file.append(FileClose, to_wx("閉じる(&C)"));
    file.append_separator();
    file.append(Print, to_wx("印刷(&P)...\tCtrl+P"));
    file.append(PrintPreview, to_wx("印刷ﾌﾟﾚﾋﾞｭｰ(&V)"));
    append_file_and_view(bar, std::move(file));
    append_window_and_help(bar);
    return bar;
}

} // namespace frame_parts

void CMainFrame::update_ui(wxUpdateUIEvent& event) {
    int command = platform::ui::command_id(event.GetId());
    // Download is tested ahead of the other data commands because it has a second condition, the
    // flag that open child windows switch off. In the general branch below it would ignore that
    // flag.
    if (command == Download)
        event.Enable(download_enabled_ && !runs_left_over());
    else if (DataCommands::is_data_command(command))
        event.Enable(!runs_left_over());
    else if (command == SendMail)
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
    // The conditions of update_ui are tested again here, since a command can also come from a key
    // or from a child window's callback and not just from an enabled item.
    if (DataCommands::is_data_command(command)) {
        // The download also waits while a child window holds it back.
        if (!runs_left_over() && (command != Download || download_enabled_)) commands_.run(command);
        return;
    }
    // A slot below 0 means that the command is not a plug-in's. Imports write data and so wait for
    // left-over runs; the settings further down do not.
    if (const int slot = slot_of_plugin_import(command); slot >= 0) {
        if (!runs_left_over()) run_plugin(slot);
        return;
    }
    if (const int slot = slot_of_plugin_settings(command); slot >= 0) {
        plugin_settings(slot);
        return;
    }
    if (command >= FirstRecent && command < FirstRecent + RecentCount) {
        // Numbers past the end of the list are ignored: with two recent files the third and fourth
        // do nothing. The path is copied because opening the file rearranges recent_, and a
        // reference into it would then name another entry.
        if (std::size_t i = command - FirstRecent; i < recent_.size()) open_text_window(std::string(recent_[i]));
        return;
    }
    switch (command) {
    case FourPrices:
    case AllMonths:
        open_price_editor(command);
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
        // The qualified name is the help system's request; the case label is the menu command of
        // the same name.
        help(platform::ui::HelpFinder, 0);
        break;
    case Help:
    case ContextHelp:
        help(platform::ui::HelpContext, datamanager::help_topics::MainWindow);
        break;
    case DefaultHelp:
        help(platform::ui::HelpContents, 0);
        break;
    case FileOpen:
        // The test for an empty path matters: without it a cancelled dialog would open an empty
        // text window.
        if (std::string path = ask_text_file(); !path.empty()) open_text_window(path);
        break;
    case Print:
        // Print goes to the active child, whichever of the two kinds it is, and without one
        // nothing happens. The child has to print by itself: handing Print back to the frame would
        // go round without end.
        if (auto* t = dynamic_cast<TextEditor*>(GetActiveChild()))
            t->run_command(Print);
        else if (auto* e = dynamic_cast<PriceEditorFrame*>(GetActiveChild()))
            e->run_command(Print);
        break;
    case PrintSetup:
        platform::ui::printer_setup(this);
        break;
    case NextPane:
        ActivateNext();
        break;
    case PreviousPane:
        ActivatePrevious();
        break;
    case ToolBarToggle:
        if (GetToolBar()) GetToolBar()->Show(!GetToolBar()->IsShown());
        // Showing or hiding a bar does not lay the frame out again by itself; the size event makes
        // the client area give up or take over the space.
        SendSizeEvent();
        break;
    case StatusBarToggle:
        if (GetStatusBar()) GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        break;
    case Exit:
        // Only a request: on_close may refuse it when a changed text is to stay.
        Close();
        break;
    default:
        break;
    }
}

void CMainFrame::about() {
    // The dialog lives on the stack and owns its controls and sizer, so nothing is deleted by
    // hand. The wxID_OK button ends ShowModal through wx's default handling.
    wxDialog dialog(this, wxID_ANY, to_wx("ﾊﾞｰｼﾞｮﾝ情報"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(&dialog, wxID_ANY, to_wx("Corデータ管理 3.2")), 0, wxALL, 12);
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_RIGHT | wxALL, 10);
    dialog.SetSizerAndFit(top);
    dialog.ShowModal();
}

void CMainFrame::help(unsigned command, unsigned long data) {
    help_.request(command, data);
}

} // namespace cordtmgr
