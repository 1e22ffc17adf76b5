/*
 * Adds the plug-ins' entries to the import and settings menus, using a plug-in's index in the
 * loaded list as the slot that both command ids are made from.
 */
#include "editors/plugin_menus.h"

#include "engine/command_ids.h"
#include "engine/plugin_list.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>

namespace datamanager {

namespace {

// Where the import items go: before the text-file import, else at the end.
size_t insert_position(wxMenu* menu) {
    // Without the text-file item the loop ends on the item count, which Insert takes as an append.
    const wxMenuItemList& items = menu->GetMenuItems();
    size_t position = 0;
    for (const wxMenuItem* item : items) {
        if (item->GetId() == platform::ui::wx_id(commands::ImportOneDay)) return position;
        ++position;
    }
    return position;
}

} // namespace

bool build_plugin_menus(wxMenu* import_menu, wxMenu* settings_menu) {
    static bool built = false;
    if (built || !import_menu || !settings_menu) return false;
    // Set only after the null checks, so a call without menus does not use up the single build.
    built = true;
    const std::vector<PluginEntry>& list = PluginList::load();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].has_menu_items) continue;
        // Entries without menu items still use up an index: if only entries 0 and 2 have them, the
        // slots are 0 and 2.
        const int slot = static_cast<int>(i);
        const wxString text = platform::ui::to_wx(list[i].menu_text);
        import_menu->Insert(insert_position(import_menu), platform::ui::wx_id(commands::plugin_import(slot)), text);
        settings_menu->Append(platform::ui::wx_id(commands::plugin_settings(slot)), text);
    }
    return true;
}

} // namespace datamanager
