// Trend indicators over small in-memory series.
#include "series.h"

#include <ledra/moving_averages.h>
#include <ledra/trend_indicators.h>

#include <functional>

using namespace ledra;
using namespace indtest;

namespace {

// One column per price, a day per element. A case that needs fewer columns gives {} for the rest,
// which becomes a series whose begin equals its end.
struct Bars {
    std::vector<float> high = {};
    std::vector<float> low = {};
    std::vector<float> close = {};
};

// References to series owned by the test's Net, so they hold only as long as that Net does.
struct BarInputs {
    Series& h;
    Series& l;
    Series& c;
};

// One row of the table: the input columns, how to build the indicator over them, and the whole
// range expected from it.
struct TrendCase {
    const char* name;
    Bars in;
    // Adds the indicator to the given Net, which keeps ownership, and returns it by reference; the
    // node must not be used after the Net is gone.
    std::function<RealSequence&(Net&, BarInputs&)> make;
    // A position, not an offset: the input's first day is 100, so an indicator that needs two
    // earlier days begins at 102.
    int begin;
    // Its length is checked too, so together with begin it fixes where the range ends; an invalid
    // position inside the range is written as gap.
    std::vector<float> want;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TrendCase; without it a failing case is printed as raw bytes.
void PrintTo(const TrendCase& c, std::ostream* os)
{
    *os << c.name;
}

// Previous close 100, then a day inside, below and around it.
const Bars true_range_days = {{100, 110, 95, 104}, {100, 105, 90, 97}, {100, 100, 100, 100}};
// Steady rises: +DM 1 and a true range of 1.5 each day.
const Bars rising_days = {{10, 11, 12}, {9, 10, 11}, {9.5f, 10.5f, 11.5f}};
// Neither highs nor lows move, so the sum DX divides by is 0: the range still begins at 102, but
// its positions are invalid.
const Bars still_days = {{10, 10, 10, 10}, {9, 9, 9, 9}, {9.5f, 9.5f, 9.5f, 9.5f}};

// The expected values can be worked by hand. Minus DI of falls: the lows drop 1 and 2 and the true
// ranges are 1.5 and 2.5, giving 3 / 4 = 0.75. Stop and reverse: 9 + 0.04 * (11 - 9) = 9.08 on the
// second day; on the fourth the low of 8 breaks the stop, which jumps to the highest high, 12.5.
// Leading span 1: day 101 averages 10.5 and 10 to 10.25, and a last argument of 2 places it one
// day later, at 102.
const TrendCase trend_cases[] = {
    {"true range",
     true_range_days,
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<TrueRange>(in.h, in.l, in.c); },
     101,
     {10, 10, 7}},
    {"true range of gaps",
     {{10, 15, 8}, {9, 12, 6}, {10, 14, 7}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<TrueRange>(in.h, in.l, in.c); },
     101,
     {5, 8}},
    // Days: both rise; outside day with equal moves; high up more; low down more; inside day;
    // high not up and low down.
    {"directional movement",
     {{10, 12, 13, 16, 16, 15, 14}, {8, 9, 8, 7, 4, 5, 3}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<DirectionalMovement>(in.h, in.l); },
     101,
     {2, 0, 3, -3, 0, -2}},
    {"plus DI",
     rising_days,
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<PlusDirectionalIndicator>(in.h, in.l, in.c, 2); },
     102,
     {2.0f / 3}},
    {"minus DI",
     rising_days,
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<MinusDirectionalIndicator>(in.h, in.l, in.c, 2); },
     102,
     {0}},
    {"minus DI of falls",
     {{12, 11, 10}, {11, 10, 8}, {11.5f, 10.5f, 9}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<MinusDirectionalIndicator>(in.h, in.l, in.c, 2); },
     102,
     {0.75f}},
    {"DX",
     rising_days,
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<DirectionalIndex>(in.h, in.l, 2); },
     102,
     {1}},
    {"DX of mixed moves",
     {{10, 12, 12, 11}, {9, 10, 9, 9}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<DirectionalIndex>(in.h, in.l, 3); },
     103,
     {1.0f / 3}},
    {"DX without movement",
     still_days,
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<DirectionalIndex>(in.h, in.l, 2); },
     102,
     {gap, gap}},
    {"ADX",
     {{10, 11, 12, 13}, {9, 10, 11, 12}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<AverageDirectionalIndex>(in.h, in.l, 1, 2); },
     102,
     {1, 1}},
    {"ADXR",
     {{10, 11, 12, 13, 14}, {9, 10, 11, 12, 13}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<AverageDirectionalIndexR>(in.h, in.l, 1, 1, 2); },
     103,
     {1, 1}},
    {"stop and reverse",
     {{10, 11, 12, 12.5f, 11}, {9, 10, 11, 8, 7.5f}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<StopAndReverse>(in.h, in.l, 0.02f, 0.2f); },
     100,
     {9, 9.08f, 9.2552f, 12.5f, 12.3f}},
    {"base line",
     {{10, 12, 11, 15}, {8, 9, 7, 10}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<IchimokuBaseLine>(in.h, in.l, 2); },
     101,
     {10, 9.5f, 11}},
    {"leading span 2 without shift",
     {{10, 12, 11, 15}, {8, 9, 7, 10}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<IchimokuLeadingSpan2>(in.h, in.l, 2, 1); },
     101,
     {10, 9.5f, 11}},
    {"leading span 2",
     {{10, 12, 11, 15}, {8, 9, 7, 10}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<IchimokuLeadingSpan2>(in.h, in.l, 2, 2); },
     102,
     {10, 9.5f}},
    {"leading span 1",
     {{10, 12, 11, 15}, {8, 9, 7, 10}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<IchimokuLeadingSpan1>(in.h, in.l, 1, 2, 2); },
     102,
     {10.25f, 9.25f}},
    {"lagging span",
     {{1, 2, 3, 4, 5}, {}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<IchimokuLaggingSpan>(in.h, 3); },
     100,
     {3, 4, 5}},
    {"MACD of a constant",
     {{7, 7, 7, 7, 7, 7}, {}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<MACD>(in.h, 2, 3); },
     102,
     {0, 0, 0, 0}},
    {"MACD",
     {{1, 2, 3, 4, 5}, {}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<MACD>(in.h, 1, 3); },
     102,
     {1, 1, 1}},
    {"MACD signal",
     {{1, 2, 3, 4, 5}, {}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<MACDSignal>(in.h, 1, 3, 2); },
     103,
     {1, 1}},
    {"MACD histogram",
     {{1, 2, 3, 4, 5}, {}, {}},
     [](Net& n, BarInputs& in) -> RealSequence& { return n.add<MACDHistogram>(in.h, 1, 3, 2); },
     103,
     {0, 0}},
};

