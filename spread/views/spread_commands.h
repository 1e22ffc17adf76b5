#pragma once
// The command numbers and window resources of the spread program, and what its table windows ask
// of the program: a new window over a selection, the one-date dialog, the trade ratios.
#include "engine/pending_selection.h"

#include <ledra/date.h>
#include <platform/ui/framework_commands.h>

#include <optional>
#include <string>

namespace corspr {

// The resources (menus, accelerators) of the window kinds, which also name their templates.
enum WindowResource : int {
    MainResource = 2,
    FourPricesResource = 106,
    AllMonthsResource = 109,
    MonthlyChartResource = 110,
    BlockResource = 111,
    Block2Resource = 112,
    CandleChartResource = 114,
    DualChartResource = 117,
    SearchResource = 122,
};

enum Command : int {
    CmdFourPrices = 32773,
    CmdAllMonths = 32774,
    CmdBlock = 32775,
    CmdCloseAll = 32777,
    CmdBlock2 = 32780,
    CmdCandleChart = 32783,
    CmdDualChart = 32785,
    CmdNextDay = 32786,
    CmdPreviousDay = 32790,
    CmdSpreadChart = 32794,
    CmdGivenDay = 32795,
    CmdTradeRatios = 32804,
    CmdCandleOfMonth = 32809,
    CmdFourPricesOfMonth = 32810,
    CmdActionList = 32816,
    CmdSearch = 32828,
    CmdSwap = 32831,
    CmdFont = 32832,
    CmdExportText = 32834,
    CmdAllMonthsOfBlock = 32838,
    CmdBlockOfDay = 32839,
    CmdDisplayPeriod = 32845,
    CmdFileClose = 57602,
    CmdPrintSetup = 57606,
    CmdPrint = 57607,
    CmdPrintPreview = platform::ui::kCommandFilePrintPreview,
    CmdNewWindow = 57648,
    CmdArrange = 57649,
    CmdCascade = 57650,
    CmdTile = 57651,
    CmdAbout = 57664,
    CmdExit = 57665,
    CmdHelpTopics = 57667,
    CmdContextHelp = 57669,
    CmdHelp = 57670,
    CmdNextPane = 57680,
    CmdPreviousPane = 57681,
    CmdToolBar = 59392,
    CmdStatusBar = 59393,
};

// What a table window asks of the program.
class SpreadWindows {
public:
    virtual ~SpreadWindows() = default;
    // Makes the pending selection `pending` and asks the template of `resource` for a new window;
    // false when no document could be made.
    virtual bool Open(int resource, const PendingSelection& pending) = 0;
    // The one-date dialog with its prompt and date text: the date entered (perhaps no date), none
    // when cancelled.
    virtual std::optional<ledra::Date> AskDay(const std::string& prompt, const std::string& dateText) = 0;
    // A message box without caption text and with the exclamation icon.
    virtual void Refuse(const std::string& text) = 0;
    // Runs a command of the window's document (the trade ratios, the exchange of the names).
    virtual void RunDocumentCommand(int command) = 0;
};

} // namespace corspr
