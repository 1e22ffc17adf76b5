// morvids' favourites menu on a market of its own, with more favourites than the menu lists: the
// last favourite, the lettered code K12, is reached through the choice dialog and opens its chart.
#include "morvids_window_fixture.h"

#include <testing/pixels.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace morvids_window;

TEST_F(MorvidsAsAUser, TheFavouriteChoiceOpensALetteredCode) {
    NoAutoOpen();
    // 7203, the named codes 2001-2062, then K12: more than a screen of menu items.
    std::string favourites = "7203";
    for (int code = 2001; code <= 2062; ++code)
        favourites += "," + std::to_string(code);
    favourites += ",K12";
    platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes", favourites);
    WindowSession session;
    auto [morvids, main] = StartShown(session);
    ASSERT_TRUE(main);

    // The menu lists the first favourites, not K12, and offers the rest through the dialog.
    const std::string CHOICE = "お気に入り銘柄から開く";
    const std::string OTHER_FAVOURITES = "その他のお気に入り銘柄";
    constexpr int CHOICE_LIST = 1008;
    const auto menu = OpenMenu(session, morvids, "a");
    session.press_keys("Escape");
    ASSERT_TRUE(eventually([&] { return !morvids.menu_open(); }));
    auto listed = [&menu](const std::string& code) {
        return std::any_of(menu.begin(), menu.end(),
                           [&](const MenuItemState& item) { return item.label.rfind(code + " ", 0) == 0; });
    };
    EXPECT_TRUE(listed("7203"));
    EXPECT_FALSE(listed("K12"));
    ASSERT_TRUE(testing_support::offers(menu, OTHER_FAVOURITES));

    ChooseByLabel(session, morvids, "a", OTHER_FAVOURITES);
    ASSERT_TRUE(morvids.wait_for_window(CHOICE)) << morvids.errors().substr(0, 3000);
    testing_support::expect_texts_fit(morvids, CHOICE);
    ASSERT_TRUE(eventually([&] { return morvids.text(CHOICE).find("K12  英字株") != std::string::npos; }))
        << morvids.text(CHOICE);
    // The last favourite: the list scrolled to its end with the keyboard, then its last row clicked.
    // A list: clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(morvids, CHOICE, CHOICE_LIST));
    session.press_keys("End");
    const auto list = morvids.control(CHOICE, CHOICE_LIST);
    ASSERT_TRUE(list);
    // The list scrolls on the toolkit's frame clock, a moment after the key: its last row is
    // clicked once the list has stopped moving.
    ASSERT_TRUE(morvids.wait_until_idle());
    testing_support::settled_capture(session, list->rect);
    session.click(list->rect.x + 40, list->rect.y + list->rect.height - 12);
    ASSERT_TRUE(session.click_button(morvids, CHOICE, "OK"));
    ASSERT_TRUE(morvids.wait_until_gone(CHOICE));
    std::optional<WindowState> chart;
    EXPECT_TRUE(eventually([&] {
        chart = MainWindow(morvids);
        return chart && chart->title.rfind(MAIN + " - K12", 0) == 0;
    })) << (chart ? chart->title : "");
    ExpectMainTextsFit(morvids);
    Exit(session, morvids);
}

} // namespace
