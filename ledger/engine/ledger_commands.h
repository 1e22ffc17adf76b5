#pragma once
// The program's commands by their own numbers, with their menu texts and status-bar texts (a
// prompt, and after a line feed the tool tip), and the order of the edit menu and the toolbar.
#include <platform/ui/framework_commands.h>

#include <string>
#include <vector>

namespace tallybook {

enum LedgerCommand : int {
    CmdNewDeal = 32772,
    CmdFilter = 32773,
    CmdCorrectDeal = 32775,
    CmdDeleteDeal = 32776,
    CmdCloseDeal = 32777,
    CmdShowAll = 32778,
    CmdMoveUp = 32780,
    CmdMoveDown = 32781,
    CmdFont = 32797,
    CmdExportText = 32834,
    CmdFileNew = 57600,
    CmdFileOpen = 57601,
    CmdFileClose = 57602,
    CmdFileSave = 57603,
    CmdFileSaveAs = 57604,
    CmdPrintSetup = 57606,
    CmdPrint = 57607,
    CmdPrintPreview = platform::ui::kCommandFilePrintPreview,
    CmdCopy = 57634,
    CmdAbout = 57664,
    CmdExit = 57665,
    CmdHelpFinder = 57667,
    CmdContextHelp = 57669,
    CmdHelp = 57670,
    CmdDefaultHelp = 57671,
    CmdNextPane = 57680,
    CmdPreviousPane = 57681,
};

struct MenuItemText {
    int command; // 0: a separator
    const char* text;
};

// The "編集(&E)" menu of an open ledger, which the table's right button shows too.
const std::vector<MenuItemText>& EditMenu();
// The toolbar's commands in order (0: a gap).
const std::vector<int>& ToolbarCommands();

// The status-bar prompt and the tool tip of a command (empty when it has none).
std::string CommandPrompt(int command);
std::string CommandTip(int command);

} // namespace tallybook
