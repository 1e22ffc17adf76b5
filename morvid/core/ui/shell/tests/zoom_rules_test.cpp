// The display-period dialog over the documents' market (weekdays from 2004-07-01 to 2005-12-30).
#include "rules/zoom_rules.h"

#include "core/docs/text_sink.h"

#include "common/instrument/control_model.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace {

using namespace morvid::zoom_ids;
using common::instrument::ControlModel;

const std::string BAD_DATE = "日付の指定が誤っています。";
// Also the answer to a to date before the from date and to an empty from date, not only to a
// period that is too long.
const std::string TOO_LONG = "1つのチャートに表示できる期間は最長10年です。";

std::string Text(ledra::Date d) {
    return morvid::ShortDateText(d.year(), d.month(), d.day());
}

// The rules run against a control model instead of real windows. rules_ is declared after model_
// and calendar_ because it is built from both.
class ZoomDialog : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id : {ThreeMonths, SixMonths, OneYear, Custom, From, To})
            model_.add(id);
        model_.radio_group({ThreeMonths, SixMonths, OneYear, Custom});
        // Clicks in the model reach the rules the way those of the real dialog do; without this a
        // click would not open or close the date fields.
        model_.on_click = [this](int id) { rules_.OnClick(id); };
    }
    // The period must be set before OnInitDialog, which derives the choice, the dates and the
    // enabled fields from it. A test may call this again to start over on the same model.
    void Open(int period) {
        rules_.period = period;
        rules_.OnInitDialog();
    }
    // Collects every checked choice, so a comparison with a single id also proves that the others
    // are off.
    std::vector<int> Checked() {
        std::vector<int> ids;
        for (int id : {ThreeMonths, SixMonths, OneYear, Custom})
            if (model_.checked(id)) ids.push_back(id);
        return ids;
    }

    const morvid::TradingCalendar& calendar_ = morvid::DatabaseCalendar();
    ControlModel model_;
    morvid::ZoomRules rules_{model_, calendar_, "MorvidFutures"};
    testing_support::MessageBoxRecorder boxes_;
};

TEST_F(ZoomDialog, OpensOnTheChoiceOfThePeriodWithItsDates) {
    const int newest = calendar_.newest_position();
    const int oldest = calendar_.oldest_position();
    struct Case {
        int period;
        int choice;
        // Both ends count, so 70 days start at newest - 69. A period of 0 and one longer than the
        // calendar, such as 5000, both start at the oldest day and show as custom.
        int first; // position of the from date
    } cases[] = {
        {70, ThreeMonths, newest - 69}, {128, SixMonths, newest - 127}, {256, OneYear, newest - 255},
        {100, Custom, newest - 99},     {0, Custom, oldest},            {5000, Custom, oldest},
    };
    for (const Case& c : cases) {
        // Clears the focus left by the case before; a fixed choice must then leave it at 0, and
        // only the custom one sets it to From.
        model_.focus(0);
        Open(c.period);
        EXPECT_EQ(Checked(), std::vector<int>{c.choice}) << c.period;
        EXPECT_EQ(model_.text(From), Text(calendar_.date(c.first))) << c.period;
        EXPECT_EQ(model_.text(To), "05/12/30") << c.period;
        const bool custom = c.choice == Custom;
        EXPECT_EQ(model_.enabled(From), custom) << c.period;
        EXPECT_EQ(model_.enabled(To), custom) << c.period;
        EXPECT_EQ(model_.focused(), custom ? From : 0) << c.period;
    }
}

TEST_F(ZoomDialog, TheCustomChoiceAloneOpensTheDateFields) {
    Open(70);
    model_.click(Custom);
    EXPECT_TRUE(model_.enabled(From) && model_.enabled(To));
    EXPECT_EQ(model_.focused(), From);
    model_.click(OneYear);
    EXPECT_FALSE(model_.enabled(From) || model_.enabled(To));
    // Going into a date field chooses the custom period.
    rules_.OnDateFocused(To);
    // Focusing the field alone moved the choice from one year to custom, without a click.
    EXPECT_EQ(Checked(), std::vector<int>{Custom});
    EXPECT_TRUE(model_.enabled(From) && model_.enabled(To));
}

