// Calendar indicators over a small calendar: a database holding only trading days, written by
// the byte-level builder and made the library's database for the tests of this file.
#include "series.h"

#include <ledra/calendar_indicators.h>
#include <ledra/stock.h>

#include <testing/db_fixture_builder.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

using namespace ledra;
using namespace indtest;
using testing_support::DbFixtureBuilder;

namespace {

// Positions 8182 to 8191 hold these days; 8181 and below have no date.
//   8182 Wed 2000-01-05   8185 Fri 2004-12-31   8188 Thu 2005-01-06   8191 Tue 2005-01-11
//   8183 Thu 2000-01-06   8186 Mon 2005-01-03   8189 Fri 2005-01-07
//   8184 Thu 2004-12-30   8187 Tue 2005-01-04   8190 Mon 2005-01-10   (Wed 01-05 a holiday)
constexpr int undated = 8181;

// Swaps the library's global data file for the whole suite and puts it back afterwards. The suites
// derived from this class run the same set-up and tear-down for themselves and share the static
// pointers, which works because suites run one after another and each set-up allocates anew.
class CalendarIndicators : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DbFixtureBuilder b;
        const int days[][3] = {{2000, 1, 5}, {2000, 1, 6}, {2004, 12, 30}, {2004, 12, 31}, {2005, 1, 3},
                               {2005, 1, 4}, {2005, 1, 6}, {2005, 1, 7},   {2005, 1, 10},  {2005, 1, 11}};
        for (const auto& d : days)
            b.append_day(DbFixtureBuilder::date(d[0], d[1], d[2]));
        // An unset and an empty TMPDIR both fall back to /tmp. The process id in the name keeps
        // test processes that run at the same time from writing the same file.
        const char* tmp = std::getenv("TMPDIR");
        path_ = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/indicator-calendar." +
                                std::to_string(::getpid()) + ".dat");
        ASSERT_TRUE(b.write(*path_));
        file_ = new DataFile(*path_);
        // Copied before the assignment below, which would otherwise lose the data file that the
        // tear-down has to restore.
        saved_ = new DataFile(Stock::datafile);
        Stock::datafile = *file_;
        ASSERT_EQ(Stock::reload(), 0);
        // The expected values of this file are tied to positions. Ten appended days must end at
        // 8191, which puts the first of them at 8182.
        ASSERT_EQ(Stock::date(8191), Date(2005, 1, 11));
    }
    static void TearDownTestSuite()
    {
        // The old data file goes back and is reloaded before the temporary file is removed, so the
        // library no longer uses that file when it disappears. The path is deleted last because
        // the removal still needs it.
        Stock::datafile = *saved_;
        Stock::reload();
        delete file_;
        delete saved_;
        std::remove(path_->c_str());
        delete path_;
    }

    static std::string* path_;
    static DataFile* file_;
    static DataFile* saved_;
};

std::string* CalendarIndicators::path_ = nullptr;
DataFile* CalendarIndicators::file_ = nullptr;
DataFile* CalendarIndicators::saved_ = nullptr;

struct DayCase {
    const char* name;
    std::function<RealSequence&(Net&)> make;
    // Eleven values, the first for the undated position. That position still has a valid value: 2
    // for DayOfWeek and 0 for DayOfMonth.
    std::vector<float> want; // positions 8181 to 8191
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in messages, not
// the bytes of the object.
void PrintTo(const DayCase& c, std::ostream* os)
{
    *os << c.name;
}

// Days of the week count from 1 on Monday to 5 on Friday. In the leap year 2004 December 30 is day
// 365 and December 31 day 366. The moon's age follows calendar days, not positions: from Friday
// December 31 to Monday January 3 it goes from 18 to 21.
const DayCase day_cases[] = {
    {"DayOfWeek", [](Net& n) -> RealSequence& { return n.add<DayOfWeek>(); }, {2, 3, 4, 4, 5, 1, 2, 4, 5, 1, 2}},
    {"DayOfMonth", [](Net& n) -> RealSequence& { return n.add<DayOfMonth>(); }, {0, 5, 6, 30, 31, 3, 4, 6, 7, 10, 11}},
    {"DayOfYear", [](Net& n) -> RealSequence& { return n.add<DayOfYear>(); }, {0, 5, 6, 365, 366, 3, 4, 6, 7, 10, 11}},
    {"MonthOfYear", [](Net& n) -> RealSequence& { return n.add<MonthOfYear>(); }, {0, 1, 1, 12, 12, 1, 1, 1, 1, 1, 1}},
    {"MoonAge", [](Net& n) -> RealSequence& { return n.add<MoonAge>(); }, {4, 28, 29, 17, 18, 21, 22, 24, 25, 28, 29}},
};

class DayOfTermValues : public CalendarIndicators, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayOfTermValues, FollowTheDateOfEachPosition)
{
    Net net;
    RealSequence& node = GetParam().make(net);
    ASSERT_EQ(node.set(undated, RealSequence::Size), 0);
    EXPECT_EQ(node.exp(), 0);
    EXPECT_TRUE(same(read(node), undated, GetParam().want));
}

