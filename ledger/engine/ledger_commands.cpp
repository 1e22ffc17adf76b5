/*
 * Supplies the ledger's command texts and the order of its edit menu and toolbar. Status prompt
 * and tip share one string per command, the prompt before the line break and the tip after it, and
 * StatusPart cuts out the half asked for. The menu and the toolbar are separate lists of the same
 * command ids, with 0 between groups. The tables are built on first use and live until the program
 * ends, so references to them stay valid.
 */
#include "ledger_commands.h"

#include <map>

namespace tallybook {

namespace {

const std::map<int, const char*>& StatusTexts() {
    static const std::map<int, const char*> texts{
        {CmdNewDeal, "仕掛けた取引の登録を行います\n仕掛け"},
        {CmdCloseDeal, "取引の手仕舞いを行います\n手仕舞い"},
        {CmdCorrectDeal, "取引の修正を行います\n修正"},
        {CmdDeleteDeal, "取引の削除を行います\n削除"},
        {CmdFilter, "データを条件に従い抽出します\nフィルタ"},
        {CmdShowAll, "全取引を表示します\n全件表示"},
        {CmdMoveUp, "データを１行上に移動します\n上に"},
        {CmdMoveDown, "データを１行下に移動します\n下に"},
        {CmdExportText, "玉帳をテキストファイルへ保存"},
        {CmdFont, "表の文字の書体を変更します\nフォント"},
        {CmdFileNew, "新しい玉帳を作成します\n新規作成"},
        {CmdFileOpen, "既存の玉帳を開きます\n開く"},
        {CmdFileClose, "作業中の玉帳を閉じます\n閉じる"},
        {CmdFileSave, "作業中の玉帳を上書きして保存します\n上書き保存"},
        {CmdFileSaveAs, "作業中の玉帳を新しい名前で保存します\n名前を付けて保存"},
        {CmdPrintSetup, "プリンタおよび印刷オプションを変更します\nプリンタの設定"},
        {CmdPrint, "作業中の玉帳を印刷します\n印刷"},
        {CmdPrintPreview, "印刷イメージを表示します\n印刷プレビュー"},
        {CmdCopy, "選択範囲をコピーしてクリップボードに保存します\nコピー"},
        {CmdAbout, "プログラムの情報、バージョン、著作権を表示します\nバージョン情報"},
        {CmdExit, "アプリケーションを終了します\n終了"},
        {CmdHelpFinder, "ヘルプの目次を表示します\nヘルプ"},
        {CmdContextHelp, "ボタン、メニュー、ウィンドウのヘルプを表示します\nヘルプ"},
    };
    return texts;
}

std::string StatusPart(int command, bool tip) {
    auto found = StatusTexts().find(command);
    // An id without a text, such as the 0 between groups, gives an empty string rather than an
    // error.
    if (found == StatusTexts().end()) return {};
    std::string text = found->second;
    std::size_t split = text.find('\n');
    // A text without a line break, like that of CmdExportText, is all prompt and has no tip.
    if (split == std::string::npos) return tip ? std::string() : text;
    return tip ? text.substr(split + 1) : text.substr(0, split);
}

} // namespace

// The letter after & picks the entry from the keyboard. All letters here differ, so a new entry
// needs a free one. The tab sets off the shortcut shown beside the text.
const std::vector<MenuItemText>& EditMenu() {
    static const std::vector<MenuItemText> menu{
        {CmdNewDeal, "仕掛け(&E)"}, {CmdCloseDeal, "手仕舞い(&X)"}, {CmdCorrectDeal, "修正(&M)"},
        {CmdDeleteDeal, "削除(&D)"}, {0, ""},                      {CmdFilter, "フィルタ(&F)"},
        {CmdShowAll, "全データ表示(&A)"}, {0, ""},                 {CmdMoveUp, "上へ(&U)"},
        {CmdMoveDown, "下へ(&N)"},   {0, ""},                      {CmdCopy, "コピー(&C)\tCtrl+C"},
    };
    return menu;
}

// A command added here needs a tip half in StatusTexts, or CommandTip returns an empty text for
// its button.
const std::vector<int>& ToolbarCommands() {
    static const std::vector<int> commands{CmdFileNew, CmdFileOpen,   CmdFileSave,   0,          CmdPrint,
                                           0,          CmdNewDeal,    CmdCloseDeal,  CmdCorrectDeal,
                                           CmdDeleteDeal, 0,          CmdFilter,     CmdShowAll, 0,
                                           CmdMoveUp,  CmdMoveDown,   0,             CmdContextHelp,
                                           CmdAbout};
    return commands;
}

std::string CommandPrompt(int command) {
    return StatusPart(command, false);
}

std::string CommandTip(int command) {
    return StatusPart(command, true);
}

} // namespace tallybook
