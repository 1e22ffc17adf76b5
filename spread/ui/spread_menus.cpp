/*
 * Turns a window's resource number into its menu bar, context menu and accelerator table, and
 * supplies the toolbar's commands and pictures. Menus start as lists of command ids in which 0
 * stands for a separator; Label finds the text of each id, and the finished menu goes to the
 * caller. The resource decides which commands a window offers, while the tables behind the lists
 * are static and shared by all windows. Key handling is split: the accelerator table holds the
 * working keys, and some labels merely display theirs.
 */
#include "ui/spread_menus.h"

#include "rules/command_texts.h"
#include "views/spread_commands.h"

#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/stock_keys.h>
#include <platform/ui/wx_text.h>

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <map>

namespace corspr {

using platform::ui::to_wx;

namespace {

struct Item {
    int command;
    const char* text;
};

// Every command put into a menu needs an entry here, because Label looks it up with at(), which
// throws for a missing id. Commands that are only keys or toolbar buttons, such as CmdNextPane and
// CmdContextHelp, have none. In a text, & marks the mnemonic and a tab separates the key.
const std::map<int, const char*>& MenuTexts() {
    static const std::map<int, const char*> texts = {
        {CmdFileClose, "閉じる(&C)"},
        {CmdExportText, "ﾃｷｽﾄﾌｧｲﾙへ出力(&S)..."},
        {CmdPrint, "印刷(&P)...\tCtrl+P"},
        {CmdPrintPreview, "印刷ﾌﾟﾚﾋﾞｭｰ(&V)"},
        {CmdPrintSetup, "ﾌﾟﾘﾝﾀの設定(&R)..."},
        {CmdExit, "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"},
        {CmdCandleOfMonth, "ﾛｰｿｸ足(&C)"},
        {CmdFourPricesOfMonth, "四本値(&O)"},
        {CmdBlockOfDay, "ﾌﾞﾛｯｸ(&B)\tEnter"},
        {CmdNextDay, "翌日(&N)\tShift + Down"},
        {CmdPreviousDay, "前日(&P)\tShift + Up"},
        {CmdGivenDay, "指定日(&D)..."},
        {CmdSpreadChart, "ｻﾔｸﾞﾗﾌ(&R)\tEnter"},
        {CmdAllMonthsOfBlock, "全限月(&M)"},
        {CmdTradeRatios, "取引比率(&A)..."},
        {CmdSwap, "銘柄交換(&X)"},
        {CmdDisplayPeriod, "表示期間(&P)..."},
        {CmdToolBar, "ﾂｰﾙ ﾊﾞｰ(&T)"},
        {CmdStatusBar, "ｽﾃｰﾀｽ ﾊﾞｰ(&S)"},
        {CmdFont, "ﾌｫﾝﾄ(&F)..."},
        {CmdFourPrices, "四本値(&F)..."},
        {CmdAllMonths, "全限月(&M)..."},
        {CmdBlock, "ﾌﾞﾛｯｸ(&1)..."},
        {CmdBlock2, "ﾌﾞﾛｯｸ(&2)..."},
        {CmdCandleChart, "ﾛｰｿｸ足(&C)..."},
        {CmdDualChart, "2銘柄ｻﾔ(&S)..."},
        {CmdSearch, "検索(&S)..."},
        {CmdNewWindow, "新しいｳｨﾝﾄﾞｳを開く(&N)"},
        {CmdCascade, "重ねて表示(&C)"},
        {CmdTile, "並べて表示(&T)"},
        {CmdArrange, "ｱｲｺﾝの整列(&A)"},
        {CmdCloseAll, "すべて閉じる(&L)"},
        {CmdHelpTopics, "ﾄﾋﾟｯｸの検索(&H)"},
        {CmdActionList, "ｱｸｼｮﾝﾘｽﾄ(&L)..."},
        {CmdAbout, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
        {CmdHelp, "ﾍﾙﾌﾟ(&H)\tF1"},
    };
    return texts;
}

// A menu label as wx shows it. The keys after the tab are the accelerator table's; wx would take
// "Enter" as a key of the menu (stealing it from the tables) and cannot read "Shift + Down", so
// those are only shown, in brackets.
wxString Label(int command) {
    // "Ctrl+P" and "F1" pass through with their tab. "翌日(&N)\tShift + Down" has a space in its
    // keys and becomes "翌日(&N)  (Shift + Down)"; "Enter" is caught by name, since it has no space.
    std::string text = MenuTexts().at(command);
    const auto tab = text.find('\t');
    if (tab == std::string::npos) return to_wx(text);
    const std::string keys = text.substr(tab + 1);
    if (keys != "Enter" && keys.find(' ') == std::string::npos) return to_wx(text);
    text.resize(tab);
    return to_wx(text + "  (" + keys + ")");
}

// Builds one menu from a command list. The caller takes ownership of the result, here by appending
// it to the menu bar.
wxMenu* Menu(const std::vector<int>& commands) {
    platform::ui::CommandMenu menu;
    for (int command : commands) {
        if (command == 0) {
            menu.append_separator();
            continue;
        }
        // The bar toggles are check items.
        if (command == CmdToolBar || command == CmdStatusBar)
            menu.append_check(command, Label(command), true);
        else
            menu.append(command, Label(command));
        // Only the first line of the prompt becomes the help string. Without a line break find
        // gives npos, and substr then returns the whole prompt.
        const std::string prompt = command_prompt(command);
        if (!prompt.empty())
            menu.get()->SetHelpString(platform::ui::wx_id(command), to_wx(prompt.substr(0, prompt.find('\n'))));
    }
    return menu.release();
}

// The two chart windows get no text export in their file menu.
bool IsChart(int resource) {
    return resource == CandleChartResource || resource == DualChartResource;
}

} // namespace

const std::vector<int>& ViewMenuCommands(int resource) {
    static const std::map<int, std::vector<int>> commands = {
        {MainResource, {}},
        {FourPricesResource, {CmdCandleOfMonth}},
        {AllMonthsResource, {CmdBlockOfDay, CmdFourPricesOfMonth, CmdCandleOfMonth}},
        {BlockResource, {CmdNextDay, CmdPreviousDay, CmdGivenDay, CmdSpreadChart, CmdAllMonthsOfBlock}},
        {Block2Resource,
         {CmdNextDay, CmdPreviousDay, CmdGivenDay, CmdTradeRatios, CmdSwap, CmdSpreadChart, CmdAllMonthsOfBlock}},
        {CandleChartResource, {CmdDisplayPeriod, CmdFourPricesOfMonth}},
        {DualChartResource, {CmdTradeRatios, CmdSwap, CmdDisplayPeriod}},
        {SearchResource, {CmdSpreadChart}},
    };
    // An unknown resource gets this empty list instead of an exception. Both it and the map are
    // static, so the returned reference stays valid.
    static const std::vector<int> none;
    auto found = commands.find(resource);
    return found == commands.end() ? none : found->second;
}

wxMenuBar* MakeMenuBar(int resource) {
    auto* bar = new wxMenuBar;
    const bool child = resource != MainResource;
    // A table window ends up with close, export, separator, print, preview, print setup,
    // separator, exit. A chart has the same without export.
    std::vector<int> file;
    if (child) {
        file.push_back(CmdFileClose);
        if (!IsChart(resource)) file.push_back(CmdExportText);
        for (int id : std::initializer_list<int>{0, CmdPrint, CmdPrintPreview})
            file.push_back(id);
    }
    // One by one: GCC 12 misreads a list inserted after a grown vector as out of bounds.
    for (int id : std::initializer_list<int>{CmdPrintSetup, 0, CmdExit})
        file.push_back(id);
    // Index 1 is the separator only because nothing was pushed before print setup for the main
    // window. Anything added ahead of it there would make this erase the wrong entry. Print setup
    // and exit are left side by side.
    if (!child) file.erase(file.begin() + 1); // print setup, a separator, exit
    bar->Append(Menu(file), to_wx("ﾌｧｲﾙ(&F)"));
    std::vector<int> view = ViewMenuCommands(resource);
    // The separator is added only after commands of the window's own, so the main window's view
    // menu does not begin with one. The list is a copy, which leaves the shared static one
    // unchanged.
    if (!view.empty()) view.push_back(0);
    view.insert(view.end(), {CmdToolBar, CmdStatusBar, 0, CmdFont});
    bar->Append(Menu(view), to_wx("表示(&V)"));
    bar->Append(Menu({CmdFourPrices, CmdAllMonths, CmdBlock, CmdBlock2, 0, CmdCandleChart, CmdDualChart}),
                to_wx("場帳(&T)"));
    if (resource != SearchResource) bar->Append(Menu({CmdSearch}), to_wx("分析(&A)"));
    if (child)
        bar->Append(Menu({CmdNewWindow, CmdCascade, CmdTile, CmdArrange, 0, CmdCloseAll}), to_wx("ｳｨﾝﾄﾞｳ(&W)"));
    bar->Append(Menu({CmdHelpTopics, CmdActionList, 0, CmdAbout}), to_wx("ﾍﾙﾌﾟ(&H)"));
    // Only the keys of the accelerator tables: no Ctrl+Q on exit, no Ctrl+W on close.
    platform::ui::drop_stock_keys(*bar);
    return bar;
}

// Only the three table windows listed have a context menu; for any other resource the result is
// empty, without even the help entry. The commands repeat those of ViewMenuCommands with a
// separator added, so a command added there does not appear here by itself.
platform::ui::CommandMenu MakeContextMenu(int resource) {
    std::vector<int> commands;
    switch (resource) {
    case AllMonthsResource:
        commands = {CmdBlockOfDay, CmdFourPricesOfMonth, CmdCandleOfMonth};
        break;
    case BlockResource:
        commands = {CmdNextDay, CmdPreviousDay, CmdGivenDay, 0, CmdSpreadChart, CmdAllMonthsOfBlock};
        break;
    case Block2Resource:
        commands = {CmdNextDay, CmdPreviousDay, CmdGivenDay, CmdTradeRatios, CmdSwap, 0, CmdSpreadChart,
                    CmdAllMonthsOfBlock};
        break;
    default:
        break;
    }
    platform::ui::CommandMenu menu;
    if (commands.empty()) return menu;
    commands.insert(commands.end(), {0, CmdHelp});
    for (int command : commands) {
        if (command == 0)
            menu.append_separator();
        else
            menu.append(command, Label(command));
    }
    return menu;
}

// Gives every window the print, help and pane keys, and the two block tables the day keys as well.
// Shift with Down or Up works through these entries alone, as Label turns those keys into plain
// text. Enter, which some labels show, has no entry here.
wxAcceleratorTable MakeAccelerators(int resource) {
    using platform::ui::accelerator;
    std::vector<wxAcceleratorEntry> entries = {
        accelerator(wxACCEL_CTRL, 'P', CmdPrint),        accelerator(wxACCEL_NORMAL, WXK_F1, CmdHelp),
        accelerator(wxACCEL_SHIFT, WXK_F1, CmdContextHelp), accelerator(wxACCEL_NORMAL, WXK_F6, CmdNextPane),
        accelerator(wxACCEL_SHIFT, WXK_F6, CmdPreviousPane),
    };
    if (resource == BlockResource || resource == Block2Resource) {
        entries.push_back(accelerator(wxACCEL_SHIFT, WXK_DOWN, CmdNextDay));
        entries.push_back(accelerator(wxACCEL_SHIFT, WXK_UP, CmdPreviousDay));
    }
    // The table makes its own copy of the entries, so the local vector may go.
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

// Here too 0 stands between the groups.
const std::vector<int>& ToolbarCommands() {
    static const std::vector<int> commands = {CmdPrint, 0, CmdFourPrices, CmdAllMonths, CmdBlock, CmdBlock2,
                                              CmdCandleChart, CmdDualChart, 0, CmdSearch, 0, CmdAbout, CmdContextHelp};
    return commands;
}

wxBitmap ToolPicture(int command) {
    const wxSize size(16, 15);
    wxArtID art;
    if (command == CmdPrint) art = wxART_PRINT;
    if (command == CmdAbout) art = wxART_INFORMATION;
    if (command == CmdContextHelp) art = wxART_HELP;
    if (command == CmdSearch) art = wxART_FIND;
    // A command without stock art, such as CmdBlock, leaves art empty and gets a null bitmap. That
    // fails IsOk just as a picture the art provider cannot supply does, so both cases fall to the
    // drawn letter.
    wxBitmap picture = art.empty() ? wxBitmap() : wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16));
    if (!picture.IsOk()) {
        // The ledger commands: the first letter of their tip on a square.
        const wxString tip = to_wx(command_tip(command));
        picture = wxBitmap(platform::ui::make_icon(wxColour(20, 80, 150), tip.empty() ? wxString("?") : tip.Left(1), 16));
    }
    // Size crops or pads from the top left without scaling: a 16 by 16 picture loses its bottom
    // row to become 16 by 15, and all tools come out equally large.
    return wxBitmap(picture.ConvertToImage().Size(size, wxPoint(0, 0)));
}

} // namespace corspr
