// The favourites menu: as many favourites as the screen holds, never more than the commands
// address, and the command of each.
#include "rules/favourites_menu.h"
#include "rules/shell_commands.h"

#include <gtest/gtest.h>

namespace {

using morvid::FavouriteItem;
using morvid::MenuEntry;

// An item takes this height plus 2 pixels, so a screen of 1024 gives m = 51, rounded down.
constexpr int ITEM_HEIGHT = 18; // m = screen / 20

// Key values start at 1, one more than the index, so a key cannot be mistaken for a position.
std::vector<FavouriteItem> Favourites(int count) {
    std::vector<FavouriteItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({"code " + std::to_string(i), morvid::OpenKey{i + 1, {}}});
    return items;
}

// All favourites are listed if they number at most m - 2 and at most 64. Otherwise m - 3 of them,
// within 0 and 64, come before the other item: a screen of 80 gives m = 4 and lists 1, and one of
// 40 gives m = 2, where -1 becomes 0.
TEST(FavouritesMenu, ListsWhatTheScreenHoldsAndAtMost64) {
    struct Case {
        int favourites, screen;
        int listed;
        bool other;
    } cases[] = {
        {1, 1024, 1, false},
        {49, 1024, 49, false}, // m - 2
        {50, 1024, 48, true},  // m - 1: m - 3 and the other item
        {200, 1024, 48, true},
        {64, 4000, 64, false},
        {65, 4000, 64, true},
        {70, 4000, 64, true},
        {5, 80, 1, true}, // a screen of four items
        {5, 40, 0, true},
        {0, 1024, 0, false},
    };
    for (const Case& c : cases) {
        const morvid::FavouritesMenuPlan plan = morvid::PlanFavouritesMenu(c.favourites, c.screen, ITEM_HEIGHT);
        EXPECT_EQ(plan.listed, c.listed) << c.favourites << " on " << c.screen;
        EXPECT_EQ(plan.other, c.other) << c.favourites << " on " << c.screen;
    }
}

TEST(FavouritesMenu, EntriesCarryTheirCommandsAndTheOtherItemComesLast) {
    const std::vector<MenuEntry> few = morvid::FavouritesMenuEntries(Favourites(2), 1024, ITEM_HEIGHT, "other");
    EXPECT_EQ(few, (std::vector<MenuEntry>{{32901, "code 0"}, {32902, "code 1"}}));

    // Of 70 favourites 64 are listed, with commands 32901 to 32964, and the other item makes 65
    // entries.
    const std::vector<MenuEntry> many = morvid::FavouritesMenuEntries(Favourites(70), 4000, ITEM_HEIGHT, "other");
    ASSERT_EQ(many.size(), 65u);
    EXPECT_EQ(many[63], (MenuEntry{32964, "code 63"}));
    EXPECT_EQ(many.back(), (MenuEntry{32965, "other"}));
}

TEST(FavouritesMenu, EachCommandOpensItsFavourite) {
    // With 70 favourites there is one at index 64, whose command would be 32901 + 64 = 32965. That
    // number belongs to the other item, so it must give no favourite even though the list is long
    // enough.
    const std::vector<FavouriteItem> favourites = Favourites(70);
    for (int k : {0, 1, 63}) {
        const FavouriteItem* favourite = morvid::FavouriteOfCommand(favourites, morvid::ID_FAVOURITE_FIRST + k);
        ASSERT_TRUE(favourite) << k;
        EXPECT_EQ(favourite->key.value, k + 1);
    }
    // 32965 is the choice dialog's; commands past the list open nothing.
    EXPECT_FALSE(morvid::FavouriteOfCommand(favourites, morvid::ID_OTHER_FAVOURITES));
    EXPECT_FALSE(morvid::FavouriteOfCommand(Favourites(2), morvid::ID_FAVOURITE_FIRST + 2));
    EXPECT_FALSE(morvid::FavouriteOfCommand(favourites, morvid::ID_FAVOURITE_FIRST - 1));
}

} // namespace
