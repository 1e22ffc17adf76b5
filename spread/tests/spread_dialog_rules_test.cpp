// The spread program's dialogs without their windows, over the test market: defaults, the checks
// in their order with the focus they leave, and what they keep in the profile.
#include "rules/action_list.h"
#include "rules/selection_rules.h"

#include "common/instrument/control_model.h"
#include "common/selection/date_selection.h"

#include <ledra/stock.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace corspr;
using common::instrument::ControlModel;

namespace {

// Names the profile after the running test, as in "corspr-Rules-ContractFuturesNeedAMonth", so
// tests don't share stored values. Both sections are deleted first, or values kept by an earlier
// run would change the defaults. It needs a running test, because current_test_info is null
// outside one; the fixture's member initializer meets that.
platform::Profile FreshProfile() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    platform::Profile profile(std::string("corspr-") + info->test_suite_name() + "-" + info->name());
    platform::settings::delete_tree(platform::Hive::User, profile.key("LastSelection"));
    platform::settings::delete_tree(platform::Hive::User, profile.key(ActionListSection));
    return profile;
}

std::string newest_day() {
    std::ostringstream out;
    out << ledra::Stock::latest_date();
    return out.str();
}

// Opens the rules over a headless dialog whose reactions reach them.
template <class Rules> void open(Rules& rules, ControlModel& dialog) {
    // The radio groups and reactions are set before OnInitDialog, so whatever the initialisation
    // sets off already reaches the rules. The reactions hold rules by reference, so the dialog
    // must not be worked after rules is gone.
    dialog.radio_group({ids::Spot1, ids::Futures1});
    dialog.radio_group({ids::Spot2, ids::Futures2});
    dialog.on_text = [&rules](int id) { rules.OnTextChanged(id); };
    dialog.on_selection = [&rules](int id) { rules.OnSelectionChanged(id); };
    dialog.on_click = [&rules](int id) { rules.OnClicked(id); };
    rules.Attach(dialog);
    rules.OnInitDialog();
}

// Gives each test an emptied profile, a dialog without a window and a recorder of the message
// boxes. Members are built in this order, before the test body creates its rules on them.
struct Rules : ::testing::Test {
    platform::Profile profile = FreshProfile();
    ControlModel dialog;
    testing_support::MessageBoxRecorder boxes;

    // The last box's text and the control it left the focus on.
    std::pair<std::string, int> refusal() const {
        // The text is empty when no box has been shown, so a missing refusal fails the comparison
        // instead of reading past the list.
        return {boxes.boxes().empty() ? std::string() : boxes.boxes().back().text, dialog.focused()};
    }
};

TEST_F(Rules, CodeDateListsFuturesOnlyAndWritesTheChosenCode) {
    CodeDateSelection rules(profile);
    open(rules, dialog);
    std::vector<std::string> names;
    for (const auto& item : dialog.at(ids::Names1).items)
        names.push_back(item.text);
    EXPECT_EQ(names, (std::vector<std::string>{"Tesbel", "Orvane", "Kessia"}));
    EXPECT_EQ(dialog.text(ids::DateEdit), newest_day());
    // Name and code follow each other both ways: choosing item 1 writes 513, and typing 514
    // selects item 2.
    dialog.choose(ids::Names1, 1);
    EXPECT_EQ(dialog.text(ids::Code1), "513");
    dialog.type(ids::Code1, "514");
    EXPECT_EQ(dialog.selection(ids::Names1), 2);
    dialog.type(ids::DateEdit, "x");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(refusal(), (std::pair<std::string, int>{BadDate, ids::DateEdit}));
    dialog.type(ids::DateEdit, "25/06/16");
    ASSERT_TRUE(rules.OnOK());
    EXPECT_EQ(profile.get_string("LastSelection", "Code1"), "514");
    // The type is stored as 1 for futures, although this dialog was never asked for one. The
    // default of 0 shows that the value was really written.
    EXPECT_EQ(profile.get_int("LastSelection", "StockType1", 0), 1);
}

