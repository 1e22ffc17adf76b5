/*
 * Turns a run of consecutive string resources into action bar items, splitting each text at its
 * line breaks.
 */
#include "action_items.h"

#include "core/data/profile_values.h"
#include "core/data/string_table.h"

namespace morvid {

std::vector<ActionItem> ReadActionItems(const std::function<std::string_view(int id)>& load_string) {
    std::vector<ActionItem> items;
    // No upper id bounds the loop, so load_string must give an ending text after the last item.
    for (int id = IDS_ACTION_FIRST;; ++id) {
        const std::string_view text = load_string(id);
        if (text.empty() || text.front() == '\n') break;
        ActionItem item;
        // "Show all\nAll\n120" gives prompt "Show all", caption "All" and command 120; without any
        // line break the whole text becomes the prompt.
        const std::size_t first = text.find('\n');
        item.prompt = std::string(text.substr(0, first));
        if (first != std::string_view::npos) {
            const std::string_view rest = text.substr(first + 1);
            const std::size_t second = rest.find('\n');
            item.caption = std::string(rest.substr(0, second));
            std::int32_t command = 0;
            // A command that is no number is none.
            if (second != std::string_view::npos && ParseInt(rest.substr(second + 1), command) && command > 0)
                item.command = command;
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace morvid
