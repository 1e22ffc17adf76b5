#pragma once
// The favourites menu: the menu whose first item is 32799 lists one item per favourite
// (command 32901 + index) after its first two items. A screen of m := height / (item height + 2)
// items holds m - 2 favourites; with more, the first m - 3 are listed and "その他のお気に入り銘柄..."
// (32965) opens the choice dialog. The commands address at most 64 favourites, so no more are
// listed whatever the screen.
#include "program_edition.h"

#include <vector>

namespace morvid {

struct FavouritesMenuPlan {
    int listed = 0;     // favourites listed, from the first
    bool other = false; // whether the "other favourites" item follows
};

FavouritesMenuPlan PlanFavouritesMenu(int favourites, int screen_height, int item_height);

struct MenuEntry {
    int command;
    std::string text;
    bool operator==(const MenuEntry&) const = default;
};

// The items after the menu's first two.
std::vector<MenuEntry> FavouritesMenuEntries(const std::vector<FavouriteItem>& favourites, int screen_height,
                                             int item_height, const std::string& other_text);

// The favourite a command 32901.. opens; none for another command or a favourite not listed.
const FavouriteItem* FavouriteOfCommand(const std::vector<FavouriteItem>& favourites, int command);

} // namespace morvid
