// The date question over a market with a weekday on which no index futures contract traded
// (2005-03-09): the day is refused as a Saturday is, the days around it are taken.
#include "dialog_fixture.h"

#include "rules/date_dialogs.h"

namespace {

using ledra::Date;

class FuturesDayTest : public dialogs_test::DialogTest {};

TEST_F(FuturesDayTest, AWeekdayWithoutFuturesTradingIsRefused) {
    const Date first(2005, 1, 4), last(2005, 12, 9);
    ASSERT_EQ(profile_->IsFuturesTradingDay(Date(2005, 3, 9)), 0);
    boxes_.script({platform::MbAnswer::Ok});
    std::vector<Date> typed{Date(2005, 3, 9), Date(2005, 3, 8)};
    std::vector<Date> starts;
    std::size_t next = 0;
    const Date result = morvid::AskTradingDate(
        services_,
        [&](Date start, const std::string&) {
            starts.push_back(start);
            return next < typed.size() ? typed[next++] : Date();
        },
        first, last, last, "場帳");
    EXPECT_EQ(result, Date(2005, 3, 8));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"この日は相場が立っていません。"});
    // Asked again from the default after the refusal.
    EXPECT_EQ(starts, (std::vector<Date>{last, last}));
}

} // namespace
