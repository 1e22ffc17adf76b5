/*
 * Drives a SearchProperty through a ControlModel, with no window. The date passed in fills the
 * date control, a market choice travels through on_selection to the dialog, and OnOK checks the
 * input before it fills settings and the profile. One OnOK is refused and one accepted, and boxes
 * collects across both, so its final check also shows that the accepted run added no message.
 */
#include "search/search_dialogs_search_property.h"

#include "common/instrument/control_model.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

using namespace search_property_ids;

TEST(SearchPropertyTest, NameGroupControlsFollowTheMarket) {
    const platform::Profile profile("Search property test");
    SearchProperty dialog(profile, ledra::Date(2011, 3, 11));
    common::instrument::ControlModel controls;
    controls.on_selection = [&](int id) { dialog.OnSelection(id); };
    dialog.Attach(controls);
    dialog.OnInitDialog();
    EXPECT_EQ(controls.item_count(Market), 5);
    EXPECT_EQ(controls.selection(Market), 1);
    EXPECT_FALSE(controls.checked(TestMode));
    EXPECT_EQ(controls.text(Date), "11/03/11");
    EXPECT_FALSE(controls.enabled(NameGroup));
    // Index 4 is the last of the five markets, and the one that needs a name-group file.
    controls.choose(Market, 4);
    EXPECT_TRUE(controls.enabled(NameGroup));
    EXPECT_TRUE(controls.enabled(Browse));

    std::vector<std::string> boxes;
    const auto exclaim = [&](const std::string& text) { boxes.push_back(text); };
    const auto always = [](ledra::Date) { return true; };
    // Focus is first moved away, so that finding it on NameGroup shows that OnOK put it there.
    controls.focus(0);
    EXPECT_FALSE(dialog.OnOK(always, exclaim));
    EXPECT_EQ(controls.focused(), NameGroup);
    dialog.OnClick(Browse, [](const std::string&) { return std::optional<std::string>("g.lqn"); });
    controls.click(SortDescending);
    // No radio_group is registered in this test, so SortNone has to be cleared by hand.
    controls.set_checked(SortNone, false);
    controls.set_checked(SortDescending, true);
    EXPECT_TRUE(dialog.OnOK(always, exclaim));
    EXPECT_EQ(dialog.settings.market, "g.lqn");
    EXPECT_EQ(profile.get_int(search_dialogs::ProfileSection, "MarketToSearch", 0), 4);
    EXPECT_EQ(profile.get_int(search_dialogs::ProfileSection, "Sort", 0), 2);
    EXPECT_EQ(profile.get_string(search_dialogs::ProfileSection, "SearchLqn"), "g.lqn");
    EXPECT_EQ(boxes, (std::vector<std::string>{"検索、検証対象の銘柄群ファイルを指定してください。"}));
}

} // namespace
} // namespace chart
