#pragma once
// The program's command ids, its main menu, toolbar pictures, accelerators and the prompts and
// tool tips of its commands.
#include <platform/ui/framework_commands.h>

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/menu.h>

class wxDocManager;

namespace chart {

enum LumetCommand : int {
    kCommandNew = 57600,
    kCommandOpen = 57601,
    kCommandClose = 57602,
    kCommandSave = 57603,
    kCommandSaveAs = 57604,
    kCommandPrintSetup = 57606,
    kCommandPrint = platform::ui::kCommandFilePrint,
    kCommandPrintPreview = platform::ui::kCommandFilePrintPreview,
    kCommandAbout = 57664,
    kCommandExit = 57665,
    kCommandHelpFinder = 57667,
    kCommandContextHelp = 57669,
    kCommandHelp = 57670,
    kCommandDefaultHelp = 57671,
    kCommandFont = 32771,
    kCommandCloseAll = 32788,
    kCommandNewChart = 32844,
    kCommandNewDailyChart = 32795,
    kCommandNewWeeklyChart = 32797,
    kCommandNewMonthlyChart = 32798,
    kCommandNewYearlyChart = 32838,
    kCommandNewNameGroup = 32827,
    kCommandNewSpreadChart = 32812,
    kCommandNewSpreadLedger = 32799,
    kCommandNewOptionLedger = 32818,
    kCommandNewSearch = 32823,
    kCommandBatchSearch = 32851,
    kCommandBatchInspect = 32852,
    kCommandPositionLedger = 32810,
    kCommandPreferences = 32843,
    kCommandDefaultPens = 32816,
    kCommandHandOver = 32847,
};

struct CommandTexts {
    const char* prompt; // the status bar's
    const char* tip;    // the toolbar's
};
const CommandTexts& command_texts(int command);

// Menu 127; the recent files join its file menu.
wxMenuBar* make_main_menu(wxDocManager& manager);
// The menu bar of a document window: menu 127 whose file menu also closes, saves, prints and
// previews the window's document. A template adds its own menus to it.
wxMenuBar* make_document_menu(wxDocManager& manager);
// Accelerators 127 (while no document window is active).
wxAcceleratorTable main_accelerators();
// A document window's own keys: Ctrl+W closes its document (Ctrl+F4, closing the window, is
// every tab's own).
wxAcceleratorTable document_accelerators();
// A toolbar picture of 16 x 15 pixels.
wxBitmap tool_picture(int command);

} // namespace chart
