#pragma once
// The spread program's menus (2 without a child window; 106, 109, 111, 112, 114, 117 and 122 of
// the window kinds), its context menus (140, 141, 142), accelerators and toolbar.
#include <platform/ui/command_menu.h>

#include <wx/accel.h>
#include <wx/bitmap.h>

#include <vector>

class wxMenuBar;

namespace corspr {

wxMenuBar* MakeMenuBar(int resource);
// The commands of a window kind's View menu before the bars and the font.
const std::vector<int>& ViewMenuCommands(int resource);
// The context menu of a table (142 all months, 141 block, 140 two-commodity block).
platform::ui::CommandMenu MakeContextMenu(int resource);
// Accelerators 2, with Shift+Down and Shift+Up for the block windows (111, 112).
wxAcceleratorTable MakeAccelerators(int resource);
// The toolbar's buttons, 0 for a separator.
const std::vector<int>& ToolbarCommands();
wxBitmap ToolPicture(int command);

} // namespace corspr
