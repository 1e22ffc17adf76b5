// The indicator list's core: positions and ids, user entries by ProgID, and what the parameter
// controls show for a row.
#include "model/indicator_combo_box.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace chart {
namespace {

// Builds an entry with a single parameter. The absent second and third defaults hide their edits,
// and the captions left null by the value-initialisation show no units. The description is the
// text in the list, while the ProgID identifies the entry.
UserIndicatorEntry user(const char* progId, const char* description, double p1) {
    UserIndicatorEntry e{};
    e.defaults[0] = p1;
    e.defaults[1] = e.defaults[2] = AbsentParameter;
    e.captions[0] = "パラメータ";
    e.progId = progId;
    e.description = description;
    return e;
}

// users and loads are declared before box, so they exist when box is built on them. The loader
// captures this, so a Fixture must stay where it was made. loads counts how often the user list is
// really fetched.
struct Fixture {
    UserIndicatorList users;
    int loads = 0;
    IndicatorComboBox box{[this](UserIndicatorList& list) {
                              ++loads;
                              list.assign({user("Plug.One", "一番目", 5), user("Plug.Two", "二番目", 7)});
                          },
                          users};
};

TEST(IndicatorComboBox, ShowParametersFollowsTheRow) {
    struct Case {
        int id;
        // False leaves the texts of the edits in use alone. An edit whose parameter is absent is
        // set to "0" either way, as the FourPrices case shows.
        bool setDefaults;
        int step;
        const char* texts[3]; // null: the edit's text is left alone
        bool edits[3];
        const char* caption; // null: hidden
        const char* units[3];
    } cases[] = {
        {indicator::StopAndReverse,
         true,
         0,
         {"0.02", "0.2", "0"},
         {true, true, false},
         "加速因子",
         {nullptr, nullptr, nullptr}},
        {indicator::PeriodHigh, true, 1, {"20", "0", "1"}, {true, true, true}, "期間", {"週", "週", "倍"}},
        {indicator::PeriodHigh, false, 0, {nullptr, nullptr, nullptr}, {true, true, true}, "期間", {"日", "日", "倍"}},
        {indicator::FourPrices, false, 0, {"0", "0", "0"}, {false, false, false}, nullptr, {nullptr, nullptr, nullptr}},
        // The first user indicator.
        {IndicatorCount, true, 0, {"5", "0", "0"}, {true, false, false}, "パラメータ", {nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The user rows go in first, so that id IndicatorCount has a position when Exchange(false)
        // carries the stored index into the list's selection. ShowParameters then works from that
        // selection.
        f.box.AddUserIndicators();
        f.box.SetIndex(c.id);
        f.box.Exchange(false);
        auto display = f.box.ShowParameters(c.setDefaults, c.step);
        ASSERT_TRUE(display) << c.id;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(display->edits[k].shown, c.edits[k]) << c.id << " edit " << k;
            if (c.texts[k]) {
                // The fallback text turns a missing value into an ordinary mismatch instead of
                // reading an empty optional.
                EXPECT_EQ(display->edits[k].text.value_or("(none)"), c.texts[k]) << c.id << " edit " << k;
            } else {
                EXPECT_FALSE(display->edits[k].text) << c.id << " edit " << k;
            }
            EXPECT_EQ(display->units[k].shown, c.units[k] != nullptr) << c.id << " unit " << k;
            if (c.units[k]) {
                EXPECT_EQ(display->units[k].text, c.units[k]) << c.id << " unit " << k;
            }
        }
        EXPECT_EQ(display->caption.shown, c.caption != nullptr);
        if (c.caption) {
            EXPECT_EQ(display->caption.text, c.caption);
        }
    }
}

// Without a selection there is no entry, and ShowParameters gives an empty result rather than a
// display with everything hidden.
TEST(IndicatorComboBox, NoSelectionShowsNothing) {
    Fixture f;
    f.box.SetIndex(-1);
    f.box.Exchange(false);
    EXPECT_EQ(f.box.GetCurSel(), -1);
    EXPECT_EQ(f.box.GetEntry(), nullptr);
    EXPECT_FALSE(f.box.ShowParameters(true, 0));
}

TEST(IndicatorComboBox, UserEntriesGoByProgIdAndComeBackAtTheirPosition) {
    Fixture f;
    f.box.AddUserIndicators();
    ASSERT_EQ(f.box.GetCount(), IndicatorCount + 2);
    EXPECT_EQ(f.box.GetItem(IndicatorCount + 1), "二番目");
    // Exchange(true) goes the other way, from the selection to the stored value. For a user row
    // that value is the ProgID and the index becomes -1, so nothing stored depends on the order in
    // which user indicators were loaded.
    f.box.SetCurSel(IndicatorCount + 1);
    f.box.Exchange(true);
    EXPECT_EQ(f.box.GetIndex(), -1);
    EXPECT_EQ(f.box.GetUserClassName(), "Plug.Two");

    // A new dialog: the owner selects the stored ProgID, the list shows its position again.
    IndicatorComboBox again({}, f.users);
    // This box has an empty loader and finds the entries the first box put in the shared list, so
    // loads stays 1. Plug.Two is the second user entry, so it lands on IndicatorCount + 1.
    again.SelectUserClass("Plug.Two");
    again.AddUserIndicators();
    again.Exchange(false);
    EXPECT_EQ(again.GetIndex(), IndicatorCount + 1);
    EXPECT_EQ(again.GetCurSel(), IndicatorCount + 1);
    EXPECT_EQ(f.loads, 1);

    // Choosing a built-in row replaces the -1 with the row's own id.
    f.box.SetCurSel(indicator::MovingAverage);
    f.box.Exchange(true);
    EXPECT_EQ(f.box.GetIndex(), indicator::MovingAverage);
}

TEST(IndicatorComboBox, UnknownProgIdIsReportedAndSelectsNothing) {
    // In place before SelectUserClass, which opens the message box.
    testing_support::MessageBoxRecorder boxes;
    Fixture f;
    // The user list is still empty here, so the box runs the loader before it decides that the
    // name is unknown. The report carries the ProgID as its caption.
    f.box.SelectUserClass("Plug.Gone");
    EXPECT_EQ(f.loads, 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "IndicatorPlug クラスが見つかりません。");
    EXPECT_EQ(boxes.boxes()[0].caption, "Plug.Gone");
    EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
    EXPECT_EQ(f.box.GetIndex(), -1);
    // The failed name is not kept: adding the rows later and exchanging in both directions still
    // gives no selection and an empty class name.
    f.box.AddUserIndicators();
    f.box.Exchange(false);
    EXPECT_EQ(f.box.GetCurSel(), -1);
    f.box.Exchange(true);
    EXPECT_EQ(f.box.GetIndex(), -1);
    EXPECT_EQ(f.box.GetUserClassName(), "");
}

} // namespace
} // namespace chart
