#pragma once
// The import plug-ins' menu items: each plug-in's text in the import submenu, before the
// one-day text-file import, and in the settings submenu.
class wxMenu;

namespace datamanager {

// Reads the plug-in list (its error boxes come now) and adds the items; runs once per process,
// later calls change nothing. Returns whether this call built them.
bool build_plugin_menus(wxMenu* import_menu, wxMenu* settings_menu);

} // namespace datamanager