TEST_F(Rules, ContractSpotOnlyCodeMovesTheCheckAndDisablesTheMonths) {
    // The stored 1 opens the dialog on futures; without it the move of the check to spot could not
    // be seen.
    profile.write_int("LastSelection", "StockType1", 1);
    ContractSelection rules(profile);
    open(rules, dialog);
    EXPECT_TRUE(dialog.checked(ids::Futures1));
    // This code has no futures, so typing it moves the check to spot and disables the futures
    // button together with the month and its label.
    dialog.type(ids::Code1, "1001");
    EXPECT_TRUE(dialog.checked(ids::Spot1));
    EXPECT_FALSE(dialog.checked(ids::Futures1));
    for (int id : {ids::Futures1, ids::Month1, ids::MonthLabel1})
        EXPECT_FALSE(dialog.enabled(id)) << id;
    ASSERT_TRUE(rules.OnOK());
    // A spot contract is stored with the month 00/00.
    EXPECT_EQ(profile.get_string("LastSelection", "Month1"), "00/00");
    // The default of -1 tells a stored 0, the spot type, from a value that is missing.
    EXPECT_EQ(profile.get_int("LastSelection", "StockType1", -1), 0);
    EXPECT_EQ(profile.get_string("LastSelection", "Code1"), "1001");
}

TEST_F(Rules, ContractFuturesNeedAMonth) {
    ContractSelection rules(profile);
    open(rules, dialog);
    dialog.type(ids::Code1, "512");
    dialog.click(ids::Futures1);
    EXPECT_TRUE(dialog.enabled(ids::Month1));
    EXPECT_FALSE(dialog.at(ids::Month1).items.empty());
    dialog.type(ids::Month1, "x");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(refusal(), (std::pair<std::string, int>{BadMonth, ids::Month1}));
    EXPECT_EQ(boxes.boxes().back().caption, "Cor Spread");
    // A refused text stays in the edit for the user to correct.
    EXPECT_EQ(dialog.text(ids::Month1), "x");
    // Nothing is kept until every check has passed, so the code typed above is still absent from
    // the profile.
    EXPECT_TRUE(profile.get_string("LastSelection", "Code1").empty());
    dialog.type(ids::Month1, "25/07");
    ASSERT_TRUE(rules.OnOK());
    EXPECT_EQ(rules.month, ledra::Month(2025, 7));
    EXPECT_EQ(profile.get_string("LastSelection", "Month1"), "25/07");
}

TEST_F(Rules, ContractPairChecksInOrder) {
    ContractPairSelection rules(profile);
    open(rules, dialog);
    dialog.type(ids::Code1, "512");
    dialog.type(ids::Code2, "512");
    dialog.click(ids::Futures1);
    dialog.click(ids::Futures2);
    dialog.type(ids::Month1, "25/07");
    dialog.type(ids::Month2, "25/07");
    struct {
        const char* month1;
        const char* month2;
        const char* ratio2;
        std::string text;
        int focus;
    } cases[] = {
        {"25/07", "25/07", "1", "同一の銘柄、限月が指定されています。", ids::Code1},
        {"", "25/08", "1", BadMonth, ids::Month1},
        {"25/07", "", "1", BadMonth, ids::Month2},
        {"25/07", "25/08", "0", ZeroRatio, ids::Ratio2},
    };
    // Each case sets all three edits again, so the fault of one case doesn't carry into the next.
    // The codes are equal throughout: with 25/07 against 25/08 they get past the check for the
    // same contract, and only the zero ratio is left to refuse.
    for (const auto& c : cases) {
        dialog.type(ids::Month1, c.month1);
        dialog.type(ids::Month2, c.month2);
        dialog.type(ids::Ratio2, c.ratio2);
        EXPECT_FALSE(rules.OnOK()) << c.text;
        EXPECT_EQ(refusal(), (std::pair<std::string, int>{c.text, c.focus}));
        // The pair dialog's refusals come without a caption, unlike the single contract's bad
        // month.
        EXPECT_TRUE(boxes.boxes().back().caption.empty());
    }
    EXPECT_TRUE(profile.get_string("LastSelection", "Code1").empty());
    // The months are still 25/07 and 25/08 from the last case, so valid ratios are all that was
    // lacking.
    dialog.type(ids::Ratio1, "2");
    dialog.type(ids::Ratio2, "3");
    ASSERT_TRUE(rules.OnOK());

    // The next two-commodity dialog shows those codes and ratios.
    TwoCommoditySelection next(profile);
    // A dialog of its own, so the codes and ratios it shows can only have come through the
    // profile.
    ControlModel second;
    open(next, second);
    EXPECT_EQ(second.text(ids::Code1), "512");
    EXPECT_EQ(second.text(ids::Code2), "512");
    EXPECT_EQ(second.text(ids::Ratio1), "2");
    EXPECT_EQ(second.text(ids::Ratio2), "3");
    EXPECT_EQ(second.text(ids::DateEdit), newest_day());
}

