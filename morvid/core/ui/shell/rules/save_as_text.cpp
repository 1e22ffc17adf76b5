/*
 * Fills in a save request, lets the owner window show the dialog, and hands the chosen path to the
 * caller's write function.
 */
#include "save_as_text.h"

#include "core/data/string_table.h"

namespace morvid {

int SaveViewAsText(platform::ui::ViewHost& owner, const std::string& initial_name,
                   const std::function<std::string_view(int id)>& load_string,
                   const std::function<int(const std::string& path)>& write) {
    platform::ui::SaveDialogRequest request;
    request.default_extension = "txt";
    // The resource's filter ends in the terminator "||" of the original dialogs.
    std::string filter(load_string(IDS_TEXT_FILTER));
    // A filter ending in "*.txt||" loses both bars; the empty test guards back() when nothing is
    // left.
    while (!filter.empty() && filter.back() == '|')
        filter.pop_back();
    request.filter = filter;
    request.overwrite_prompt = true;
    // Without a name the proposal stays empty rather than a bare ".txt".
    request.initial_name = initial_name.empty() ? std::string() : initial_name + ".txt";
    const std::optional<std::string> path = owner.save_file_dialog(request);
    return path ? write(*path) : 0;
}

} // namespace morvid
