// The open, date and contract-month dialogs' rules on the control model: the code typed by its
// leading digits, the open value packed, the refusals; the trading-day question; the month
// chosen from a code's contracts.
#include "dialog_fixture.h"

#include "rules/date_dialogs.h"
#include "rules/open_dialog.h"

#include <common/instrument/control_model.h>

namespace {

using common::instrument::ControlModel;
using ledra::Date;

// The open dialog over a model of its controls. The events and close_splash are set before
// OnInitDialog, because that call already closes the splash. The callbacks hold this object's
// address.
struct OpenRun {
    ControlModel model;
    morvid::COpenDialog dialog;
    int splash_closed = 0;

    explicit OpenRun(const morvid::DialogServices& services) : dialog(services, model) {
        using namespace morvid::open_ids;
        model.radio_group({ModeStandard, ModeMonths, ModeFar, ModeNear});
        model.on_text = [this](int id) { dialog.OnTextChange(id); };
        model.on_selection = [this](int id) { dialog.OnSelectionChange(id); };
        model.on_click = [this](int id) { dialog.OnClicked(id); };
        dialog.close_splash = [this] { ++splash_closed; };
        dialog.OnInitDialog();
    }
};

class OpenDialogTest : public dialogs_test::DialogTest {};

TEST_F(OpenDialogTest, TypedDigitsSelectTheFirstCodeTheyBegin) {
    using namespace morvid::open_ids;
    // The list holds 101, 103, 581 and 635 in that order. "10" fits both 101 and 103 and takes the
    // first, "63" reaches 635 at index 3, and "9" begins none, which clears the name and disables
    // the mode buttons.
    struct Case {
        std::string typed;
        int selected;
        std::string name;
        bool modes;
    } cases[] = {
        {"1", 0, "甲先物", true},       {"10", 0, "甲先物", true}, {"103", 1, "丙先物", true},
        {"63", 3, "635 futures", true}, {"9", -1, "", false},
    };
    for (const Case& c : cases) {
        OpenRun run(services_);
        EXPECT_EQ(run.splash_closed, 1);
        EXPECT_FALSE(run.model.enabled(Month));
        run.model.type(CodeEdit, c.typed);
        EXPECT_EQ(run.model.selection(List), c.selected) << c.typed;
        EXPECT_EQ(run.model.text(Name), c.name) << c.typed;
        EXPECT_EQ(run.model.enabled(ModeStandard), c.modes) << c.typed;
        EXPECT_EQ(run.model.enabled(ModeMonths), c.modes) << c.typed;
    }
}

TEST_F(OpenDialogTest, OkPacksTheCodeModeAndMonthOrSaysWhatIsMissing) {
    using namespace morvid::open_ids;
    {
        OpenRun run(services_);
        // No code begins with 999, so OnOK refuses and puts the focus back on the code field.
        run.model.type(CodeEdit, "999");
        EXPECT_FALSE(run.dialog.OnOK());
        EXPECT_EQ(Boxes(), std::vector<std::string>{"銘柄コードが不正です。"});
        EXPECT_EQ(run.model.focused(), CodeEdit);
    }
    {
        OpenRun run(services_);
        run.model.type(CodeEdit, "101");
        run.model.click(ModeMonths);
        EXPECT_TRUE(run.model.enabled(Month));
        // "限月別" needs a month; the dialog stays open with the focus on the month field until one
        // is given.
        EXPECT_FALSE(run.dialog.OnOK());
        EXPECT_EQ(Boxes(), std::vector<std::string>{"限月が指定されていません。"});
        EXPECT_EQ(run.model.focused(), Month);
        run.model.at(Month).text = "5年 4月限";
        ASSERT_TRUE(run.dialog.OnOK());
        // From the top: mode 1 in bits 28 and up, the year counted from 1900 (105, 0x69) from bit
        // 20, the month 4 from bit 16 and the code 101 (0x65) below. That gives 0x10000000 +
        // 0x06900000 + 0x00040000 + 0x65.
        EXPECT_EQ(run.dialog.value(), 0x16940065);
    }
    {
        // With "標準" a chosen month is not carried.
        OpenRun run(services_);
        // Choosing in the list fills the code field and the months of that code, as typing the
        // code does for the list.
        run.model.choose(List, 1);
        EXPECT_EQ(run.model.text(CodeEdit), "103");
        ASSERT_EQ(run.model.item_count(Month), 3);
        EXPECT_EQ(run.model.item_text(Month, 1), "5年 6月限");
        run.model.select(Month, 1);
        ASSERT_TRUE(run.dialog.OnOK());
        EXPECT_EQ(run.dialog.value(), 103);
    }
    {
        // A double click on a contract month opens it in "限月別".
        OpenRun run(services_);
        run.model.type(CodeEdit, "103");
        run.model.click(ModeMonths);
        run.model.select(Month, 2);
        // The double click accepts by itself, so value() is ready without a call to OnOK.
        ASSERT_TRUE(run.dialog.OnDoubleClick(Month));
        EXPECT_EQ(run.dialog.value(), 0x10000000 | (105 << 20) | (9 << 16) | 103);
    }
}

TEST(CodePrefix, MatchesByTheTypedNumberOfDigits) {
    // In ascending order, and the first match wins. Longer codes are compared by as many leading
    // digits as were typed: 123 finds 1234 and 13 finds 1300. A code shorter than the typed number
    // does not match, so 120 passes over 12, and 0 matches nothing.
    const std::vector<std::int32_t> codes{5, 12, 101, 120, 1234, 1300};
    struct Case {
        int value;
        int index;
    } cases[] = {{1, 1},  {12, 1},  {120, 3},  {123, 4},   {1234, 4}, {130, 5},
                 {13, 5}, {14, -1}, {1300, 5}, {1301, -1}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(morvid::MatchCodePrefix(codes, c.value), c.index) << c.value;
}

TEST_F(OpenDialogTest, TheDateDialogReadsTwoDigitYearsAndBeepsAtImpossibleDates) {
    using namespace morvid::daily_ids;
    ControlModel model;
    morvid::CDaylyDialog dialog(services_, model, Date(2005, 12, 30));
    dialog.OnInitDialog();
    EXPECT_EQ(model.text(Year), "2005");
    EXPECT_EQ(model.text(Month), "12");
    EXPECT_EQ(model.text(Day), "30");
    // "05" is read as 2005, and day 0 as the last day of the month, here 28 February.
    model.type(Year, "05");
    model.type(Month, "2");
    model.type(Day, "0");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(dialog.date(), Date(2005, 2, 28));
    // Month 13 gives no date: OnOK refuses with a beep, and the dialog can be corrected.
    model.type(Month, "13");
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(beeps_, 1);
}

TEST_F(OpenDialogTest, ATradingDateIsAskedUntilOneIsGiven) {
    const Date first(2004, 7, 1), last(2005, 12, 29);
    struct Case {
        std::vector<Date> typed;
        std::vector<platform::MbAnswer> answers;
        Date result;
        std::vector<std::string> boxes;
    } cases[] = {
        {{Date(2005, 3, 4)}, {}, Date(2005, 3, 4), {}},
        // A Saturday, then OK: the dialog opens again, on the default.
        {{Date(2005, 3, 5), Date(2005, 3, 7)},
         {platform::MbAnswer::Ok},
         Date(2005, 3, 7),
         {"この日は相場が立っていません。"}},
        {{Date(2005, 12, 30)}, {platform::MbAnswer::Cancel}, Date(), {"正しい日付を入力してください。"}},
        {{Date()}, {}, Date(), {}},
    };
    for (const Case& c : cases) {
        // The answers are queued before the question starts, one for each box expected.
        for (platform::MbAnswer answer : c.answers)
            boxes_.script({answer});
        std::vector<Date> starts;
        std::size_t next = 0;
        const Date result = morvid::AskTradingDate(
            services_,
            [&](Date start, const std::string& title) {
                EXPECT_EQ(title, "場帳");
                starts.push_back(start);
                // Once the typed dates run out an empty date is returned, which ends the asking
                // instead of reading past the list.
                return next < c.typed.size() ? c.typed[next++] : Date();
            },
            first, last, last, "場帳");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Boxes(), c.boxes);
        // Each time it is asked, the dialog starts on the default, not on the refused date.
        EXPECT_EQ(starts, std::vector<Date>(starts.size(), last));
    }
}

TEST_F(OpenDialogTest, TheContractMonthDialogPresetsAndRequiresAMonth) {
    using namespace morvid::delivery_ids;
    ControlModel model;
    morvid::CDeliveryDialog dialog(services_, model);
    // Prepare names the code and the month to preset, and comes before OnInitDialog, which fills
    // the controls from them.
    dialog.Prepare(103, Date(2005, 6, 1));
    dialog.OnInitDialog();
    EXPECT_EQ(model.text(CodeLabel), "103  丙先物");
    EXPECT_EQ(model.text(Month), "5年 6月限");
    ASSERT_TRUE(dialog.OnOK());
    EXPECT_EQ(dialog.month(), Date(2005, 6, 1));
    // With the preset month deselected, OnOK refuses with the same message the open dialog gives
    // for a missing month.
    model.select(Month, -1);
    EXPECT_FALSE(dialog.OnOK());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"限月が指定されていません。"});
}

} // namespace