class TrendIndicator : public ::testing::TestWithParam<TrendCase> {};

TEST_P(TrendIndicator, Computes)
{
    const TrendCase& c = GetParam();
    Net net;
    // Braces evaluate left to right, so the series are added as high, low, close. Net holds
    // pointers, so these references survive the growth of its vector when make adds more nodes.
    BarInputs in{net.add<Series>(c.in.high), net.add<Series>(c.in.low), net.add<Series>(c.in.close)};
    RealSequence& node = c.make(net, in);
    // A negative result means the node could not be computed; the assertion then ends the test
    // before its range is read.
    ASSERT_GE(node.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(node), c.begin, c.want));
}

// Names must stay unique after case_name turns each character that is not a letter or digit into
// an underscore.
INSTANTIATE_TEST_SUITE_P(Trend, TrendIndicator, ::testing::ValuesIn(trend_cases),
                         [](const auto& info) { return case_name(info.param.name); });

TEST(IchimokuLaggingSpan, ParameterTwoIsTheShiftItself)
{
    Net net;
    Series& x = net.add<Series>(std::vector<float>{1, 2, 3, 4, 5});
    auto& span = net.add<IchimokuLaggingSpan>(x, 3);
    // The constructor's 3 puts the third value at 100, a shift of two days; setting parameter 2 to
    // 1 shifts by one, so 2 comes first and only the last day is lost.
    ASSERT_EQ(span.set_param(2, 1), 0);
    ASSERT_GE(span.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(span), 100, {2, 3, 4, 5}));
}

TEST(StopAndReverse, RisingRunStaysBelowTheLowsWithCappedAcceleration)
{
    std::vector<float> high, low;
    for (int i = 0; i < 30; ++i) {
        high.push_back(100 + 2.0f * i);
        low.push_back(98 + 2.0f * i);
    }
    Net net;
    Series& h = net.add<Series>(high);
    Series& l = net.add<Series>(low);
    auto& sar = net.add<StopAndReverse>(h, l, 0.02f, 0.2f);
    ASSERT_GE(sar.set(0, RealSequence::Size), 0);
    // Each day makes a new high only (the lows rise), so af = 0.02 (k + 1) up to 0.2.
    float previous = sar.get(start);
    for (int k = 1; k < 30; ++k) {
        const int p = start + k;
        const float af = std::min(0.02f * (k + 1), 0.2f);
        // Each step starts from the node's own previous value, so rounding does not build up over
        // the run. For k = 1 it is 98 + 0.04 * (102 - 98) = 98.16. The factor reaches its cap at k
        // = 9.
        EXPECT_NEAR(sar.get(p), previous + af * (high[k] - previous), 1e-3) << k;
        // A stop above the day's low would mean a reversal, and the recurrence above would no
        // longer apply.
        EXPECT_LT(sar.get(p), low[k]) << k;
        previous = sar.get(p);
    }
}

struct LimitCase {
    double price;
    float width;
};

// Prices on both sides of a band's edge: 99.9 gives 30 and 100 gives 50, so an edge belongs to the
// band above it. Zero and negative prices take the lowest width, and from 50000000 up the width
// stays the same.
const LimitCase limit_cases[] = {
    {99.9, 30},      {100, 50},        {0, 30},           {-5, 30},          {199.99, 50},        {3000, 700},
    {49999.9, 7000}, {50000, 10000},   {1499999, 300000}, {1500000, 400000}, {49999996, 7000000}, {50000000, 10000000},
    {3e9, 10000000}, {1e38, 10000000},
};

TEST(ChangeLimit, WidthByPriceBand)
{
    for (const LimitCase& c : limit_cases)
        EXPECT_EQ(ChangeLimit::width(c.price), c.width) << c.price;
}

TEST(ChangeLimit, KeepsTheInputsRangeAndMarksNaN)
{
    Net net;
    // 49999996 is the largest float below 50000000, since floats of this size are 4 apart. The
    // final 0 only holds a place for the NaN.
    Series& x = net.add<Series>(std::vector<float>{99.9f, gap, 100, 49999996.0f, 50000000.0f, 0});
    // A price of 0 would give a width of 30, so the gap expected at this position can come only
    // from the NaN.
    x.set_elem(start + 5, std::numeric_limits<float>::quiet_NaN());
    auto& limit = net.add<ChangeLimit>(x);
    // The result counts all six positions of the range, the invalid ones included.
    EXPECT_EQ(limit.set(0, RealSequence::Size), 6);
    EXPECT_EQ(limit.exp(), x.exp());
    EXPECT_TRUE(same(read(limit), 100, {30, gap, 50, 7000000, 10000000, gap}));
}

} // namespace