TEST_F(Rules, TwoCommoditiesRefuseTheSameCodeOnTheSecond) {
    TwoCommoditySelection rules(profile);
    open(rules, dialog);
    dialog.type(ids::Code1, "512");
    dialog.type(ids::Code2, "512");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(refusal(), (std::pair<std::string, int>{"同一の銘柄が指定されています。", ids::Code2}));
    // Months play no part here, so equal codes are refused by themselves. With 513 the codes
    // differ and the zero ratio is the only fault left.
    dialog.type(ids::Code2, "513");
    dialog.type(ids::Ratio1, "0");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(refusal(), (std::pair<std::string, int>{ZeroRatio, ids::Ratio1}));
    dialog.type(ids::Ratio1, "1");
    ASSERT_TRUE(rules.OnOK());
    EXPECT_EQ(profile.get_string("LastSelection", "Code2"), "513");
}

TEST_F(Rules, PeriodAcceptsOneDayAndRefusesAReversedOne) {
    PeriodSelection rules(profile);
    // The prompt has to be set before opening, since OnInitDialog is what puts it in the dialog.
    rules.prompt = "検索する日付を入力してください。";
    open(rules, dialog);
    EXPECT_EQ(dialog.text(ids::Prompt), rules.prompt);
    dialog.type(ids::FirstDate, "25/06/17");
    dialog.type(ids::LastDate, "25/06/16");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(refusal(), (std::pair<std::string, int>{"開始日は終了日より前でなければなりません。", ids::FirstDate}));
    // Equal dates pass: 25/06/17 to 25/06/17 is a period of one day. Only a last date before the
    // first is refused, with the focus on the first.
    dialog.type(ids::LastDate, "25/06/17");
    EXPECT_TRUE(rules.OnOK());
    dialog.type(ids::LastDate, "");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(refusal(), (std::pair<std::string, int>{"終了日の指定が誤っています。", ids::LastDate}));
}

TEST_F(Rules, TradeRatiosAcceptZeroAndNegativesWithinTheirRange) {
    TradeRatioSelection rules(profile);
    rules.name1 = "Tesbel 25/07";
    rules.name2 = "Orvane 25/08";
    open(rules, dialog);
    EXPECT_EQ(dialog.text(ids::RatioName1), "Tesbel 25/07");
    dialog.type(ids::TradeRatio1, "0");
    // Zero and negative ratios are valid here, whereas the selection dialogs refuse a zero ratio.
    dialog.type(ids::TradeRatio2, "-5");
    ASSERT_TRUE(rules.OnOK());
    EXPECT_EQ(profile.get_int("LastSelection", "Ratio2", 1), -5);
    dialog.type(ids::TradeRatio2, "100001");
    EXPECT_FALSE(rules.OnOK());
    EXPECT_EQ(dialog.focused(), ids::TradeRatio2);
    // The refused 100001 leaves the -5 stored by the last accepted OnOK.
    EXPECT_EQ(profile.get_int("LastSelection", "Ratio2", 1), -5);
}

