#pragma once
// What the main frame's source files share: the profile's sections and values, the framework's
// command ids, and the menus.
#include <wx/gdicmn.h>

class wxMenu;
class wxMenuBar;

namespace cordtmgr::frame_parts {

constexpr const char* Geometry = "Geometry";
constexpr const char* RecentFiles = "Recent File List";
constexpr int FirstRecent = 57616, RecentCount = 4;
constexpr int Exit = 57665, Print = 57607, PrintPreview = 57609, PrintSetup = 57606, About = 57664, HelpFinder = 57667, HelpId = 57670,
              ContextHelp = 57669, DefaultHelp = 57671, NextPane = 57680, PreviousPane = 57681, FileOpen = 57601,
              ToolBarToggle = 59392, StatusBarToggle = 59393, Cascade = 57650, Tile = 57651;

// The data commands, shown while no child window is active.
bool is_data_command(int command);
// The main frame's own menu (resource 2), the text windows' menus (121) and the price editors'
// (118, 123).
wxMenuBar* main_menu();
wxMenuBar* text_menu();
wxMenuBar* editor_menu();
// The submenu of the data menu that holds a command.
wxMenu* submenu_with(wxMenuBar* bar, int command);
// The normal placement the profile holds ("Geometry"), clipped to the screen.
wxRect saved_placement();

} // namespace cordtmgr::frame_parts
