// The instrument page over the control model and the described market: loading, reactions,
// variants, the checks of OK and what "LastSelection" keeps.
#include "common/selection/tests/selection_rig.h"
#include "selection/name_selection_page.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <memory>

namespace chart::selection {
namespace {

using namespace page_ids;
using common::instrument::ControlModel;
namespace test = common::selection::test;
using test::items;
using test::position_of;

// The kind buttons, which the model treats as one exclusive group. checked() searches them in this
// order.
constexpr int Radios[] = {Spot, Futures, Front, Back, Call, Put};

// Makes a user indicator with one parameter, default 3. The other two defaults are marked absent,
// and the ProgID doubles as the description.
UserIndicatorEntry user(const char* progId) {
    UserIndicatorEntry e{};
    e.defaults[0] = 3;
    e.defaults[1] = e.defaults[2] = AbsentParameter;
    e.progId = progId;
    e.description = progId;
    return e;
}

struct Page {
    platform::Profile profile = test::fresh_profile();
    UserIndicatorList users;
    ControlModel controls;
    std::unique_ptr<NameSelectionPage> page;

    explicit Page(PageVariant variant = PageVariant::Full, int step = 0) { make(variant, step); }
    // A new page over the same profile, as the next dialog is.
    void make(PageVariant variant = PageVariant::Full, int step = 0) {
        // Users, controls and page are all rebuilt, so whatever a second page shows can only have
        // come through the profile. The new control model has to be in place before wire connects
        // the page to it.
        users.assign({user("Plug.One"), user("Plug.Two")});
        controls = ControlModel();
        controls.radio_group({std::begin(Radios), std::end(Radios)});
        page = std::make_unique<NameSelectionPage>(profile, step, variant, IndicatorComboBox::Loader{}, users);
        test::wire(controls, *page);
    }
    void open() { page->OnInitDialog(); }
    int checked() const {
        for (int i = 0; i < 6; ++i)
            if (controls.checked(Radios[i])) return Radios[i];
        // No control in the group has the id 0, so 0 means that nothing is checked.
        return 0;
    }
    // The default "(none)" tells a key that was never written from one that holds an empty text.
    std::string stored(const char* key) const { return profile.get_string("LastSelection", key, "(none)"); }
};

// The kind says put but the strike is -15000. The sign wins: call is checked and the edit shows
// 15000 without the sign.
TEST(NameSelectionPage, StrikeSignDecidesCallOrPut) {
    Page p;
    p.page->code = ledra::StockCode("F01");
    p.page->kind = KindPut;
    p.page->strike = -15000;
    p.open();
    EXPECT_EQ(p.controls.text(Strike), "15000");
    EXPECT_EQ(p.checked(), Call);
    // The list holds only the market's strikes, so the loaded 15000 stays as edit text without
    // being added.
    EXPECT_EQ(items(p.controls, Strike), (std::vector<std::string>{"8000", "8500"}));
}

TEST(NameSelectionPage, CodeWithMarketLetterIsReadAndShownAgain) {
    Page p;
    p.profile.write_string("LastSelection", "Code1", "7203.t");
    // The constructor reads the profile, so a page made before Code1 was written would not see it.
    // A new one splits "7203.t" into the code 7203 and the market 't'.
    p.make();
    EXPECT_EQ(p.page->code, ledra::StockCode("7203"));
    EXPECT_EQ(p.page->market, 't');
    p.open();
    EXPECT_EQ(p.controls.text(Code), "7203.t");
    EXPECT_EQ(p.controls.text(Names), "丙自動車");
}

TEST(NameSelectionPage, ListChoiceWritesTheUpperCasedCodeAndRefillsTheLists) {
    Page p;
    p.page->code = ledra::StockCode("1001");
    p.page->kind = KindCall;
    p.open();
    // The position is looked up by name, which keeps the test independent of the list's order.
    p.controls.choose(Names, position_of(p.controls, Names, "総合指数"));
    EXPECT_EQ(p.controls.text(Code), "IDX");
    EXPECT_EQ(p.checked(), Spot); // the index has no options
    p.controls.click(Call);       // disabled for a person; the lists still follow the code
    p.controls.choose(Names, position_of(p.controls, Names, "先物甲"));
    EXPECT_EQ(p.controls.text(Code), "F01");
    EXPECT_EQ(items(p.controls, Strike), (std::vector<std::string>{"8000", "8500"}));
    // After a code change the deliveries appear as months even though call is checked; full dates
    // need a click on the kind.
    EXPECT_EQ(items(p.controls, Delivery), (std::vector<std::string>{"09/03", "09/06"}));
}

TEST(NameSelectionPage, TypedCodesAndKindClicksFillTheLists) {
    Page p;
    p.page->code = ledra::StockCode("1001");
    p.open();
    // 1001 is a stock without futures, and a spot instrument has no delivery to choose.
    EXPECT_FALSE(p.controls.enabled(Futures));
    EXPECT_FALSE(p.controls.enabled(Delivery));
    p.controls.type(Code, "F01");
    // F01 has no spot, so the check moves from the disabled spot button to futures without a
    // click.
    EXPECT_EQ(p.checked(), Futures);
    EXPECT_FALSE(p.controls.enabled(Spot));
    EXPECT_EQ(items(p.controls, Delivery), (std::vector<std::string>{"09/03", "09/06", "09/09"}));

    p.controls.click(Call);
    // The list depends on the kind as well as the code: futures gave three months for F01, options
    // give two dates.
    EXPECT_EQ(items(p.controls, Delivery), (std::vector<std::string>{"09/03/13", "09/06/12"}));
    EXPECT_TRUE(p.controls.enabled(Strike));
    // Typing a code while call is checked lists months; clicking call again lists dates.
    p.controls.type(Code, "F01");
    EXPECT_EQ(items(p.controls, Delivery), (std::vector<std::string>{"09/03", "09/06"}));
    p.controls.click(Call);
    EXPECT_EQ(items(p.controls, Delivery), (std::vector<std::string>{"09/03/13", "09/06/12"}));

    p.controls.click(Front);
    // The front contract rolls by itself, so neither a month nor a strike can be entered.
    EXPECT_FALSE(p.controls.enabled(Delivery));
    EXPECT_FALSE(p.controls.enabled(StrikeLabel));
    p.controls.type(Code, "9999");
    // An unknown code clears the name and the deliveries instead of leaving those of F01 behind.
    EXPECT_EQ(p.controls.text(Names), "");
    EXPECT_TRUE(items(p.controls, Delivery).empty());
}

TEST(NameSelectionPage, NameSearchButtonPutsTheCodeIntoTheEdit) {
    Page p;
    p.page->searchName = [] { return std::optional<std::string>("1002"); };
    p.open();
    p.controls.click(NameSearch);
    EXPECT_EQ(p.controls.text(Code), "1002");
    EXPECT_EQ(p.controls.text(Names), "乙社");
    // An empty optional stands for a cancelled search, after which the edit must still hold 1002.
    p.page->searchName = [] { return std::optional<std::string>(); };
    p.controls.click(NameSearch);
    EXPECT_EQ(p.controls.text(Code), "1002");
}

TEST(NameSelectionPage, FuturesMonthIsSavedAsItsFirstDayAndShownAgain) {
    Page p;
    p.page->code = ledra::StockCode("F01");
    p.page->kind = KindFutures;
    p.open();
    // Only a month is entered. It becomes the date 2009-06-01, is stored as "09/06/01", and the
    // next page cuts it back to "09/06" because the kind is futures.
    p.controls.set_text(Delivery, "09/06");
    ASSERT_TRUE(p.page->CommitChoice());
    EXPECT_EQ(p.page->delivery, ledra::Date(2009, 6, 1));
    EXPECT_EQ(p.stored("Month1"), "09/06/01");
    p.make();
    p.open();
    EXPECT_EQ(p.controls.text(Delivery), "09/06");
    EXPECT_EQ(p.checked(), Futures);
}

TEST(NameSelectionPage, ShownAgainForTheSecondLegDisablesTheIndicator) {
    Page p;
    p.open();
    int names = p.controls.item_count(Names);
    // The built-in indicators are followed by the two user entries from the rig.
    EXPECT_EQ(p.controls.item_count(Indicator), IndicatorCount + 2);
    p.page->secondInstrument = true;
    // Opening the same page twice must refill the lists, not append to them, so both item counts
    // have to stay as they were after the first open.
    p.open();
    EXPECT_FALSE(p.controls.enabled(IndicatorLabel));
    EXPECT_FALSE(p.controls.enabled(Indicator));
    EXPECT_TRUE(p.controls.enabled(Code));
    EXPECT_EQ(p.controls.item_count(Names), names);
    EXPECT_EQ(p.controls.item_count(Indicator), IndicatorCount + 2);
}

TEST(NameSelectionPage, OkStoresTheChoiceAndANewPageShowsIt) {
    Page p;
    p.open();
    p.controls.type(Code, "7203.t");
    p.controls.click(Spot);
    p.controls.choose(Indicator, 11);
    // Choosing indicator 11 loads its default period 13, which the next lines replace with values
    // that differ from the defaults.
    EXPECT_EQ(p.controls.text(Edit1), "13");
    p.controls.set_text(Edit1, "25");
    p.controls.set_text(Edit2, "0.5");
    ASSERT_TRUE(p.page->CommitChoice());
    EXPECT_EQ(p.stored("Code1"), "7203.t");
    EXPECT_EQ(p.profile.get_int("LastSelection", "StockType1", -9), 0);
    // A spot instrument has no delivery, and the empty date is still written, as zeros.
    EXPECT_EQ(p.stored("Month1"), "00/00/00");
    EXPECT_EQ(p.profile.get_int("LastSelection", "Indicator", -9), 11);
    // Whole numbers are stored with a trailing point, so 25 becomes "25." in the profile but shows
    // as "25" in the edit again.
    EXPECT_EQ(p.stored("Arg1"), "25.");
    EXPECT_EQ(p.stored("Arg2"), "0.5");
    // The third value is stored although indicator 11 does not use it and keeps Edit3 hidden.
    EXPECT_EQ(p.stored("Arg3"), "0.");

    p.make();
    p.open();
    EXPECT_EQ(p.controls.text(Code), "7203.t");
    EXPECT_EQ(p.controls.selection(Indicator), 11);
    EXPECT_EQ(p.controls.text(Edit1), "25");
    EXPECT_EQ(p.controls.text(Edit2), "0.5");
    EXPECT_FALSE(p.controls.shown(Edit3));

    p.profile.write_string("LastSelection", "Arg1", "0.02");
    p.make();
    // Stored parameters pass through single precision. The result is the double nearest to 0.02f,
    // about 0.01999999955, and comparing it with a plain 0.02 would fail.
    EXPECT_EQ(p.page->parameters[0], static_cast<double>(0.02f));
}

TEST(NameSelectionPage, OkRefusesWithMessageAndFocusAndStoresNothing) {
    // Each row breaks one rule and names the message and the control that gets the focus. In the
    // SAR row both factors are positive but equal, 0.2 and 0.2, so the left one is not smaller.
    // The last row types 8 characters where 7 are allowed.
    struct Case {
        const char* name;
        int kind;
        const char* code;
        int indicator; // -2: a user indicator whose ProgID is not installed
        double parameters[3];
        const char* delivery;
        const char* message;
        int focus;
        const char* edit1 = nullptr; // typed over the loaded parameter
    } cases[] = {
        {"no delivery", KindFutures, "F01", 11, {13, 1, 0}, "x", "限月の指定が誤っています。", Delivery},
        {"user without ProgID", KindSpot, "1001", -2, {0, 0, 0}, "", "指標を指定してください。", Indicator},
        {"negative period", KindSpot, "1001", 2, {-1, 1, 0}, "", "期間は0以上でなければなりません。", Edit1},
        {"negative second period", KindSpot, "1001", 9, {20, -1, 1}, "", "期間は0以上でなければなりません。", Edit2},
        {"SAR factors",
         KindSpot,
         "1001",
         34,
         {0.2, 0.2, 0},
         "",
         "2つの加速因子は正数で、左側が小さくなければなりません。",
         Edit1},
        {"option indicator on spot", KindSpot, "1001", 44, {0, 0, 0}, "", "この指標はオプション用です。", Indicator},
        {"step period 0", KindSpot, "1001", 20, {5, 0, 0}, "", "期間は1以上でなければなりません。", Edit1},
        {"not a number", KindSpot, "1001", 11, {13, 1, 0}, "", "数値を入力してください。", Edit1, "1x"},
        {"beyond single precision",
         KindSpot,
         "1001",
         11,
         {13, 1, 0},
         "",
         "-3.40282e+38 から 3.40282e+38 までの数値を入力してください。",
         Edit1,
         "1e300"},
        {"code too long", KindSpot, "12345678", 11, {13, 1, 0}, "", "7 文字以内で入力してください。", Code},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::MessageBoxRecorder boxes;
        Page p;
        p.page->kind = c.kind;
        // Selecting by a ProgID that is not in the user list gives the page an indicator it cannot
        // resolve, which an index could not express.
        if (c.indicator == -2)
            p.page->indicator().SelectUserClass("Plug.Gone");
        else
            p.page->indicator().SetIndex(c.indicator);
        for (int k = 0; k < 3; ++k)
            p.page->parameters[k] = c.parameters[k];
        p.open();
        // The code is typed after loading, and the delivery is set after the code because typing
        // refills that list.
        p.controls.type(Code, c.code);
        p.controls.set_text(Delivery, c.delivery);
        if (c.edit1) p.controls.set_text(Edit1, c.edit1);
        // Drops anything reported during loading and typing, so the single box counted below must
        // come from CommitChoice.
        boxes.clear();
        EXPECT_FALSE(p.page->CommitChoice());
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.message);
        EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
        EXPECT_EQ(p.controls.focused(), c.focus);
        // Code1 was never written in this fresh profile, so "(none)" shows that a refused choice
        // left the store alone.
        EXPECT_EQ(p.stored("Code1"), "(none)");
    }
}

TEST(NameSelectionPage, VariantsWithoutIndicatorAndForSpread) {
    Page plain(PageVariant::WithoutIndicator);
    // Indicator 34 normally shows parameter edits. Setting it before opening proves that the
    // variant hides them whatever the indicator is.
    plain.page->indicator().SetIndex(34);
    plain.open();
    for (int id : {IndicatorLabel, Indicator, Edit1, Edit2, Edit3, Caption, Unit1, Unit2, Unit3})
        EXPECT_FALSE(plain.controls.shown(id)) << id;
    plain.controls.type(Code, "1001");
    ASSERT_TRUE(plain.page->CommitChoice());
    // A commit without an indicator must write only the instrument's own keys. An Indicator or Arg
    // key here would overwrite the choice remembered for the full page.
    EXPECT_EQ(platform::settings::value_names(platform::Hive::User, plain.profile.key("LastSelection")),
              (std::vector<std::string>{"Code1", "Month1", "StockType1", "Strike1"}));

    Page spread(PageVariant::ForSpread);
    spread.open();
    EXPECT_EQ(spread.controls.text(Caption), "倍率");
    EXPECT_EQ(spread.controls.text(Unit1), "倍");
    for (int id : {Caption, Unit1, Edit1})
        EXPECT_TRUE(spread.controls.shown(id)) << id;
    for (int id : {IndicatorLabel, Indicator, Edit2, Edit3, Unit2, Unit3})
        EXPECT_FALSE(spread.controls.shown(id)) << id;
    spread.controls.type(Code, "1002");
    ASSERT_TRUE(spread.page->CommitChoice());
    // The spread variant offers no indicator list, so the commit itself has to leave SpreadBars as
    // the indicator. The multiplier, untouched here, is 1.
    EXPECT_EQ(spread.page->indicator().GetIndex(), indicator::SpreadBars);
    EXPECT_EQ(spread.page->parameters[0], 1.0);
}

TEST(NameSelectionPage, IsStockAvailable) {
    struct Case {
        const char* code;
        int kind;
        bool available;
    } cases[] = {
        {"F01", KindFront, true},  {"F01", KindBack, true},    {"1001", KindSpot, true},
        {"9999", KindSpot, false}, {"1001", KindFront, false},
    };
    for (const Case& c : cases) {
        Page p;
        p.page->code = ledra::StockCode(c.code);
        p.page->kind = c.kind;
        // Delivery and strike are emptied so that only the code and the kind decide. F01 has
        // futures and passes for both rolling kinds; 1001 passes as spot but fails as front, and
        // 9999 is not in the market at all.
        p.page->delivery = ledra::Date();
        p.page->strike = 0;
        EXPECT_EQ(p.page->IsStockAvailable(), c.available) << c.code << " kind " << c.kind;
    }
}

} // namespace
} // namespace chart::selection