TEST_F(Rules, OneDateDialogShowsTheCallersPromptAndDate) {
    // The rules are given the ids of the prompt and of the date edit, here 1062. They are attached
    // directly because no radio group or reaction is needed.
    common::selection::DateSelection rules(ids::Prompt, 1062);
    rules.prompt = "ブロックに表示したい取引日を入力してください。";
    rules.Attach(dialog);
    rules.OnInitDialog();
    EXPECT_EQ(dialog.text(ids::Prompt), rules.prompt);
    EXPECT_EQ(dialog.text(1062), newest_day());
    dialog.type(1062, "25/06/16");
    rules.OnOK();
    EXPECT_EQ(rules.date, ledra::Date(2025, 6, 16));
}

TEST_F(Rules, ActionListShowOnBootValues) {
    struct {
        const char* value;
        bool shown;
    } cases[] = {{"", true}, {"YES", true}, {"True", true}, {"no", false}, {"false", false}, {"0", false}};
    // An empty value counts as shown, and so do the affirmative words; of these values only no,
    // false and 0 hide the list.
    for (auto c : cases) {
        profile.write_string(ActionListSection, "ShowOnBoot", c.value);
        EXPECT_EQ(ActionListShowOnBoot(profile), c.shown) << c.value;
    }
}

TEST_F(Rules, ActionListRunsItsEntryAndRemembersIt) {
    std::vector<int> run;
    ActionList list(profile, [&run](int command) { run.push_back(command); });
    dialog.on_click = [&list](int id) { list.OnClicked(id); };
    list.Attach(dialog);
    list.OnInitDialog();
    EXPECT_TRUE(dialog.checked(action_ids::ShowOnBoot));
    EXPECT_EQ(dialog.selection(action_ids::List), 0);
    ASSERT_EQ(dialog.item_count(action_ids::List), 6);
    EXPECT_EQ(dialog.item_text(action_ids::List, 0), "発会から納会までの四本値を表示");
    EXPECT_EQ(dialog.item_text(action_ids::List, 5), "指定した2銘柄の終値とｻﾔをｸﾞﾗﾌで表示");
    // The check box is on at first, so one click clears it. The change is written at once, without
    // waiting for OnOK.
    dialog.click(action_ids::ShowOnBoot);
    EXPECT_EQ(profile.get_string(ActionListSection, "ShowOnBoot"), "no");
    dialog.choose(action_ids::List, 3);
    list.OnOK();
    // Entry 3 is mapped to command 32780, and its index, not the command, is remembered for the
    // next opening.
    EXPECT_EQ(run, std::vector<int>{32780});
    EXPECT_EQ(profile.get_int(ActionListSection, "InitialSelection", -9), 3);

    // Running the entry selected at opening writes nothing.
    platform::settings::delete_tree(platform::Hive::User, profile.key(ActionListSection));
    profile.write_int(ActionListSection, "InitialSelection", 2);
    ControlModel again;
    ActionList second(profile, [&run](int command) { run.push_back(command); });
    second.Attach(again);
    second.OnInitDialog();
    EXPECT_EQ(again.selection(action_ids::List), 2);
    // The section is deleted after the dialog has read its selection, so any value found later
    // must have been written by OnOK.
    platform::settings::delete_tree(platform::Hive::User, profile.key(ActionListSection));
    second.OnOK();
    EXPECT_EQ(run.back(), 32775);
    // The default of -9 comes back, which proves that running the unchanged entry wrote nothing.
    EXPECT_EQ(profile.get_int(ActionListSection, "InitialSelection", -9), -9);
}

} // namespace
