/*
 * Lets wxFileHistory make each change first, then puts the affected menus back in order.
 * keep_exit_last does this by taking the exit item and the recent files out, tidying the
 * separators that remain, and appending everything again.
 */
#include "shell/file_history_menu.h"

#include "shell/lumet_commands.h"

#include <platform/ui/command_ids.h>

#include <wx/menu.h>

#include <algorithm>
#include <vector>

namespace chart {

void FileHistoryMenu::AddFileToHistory(const wxString& file) {
    wxFileHistory::AddFileToHistory(file);
    keep_exit_last_everywhere();
}

void FileHistoryMenu::RemoveFileFromHistory(size_t i) {
    wxFileHistory::RemoveFileFromHistory(i);
    keep_exit_last_everywhere();
}

void FileHistoryMenu::AddFilesToMenu() {
    wxFileHistory::AddFilesToMenu();
    keep_exit_last_everywhere();
}

void FileHistoryMenu::AddFilesToMenu(wxMenu* menu) {
    wxFileHistory::AddFilesToMenu(menu);
    keep_exit_last(menu);
}

void FileHistoryMenu::keep_exit_last_everywhere() {
    for (wxObject* menu : GetMenus())
        keep_exit_last(static_cast<wxMenu*>(menu));
}

void FileHistoryMenu::keep_exit_last(wxMenu* menu) const {
    if (!menu) return;
    wxMenuItem* exit = menu->FindChildItem(platform::ui::wx_id(kCommandExit));
    if (!exit) return;
    // Remove only detaches the item, so the pointer stays good for the Append at the end; Destroy
    // would delete it.
    menu->Remove(exit);
    // The toolkit adds a new entry at the menu's end and relabels the entries by their ids: the
    // entries are taken out and put back together, the newest (the first id) first.
    std::vector<wxMenuItem*> entries;
    for (size_t i = 0; i < menu->GetMenuItemCount();) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        const int id = item->GetId();
        // With a base id of 100 and 9 files, the ids 100 to 108 are recent files.
        if (id >= GetBaseId() && id < GetBaseId() + static_cast<int>(GetMaxFiles())) {
            entries.push_back(menu->Remove(item));
            // The next item has moved up to position i, so i must not advance.
            continue;
        }
        ++i;
    }
    std::sort(entries.begin(), entries.end(), [](wxMenuItem* a, wxMenuItem* b) { return a->GetId() < b->GetId(); });
    // No separator first, last or beside another.
    bool after_separator = true;
    // Starting as if after a separator also drops a leading one. From separator, A, separator,
    // separator, B, separator this leaves A, separator, B, separator; the last one is kept and
    // serves the block appended below.
    for (size_t i = 0; i < menu->GetMenuItemCount();) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (item->IsSeparator() && after_separator) {
            menu->Destroy(item);
            continue;
        }
        after_separator = item->IsSeparator();
        ++i;
    }
    if (!entries.empty()) {
        if (menu->GetMenuItemCount() && !after_separator) menu->AppendSeparator();
        for (wxMenuItem* entry : entries)
            menu->Append(entry);
        after_separator = false;
    }
    if (menu->GetMenuItemCount() && !after_separator) menu->AppendSeparator();
    menu->Append(exit);
}

} // namespace chart
