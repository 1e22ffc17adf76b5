// The option, name search and pen dialogs over the control model.
#include "common/instrument/instrument_table.h"
#include "common/selection/tests/selection_rig.h"
#include "selection/color_selection.h"
#include "selection/name_search.h"
#include "selection/options_selection.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace chart::selection {
namespace {

using common::instrument::ControlModel;
namespace test = common::selection::test;
using test::items;
using test::position_of;

// Drives the option, name search and pen dialogs without windows: each dialog is wired to a
// ControlModel, then its controls are typed in, chosen or clicked as a user would. The order is
// the same throughout: set the dialog's fields and hooks, wire it, call OnInitDialog, then act.
// Results are checked on both sides, in the text and state of the controls and in the dialog's own
// members after OnOK or OnKillActive.
TEST(OptionsSelection, ListsOptionCodesAndTheirDatesAndStoresTheChoice) {
    using namespace option_ids;
    platform::Profile profile = test::fresh_profile();
    ControlModel controls;
    OptionsSelection dialog(profile);
    test::wire(controls, dialog);
    dialog.OnInitDialog();
    EXPECT_EQ(items(controls, Names), std::vector<std::string>{"先物甲"});
    controls.choose(Names, 0);
    EXPECT_EQ(controls.text(Code), "F01");
    EXPECT_EQ(items(controls, Delivery), (std::vector<std::string>{"09/03/13", "09/06/12"}));
    controls.set_text(Delivery, "09/06/12");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(dialog.code, ledra::StockCode("F01"));
    // The text is year, month, day with a two-digit year, so "09/06/12" is 12 June 2009.
    EXPECT_EQ(dialog.delivery, ledra::Date(2009, 6, 12));
    EXPECT_EQ(profile.get_string("LastSelection", "Code1", ""), "F01");
    EXPECT_EQ(profile.get_string("LastSelection", "Month1", ""), "09/06/12");
}

// In CP932 the second byte of ア is 0x41, the code of "A", so a byte-wise search ignoring case
// would find "a" in "アイ". That case must fail.
TEST(NameSearch, MatchesLatinLettersInAnyCaseAtCharacterBoundaries) {
    struct Case {
        const char* name;
        const char* part;
        bool found;
    } cases[] = {
        {"ABC電機", "ab", true}, {"xAbY", "AB", true}, {"zzz", "ab", false},    {"アイ", "a", false},
        {"アイ", "イ", true},    {"甲社", "社", true}, {"ABC電機", "電", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(name_contains(c.name, c.part), c.found) << c.name << " / " << c.part;
}

TEST(NameSearch, ListsSortedMatchesWithTheirCountAndGivesTheCode) {
    using namespace search_ids;
    ControlModel controls;
    NameSearch dialog;
    test::wire(controls, dialog);
    dialog.OnInitDialog();
    EXPECT_EQ(controls.text(Count), "0");
    controls.type(Text, "ab");
    EXPECT_EQ(items(controls, Matches), (std::vector<std::string>{"ABC電機", "xAbY"}));
    EXPECT_EQ(controls.text(Count), "2");
    controls.type(Text, "a");
    EXPECT_EQ(position_of(controls, Matches, "アイ"), -1);
    // Clearing the text does not bring back the "0" of the start: two matches stay counted and
    // listed.
    controls.type(Text, "");
    EXPECT_EQ(controls.text(Count), "2");
    EXPECT_EQ(controls.item_count(Matches), 2);
    // The row is looked up by its text because the list is sorted, not in table order.
    controls.choose(Matches, position_of(controls, Matches, "xAbY"));
    EXPECT_EQ(controls.text(Code), "2002");
    EXPECT_TRUE(dialog.OnDoubleClick(Matches));
    dialog.OnOK();
    EXPECT_EQ(dialog.codeText, "2002");
}

TEST(ColorSelection, SpinsKeepTheWidthInRangeAndAutomaticHidesTheSample) {
    using namespace color_ids;
    ControlModel controls;
    ColorSelection page;
    std::vector<int> redrawn;
    page.redraw = [&](int id) { redrawn.push_back(id); };
    page.chooseColour = [](Colorref) { return std::optional<Colorref>(0x0000FF); };
    // Set before OnInitDialog, which puts them into the controls. The print line is left at its
    // default, automatic, hence the disabled PrintColour below.
    page.screenWidth = 9;
    page.screenAutomatic = false;
    test::wire(controls, page);
    page.OnInitDialog();
    EXPECT_TRUE(controls.enabled(ScreenColour));
    EXPECT_FALSE(controls.enabled(PrintColour));
    EXPECT_FALSE(page.Sample(PrintSample).line);
    // The width is already at the top of its range, so a step up leaves 9 and the step down after
    // it gives 8.
    page.OnSpin(ScreenSpin, +1);
    EXPECT_EQ(controls.text(ScreenWidth), "9");
    page.OnSpin(ScreenSpin, -1);
    EXPECT_EQ(controls.text(ScreenWidth), "8");
    page.OnSpin(PrintSpin, -1);
    EXPECT_EQ(controls.text(PrintWidth), "1");
    // The click takes its colour from the chooseColour hook; the sample then shows it with the
    // width 8 left by the spins.
    controls.click(ScreenColour);
    PenSample sample = page.Sample(ScreenSample);
    EXPECT_TRUE(sample.line);
    EXPECT_EQ(sample.width, 8);
    EXPECT_EQ(sample.colour, 0x0000FFu);
    controls.click(ScreenAutomatic);
    EXPECT_TRUE(page.screenAutomatic);
    EXPECT_FALSE(controls.enabled(ScreenSample));
    EXPECT_FALSE(page.Sample(ScreenSample).line);
    EXPECT_FALSE(redrawn.empty());
}

TEST(ColorSelection, WidthsOutsideOneToNineAreRefused) {
    using namespace color_ids;
    struct Case {
        const char* text;
        const char* message; // null: accepted
    } cases[] = {{"12", "1 から 9 までの整数を入力してください。"},
                 {"0", "1 から 9 までの整数を入力してください。"},
                 {"x", "整数を入力してください。"},
                 {"4", nullptr}};
    for (const Case& c : cases) {
        // A new recorder for each case, so the count of one below is this case's box alone.
        testing_support::MessageBoxRecorder boxes;
        ControlModel controls;
        ColorSelection page;
        test::wire(controls, page);
        page.OnInitDialog();
        controls.type(PrintWidth, c.text);
        EXPECT_EQ(page.OnKillActive(), c.message == nullptr) << c.text;
        if (c.message) {
            // ASSERT rather than EXPECT: without a box, the next line would index an empty list.
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
            EXPECT_EQ(controls.focused(), PrintWidth);
        } else {
            EXPECT_EQ(page.printWidth, 4);
        }
    }
}

} // namespace
} // namespace chart::selection
