#include "shell/file_history_menu.h"

#include "shell/lumet_commands.h"

#include <platform/ui/command_ids.h>

#include <wx/menu.h>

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

void FileHistoryMenu::keep_exit_last(wxMenu* menu) {
    if (!menu) return;
    wxMenuItem* exit = menu->FindChildItem(platform::ui::wx_id(kCommandExit));
    if (!exit) return;
    menu->Remove(exit);
    bool after_separator = true;
    for (size_t i = 0; i < menu->GetMenuItemCount();) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        if (item->IsSeparator() && after_separator) {
            menu->Destroy(item);
            continue;
        }
        after_separator = item->IsSeparator();
        ++i;
    }
    if (menu->GetMenuItemCount() && !after_separator) menu->AppendSeparator();
    menu->Append(exit);
}

} // namespace chart