TEST_F(ZoomDialog, AFixedChoiceGivesItsPeriodAndNoStartDate) {
    struct Case {
        int choice;
        int period;
    } cases[] = {{ThreeMonths, 70}, {SixMonths, 128}, {OneYear, 256}};
    for (const Case& c : cases) {
        Open(100);
        // A start date left from earlier must not survive a fixed choice: the chosen period has to
        // carry an empty date.
        rules_.start_date = ledra::Date(2005, 3, 1);
        model_.click(c.choice);
        ASSERT_TRUE(rules_.OnOK());
        EXPECT_EQ(morvid::ChosenPeriod(rules_), (morvid::FramePeriod{c.period, ledra::Date()})) << c.choice;
    }
    // Checked once after the loop, since no fixed choice may raise a message.
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ZoomDialog, ACustomPeriodCountsTheTradingDaysBetweenItsDates) {
    const int oldest = calendar_.oldest_position();
    const int newest = calendar_.newest_position();
    // Positions count trading days, so differences between them skip weekends. From Thursday
    // 05/12/01 to 05/12/30 there are 22 weekdays, both ends included.
    const int december_1 = calendar_.latest_on_or_before(ledra::Date(2005, 12, 1));
    const int march_4 = calendar_.latest_on_or_before(ledra::Date(2005, 3, 4));
    struct Case {
        const char* from;
        const char* to;
        int period; // 0: refused
        std::string message;
        // The field that must hold the focus after a refusal. With the dates swapped the count is
        // -21 + 1 = -20, which is refused at the from date although both dates can be read.
        int focus;
    } cases[] = {
        {"05/12/01", "05/12/30", newest - december_1 + 1, "", 0},
        // A Saturday counts from the Friday before it.
        {"05/03/05", "05/12/30", newest - march_4 + 1, "", 0},
        // Before the oldest day and after the newest: every day.
        {"01/01/01", "09/12/31", newest - oldest + 1, "", 0},
        {"05/13/40", "05/12/30", 0, BAD_DATE, From},
        {"05/12/01", "xx", 0, BAD_DATE, To},
        // The to date before the from date, and an empty from date (position 0).
        {"05/12/30", "05/12/01", 0, TOO_LONG, From},
        {"", "05/12/30", 0, TOO_LONG, From},
    };
    for (const Case& c : cases) {
        // The recorder is shared by all cases, so boxes of an earlier refusal would break the
        // count of one below.
        boxes_.clear();
        Open(100);
        // Opening with 100 days puts the focus on From; resetting it lets the check below see
        // where OnOK sent it.
        model_.focus(0);
        model_.type(From, c.from);
        model_.type(To, c.to);
        const bool closed = rules_.OnOK();
        EXPECT_EQ(closed, c.period != 0) << c.from << " - " << c.to;
        if (closed) {
            EXPECT_EQ(rules_.period, c.period) << c.from << " - " << c.to;
            // The start keeps the date as typed, not the trading day it was counted from: 05/03/05
            // stays that Saturday although the count begins on Friday 05/03/04.
            EXPECT_EQ(morvid::ChosenPeriod(rules_).start, ledra::Date(c.from)) << c.from;
            EXPECT_TRUE(boxes_.boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes_.boxes().size(), 1u) << c.from << " - " << c.to;
        EXPECT_EQ(boxes_.boxes()[0].text, c.message);
        EXPECT_EQ(boxes_.boxes()[0].caption, "MorvidFutures");
        EXPECT_EQ(model_.focused(), c.focus) << c.from << " - " << c.to;
    }
}

} // namespace
