/*
 * Works out how many favourites fit in the menu, builds the entries from that plan and maps a
 * chosen command back to its favourite. An entry's command is its index added to the first id, so
 * building and looking up must use the same order.
 */
#include "favourites_menu.h"

#include "shell_commands.h"

#include <algorithm>

namespace morvid {

FavouritesMenuPlan PlanFavouritesMenu(int favourites, int screen_height, int item_height) {
    // An item height of -2 or less counts as no room, which also avoids dividing by zero.
    const int fitting = item_height + 2 > 0 ? screen_height / (item_height + 2) : 0;
    FavouritesMenuPlan plan;
    plan.listed = std::max(favourites, 0);
    // A height of 768 with items of 18 gives 768 / 20 = 38 places: 36 favourites are all listed,
    // while 37 become 35 and the other item.
    if (fitting - 2 < favourites) {
        plan.listed = std::max(fitting - 3, 0);
        plan.other = true;
    }
    if (plan.listed > MAX_FAVOURITE_ITEMS) {
        plan.listed = MAX_FAVOURITE_ITEMS;
        plan.other = true;
    }
    return plan;
}

std::vector<MenuEntry> FavouritesMenuEntries(const std::vector<FavouriteItem>& favourites, int screen_height,
                                             int item_height, const std::string& other_text) {
    const FavouritesMenuPlan plan =
        PlanFavouritesMenu(static_cast<int>(favourites.size()), screen_height, item_height);
    std::vector<MenuEntry> entries;
    for (int i = 0; i < plan.listed; ++i)
        entries.push_back({ID_FAVOURITE_FIRST + i, favourites[static_cast<std::size_t>(i)].label});
    if (plan.other) entries.push_back({ID_OTHER_FAVOURITES, other_text});
    return entries;
}

const FavouriteItem* FavouriteOfCommand(const std::vector<FavouriteItem>& favourites, int command) {
    if (command < ID_FAVOURITE_FIRST || command > ID_FAVOURITE_LAST) return nullptr;
    const auto index = static_cast<std::size_t>(command - ID_FAVOURITE_FIRST);
    // The result points into the caller's vector and is valid only as long as that is unchanged.
    return index < favourites.size() ? &favourites[index] : nullptr;
}

} // namespace morvid
