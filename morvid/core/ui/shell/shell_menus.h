#pragma once
// The main window's menus (resource 158), a document window's menus, the accelerators (table
// 158), and the tool bar's tips, prompts and pictures.
#include <platform/ui/command_menu.h>

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/menu.h>

#include <string>
#include <vector>

namespace morvid {

struct ProgramEdition;

struct ToolTexts {
    const char* tip;    // the tool tip
    const char* prompt; // the status bar's
};
const ToolTexts& tool_texts(int command);
// A tool-bar picture of 16 x 15 pixels.
wxBitmap tool_picture(int command);

// The main window's menus. The favourites menu's first item is 32799; its favourites are listed
// each time it opens.
wxMenuBar* make_main_menu(const ProgramEdition& edition);
// A document window's: the main menus with the file commands of a document, copying, and (for
// the windows of one code's documents) the period and window commands.
wxMenuBar* make_document_menu(const ProgramEdition& edition, bool has_period);
wxAcceleratorTable make_accelerators();

// The pop-up of a view's context menu resource (165 for charts, 167 for text views): its
// commands in order (the display periods the edition's), 0 a separator. The document takes out what it does not serve.
std::vector<int> context_menu_commands(const ProgramEdition& edition, int menu);
// The pop-up holding the commands left, each labelled as in the windows' menus.
platform::ui::CommandMenu make_context_menu(const ProgramEdition& edition, const std::vector<int>& commands);

} // namespace morvid
