// Moving-window averages, deviations and day-to-day changes over small in-memory series.
#include "series.h"

#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/moving_averages.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace ledra;
using namespace indtest;

namespace {

// Checks moving-window indicators against small series worked out by hand and against references
// recomputed in wider precision. A net holds the input series and the indicators built on them: a
// test adds the nodes, calls set on the last one, which brings its inputs up to date as well, and
// then reads values by day. Days count from start, which is 100 in the expected positions, so
// element i of an input stands at day 100 + i. A gap marks a missing day, and windows count valid
// values rather than days.
struct WindowCase {
    const char* name;
    std::vector<float> x;
    // The lambdas need their explicit return type: without it they would return by value instead
    // of giving a reference to the node in the net. The net is passed in so that a case can add
    // further inputs, as the volatility case does with its change ratios.
    std::function<RealSequence&(Net&, Series&)> make;
    // Day of the first element of want, which may itself be a gap. The sum of 2 over 1, gap, 2, 3
    // starts at 101 with a gap, whereas the exponential average of 3 over 1, 2, gap, 3, 7 starts
    // at 103, the third valid day.
    int begin;
    std::vector<float> want;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of WindowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

// Has to stay above the table, which copies it while being initialised: objects of one source file
// are constructed in the order of their definitions.
const std::vector<float> one_to_five = {1, 2, 3, 4, 5};

// Momentum over 2 for 1, 2, 4, gap, 8 ends with 8 - 2 = 6, two valid values back. The exponential
// average of 3 starts from the mean of its first three valid values, then moves by 2 / (3 + 1) =
// 0.5 of the distance: 2 + 0.5 * (7 - 2) = 4.5. The volatility case takes the logs of the ratios
// 2, 1, 2, whose sample variance is 0.16015, and gives sqrt(250 * 0.16015) = 6.3275.
const WindowCase window_cases[] = {
    {"sum", one_to_five, [](Net& n, Series& x) -> RealSequence& { return n.add<MovingSum>(x, 3); }, 102, {6, 9, 12}},
    {"average",
     one_to_five,
     [](Net& n, Series& x) -> RealSequence& { return n.add<MovingAverage>(x, 3); },
     102,
     {2, 3, 4}},
    {"average of one is the input",
     {1, gap, 3, 4},
     [](Net& n, Series& x) -> RealSequence& { return n.add<MovingAverage>(x, 1); },
     100,
     {1, gap, 3, 4}},
    {"window spans valid values",
     {1, gap, 2, 3},
     [](Net& n, Series& x) -> RealSequence& { return n.add<MovingSum>(x, 2); },
     101,
     {gap, 3, 5}},
    {"positive sum",
     {2, -1, 0, 3, -4},
     [](Net& n, Series& x) -> RealSequence& { return n.add<MovingPositiveSum>(x, 3); },
     102,
     {2, 3, 3}},
    {"negative sum",
     {2, -1, 0, 3, -4},
     [](Net& n, Series& x) -> RealSequence& { return n.add<MovingNegativeSum>(x, 3); },
     102,
     {-1, -1, -4}},
    {"exponential average",
     one_to_five,
     [](Net& n, Series& x) -> RealSequence& { return n.add<ExpMovingAverage>(x, 3); },
     102,
     {2, 3, 4}},
    {"exponential average skips gaps",
     {1, 2, gap, 3, 7},
     [](Net& n, Series& x) -> RealSequence& { return n.add<ExpMovingAverage>(x, 3); },
     103,
     {2, 4.5f}},
    {"exponential average of a constant",
     {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
     [](Net& n, Series& x) -> RealSequence& { return n.add<ExpMovingAverage>(x, 2); },
     101,
     {0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
    {"momentum",
     {1, 2, 4, gap, 8},
     [](Net& n, Series& x) -> RealSequence& { return n.add<Momentum>(x, 2); },
     102,
     {3, gap, 6}},
    {"rate of change",
     {1, 2, 3, 4, 5},
     [](Net& n, Series& x) -> RealSequence& { return n.add<RateOfChange>(x, 1); },
     101,
     {2, 1.5f, 4.0f / 3, 1.25f}},
    {"rate of change from 0",
     {0, 2, 3},
     [](Net& n, Series& x) -> RealSequence& { return n.add<RateOfChange>(x, 1); },
     101,
     {gap, 1.5f}},
    {"envelope",
     one_to_five,
     [](Net& n, Series& x) -> RealSequence& { return n.add<Envelope>(x, 3, 1.5f); },
     102,
     {3, 4.5f, 6}},
    {"standard deviation",
     one_to_five,
     [](Net& n, Series& x) -> RealSequence& { return n.add<MovingStandardDeviation>(x, 3); },
     102,
     {1, 1, 1}},
    {"constant input deviates by 0",
     {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
     [](Net& n, Series& x) -> RealSequence& { return n.add<MovingStandardDeviation>(x, 3); },
     102,
     {0, 0, 0, 0, 0}},
    {"upper band",
     one_to_five,
     [](Net& n, Series& x) -> RealSequence& { return n.add<BollingerBand>(x, 3, 2.0f); },
     102,
     {4, 5, 6}},
    {"lower band",
     one_to_five,
     [](Net& n, Series& x) -> RealSequence& { return n.add<BollingerBand>(x, 3, -1.0f); },
     102,
     {1, 2, 3}},
    {"changes against the last valid value",
     {1, 4, gap, 2},
     [](Net& n, Series& x) -> RealSequence& { return n.add<RealChanges>(x); },
     101,
     {3, gap, -2}},
    {"change ratios, none against 0 nor at or below 0",
     {2, 4, 0, 5, 10, -5, -10, 20},
     [](Net& n, Series& x) -> RealSequence& { return n.add<RealChangeRatios>(x); },
     101,
     {2, gap, gap, 2, gap, 2, gap}},
    {"volatility",
     {1, 2, 2, 4},
     [](Net& n, Series& x) -> RealSequence& { return n.add<Volatility>(n.add<RealChangeRatios>(x), 3, 250); },
     103,
     {6.3275391f}},
    {"divergence, none from 0",
     {2, 3, 4},
     [](Net& n, Series& x) -> RealSequence& {
         // The result is the difference relative to the second series: (2 - 1) / 1 = 1, no value
         // against 0, and (4 - 8) / 8 = -0.5.
         return n.add<Divergence>(x, n.add<Series>(std::vector<float>{1, 0, 8}));
     },
     100,
     {1, gap, -0.5f}},
};

class WindowIndicator : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowIndicator, ComputesOverValidValues)
{
    const WindowCase& c = GetParam();
    Net net;
    Series& x = net.add<Series>(c.x);
    RealSequence& node = c.make(net, x);
    // A negative result counts as failure, and the test stops here because the values read below
    // would then mean nothing.
    ASSERT_GE(node.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(node), c.begin, c.want));
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameterised test and
// wants the names unique, so the free-text case names go through case_name.
INSTANTIATE_TEST_SUITE_P(Averages, WindowIndicator, ::testing::ValuesIn(window_cases),
                         [](const auto& info) { return case_name(info.param.name); });

// Volatility is not a plain square root of the float variance when the sum is large: check its
// values against the formula on a longer, irregular series.
TEST(Volatility, MatchesTheAnnualisedDeviationOfLogReturns)
{
    std::vector<float> prices;
    float p = 1000;
    // On two days out of three the factor climbs with i, from 0.991 at i = 1 to 1.028 at i = 38,
    // so the ratios within a window differ and the variance stays clear of 0.
    for (int i = 0; i < 40; ++i)
        prices.push_back(p *= (i % 3 == 0 ? 1.02f : 0.99f + 0.001f * i));
    Net net;
    Series& x = net.add<Series>(prices);
    auto& ratios = net.add<RealChangeRatios>(x);
    auto& vol = net.add<Volatility>(ratios, 10, 250);
    ASSERT_GE(vol.set(0, RealSequence::Size), 0);
    // The first ratio stands at start + 1, since it needs a previous price, and the tenth
    // therefore at start + 10.
    EXPECT_EQ(vol.begin(), start + 10);
    for (int t = vol.begin(); t < vol.end(); ++t) {
        double s = 0, q = 0;
        // The prices are all positive, so no ratio is missing and the ten latest ratios are simply
        // those of the ten latest days.
        for (int k = t - 9; k <= t; ++k) {
            const double a = std::log(static_cast<double>(ratios.get(k)));
            s += a;
            q += a * a;
        }
        // With n = 10, (n * q - s * s) / (n * (n - 1)) is the sample variance of the logs; times
        // 250 it is annualised before the root is taken.
        const double want = std::sqrt(250 * (10 * q - s * s) / (10 * 9));
        EXPECT_NEAR(vol.get(t), want, 1e-3 * want) << t;
    }
}

// A zero or negative price has no log return: once it has left the window the volatility is that
// of the valid ratios, never a 0 left behind by an infinity in the running sums.
TEST(Volatility, RecoversAfterAZeroOrNegativePrice)
{
    // Either value spoils two ratios, the one into the bad day and the one out of it: with 0 these
    // are 0 / 102 and 101 / 0, with -50 both are negative.
    for (float bad : {0.0f, -50.0f}) {
        SCOPED_TRACE(bad);
        const std::vector<float> prices{100, 102, bad, 101, 103, 99, 104, 100, 98, 105, 101, 97};
        Net net;
        Series& x = net.add<Series>(prices);
        auto& ratios = net.add<RealChangeRatios>(x);
        auto& vol = net.add<Volatility>(ratios, 3, 250);
        ASSERT_GE(vol.set(0, RealSequence::Size), 0);
        // Holds the logs of the valid ratios only, so a window reaches across the bad price: the
        // first full one joins the ratio 102 / 100 with 103 / 101 and 99 / 103.
        std::vector<double> logs;
        int checked = 0;
        for (int t = start + 1; t < start + static_cast<int>(prices.size()); ++t) {
            const double previous = prices[t - start - 1], current = prices[t - start];
            if (previous <= 0 || current / previous <= 0) {
                EXPECT_FALSE(ratios.is_valid(t)) << t;
                continue;
            }
            logs.push_back(std::log(current / previous));
            if (logs.size() < 3) continue;
            double s = 0, q = 0;
            for (std::size_t k = logs.size() - 3; k < logs.size(); ++k) {
                s += logs[k];
                q += logs[k] * logs[k];
            }
            const double want = std::sqrt(250 * (3 * q - s * s) / (3 * 2));
            ASSERT_TRUE(vol.is_valid(t)) << t;
            EXPECT_NEAR(vol.get(t), want, 1e-4 * want) << t;
            ++checked;
        }
        // Twelve prices give eleven ratios, two of them invalid; the nine left fill a window of
        // three seven times. The count keeps the test from passing with hardly a comparison made.
        EXPECT_GT(checked, 4);
    }
}

// The deviation of prices at index levels: squaring the prices in single precision cancels the
// digits of a deviation of a few points.
TEST(MovingStandardDeviation, MatchesADoubleReferenceAtAnyPriceLevel)
{
    const int n = 20;
    // At 60,000 a squared price is 3.6e9, where neighbouring floats lie 256 apart, while the
    // variance of these prices is only about 30.
    for (float level : {100.0f, 30000.0f, 60000.0f}) {
        SCOPED_TRACE(level);
        std::vector<float> prices;
        // The offsets run from -9 to 9.75 in quarters, which a float holds exactly at all three
        // levels, so an error found below comes from the indicator and not from its input.
        for (int i = 0; i < 300; ++i)
            prices.push_back(level + static_cast<float>((i * 37) % 19) - 9.0f + 0.25f * static_cast<float>(i % 4));
        Net net;
        Series& x = net.add<Series>(prices);
        auto& sd = net.add<MovingStandardDeviation>(x, n);
        auto& band = net.add<BollingerBand>(x, n, 2.0f);
        ASSERT_GE(sd.set(0, RealSequence::Size), 0);
        ASSERT_GE(band.set(0, RealSequence::Size), 0);
        ASSERT_EQ(sd.begin(), start + n - 1);
        for (int t = sd.begin(); t < sd.end(); ++t) {
            double mean = 0;
            for (int k = t - n + 1; k <= t; ++k) mean += prices[k - start];
            mean /= n;
            double squares = 0;
            for (int k = t - n + 1; k <= t; ++k) squares += (prices[k - start] - mean) * (prices[k - start] - mean);
            // Divides by n - 1, the sample deviation, as in the table where 1, 2, 3 deviates by 1.
            const double want = std::sqrt(squares / (n - 1));
            EXPECT_NEAR(sd.get(t), want, 1e-5 * want) << t;
            // The band is about as large as the price, so its tolerance has a part that grows with
            // the level: 0.06 at 60,000.
            EXPECT_NEAR(band.get(t), mean + 2 * want, 1e-6 * level + 1e-4 * want) << t;
        }
    }
}

// The deviation and the band against a long double reference computed in two passes per window:
// random walks at three price levels, with missing days and stretches of a constant price, at
// several lengths. Within a millionth of the reference, and exactly 0 for a constant window.
TEST(MovingStandardDeviation, WithinAMillionthOfALongDoubleReference)
{
    for (float level : {100.0f, 30000.0f, 60000.0f}) {
        for (int n : {2, 13, 25}) {
            SCOPED_TRACE(std::to_string(level) + " " + std::to_string(n));
            // Reset for each length, so the three lengths at one level see the same prices and a
            // failure can be repeated.
            std::uint32_t seed = 5;
            // The seed is captured by reference so that it advances from call to call, wrapping as
            // unsigned arithmetic does. Its upper 24 bits fit a float exactly, and divided by 2^24
            // they give a number from 0 up to but not including 1.
            auto next = [&seed] {
                seed = seed * 1664525u + 1013904223u;
                return static_cast<float>(seed >> 8) / 16777216.0f;
            };
            std::vector<float> prices;
            float price = level;
            for (int i = 0; i < 3000; ++i) {
                // Days 471 to 499 of each 500 repeat the price. These 29 days outlast the longest
                // window, so even at length 25 at least five windows are wholly constant.
                if (i % 500 > 470) {
                    prices.push_back(price); // a constant stretch
                    continue;
                }
                price = std::round(price * (0.99f + 0.02f * next()) * 4) / 4;
                // A missing day hides the price but the walk goes on beneath it. The stretch that
                // follows repeats the hidden price, not the last one shown.
                prices.push_back(next() < 0.05f ? gap : price);
            }
            Net net;
            Series& x = net.add<Series>(prices);
            auto& sd = net.add<MovingStandardDeviation>(x, n);
            auto& band = net.add<BollingerBand>(x, n, -2.0f);
            ASSERT_GE(sd.set(0, RealSequence::Size), 0);
            ASSERT_GE(band.set(0, RealSequence::Size), 0);
            std::vector<float> window;
            int checked = 0;
            for (int i = 0; i < static_cast<int>(prices.size()); ++i) {
                const int t = start + i;
                if (prices[i] == gap) {
                    // The first days may lie before the indicator's range, so is_valid is asked
                    // only once is_inbound has held.
                    EXPECT_FALSE(sd.is_inbound(t) && sd.is_valid(t)) << t;
                    continue;
                }
                window.push_back(prices[i]);
                // Keeps the last n valid prices; missing days have already been passed over and do
                // not push anything out.
                if (static_cast<int>(window.size()) > n) window.erase(window.begin());
                if (static_cast<int>(window.size()) < n) continue;
                long double mean = 0;
                for (float v : window)
                    mean += v;
                mean /= n;
                long double squares = 0;
                for (float v : window)
                    squares += (v - mean) * (v - mean);
                const long double want = std::sqrt(squares / (n - 1));
                ASSERT_TRUE(sd.is_inbound(t) && sd.is_valid(t)) << t;
                // The prices are multiples of a quarter, so the sum of n equal ones is exact and
                // dividing by n returns the price itself. The reference is then exactly 0, and the
                // indicator may leave no residue.
                if (want == 0)
                    EXPECT_EQ(sd.get(t), 0.0f) << t;
                else
                    EXPECT_NEAR(sd.get(t), static_cast<double>(want), 1e-6 * static_cast<double>(want)) << t;
                const long double low = mean - 2 * want;
                EXPECT_NEAR(band.get(t), static_cast<double>(low), 1e-6 * std::fabs(static_cast<double>(low))) << t;
                ++checked;
            }
            EXPECT_GT(checked, 2000);
        }
    }
}

// Equal ratios leave only the rounding residue of the float sums, which may fall below 0: the
// value is then 0, never a NaN stored as valid.
TEST(Volatility, SteadyRatiosGiveASmallValidValue)
{
    for (float ratio : {2.0f, 1.1f, 0.9f, 1.03f}) {
        // Doubling from 1 stays exact in a float, so that ratio never varies; the other products
        // are rounded, and their ratios differ in the last digits.
        std::vector<float> prices{1};
        for (int i = 0; i < 30; ++i)
            prices.push_back(prices.back() * ratio);
        Net net;
        Series& x = net.add<Series>(prices);
        auto& vol = net.add<Volatility>(net.add<RealChangeRatios>(x), 5, 250);
        ASSERT_GE(vol.set(0, RealSequence::Size), 0);
        for (int t = vol.begin(); t < vol.end(); ++t) {
            ASSERT_TRUE(vol.is_valid(t));
            // Both comparisons are false for a NaN, so this line also catches one that was marked
            // valid.
            EXPECT_TRUE(vol.get(t) >= 0 && vol.get(t) < 0.01f) << ratio << " at " << t << ": " << vol.get(t);
        }
    }
}

// The first day has no value and only sets the running value to b's 10. After that the previous
// day's a is averaged in: (10 + 2) / 2 = 6, (6 + 4) / 2 = 5, (5 + 6) / 2 = 5.5. The zeros in b
// show that it is not used again.
TEST(HeikinAshiOpen, StartsFromTheSecondInputAndAveragesThePrevious)
{
    Net net;
    Series& a = net.add<Series>(std::vector<float>{2, 4, 6, 8});
    Series& b = net.add<Series>(std::vector<float>{10, 0, 0, 0});
    auto& open = net.add<HeikinAshiOpen>(a, b);
    ASSERT_GE(open.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(open), 100, {gap, 6, 5, 5.5f}));
}

// Without the restart the third day would hold (0 + 7) / 2 = 3.5 instead of a gap.
TEST(HeikinAshiOpen, RestartsWhenTheRunningValueIsExactlyZero)
{
    Net net;
    Series& a = net.add<Series>(std::vector<float>{2, 7, 4});
    Series& b = net.add<Series>(std::vector<float>{-2, 1, 9});
    auto& open = net.add<HeikinAshiOpen>(a, b);
    ASSERT_GE(open.set(0, RealSequence::Size), 0);
    // (-2 + 2) / 2 = 0 at the second position, so the third starts again from b.
    EXPECT_TRUE(same(read(open), 100, {gap, 0, gap}));
}

TEST(HeikinAshiOpen, ConstantInputStaysConstant)
{
    Net net;
    Series& a = net.add<Series>(std::vector<float>{5, 5, 5, 5, 5});
    auto& open = net.add<HeikinAshiOpen>(a, a);
    ASSERT_GE(open.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(open), 100, {gap, 5, 5, 5, 5}));
}

TEST(MovingAverage, FollowsAChangedLength)
{
    Net net;
    Series& x = net.add<Series>(one_to_five);
    auto& ma = net.add<MovingAverage>(x, 3);
    ASSERT_GE(ma.set(0, RealSequence::Size), 0);
    // The length is cut to a whole number: 2.9 acts as 2, which is why the averages below start at
    // 101 with (1 + 2) / 2 = 1.5.
    EXPECT_EQ(ma.set_param(2, 2.9f), 0);
    // An index that is no parameter of this node is refused with -1 and leaves the length just set
    // in place.
    EXPECT_EQ(ma.set_param(3, 1), -1);
    // The new length shows in the values only after another set.
    ASSERT_GE(ma.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(ma), 101, {1.5f, 2.5f, 3.5f, 4.5f}));
}

} // namespace
