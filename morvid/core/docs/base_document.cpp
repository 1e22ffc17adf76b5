#include "base_document.h"

#include <algorithm>

namespace morvid {

void CBaseDocument::RemoveCommand(std::vector<int>& menu, int id) {
    menu.erase(std::remove(menu.begin(), menu.end(), id), menu.end());
}

void CBaseDocument::RemovePeriodCommands(std::vector<int>& menu) {
    for (const PeriodCommand& period : FUTURES_PERIOD_COMMANDS)
        RemoveCommand(menu, period.id);
}

bool CBaseDocument::IsPeriodCommand(int id) {
    return std::any_of(std::begin(FUTURES_PERIOD_COMMANDS), std::end(FUTURES_PERIOD_COMMANDS),
                       [id](const PeriodCommand& period) { return period.id == id; });
}

std::vector<int> CBaseDocument::ShowContextMenu(TextSink* view, std::vector<int> menu,
                                                const std::vector<int>& removal) {
    for (auto it = removal.rbegin(); it != removal.rend(); ++it)
        RemoveCommand(menu, *it);
    PrepareContextMenu(view, menu);
    while (!menu.empty() && menu.front() == 0)
        menu.erase(menu.begin());
    while (!menu.empty() && menu.back() == 0)
        menu.pop_back();
    for (std::size_t i = 1; i < menu.size();)
        if (menu[i] == 0 && menu[i - 1] == 0)
            menu.erase(menu.begin() + static_cast<long>(i));
        else
            ++i;
    return menu;
}

bool CBaseDocument::OnCommand(int) {
    // The batch and daily-list commands belong to the program, whose edition decides what they
    // open: with a window active they go on to it as they do without one. 57603 goes on to the
    // view.
    return false;
}

bool CBaseDocument::IsCommandEnabled(int) {
    return true;
}

} // namespace morvid
