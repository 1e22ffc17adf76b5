/*
 * Supplies the menu bars, shortcut keys, prompts and tool pictures for the program's commands. One
 * table of texts, keyed by command id, feeds both the menus' help strings and the letters on the
 * tool pictures. A single builder makes the bar for the main window and the one for documents,
 * which differ only in their File menu, and connects that menu to the recent files. Shortcuts
 * stand both in the item texts, after the tab, and in the accelerator tables, so a changed key has
 * to be changed in both places.
 */
#include "shell/lumet_commands.h"

#include "shell/chart_window_commands.h"
#include "shell/file_history_menu.h"

#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/wx_text.h>

#include <wx/docview.h>

#include <map>

namespace chart {

using platform::ui::accelerator;
using platform::ui::CommandMenu;
using platform::ui::to_wx;

namespace {

// Edit and pane commands of the framework, reached through the accelerators.
constexpr int kCommandCopy = 57634;
constexpr int kCommandCut = 57635;
constexpr int kCommandPaste = 57637;
constexpr int kCommandUndo = 57643;
constexpr int kCommandNextPane = 57680;
constexpr int kCommandPreviousPane = 57681;

// Built at the first call and kept for the whole run, so references into it stay valid. A command
// without a row still works in a menu; it only lacks a help string, and its tool picture shows a
// question mark.
const std::map<int, CommandTexts>& texts() {
    static const std::map<int, CommandTexts> table{
        {kCommandNewChart, {"チャートを新規に作成します", "新規チャート"}},
        {kCommandNewSpreadLedger, {"全限月サヤ場帳を新規に作成します", "全限月サヤ場帳"}},
        {kCommandNewOptionLedger, {"オプション場帳を新規に作成します", "オプション場帳"}},
        {kCommandNewSearch, {"検索・検証条件を新規に作成します", "検索・検証条件"}},
        {kCommandOpen, {"既存のドキュメントを開きます", "開く"}},
        {kCommandSave, {"アクティブなドキュメントを上書きして保存します", "上書き保存"}},
        {IdSettings, {"選択した枠または線の設定を変更します", "設定"}},
        {IdAdd, {"選択位置の後に指標を追加します", "指標の追加"}},
        {IdDelete, {"選択した枠または線を削除します", "削除"}},
        {IdReplaceStock, {"表示している銘柄を置き換えます", "銘柄の置換"}},
        {IdNextStock, {"銘柄群の次の銘柄を表示します", "次の銘柄"}},
        {IdPreviousStock, {"銘柄群の前の銘柄を表示します", "前の銘柄"}},
        {kCommandPrint, {"アクティブなドキュメントを印刷します", "印刷"}},
        {kCommandAbout, {"プログラムの情報、バージョン、著作権を表示します", "バージョン情報"}},
        {kCommandContextHelp, {"ボタン、メニュー、ウィンドウのヘルプを表示します", "ヘルプ"}},
    };
    return table;
}

// Builds a menu from pairs of command and text. The id 0 stands for a separator, so no real
// command may use it.
wxMenu* menu(std::initializer_list<std::pair<int, const char*>> items) {
    CommandMenu built;
    for (const auto& [command, text] : items) {
        if (command == 0)
            built.append_separator();
        else
            built.append(command, to_wx(text));
    }
    // A second pass, because SetHelpString finds an item by its id and the item must already be in
    // the menu. Testing count first keeps at() from throwing for commands without texts.
    for (const auto& [command, text] : items)
        if (command != 0 && texts().count(command))
            built.get()->SetHelpString(platform::ui::wx_id(command), to_wx(texts().at(command).prompt));
    // Gives up ownership: the caller must put the menu into a bar or another menu, which then
    // deletes it.
    return built.release();
}

} // namespace

// Never fails: an unknown command gets the shared empty texts. Both results are static, so the
// caller may keep the reference.
const CommandTexts& command_texts(int command) {
    static const CommandTexts none{"", ""};
    auto found = texts().find(command);
    return found == texts().end() ? none : found->second;
}

namespace {

// Makes new menus at each call, since a wxMenu can belong to only one bar at a time.
wxMenuBar* make_menu_bar(wxDocManager& manager, bool document) {
    // The character after & is the item's access key. Within each menu here these differ, and a
    // new item needs one that is still free.
    wxMenu* new_menu = menu({{kCommandNewDailyChart, "日足チャート(&D)..."},
                             {kCommandNewWeeklyChart, "週足チャート(&W)..."},
                             {kCommandNewMonthlyChart, "月足チャート(&M)..."},
                             {kCommandNewYearlyChart, "年足チャート(&A)..."},
                             {0, ""},
                             {kCommandNewSpreadChart, "&2銘柄サヤチャート..."},
                             {kCommandNewSpreadLedger, "全限月サヤ場帳(&S)..."},
                             {kCommandNewOptionLedger, "オプション場帳(&O)..."},
                             {0, ""},
                             {kCommandNewNameGroup, "銘柄群(&G)"},
                             {kCommandNewSearch, "検索・検証条件(&C)"}});
    // The bar without a document leaves out Close, Save, Save As, Print and Print Preview, which
    // act on an open document. Opening, the batch runs and the printer setup are in both.
    wxMenu* file = document ? menu({{kCommandNew, "新規作成(&N)..."},
                                    {kCommandOpen, "開く(&O)...\tCtrl+O"},
                                    {kCommandClose, "閉じる(&C)"},
                                    {kCommandSave, "上書き保存(&S)\tCtrl+S"},
                                    {kCommandSaveAs, "名前を付けて保存(&A)..."},
                                    {0, ""},
                                    {kCommandBatchSearch, "一括検索(&M)..."},
                                    {kCommandBatchInspect, "一括検証(&I)..."},
                                    {0, ""},
                                    {kCommandPrint, "印刷(&P)...\tCtrl+P"},
                                    {kCommandPrintPreview, "印刷プレビュー(&V)"},
                                    {kCommandPrintSetup, "プリンタの設定(&R)..."}})
                            : menu({{kCommandNew, "新規作成(&N)..."},
                                    {kCommandOpen, "開く(&O)...\tCtrl+O"},
                                    {0, ""},
                                    {kCommandBatchSearch, "一括検索(&M)..."},
                                    {kCommandBatchInspect, "一括検証(&I)..."},
                                    {0, ""},
                                    {kCommandPrintSetup, "プリンタの設定(&R)..."}});
    // Placed at position 0, above the plain New item of either variant. The entry only opens the
    // submenu, so it needs no command id of its own.
    file->Insert(0, wxID_ANY, to_wx("新規(&W)"), new_menu);
    file->Append(platform::ui::wx_id(kCommandExit), to_wx("アプリケーションの終了(&X)"));
    // The recent files take their place above the exit item.
    manager.FileHistoryUseMenu(file);
    // Passing the menu fills this one alone. The form without an argument would add the files to
    // every menu registered with the history, repeating them in bars built earlier.
    manager.FileHistoryAddFilesToMenu(file);
    // Comes after both the exit item and the files are in the menu. If the manager has another
    // kind of history, the cast gives null and the order is left as it is.
    if (auto* history = dynamic_cast<FileHistoryMenu*>(manager.GetFileHistory())) history->keep_exit_last(file);

    // The bar owns each menu appended to it; the caller owns the bar until it is set on a frame.
    auto* bar = new wxMenuBar;
    bar->Append(file, to_wx("ファイル(&F)"));
    bar->Append(menu({{kCommandFont, "フォント(&F)..."}}), to_wx("表示(&V)"));
    bar->Append(menu({{kCommandPositionLedger, "玉帳(&S)"},
                      {0, ""},
                      {kCommandPreferences, "設定(&P)..."},
                      {kCommandDefaultPens, "既定の色(&C)..."}}),
                to_wx("ツール(&T)"));
    bar->Append(menu({{kCommandCloseAll, "すべて閉じる(&L)"}}), to_wx("ウィンドウ(&W)"));
    bar->Append(menu({{kCommandHelpFinder, "トピックの検索(&H)"}, {0, ""}, {kCommandAbout, "バージョン情報(&A)..."}}),
                to_wx("ヘルプ(&H)"));
    return bar;
}

} // namespace

wxMenuBar* make_main_menu(wxDocManager& manager) {
    return make_menu_bar(manager, false);
}

wxMenuBar* make_document_menu(wxDocManager& manager) {
    return make_menu_bar(manager, true);
}

// Copy, cut, paste and undo each have two keys, such as Ctrl+C and Ctrl+Insert for copy, and both
// entries must name the same command.
wxAcceleratorTable main_accelerators() {
    const wxAcceleratorEntry entries[] = {
        accelerator(wxACCEL_CTRL, 'N', kCommandNewChart),      accelerator(wxACCEL_CTRL, 'O', kCommandOpen),
        accelerator(wxACCEL_CTRL, 'S', kCommandSave),          accelerator(wxACCEL_CTRL, 'P', kCommandPrint),
        accelerator(wxACCEL_CTRL, 'C', kCommandCopy),          accelerator(wxACCEL_CTRL, WXK_INSERT, kCommandCopy),
        accelerator(wxACCEL_CTRL, 'X', kCommandCut),           accelerator(wxACCEL_SHIFT, WXK_DELETE, kCommandCut),
        accelerator(wxACCEL_CTRL, 'V', kCommandPaste),         accelerator(wxACCEL_SHIFT, WXK_INSERT, kCommandPaste),
        accelerator(wxACCEL_CTRL, 'Z', kCommandUndo),          accelerator(wxACCEL_ALT, WXK_BACK, kCommandUndo),
        accelerator(wxACCEL_NORMAL, WXK_F1, kCommandHelp),     accelerator(wxACCEL_SHIFT, WXK_F1, kCommandContextHelp),
        accelerator(wxACCEL_NORMAL, WXK_F6, kCommandNextPane), accelerator(wxACCEL_SHIFT, WXK_F6, kCommandPreviousPane),
    };
    // The count comes from the array, so a new entry needs no other change. The table keeps its
    // own copy, so the local array may go.
    return wxAcceleratorTable(static_cast<int>(std::size(entries)), entries);
}

// Holds only the key that document windows add, Ctrl+W to close, and repeats none of the main
// table's entries.
wxAcceleratorTable document_accelerators() {
    const wxAcceleratorEntry entries[] = {
        accelerator(wxACCEL_CTRL, 'W', kCommandClose),
    };
    return wxAcceleratorTable(static_cast<int>(std::size(entries)), entries);
}

wxBitmap tool_picture(int command) {
    const wxString tip = to_wx(command_texts(command).tip);
    // Left(1) takes a whole character, not a byte, so Japanese tips work. An empty tip, as for a
    // command without texts, gives the question mark.
    const wxString letter = tip.empty() ? wxString("?") : tip.Left(1);
    // The framework's commands (from the new-file command on) in blue, the program's own in green.
    const wxColour colour = command >= kCommandNew ? wxColour(40, 90, 160) : wxColour(30, 130, 70);
    wxBitmap square(platform::ui::make_icon(colour, letter, 16));
    // Size on an image crops and does not scale: from a 16 by 16 square only the bottom pixel row
    // is lost, and the letter stays sharp.
    return wxBitmap(square.ConvertToImage().Size(wxSize(16, 15), wxPoint(0, 0)));
}

} // namespace chart
