#pragma once
// The action bar's items, read from the string resources from 33100 on: each a status-bar prompt,
// a line break, the caption, a line break and the decimal command id (0 when empty). Reading
// stops at the first empty string or the first one beginning with a line break.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvid {

struct ActionItem {
    std::string prompt;
    std::string caption;
    int command = 0;
    bool operator==(const ActionItem&) const = default;
};

std::vector<ActionItem> ReadActionItems(const std::function<std::string_view(int id)>& load_string);

} // namespace morvid
