/*
 * Builds the shell's menu bars, context pop-ups, accelerators and tool pictures from lists of
 * command numbers and labels. Both menu bars put their own File menu first and then share
 * append_common_menus, where the edition and has_period decide which items appear. A context menu
 * takes two steps: context_menu_commands gives the numbers, and make_context_menu turns the
 * numbers that are left into labelled items. Tool tips, status-bar prompts and the letter on a
 * tool picture come from one table, so a text changed there changes in all of them.
 */
#include "shell_menus.h"

#include "rules/program_edition.h"
#include "rules/shell_commands.h"

#include "core/ui/views/view_frame.h"

#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/wx_text.h>

#include <algorithm>
#include <map>

namespace morvid {

using platform::ui::accelerator;
using platform::ui::CommandMenu;
using platform::ui::to_wx;

namespace {

// The table is built at the first call and then lives until the program ends, so references into
// it stay valid. A command without a row gets no help string from menu() and empty texts from
// tool_texts().
const std::map<int, ToolTexts>& texts() {
    static const std::map<int, ToolTexts> table{
        {ID_FILE_OPEN, {"開く", "Morvidウィンドウを開きます"}},
        {ID_SAVE_TEXT, {"テキストファイルへ出力", "表示中の内容をテキスト ファイルに出力します"}},
        {ID_FILE_PRINT, {"印刷", "アクティブなウィンドウを印刷します"}},
        {ID_MORVID, {"Morvid", "Morvidチャートを表示します"}},
        {ID_REPORT, {"法示", "法示一覧を表示します"}},
        {ID_SHEET, {"場帳", "日足の場帳を表示します"}},
        {ID_CANDLE, {"ローソク足", "ローソク足チャートを表示します"}},
        {ID_FAVOURITE_DAILY, {"お気に入り場帳", "お気に入り銘柄の日足を表示します"}},
        {ID_FAVOURITES, {"お気に入り", "お気に入り銘柄を設定します"}},
        {ID_APP_ABOUT, {"バージョン情報", "プログラムの情報、バージョン、著作権を表示します"}},
        {ID_HELP, {"ヘルプ", "ヘルプを表示します"}},
    };
    return table;
}

// One row of a menu; the text of a separator row is ignored, so such rows pass an empty one.
struct Item {
    int command; // 0: a separator
    const char* text;
    bool check = false;
};

// Builds a menu from rows in their order. The result owns its wxMenu until a caller releases it to
// a menu bar, which then owns it.
CommandMenu menu(std::initializer_list<Item> items) {
    CommandMenu built;
    for (const Item& item : items) {
        if (item.command == 0) {
            built.append_separator();
            continue;
        }
        if (item.check)
            built.append_check(item.command, to_wx(item.text));
        else
            built.append(item.command, to_wx(item.text));
        // SetHelpString finds the item by its wx id, so this has to come after the append. The
        // help string is what the status bar shows while the item is highlighted.
        if (texts().count(item.command))
            built.get()->SetHelpString(platform::ui::wx_id(item.command), to_wx(texts().at(item.command).prompt));
    }
    return built;
}

// The pop-ups' own labels, without the shortcut texts of the menu bar. The display periods are not
// here: make_context_menu takes their labels from the edition.
const std::map<int, const char*>& context_labels() {
    static const std::map<int, const char*> table{
        {ID_EDIT_COPY, "コピー(&C)"},
        {ID_EDIT_COPY_ALL, "すべてコピー(&A)"},
        {ID_MORVID, "Morvid(&M)"},
        {ID_OTHER_STEP, "別キザミで表示(&K)..."},
        {ID_REPORT, "法示をテキスト表示(&R)"},
        {ID_CANDLE, "ローソク足(&L)"},
        {ID_SHEET, "場帳(&B)"},
        {ID_ALL_MONTHS_SHEET, "全限月終値場帳(&D)"},
        {ID_SET_SELECTED, "選択した銘柄のみ設定(&E)"},
        {ID_SET_ALL, "すべて設定(&V)"},
        {ID_SAVE_TEXT, "テキストファイルへ出力(&T)..."},
        {ID_FILE_PRINT, "印刷(&P)..."},
    };
    return table;
}

// The display periods are the edition's own: each edition's ids and labels, no other's.
CommandMenu view_menu(const ProgramEdition& edition, bool has_period) {
    CommandMenu view = menu({{ID_VIEW_TOOL_BAR, "ツール バー(&T)", true},
                             {ID_VIEW_STATUS_BAR, "ステータス バー(&S)", true},
                             {ID_ACTION_BAR, "アクションバー(&A)", true},
                             {0, ""},
                             {ID_FONT, "フォント(&F)..."}});
    // The separator is added only together with the periods, so that without them the menu ends at
    // the font item.
    if (has_period) {
        view.append_separator();
        for (const PeriodCommand& period : edition.period_commands)
            view.append(period.id, to_wx(period.label));
    }
    return view;
}

// Appends the menus from View to Help in a fixed order after whatever the bar already holds. Their
// positions therefore depend on the caller: Favourites is at index 3 in the main window's bar and
// at index 4 in a document's, where Edit comes before it.
void append_common_menus(wxMenuBar* bar, const ProgramEdition& edition, bool has_period) {
    bar->Append(view_menu(edition, has_period).release(), to_wx("表示(&V)"));
    bar->Append(menu({{ID_BATCH, "バッチ処理(&B)..."},
                      {0, ""},
                      {ID_CODE_PROPERTIES, "銘柄のプロパティ(&P)..."},
                      {ID_OPTIONS, "オプション(&O)..."},
                      {ID_CHART_SETTINGS, "チャート表示・印刷設定(&C)..."}})
                    .release(),
                to_wx("ツール(&T)"));
    // Only the fixed head of this menu is made here: the settings command and the separator below
    // which the favourites are listed.
    bar->Append(menu({{ID_FAVOURITES, "お気に入り銘柄の設定(&E)..."}, {0, ""}}).release(), to_wx("お気に入り(&A)"));
    bar->Append(menu({{ID_ALL_DAILY, "全銘柄日足(&A)"}, {ID_FAVOURITE_DAILY, "お気に入り銘柄日足(&F)"}}).release(),
                to_wx("場帳(&B)"));
    // Without has_period the menu stays empty up to this point and gets the close-all command
    // alone, with no separator above it.
    CommandMenu window;
    if (has_period) {
        window = menu({{ID_MORVID, "Morvid(&M)"},
                       {ID_REPORT, "法示(&R)"},
                       {ID_SHEET, "場帳(&S)"},
                       {ID_CANDLE, "ローソク足(&C)"}});
        // The sheet of all contract months is offered only by an edition that has contract months.
        if (edition.contract_months) window.append(ID_ALL_MONTHS_SHEET, to_wx("全限月終値場帳(&D)"));
        window.append_separator();
    }
    window.append(ID_CLOSE_ALL, to_wx("すべて閉じる(&L)"));
    bar->Append(window.release(), to_wx("ウィンドウ(&W)"));
    CommandMenu help = menu({{ID_HELP_FINDER, "トピックの検索(&H)"}});
    // The command for the method's help differs between editions, so it is appended from the
    // edition and not written as a fixed row.
    help.append(edition.method_help_command, to_wx("建玉法の解説(&M)"));
    help.append_separator();
    help.append(ID_APP_ABOUT, to_wx("バージョン情報(&A)..."));
    bar->Append(help.release(), to_wx("ヘルプ(&H)"));
}

} // namespace

// The text pop-up adds two groups to those of the chart pop-up: copying at the top, and the two
// setting commands before the periods. The all-months sheet is listed here for every edition,
// unlike in the window menu, so an edition without contract months relies on the caller to take it
// out.
std::vector<int> context_menu_commands(const ProgramEdition& edition, int menu) {
    std::vector<int> commands;
    if (menu == MENU_TEXT) commands = {ID_EDIT_COPY, ID_EDIT_COPY_ALL, 0};
    commands.insert(commands.end(), {ID_MORVID, ID_OTHER_STEP, ID_REPORT, ID_CANDLE, ID_SHEET, ID_ALL_MONTHS_SHEET, 0});
    if (menu == MENU_TEXT) commands.insert(commands.end(), {ID_SET_SELECTED, ID_SET_ALL, 0});
    for (const PeriodCommand& period : edition.period_commands)
        commands.push_back(period.id);
    commands.insert(commands.end(), {0, ID_SAVE_TEXT, ID_FILE_PRINT});
    return commands;
}

// Separators are passed on one for one, so a caller that removes a whole group should remove its
// separator too.
platform::ui::CommandMenu make_context_menu(const ProgramEdition& edition, const std::vector<int>& commands) {
    CommandMenu built;
    for (int command : commands) {
        if (command == 0) {
            built.append_separator();
            continue;
        }
        // The edition's periods are looked up first, because their ids and labels are known only
        // to the edition.
        const auto period = std::find_if(edition.period_commands.begin(), edition.period_commands.end(),
                                         [command](const PeriodCommand& p) { return p.id == command; });
        if (period != edition.period_commands.end()) {
            built.append(command, to_wx(period->label));
            continue;
        }
        // A command with no label in either place is left out without notice, so a new pop-up
        // command needs a row in context_labels() as well.
        auto label = context_labels().find(command);
        if (label != context_labels().end()) built.append(command, to_wx(label->second));
    }
    return built;
}

// An unknown command gives two empty strings, not null pointers; the static object keeps the
// returned reference valid.
const ToolTexts& tool_texts(int command) {
    static const ToolTexts none{"", ""};
    auto found = texts().find(command);
    return found == texts().end() ? none : found->second;
}

// Draws the first character of the tool tip on a coloured square, for example 場 for ID_SHEET, or a
// question mark for a command without a tip. Commands numbered from ID_FILE_NEW upwards are blue,
// lower ones red.
wxBitmap tool_picture(int command) {
    const wxString tip = to_wx(tool_texts(command).tip);
    const wxString letter = tip.empty() ? wxString("?") : tip.Left(1);
    const wxColour colour = command >= ID_FILE_NEW ? wxColour(40, 90, 160) : wxColour(150, 40, 40);
    wxBitmap square(platform::ui::make_icon(colour, letter, 16));
    // Size() crops without scaling, so the 16-pixel square keeps its letter undistorted and only
    // loses its bottom row.
    return wxBitmap(square.ConvertToImage().Size(wxSize(16, 15), wxPoint(0, 0)));
}

// Passing false for has_period leaves out the periods and the chart and sheet commands, since this
// window shows no code. The bar is returned as a plain pointer for a frame to take over.
wxMenuBar* make_main_menu(const ProgramEdition& edition) {
    auto* bar = new wxMenuBar;
    bar->Append(menu({{ID_FILE_OPEN, "開く(&O)...\tCtrl+O"},
                      {0, ""},
                      {ID_FILE_PRINT_SETUP, "プリンタの設定(&R)..."},
                      {0, ""},
                      {ID_APP_EXIT, "アプリケーションの終了(&X)"}})
                    .release(),
                to_wx("ファイル(&F)"));
    append_common_menus(bar, edition, false);
    return bar;
}

wxMenuBar* make_document_menu(const ProgramEdition& edition, bool has_period) {
    auto* bar = new wxMenuBar;
    bar->Append(menu({{ID_FILE_OPEN, "開く(&O)...\tCtrl+O"},
                      {ID_FILE_CLOSE, "閉じる(&C)"},
                      {0, ""},
                      {ID_SAVE_TEXT, "テキストファイルへ出力(&T)...\tCtrl+S"},
                      {0, ""},
                      {ID_FILE_PRINT, "印刷(&P)...\tCtrl+P"},
                      {ID_FILE_PRINT_PREVIEW, "印刷プレビュー(&V)"},
                      {ID_FILE_PRINT_SETUP, "プリンタの設定(&R)..."},
                      {0, ""},
                      {ID_APP_EXIT, "アプリケーションの終了(&X)"}})
                    .release(),
                to_wx("ファイル(&F)"));
    bar->Append(menu({{ID_EDIT_COPY, "コピー(&C)\tCtrl+C"}, {ID_EDIT_COPY_ALL, "すべてコピー(&A)\tCtrl+A"}}).release(),
                to_wx("編集(&E)"));
    append_common_menus(bar, edition, has_period);
    return bar;
}

// Ctrl+Q, Ctrl+W, F1 and Shift+F1 are defined only here; the other keys also stand after the tab
// in menu labels, so a changed key has to be changed in both places.
wxAcceleratorTable make_accelerators() {
    const wxAcceleratorEntry entries[] = {
        accelerator(wxACCEL_CTRL, 'A', ID_EDIT_COPY_ALL),    accelerator(wxACCEL_CTRL, 'C', ID_EDIT_COPY),
        accelerator(wxACCEL_CTRL, 'O', ID_FILE_OPEN),        accelerator(wxACCEL_CTRL, 'P', ID_FILE_PRINT),
        accelerator(wxACCEL_CTRL, 'Q', ID_APP_EXIT),         accelerator(wxACCEL_CTRL, 'S', ID_SAVE_TEXT),
        accelerator(wxACCEL_CTRL, 'W', ID_FILE_CLOSE),       accelerator(wxACCEL_NORMAL, WXK_F1, ID_HELP),
        accelerator(wxACCEL_SHIFT, WXK_F1, ID_CONTEXT_HELP),
    };
    return wxAcceleratorTable(static_cast<int>(std::size(entries)), entries);
}

} // namespace morvid
