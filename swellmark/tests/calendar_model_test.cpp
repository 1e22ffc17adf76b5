// The trading-date calendar without a window: the month shown, its red and black days, the year
// buttons, the month bar (turning the year at its ends) and the day clicks with their messages.
#include "engine/calendar_model.h"
#include "engine/ole_date.h"

#include <gtest/gtest.h>

namespace swellmark {
namespace {

using platform::ui::rgb;

constexpr platform::ui::Colorref Red = rgb(255, 0, 0);
constexpr platform::ui::Colorref Black = rgb(0, 0, 0);

struct Message {
    std::string text;
    std::string title;
    bool operator==(const Message&) const = default;
};

const Message OutOfRange{"指定した年月が範囲外です", "指定のし直しです"};
const Message NoData{"この年月日のデータはありません", "指定年月日の修正が必要です"};

// The reference stock trades on the weekdays from 1999-11-01 to 2000-02-25 but 2000-01-03 and
// 2000-02-11.
class Calendar : public ::testing::Test {
protected:
    void SetUp() override {
        int n = 0;
        for (double d = DateSerial(1999, 11, 1); d <= DateSerial(2000, 2, 25); ++d) {
            if (weekday(d) == 0 || weekday(d) == 6 || d == DateSerial(2000, 1, 3) || d == DateSerial(2000, 2, 11))
                continue;
            state->DayDate[++n] = d;
        }
        state->DayCount = static_cast<std::int16_t>(n);
        ASSERT_TRUE(model.open());
        messages.clear();
    }

    // Day cells c..c+n−1 hold 1..n; no other cell holds anything.
    void expect_month_in_cells(int first_cell, int days) {
        for (int c = 0; c < CalendarCells; ++c) {
            int day = c - first_cell + 1;
            EXPECT_EQ(model.cells()[c].text, day >= 1 && day <= days ? std::to_string(day) : "") << c;
        }
    }
    platform::ui::Colorref color_of_day(int first_cell, int day) const {
        return model.cells()[first_cell + day - 1].color;
    }
    std::vector<int> red_days(int first_cell, int days) const {
        std::vector<int> red;
        for (int d = 1; d <= days; ++d)
            if (color_of_day(first_cell, d) == Red) red.push_back(d);
        return red;
    }

    std::unique_ptr<SwellState> state = std::make_unique<SwellState>();
    std::vector<Message> messages;
    CalendarModel model{*state, [this](const std::string& text, const std::string& title) {
                            messages.push_back({text, title});
                        }};
};

TEST_F(Calendar, OpensOnTheLastTradingMonth) {
    EXPECT_EQ(state->ReferenceDayCount, 83);
    EXPECT_EQ(model.data_range_text(), "データは 1999年11月1日 から 2000年2月25日 までです");
    EXPECT_EQ(model.year(), 2000);
    EXPECT_EQ(model.month_value(), 2);
    EXPECT_EQ(model.date_label(), "00/02/");
    // February 2000 begins on a Tuesday: cells 2 to 30; weekends, the 11th and the days after the
    // data are red.
    expect_month_in_cells(2, 29);
    EXPECT_EQ(red_days(2, 29), (std::vector<int>{5, 6, 11, 12, 13, 19, 20, 26, 27, 28, 29}));
}

TEST_F(Calendar, MonthBarTurnsTheYearAtItsEnds) {
    model.month_changed(1);
    EXPECT_EQ(model.date_label(), "00/01/");
    // January 2000 begins on a Saturday and fills cells 6 to 36; the 3rd is a holiday.
    expect_month_in_cells(6, 31);
    EXPECT_EQ(color_of_day(6, 3), Red);
    EXPECT_EQ(color_of_day(6, 4), Black);

    model.month_changed(0);
    EXPECT_EQ(model.year(), 1999);
    EXPECT_EQ(model.month_value(), 12);
    EXPECT_EQ(model.date_label(), "99/12/");
    expect_month_in_cells(3, 31);

    model.month_changed(13);
    EXPECT_EQ(model.year(), 2000);
    EXPECT_EQ(model.month_value(), 1);
    EXPECT_EQ(model.date_label(), "00/01/");
    EXPECT_TRUE(messages.empty());
}

TEST_F(Calendar, MovesOutsideTheDataAreRefused) {
    struct Case {
        const char* what;
        std::function<void(CalendarModel&)> move;
        int year, month;
        const char* label;
    } cases[] = {
        {"next year", [](CalendarModel& m) { m.next_year(); }, 2000, 2, "00/02/"},
        {"previous year", [](CalendarModel& m) { m.previous_year(); }, 1999, 11, "99/11/"},
        // March: its month before ends after the last trading day.
        {"month after the data", [](CalendarModel& m) { m.month_changed(3); }, 2000, 2, "00/02/"},
    };
    for (const auto& c : cases) {
        SetUp();
        c.move(model);
        EXPECT_EQ(messages, std::vector<Message>{OutOfRange}) << c.what;
        EXPECT_EQ(model.year(), c.year) << c.what;
        EXPECT_EQ(model.month_value(), c.month) << c.what;
        EXPECT_EQ(model.date_label(), c.label) << c.what;
    }
}

TEST_F(Calendar, YearButtonsWithinTheData) {
    model.month_changed(1);
    model.month_changed(0); // December 1999
    model.next_year();      // December 2000 lies past the data
    EXPECT_EQ(messages, std::vector<Message>{OutOfRange});
    EXPECT_EQ(model.year(), 2000);
    EXPECT_EQ(model.month_value(), 2);
    EXPECT_EQ(model.date_label(), "00/02/");
    messages.clear();
    model.month_changed(1);
    model.previous_year(); // January 1999 ends before the data
    EXPECT_EQ(messages, std::vector<Message>{OutOfRange});
    EXPECT_EQ(model.year(), 1999);
    EXPECT_EQ(model.month_value(), 11);
    EXPECT_EQ(model.date_label(), "99/11/");
}

TEST_F(Calendar, DayClicksPickTheDateAndTellOfDaysWithoutData) {
    struct Case {
        int day;
        std::vector<Message> messages;
    } cases[] = {{10, {}}, {11, {NoData}}, {29, {NoData, NoData}}};
    for (const auto& c : cases) {
        messages.clear();
        model.day_clicked(2 + c.day - 1);
        EXPECT_EQ(state->ChosenDate, DateSerial(2000, 2, c.day));
        EXPECT_EQ(model.date_label(), "2000/02/" + std::to_string(c.day));
        EXPECT_EQ(messages, c.messages) << c.day;
    }
    // An empty cell: day 0, the last day of the month before, a trading day.
    messages.clear();
    model.day_clicked(0);
    EXPECT_EQ(model.date_label(), "2000/01/31");
    EXPECT_TRUE(messages.empty());
}

TEST(CalendarWithoutData, DoesNotOpen) {
    SwellState state;
    int messages = 0;
    CalendarModel model(state, [&](const std::string&, const std::string&) { ++messages; });
    EXPECT_FALSE(model.open());
    EXPECT_EQ(state.ReferenceDayCount, 0);
    model.next_year();
    model.month_changed(3);
    EXPECT_EQ(messages, 0);
}

} // namespace
} // namespace swellmark