INSTANTIATE_TEST_SUITE_P(Calendar, DayOfTermValues, ::testing::ValuesIn(day_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalendarIndicators, DayOfTermKeepsWhatItFilled)
{
    Net net;
    auto& week = net.add<DayOfWeek>();
    ASSERT_EQ(week.set(100, 200), 0);
    EXPECT_EQ(week.begin(), 100);
    EXPECT_EQ(week.end(), 200);
    // The second request lies apart from the first, yet the node keeps one unbroken range: 100 to
    // 200 and 0 to 50 become 0 to 200, with 50 to 100 filled as well. The third request closes the
    // gap up to 8186 in the same way.
    ASSERT_EQ(week.set(0, 50), 0);
    EXPECT_EQ(week.begin(), 0);
    EXPECT_EQ(week.end(), 200);
    ASSERT_EQ(week.set(8186, RealSequence::Size), 0);
    EXPECT_EQ(week.begin(), 0);
    EXPECT_EQ(week.end(), RealSequence::Size);
    for (int p = 0; p < RealSequence::Size; ++p)
        ASSERT_TRUE(week.is_valid(p)) << p;
    // Position 8186 is Monday 2005-01-03, so the extended part must hold 1.
    EXPECT_EQ(week.get(8186), 1);
}

struct TradingDayCase {
    const char* name;
    int first; // x holds its values from this position on
    std::vector<float> x;
    std::function<RealSequence&(Net&, Series&)> make;
    // First position of the node's range, which may lie after the first value of x. With an empty
    // want it is also the end: 8189 for a count without a term start, 8186 for days left without a
    // term end.
    int begin;
    std::vector<float> want;
};

void PrintTo(const TradingDayCase& c, std::ostream* os)
{
    *os << c.name;
}

// Defined ahead of the table that copies it, since objects of one source file are initialized in
// the order of their definitions.
const std::vector<float> every_day(10, 1.0f);

// The expected counts start a term where the day number fails to rise. From 2000-01-06 to
// 2004-12-30 the day of the month goes from 6 to 30, so no new month is seen; the count begins at
// 8186, where 31 drops to 3. Likewise the days left run 4, 3, 2, 1 over 8182 to 8185. A gap in x
// stays a gap and is not counted: 1, 2, gap, 3.
const TradingDayCase trading_day_cases[] = {
    // 2004-12-30 is a Thursday after a Thursday: a new week.
    {"week with a Wednesday holiday",
     8182,
     every_day,
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDayOfWeek>(x); },
     8184,
     {1, 2, 1, 2, 3, 4, 1, 2}},
    {"month skips an invalid day",
     8182,
     {1, 1, 1, 1, 1, 1, gap, 1, 1, 1},
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDayOfMonth>(x); },
     8186,
     {1, 2, gap, 3, 4, 5}},
    {"year",
     8182,
     every_day,
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDayOfYear>(x); },
     8186,
     {1, 2, 3, 4, 5, 6}},
    {"no term start in range",
     8186,
     {1, 1, 1},
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDayOfWeek>(x); },
     8189,
     {}},
    {"days left in the week",
     8182,
     every_day,
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDaysLeftInWeek>(x); },
     8182,
     {2, 1, 2, 1, 4, 3, 2, 1}},
    {"days left in the month",
     8182,
     every_day,
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDaysLeftInMonth>(x); },
     8182,
     {4, 3, 2, 1}},
    {"days left in the year skip an invalid day",
     8182,
     {1, gap, 1, 1, 1, 1, 1},
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDaysLeftInYear>(x); },
     8182,
     {3, gap, 2, 1}},
    {"no term end in range",
     8186,
     {1, 1, 1},
     [](Net& n, Series& x) -> RealSequence& { return n.add<TradingDaysLeftInWeek>(x); },
     8186,
     {}},
};

class TradingDays : public CalendarIndicators, public ::testing::WithParamInterface<TradingDayCase> {};

TEST_P(TradingDays, CountTheInstrumentsTradingDays)
{
    const TradingDayCase& c = GetParam();
    Net net;
    Series& x = net.add<Series>(c.x, c.first);
    RealSequence& node = c.make(net, x);
    // Asks for the whole window although x covers a small part of it; the node must succeed and
    // narrow its range by itself.
    ASSERT_EQ(node.set(0, RealSequence::Size), 0);
    EXPECT_EQ(node.exp(), 0);
    EXPECT_TRUE(same(read(node), c.begin, c.want));
}

// These names contain spaces, which GoogleTest does not accept in a test name, so they go through
// case_name.
INSTANTIATE_TEST_SUITE_P(Calendar, TradingDays, ::testing::ValuesIn(trading_day_cases),
                         [](const auto& info) { return case_name(info.param.name); });

TEST_F(CalendarIndicators, DaysLeftNeedTwoPositions)
{
    Net net;
    Series& x = net.add<Series>(std::vector<float>{1}, 8191);
    // With a single value there is no following day to show where a week ends, and the node fails
    // instead of giving an empty range.
    EXPECT_EQ(net.add<TradingDaysLeftInWeek>(x).set(0, RealSequence::Size), -1);
}

} // namespace
