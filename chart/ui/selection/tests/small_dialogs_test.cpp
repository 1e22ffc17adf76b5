// The futures pair, option, name search, date and pen dialogs over the control model.
#include "instrument/instrument_table.h"
#include "selection/color_selection.h"
#include "selection/date_selection.h"
#include "selection/dual_futures_selection.h"
#include "selection/name_search.h"
#include "selection/options_selection.h"
#include "selection_rig.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace chart::selection {
namespace {

using instrument::ControlModel;
using test::items;
using test::position_of;

TEST(DualFuturesSelection, ListsFuturesAndFollowsTheDualBox) {
    platform::Profile profile = test::fresh_profile();
    profile.write_string("LastSelection", "Code1", "F01");
    ControlModel controls;
    DualFuturesSelection dialog(profile);
    test::wire(controls, dialog);
    dialog.OnInitDialog();
    using namespace dual_ids;
    EXPECT_EQ(items(controls, Names1), std::vector<std::string>{"先物甲"});
    EXPECT_EQ(controls.text(Names1), "先物甲");
    EXPECT_EQ(controls.text(Ratio1), "1");
    for (int id : {Code2, Names2, Ratio1, Ratio2})
        EXPECT_FALSE(controls.enabled(id)) << id;
    controls.click(Dual);
    for (int id : {Code2, Names2, Ratio1, Ratio2})
        EXPECT_TRUE(controls.enabled(id)) << id;
    controls.choose(Names2, 0);
    EXPECT_EQ(controls.text(Code2), "F01");
}

TEST(DualFuturesSelection, OkChecksAndStores) {
    using namespace dual_ids;
    struct Case {
        bool dual;
        const char* code2;
        const char* ratio2;
        const char* message; // null: accepted
        int focus;
    } cases[] = {
        {true, "F01", "1", "2つの銘柄が同じです。", Code2},
        {false, "F01", "0", "倍率に0は選択できません。", Ratio1},
        {true, "F02", "0.5", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code2);
        testing_support::MessageBoxRecorder boxes;
        platform::Profile profile = test::fresh_profile();
        ControlModel controls;
        DualFuturesSelection dialog(profile);
        test::wire(controls, dialog);
        dialog.OnInitDialog();
        controls.type(Code1, "F01");
        if (c.dual) controls.click(Dual);
        controls.type(Code2, c.code2);
        controls.set_text(Ratio1, "2");
        controls.set_text(Ratio2, c.ratio2);
        bool accepted = dialog.OnOK();
        EXPECT_EQ(accepted, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
            EXPECT_EQ(controls.focused(), c.focus);
            EXPECT_EQ(profile.get_string("LastSelection", "Code1", "(none)"), "(none)");
            continue;
        }
        EXPECT_EQ(profile.get_string("LastSelection", "Code1", ""), "F01");
        EXPECT_EQ(profile.get_string("LastSelection", "Code2", ""), "F02");
        EXPECT_EQ(profile.get_string("LastSelection", "Ratio1", ""), "2.");
        EXPECT_EQ(profile.get_string("LastSelection", "Ratio2", ""), "0.5");
        EXPECT_EQ(profile.get_int("LastSelection", "Dual", -1), 1);
        DualFuturesSelection again(profile);
        EXPECT_EQ(again.ratio2, 0.5);
        EXPECT_TRUE(again.dual);
    }
}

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
    EXPECT_EQ(dialog.delivery, ledra::Date(2009, 6, 12));
    EXPECT_EQ(profile.get_string("LastSelection", "Code1", ""), "F01");
    EXPECT_EQ(profile.get_string("LastSelection", "Month1", ""), "09/06/12");
}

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
    controls.type(Text, "");
    EXPECT_EQ(controls.text(Count), "2");
    EXPECT_EQ(controls.item_count(Matches), 2);
    controls.choose(Matches, position_of(controls, Matches, "xAbY"));
    EXPECT_EQ(controls.text(Code), "2002");
    EXPECT_TRUE(dialog.OnDoubleClick(Matches));
    dialog.OnOK();
    EXPECT_EQ(dialog.codeText, "2002");
}

TEST(DateSelection, StartsAtTheNewestDayAndReadsTheText) {
    using namespace date_ids;
    ControlModel controls;
    controls.add(Prompt).text = "表示したい日付を入力してください。";
    DateSelection dialog;
    EXPECT_EQ(dialog.date, ledra::Date(2009, 9, 25));
    dialog.Attach(controls);
    dialog.OnInitDialog();
    EXPECT_EQ(controls.text(Date), "09/09/25");
    EXPECT_EQ(controls.text(Prompt), "表示したい日付を入力してください。");
    struct Case {
        const char* text;
        ledra::Date date;
    } cases[] = {{"xx", ledra::Date()}, {"09/03/02", ledra::Date(2009, 3, 2)}, {"", ledra::Date()}};
    for (const Case& c : cases) {
        controls.set_text(Date, c.text);
        dialog.OnOK();
        EXPECT_EQ(dialog.date, c.date) << c.text;
    }
    DateSelection prompted;
    prompted.prompt = "開始日";
    prompted.Attach(controls);
    prompted.OnInitDialog();
    EXPECT_EQ(controls.text(Prompt), "開始日");
}

TEST(ColorSelection, SpinsKeepTheWidthInRangeAndAutomaticHidesTheSample) {
    using namespace color_ids;
    ControlModel controls;
    ColorSelection page;
    std::vector<int> redrawn;
    page.redraw = [&](int id) { redrawn.push_back(id); };
    page.chooseColour = [](Colorref) { return std::optional<Colorref>(0x0000FF); };
    page.screenWidth = 9;
    page.screenAutomatic = false;
    test::wire(controls, page);
    page.OnInitDialog();
    EXPECT_TRUE(controls.enabled(ScreenColour));
    EXPECT_FALSE(controls.enabled(PrintColour));
    EXPECT_FALSE(page.Sample(PrintSample).line);
    page.OnSpin(ScreenSpin, +1);
    EXPECT_EQ(controls.text(ScreenWidth), "9");
    page.OnSpin(ScreenSpin, -1);
    EXPECT_EQ(controls.text(ScreenWidth), "8");
    page.OnSpin(PrintSpin, -1);
    EXPECT_EQ(controls.text(PrintWidth), "1");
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
        testing_support::MessageBoxRecorder boxes;
        ControlModel controls;
        ColorSelection page;
        test::wire(controls, page);
        page.OnInitDialog();
        controls.type(PrintWidth, c.text);
        EXPECT_EQ(page.OnKillActive(), c.message == nullptr) << c.text;
        if (c.message) {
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
