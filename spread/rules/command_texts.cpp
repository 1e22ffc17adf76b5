/*
 * Holds the user-visible text of each command in one table and serves it whole or cut at the line
 * feed. The status bar's part stands before the feed and the tooltip after it, so a new entry
 * needs both, in that order.
 */
#include "rules/command_texts.h"

#include "views/spread_commands.h"

#include <map>

namespace corspr {

std::string command_prompt(int command) {
    // Built once, on the first call, and shared by all later ones. The entries point to string
    // literals, which live as long as the program.
    static const std::map<int, const char*> prompts = {
        {CmdFourPrices, "発会から納会までの四本値を表示\n四本値"},
        {CmdAllMonths, "指定日に取引された全限月の終値を表示\n全限月"},
        {CmdBlock, "1銘柄のｻﾔﾌﾞﾛｯｸを表示\nﾌﾞﾛｯｸ1"},
        {CmdBlock2, "2銘柄のｻﾔﾌﾞﾛｯｸを表示\nﾌﾞﾛｯｸ2"},
        {CmdCandleChart, "四本値をﾛｰｿｸ足で表示\nﾛｰｿｸ足"},
        {CmdDualChart, "指定した2銘柄の終値とｻﾔをｸﾞﾗﾌで表示\n2銘柄ｻﾔ"},
        {CmdCloseAll, "すべてのｳｨﾝﾄﾞｳを閉じる\nすべて閉じる"},
        {CmdActionList, "やりたいことを一覧から選んで実行\nｱｸｼｮﾝﾘｽﾄ"},
        {CmdSearch, "指定期間の売買ｼｸﾞﾅﾙを検索\n検索"},
        {CmdFont, "表の文字とｸﾞﾗﾌのﾌｫﾝﾄを変更\nﾌｫﾝﾄ"},
        {CmdExportText, "表をﾃｷｽﾄﾌｧｲﾙへ出力\nﾃｷｽﾄﾌｧｲﾙへ出力"},
        {CmdNextDay, "翌日のﾌﾞﾛｯｸを表示\n翌日"},
        {CmdPreviousDay, "前日のﾌﾞﾛｯｸを表示\n前日"},
        {CmdGivenDay, "指定した取引日のﾌﾞﾛｯｸを表示\n指定日"},
        {CmdSpreadChart, "選択したｻﾔをｸﾞﾗﾌで表示\nｻﾔｸﾞﾗﾌ"},
        {CmdAllMonthsOfBlock, "この日の全限月を表示\n全限月"},
        {CmdBlockOfDay, "選択した日のｻﾔﾌﾞﾛｯｸを表示\nﾌﾞﾛｯｸ"},
        {CmdFourPricesOfMonth, "選択した限月の四本値を表示\n四本値"},
        {CmdCandleOfMonth, "選択した限月をﾛｰｿｸ足で表示\nﾛｰｿｸ足"},
        {CmdTradeRatios, "2銘柄の取引比率を設定\n取引比率"},
        {CmdSwap, "2つの銘柄を入れ替える\n銘柄交換"},
        {CmdFileClose, "作業中のﾄﾞｷｭﾒﾝﾄを閉じる\n閉じる"},
        {CmdPrintSetup, "ﾌﾟﾘﾝﾀおよびﾌﾟﾘﾝﾀ接続の設定を変更\n印刷設定"},
        {CmdPrint, "作業中のﾄﾞｷｭﾒﾝﾄを印刷\n印刷"},
        {CmdPrintPreview, "ﾌﾙ ﾍﾟｰｼﾞ表示\n印刷ﾌﾟﾚﾋﾞｭｰ"},
        {CmdNewWindow, "作業中のｳｨﾝﾄﾞｳを複写して表示\n新しいｳｨﾝﾄﾞｳ"},
        {CmdAbout, "ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝ、著作権を表示\nﾊﾞｰｼﾞｮﾝ情報"},
        {CmdExit, "ｱﾌﾟﾘｹｰｼｮﾝを終了\n終了"},
        {CmdHelpTopics, "ﾍﾙﾌﾟ ﾄﾋﾟｯｸの一覧を表示\nﾍﾙﾌﾟ ﾄﾋﾟｯｸ"},
        {CmdContextHelp, "ｸﾘｯｸしたﾎﾞﾀﾝ、ﾒﾆｭｰ、ｳｨﾝﾄﾞｳのﾍﾙﾌﾟを表示\nﾍﾙﾌﾟ"},
        {CmdToolBar, "ﾂｰﾙ ﾊﾞｰの表示/非表示\nﾂｰﾙ ﾊﾞｰ"},
        {CmdStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰの表示/非表示\nｽﾃｰﾀｽ ﾊﾞｰ"},
    };
    auto found = prompts.find(command);
    // The explicit std::string() gives both branches one type; the found literal is copied into
    // the returned string.
    return found == prompts.end() ? std::string() : found->second;
}

// Looks the command up through command_prompt, so an unknown command has no feed and gives an
// empty tip. For CmdPrint the part after the feed is "印刷". A feed at the very end would also give
// an empty tip, since substr accepts a start equal to the length.
std::string command_tip(int command) {
    const std::string prompt = command_prompt(command);
    const auto feed = prompt.find('\n');
    return feed == std::string::npos ? std::string() : prompt.substr(feed + 1);
}

} // namespace corspr
