#pragma once
// The program's menus (128 without a ledger, 130 with one), its keys and its toolbar pictures.
#include <wx/accel.h>
#include <wx/bitmap.h>

class wxDocManager;
class wxMenu;
class wxMenuBar;

namespace tallybook {

// Menu 128: "ﾌｧｲﾙ(&F)", "表示(&V)", "ﾍﾙﾌﾟ(&H)". The recent files join its file menu.
wxMenuBar* MakeMainMenu(wxDocManager& manager);
// Menu 130 of an open ledger: "ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ﾍﾙﾌﾟ(&H)".
wxMenuBar* MakeLedgerMenu(wxDocManager& manager);
// Accelerators 128.
wxAcceleratorTable LedgerAccelerators();
// A toolbar button's picture (16 x 15).
wxBitmap ToolPicture(int command);

} // namespace tallybook
