/*
 * Takes an InspectProperty through a whole session on a ControlModel, with no window. The radio
 * groups and hooks are set first, because they carry the later clicks and choices into the dialog.
 * Then come the starting dates, the switch between Hold and DayTrade, and three OnOK calls: one
 * refused for a missing entry, one for an exit that is not later than the entry, and one accepted
 * and saved.
 */
#include "search/search_dialogs_verification.h"

#include "common/instrument/control_model.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

using namespace inspect_property_ids;

TEST(InspectPropertyTest, DayTradeAndPricesDriveTheControls) {
    const platform::Profile profile("Inspect property test");
    InspectProperty dialog(profile, ledra::Date(2011, 1, 10), 0);
    common::instrument::ControlModel controls;
    controls.radio_group({Buy, Sell});
    controls.radio_group({DayTrade, Hold});
    controls.on_selection = [&](int id) { dialog.OnSelection(id); };
    controls.on_click = [&](int id) { dialog.OnClick(id, {}); };
    dialog.Attach(controls);
    dialog.OnInitDialog();
    EXPECT_TRUE(controls.checked(TestMode));
    EXPECT_EQ(controls.text(Last), "11/01/10");
    EXPECT_EQ(controls.text(First), "08/01/10");
    for (int id : {ExitPath, BrowseExit, CutRate, CutDays})
        EXPECT_FALSE(controls.enabled(id)) << id;
    controls.click(Hold);
    for (int id : {ExitPath, BrowseExit, CutRate, CutDays})
        EXPECT_TRUE(controls.enabled(id)) << id;
    controls.click(DayTrade);

    std::vector<std::string> boxes;
    const auto exclaim = [&](const std::string& text) { boxes.push_back(text); };
    EXPECT_FALSE(dialog.OnOK(exclaim));
    EXPECT_EQ(controls.focused(), Entry);
    controls.choose(Entry, 0);
    EXPECT_EQ(controls.text(1159), "-1");
    controls.choose(Exit, 3);
    EXPECT_EQ(controls.text(1167), "0");
    EXPECT_FALSE(dialog.OnOK(exclaim));
    EXPECT_EQ(boxes.back(), "手仕舞いは仕掛けより後でなければなりません。");
    EXPECT_EQ(controls.focused(), Exit);
    controls.choose(Exit, 1);
    EXPECT_EQ(controls.text(1167), "1");
    controls.type(1167, "-1");
    controls.type(CutRate, "?");
    EXPECT_TRUE(dialog.OnOK(exclaim));
    // The settings hold indicator values and not list positions: entry position 0 is stored as 2,
    // exit position 1 as 3.
    EXPECT_EQ(dialog.settings.entry_indicator, 2);
    EXPECT_EQ(dialog.settings.exit_indicator, 3);
    // The saved 36 is the length of the period in months, from 08/01/10 to 11/01/10.
    EXPECT_EQ(profile.get_int(search_dialogs::ProfileSection, "InspectMonths", 0), 36);
    // The question mark typed as the cut rate does not stop OnOK; it is saved as a number at the
    // negative limit of a double.
    EXPECT_EQ(profile.get_string(search_dialogs::ProfileSection, "CutRate"), "-1.797693134862316e+308");
}

} // namespace
} // namespace chart
