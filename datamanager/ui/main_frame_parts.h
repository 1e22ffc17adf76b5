#pragma once
// What the main frame's source files share: the profile's sections and values, and the menus.
#include <wx/gdicmn.h>

class wxMenu;
class wxMenuBar;

namespace cordtmgr::frame_parts {

constexpr const char* Geometry = "Geometry";
constexpr const char* RecentFiles = "Recent File List";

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
