/*
 * Builds the menu bars, the keys and the toolbar pictures, all tied together by command numbers.
 * Both menu bars come from MenuBar, whose ledger flag adds the edit menu and the ledger's own file
 * items. Menu turns a list of items into a wxMenu. Each file menu is also registered with the
 * document manager for the recent files, so a bar that goes before the manager must have its file
 * menu removed from it first.
 */
#include "ui/ledger_menus.h"

#include "engine/ledger_commands.h"

#include <platform/ui/app.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/wx_text.h>

#include <wx/artprov.h>
#include <wx/docview.h>
#include <wx/image.h>
#include <wx/menu.h>

#include <vector>

namespace tallybook {

using platform::ui::accelerator;
using platform::ui::to_wx;

namespace {

wxMenu* Menu(const std::vector<MenuItemText>& items) {
    platform::ui::CommandMenu built;
    for (const MenuItemText& item : items) {
        // Command 0 stands for a separator; its text is not used.
        if (item.command == 0) {
            built.append_separator();
            continue;
        }
        built.append(item.command, to_wx(item.text));
        const std::string prompt = CommandPrompt(item.command);
        if (!prompt.empty()) built.get()->SetHelpString(platform::ui::wx_id(item.command), to_wx(prompt));
    }
    // The builder gives the menu up here, so it outlives built; the menu bar it is appended to
    // owns it from then on.
    return built.release();
}

// The file menu: the ledger's items when one is open, the recent files and the exit.
wxMenu* FileMenu(wxDocManager& manager, bool ledger) {
    std::vector<MenuItemText> items{{CmdFileNew, "新規作成(&N)\tCtrl+N"}, {CmdFileOpen, "開く(&O)...\tCtrl+O"}};
    if (ledger)
        items.insert(items.end(), {{CmdFileClose, "閉じる(&C)"},
                                   {CmdFileSave, "上書き保存(&S)\tCtrl+S"},
                                   {CmdFileSaveAs, "名前を付けて保存(&A)..."},
                                   {0, ""},
                                   {CmdExportText, "テキストファイルへ保存(&T)..."},
                                   {0, ""},
                                   {CmdPrint, "印刷(&P)...\tCtrl+P"},
                                   {CmdPrintPreview, "印刷プレビュー(&V)"}});
    else
        items.push_back({0, ""});
    items.push_back({CmdPrintSetup, "プリンタの設定(&R)..."});
    wxMenu* file = Menu(items);
    // The first call registers the menu for later changes to the recent files; the second fills in
    // those already known, in this menu alone. Made at this point, they put the files between the
    // printer setup and the exit.
    manager.FileHistoryUseMenu(file);
    manager.FileHistoryAddFilesToMenu(file);
    file->AppendSeparator();
    file->Append(platform::ui::wx_id(CmdExit), to_wx("アプリケーションの終了(&X)"), to_wx(CommandPrompt(CmdExit)));
    return file;
}

wxMenuBar* MenuBar(wxDocManager& manager, bool ledger) {
    auto* bar = new wxMenuBar;
    // The file menu must stay first: CChildFrame takes menu 0 of the bar as the one holding the
    // recent files.
    bar->Append(FileMenu(manager, ledger), to_wx("ﾌｧｲﾙ(&F)"));
    if (ledger) bar->Append(Menu(EditMenu()), to_wx("編集(&E)"));
    bar->Append(Menu({{CmdFont, "ﾌｫﾝﾄ(&F)"}}), to_wx("表示(&V)"));
    bar->Append(Menu({{CmdHelpFinder, "ﾄﾋﾟｯｸの検索(&H)"}, {0, ""}, {CmdAbout, "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}}),
                to_wx("ﾍﾙﾌﾟ(&H)"));
    return bar;
}

} // namespace

wxMenuBar* MakeMainMenu(wxDocManager& manager) {
    return MenuBar(manager, false);
}

wxMenuBar* MakeLedgerMenu(wxDocManager& manager) {
    return MenuBar(manager, true);
}

wxAcceleratorTable LedgerAccelerators() {
    // Ctrl+C and Ctrl+Insert both send CmdCopy. The table copies the entries, so a local array is
    // enough.
    const wxAcceleratorEntry entries[] = {
        accelerator(wxACCEL_CTRL, 'N', CmdFileNew),        accelerator(wxACCEL_CTRL, 'O', CmdFileOpen),
        accelerator(wxACCEL_CTRL, 'S', CmdFileSave),       accelerator(wxACCEL_CTRL, 'P', CmdPrint),
        accelerator(wxACCEL_CTRL, 'C', CmdCopy),           accelerator(wxACCEL_CTRL, WXK_INSERT, CmdCopy),
        accelerator(wxACCEL_NORMAL, WXK_F1, CmdHelp),      accelerator(wxACCEL_SHIFT, WXK_F1, CmdContextHelp),
        accelerator(wxACCEL_NORMAL, WXK_F6, CmdNextPane),  accelerator(wxACCEL_SHIFT, WXK_F6, CmdPreviousPane),
    };
    return wxAcceleratorTable(static_cast<int>(std::size(entries)), entries);
}

wxBitmap ToolPicture(int command) {
    const wxSize size(16, 15);
    wxArtID art;
    switch (command) {
    case CmdFileNew:
        art = wxART_NEW;
        break;
    case CmdFileOpen:
        art = wxART_FILE_OPEN;
        break;
    case CmdFileSave:
        art = wxART_FILE_SAVE;
        break;
    case CmdPrint:
        art = wxART_PRINT;
        break;
    case CmdContextHelp:
        art = wxART_HELP;
        break;
    case CmdAbout:
        art = wxART_INFORMATION;
        break;
    default:
        break;
    }
    wxBitmap picture = art.empty() ? wxBitmap() : wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16));
    // Reached by commands without a stock picture and also when the art provider has none to give
    // for a listed one.
    if (!picture.IsOk()) {
        // The ledger's own commands: the first letter of their tip on a square.
        const wxString tip = to_wx(CommandTip(command));
        picture = wxBitmap(platform::ui::make_icon(wxColour(30, 110, 60), tip.empty() ? wxString("?") : tip.Left(1), 16));
    }
    // Size crops without scaling: a 16 x 16 picture placed at (0, 0) loses its bottom row and
    // becomes 16 x 15, the size the toolbar is set to.
    return wxBitmap(picture.ConvertToImage().Size(size, wxPoint(0, 0)));
}

} // namespace tallybook
