// Weekly series over the fixture calendar: weekdays, position 8167 a Monday.
#include "market_fixture.h"

#include <ledra/period_unifiers.h>
#include <ledra/stock.h>

#include <functional>
#include <memory>

using namespace ledra;
using namespace srctest;

namespace {

constexpr int monday = 8167;

// Five weeks from Monday 8167: Wednesday 8169 missing; Monday 8172 a holiday; from Tuesday 8178
// nothing until Thursday 8185 (the keys keep rising across the weekend); the last week ends on
// Wednesday 8189. Each value is its position - 8000.
Series weeks() {
    std::vector<float> v;
    for (int p = monday; p < Stock::Days; ++p) {
        bool missing = p == 8169 || p == 8172 || (p > 8178 && p < 8185) || p > 8189;
        v.push_back(missing ? gap : static_cast<float>(p - 8000));
    }
    return Series(monday, v);
}

using Make = std::function<std::unique_ptr<RealSequence>(RealSequence&)>;
template <template <class, class> class U> Make weekly() {
    return [](RealSequence& in) { return std::make_unique<U<float, RealSequence>>(in, &Date::day_of_week, 5); };
}

struct UnifierCase {
    const char* name;
    Make make;
    std::vector<float> want; // at 8171, 8176, 8186 and 8189
};

const UnifierCase unifier_cases[] = {
    {"Close", weekly<SequenceCloseUnifier>(), {171, 176, 186, 189}},
    {"Open", weekly<SequenceOpenUnifier>(), {167, 173, 177, 187}},
    {"Volume", weekly<SequenceVolumeUnifier>(), {676, 698, 726, 564}},
    {"High", weekly<SequenceHighUnifier>(), {171, 176, 186, 189}},
    {"Low", weekly<SequenceLowUnifier>(), {167, 173, 177, 187}},
};

class WeeklyUnifier : public ::testing::TestWithParam<UnifierCase> {};

TEST_P(WeeklyUnifier, PutsEachWeekOnItsLastDay) {
    Series in = weeks();
    auto week = GetParam().make(in);
    ASSERT_EQ(week->set(0, Stock::Days), Stock::Days - monday);
    EXPECT_EQ(week->begin(), monday);
    EXPECT_EQ(week->end(), Stock::Days);
    std::vector<float> want(Stock::Days - monday, gap);
    const int last_days[] = {8171, 8176, 8186, 8189};
    for (int i = 0; i < 4; ++i)
        want[last_days[i] - monday] = GetParam().want[i];
    EXPECT_EQ(values(*week, monday, Stock::Days - monday), want);
}

INSTANTIATE_TEST_SUITE_P(Sources, WeeklyUnifier, ::testing::ValuesIn(unifier_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeeklyUnifier, HighAndLowKeepTheExtremes) {
    Series in(monday, {5, 9, 1, 7, 3});
    SequenceHighUnifier<float, RealSequence> high(in, &Date::day_of_week, 5);
    SequenceLowUnifier<float, RealSequence> low(in, &Date::day_of_week, 5);
    ASSERT_GE(high.set(0, Stock::Days), 0);
    ASSERT_GE(low.set(0, Stock::Days), 0);
    EXPECT_EQ(high.get(monday + 4), 9);
    EXPECT_EQ(low.get(monday + 4), 1);
}

TEST(WeeklyUnifier, FailsWithoutAValidDay) {
    Series in(monday, {gap, gap, gap});
    SequenceCloseUnifier<float, RealSequence> week(in, &Date::day_of_week, 5);
    EXPECT_LT(week.set(0, Stock::Days), 0);
    EXPECT_EQ(values(week, monday, 3), (std::vector<float>{gap, gap, gap}));
}

TEST(MonthlyUnifier, ClosesEachMonthOnItsLastTradingDay) {
    // Positions 8167 to 8191 run from Monday 2005-11-28 to Friday 2005-12-30.
    ASSERT_EQ(Stock::date(monday), Date(2005, 11, 28));
    Series in = weeks();
    SequenceCloseUnifier<float, RealSequence> month(in, &Date::day, 23);
    ASSERT_GE(month.set(0, Stock::Days), 0);
    EXPECT_EQ(month.get(8168), 168); // Tuesday 2005-11-29: the 30th is missing
    EXPECT_EQ(month.get(8189), 189);
    EXPECT_FALSE(month.is_valid(8167));
    EXPECT_FALSE(month.is_valid(8171));
}

// A node that shows the days its consumers ask of it.
class Input : public Series {
public:
    Input() : Series(monday, {1}) {}
    using Series::requested_days;
};

class Consumer : public RealSequence {
public:
    Consumer(RealSequence& input, int lag) { depends_on(input, lag); }
    int set_node(int, int) override { return 0; }
};

TEST(UnifierRequestedDays, AskNDaysOfTheInputPerPeriod) {
    Input in;
    SequenceCloseUnifier<float, RealSequence> week(in, &Date::day_of_week, 5);
    Consumer twenty_weeks(week, 19);
    // Asked twice: the answer must not fall back to the periods once it has been worked out.
    EXPECT_EQ(in.requested_days(), 100);
    EXPECT_EQ(in.requested_days(), 100);
}

} // namespace
