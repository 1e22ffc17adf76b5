// Oscillators and volume indicators over small in-memory series.
#include "series.h"

#include <ledra/day_changes.h>
#include <ledra/oscillators.h>
#include <ledra/volume_indicators.h>

#include <functional>

using namespace ledra;
using namespace indtest;

namespace {

// Inputs of one case: a price series and, where the indicator needs them, highs, lows and volumes.
struct Prices {
    // The order of the four fields is the order of the braces in the table, closes first. A case
    // may leave out the trailing ones, as {{10, 12, 11, 14}} does, and gets empty series for them.
    std::vector<float> close = {};
    std::vector<float> high = {};
    std::vector<float> low = {};
    std::vector<float> volume = {};
};

// Holds references to series owned by the net, so it must not outlive the net it was filled from.
struct Inputs {
    Series& c;
    Series& h;
    Series& l;
    Series& v;
};

struct OscillatorCase {
    const char* name;
    Prices in;
    // Should use only the inputs its case supplies, since the others are empty series.
    std::function<RealSequence&(Net&, Inputs&)> make;
    // Indicators built on changes start a day later than those built on prices: a change needs a
    // previous close, so three changes are first complete at 103 and three prices at 102.
    int begin;
    std::vector<float> want;
};

// Lets GoogleTest name the case in its messages; it must stay in the namespace of OscillatorCase
// to be found.
void PrintTo(const OscillatorCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds a new node on each call, owned by the net, which is why a reference can be returned. Its
// first value stands at day 101.
RealChanges& changes(Net& n, Inputs& in)
{
    return n.add<RealChanges>(in.c);
}

const std::vector<float> rising = {1, 2, 3, 4};
// Leaves no rise, fall or range, so ratios that would divide by one of these have to come out as
// gaps.
const std::vector<float> flat = {5, 5, 5, 5};
// Highs, lows and closes of four days.
const Prices hlc = {{9, 12, 8, 11}, {10, 12, 11, 11}, {8, 9, 7, 9}, {}};

// Fast %D divides sums rather than averaging ratios: for lengths 2 and 2 the days 101 and 102 give
// (4 + 1) / (4 + 5) = 5 / 9, where the mean of 4 / 4 and 1 / 5 would be 0.6. The volume ratio
// gives half the volume of an unchanged day to the rises, (100 + 50 / 2) / 180, while the Wako
// ratio subtracts it with the falls, (100 - 50 - 30) / 180. On-balance volume starts from 0, so
// the first day's volume does not enter.
const OscillatorCase oscillator_cases[] = {
    {"psychological line of 9 rises in 12",
     {{10, 11, 12, 11, 12, 13, 12, 13, 14, 13, 14, 15, 16}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<PsychologicalLine>(changes(n, in), 12); },
     112,
     {0.75f}},
    {"relative strength index",
     {{10, 12, 11, 14}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RelativeStrengthIndex>(changes(n, in), 3); },
     103,
     {5.0f / 6}},
    {"relative strength index without change",
     {flat},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RelativeStrengthIndex>(changes(n, in), 3); },
     103,
     {gap}},
    {"relative strength index of rises",
     {rising},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RelativeStrengthIndex>(changes(n, in), 3); },
     103,
     {1}},
    {"relative strength",
     {{10, 12, 11, 14}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RelativeStrength>(changes(n, in), 3); },
     103,
     {5}},
    {"relative strength of rises",
     {rising},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RelativeStrength>(changes(n, in), 3); },
     103,
     {gap}},
    {"rank correlation of rises",
     {{1, 3, 4, 8, 9}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.c, 4); },
     103,
     {1, 1}},
    {"rank correlation of falls",
     {{9, 8, 4, 3, 1}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.c, 4); },
     103,
     {-1, -1}},
    {"rank correlation of equal prices",
     {flat},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.c, 3); },
     102,
     {gap, gap}},
    {"rank correlation with a tie",
     {{1, 2, 2}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.c, 3); },
     102,
     {0.8660254f}},
    {"fast %K",
     hlc,
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<StochasticsFastK>(in.h, in.l, in.c, 3); },
     102,
     {0.2f, 0.8f}},
    {"fast %K at the high",
     {{9, 12}, {10, 12}, {8, 9}, {}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<StochasticsFastK>(in.h, in.l, in.c, 2); },
     101,
     {1}},
    {"fast %K without a range",
     {flat, flat, flat, {}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<StochasticsFastK>(in.h, in.l, in.c, 2); },
     101,
     {gap, gap, gap}},
    {"fast %D is a ratio of sums",
     hlc,
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<StochasticsFastD>(in.h, in.l, in.c, 3, 2); },
     103,
     {0.5f}},
    {"fast %D of two",
     hlc,
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<StochasticsFastD>(in.h, in.l, in.c, 2, 2); },
     102,
     {5.0f / 9, 5.0f / 9}},
    {"slow %D",
     hlc,
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<StochasticsSlowD>(in.h, in.l, in.c, 2, 2, 2); },
     103,
     {5.0f / 9}},
    {"percentage range",
     hlc,
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<PercentageRange>(in.h, in.l, in.c, 3); },
     102,
     {0.8f, 0.2f}},
    {"volume ratio",
     {{10, 11, 11, 9}, {}, {}, {0, 100, 50, 30}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<VolumeRatio>(changes(n, in), in.v, 3); },
     103,
     {125.0f / 180}},
    {"volume ratio of unchanged days",
     {flat, {}, {}, {1, 2, 3, 4}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<VolumeRatio>(changes(n, in), in.v, 3); },
     103,
     {0.5f}},
    {"volume ratio without volume",
     {{10, 11, 11, 9}, {}, {}, {0, 0, 0, 0}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<VolumeRatio>(changes(n, in), in.v, 3); },
     103,
     {gap}},
    {"volume ratio skips a missing volume",
     {{10, 11, 12, 11, 9}, {}, {}, {1, 1, gap, 2, 4}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<VolumeRatio>(changes(n, in), in.v, 2); },
     102,
     {gap, 1.0f / 3, 0}},
    {"Wako volume ratio",
     {{10, 11, 11, 9}, {}, {}, {0, 100, 50, 30}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<WakoVolumeRatio>(changes(n, in), in.v, 3); },
     103,
     {20.0f / 180}},
    {"Wako volume ratio counts unchanged days as falling",
     {flat, {}, {}, {1, 2, 3, 4}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<WakoVolumeRatio>(changes(n, in), in.v, 3); },
     103,
     {-1}},
    {"on-balance volume",
     {{10, 11, 11, 9, 12}, {}, {}, {5, 6, gap, 8, 9}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<OnBalanceVolume>(in.c, in.v); },
     101,
     {6, gap, -2, 7}},
    {"on-balance volume of an unchanged day",
     {{10, 10, 9}, {}, {}, {5, 6, 7}},
     [](Net& n, Inputs& in) -> RealSequence& { return n.add<OnBalanceVolume>(in.c, in.v); },
     101,
     {0, -7}},
};

// Empty because the cases need no common set-up; it only ties OscillatorCase to the parameterised
// test.
class Oscillator : public ::testing::TestWithParam<OscillatorCase> {};

TEST_P(Oscillator, Computes)
{
    const OscillatorCase& c = GetParam();
    Net net;
    // Braces evaluate their elements from left to right, so the series are added in the order of
    // the fields of Inputs: closes, highs, lows, volumes. All four are added even when empty, as
    // the references must refer to something.
    Inputs in{net.add<Series>(c.in.close), net.add<Series>(c.in.high), net.add<Series>(c.in.low),
              net.add<Series>(c.in.volume)};
    RealSequence& node = c.make(net, in);
    // Only the outermost node is set; the changes beneath it are brought up to date through it.
    ASSERT_GE(node.set(0, RealSequence::Size), 0);
    EXPECT_TRUE(same(read(node), c.begin, c.want));
}

// Turns the free-text names into identifiers that GoogleTest accepts; two cases must not end up
// with the same one.
INSTANTIATE_TEST_SUITE_P(Oscillators, Oscillator, ::testing::ValuesIn(oscillator_cases),
                         [](const auto& info) { return case_name(info.param.name); });

// The rank loop against the textbook formula with average ranks, on windows with and without ties.
TEST(RankCorrelationIndex, AgreesWithSpearmanOnTiedWindows)
{
    const std::vector<float> prices = {5, 3, 3, 8, 1, 8, 8, 2, 6, 6, 7, 4};
    const int n = 5;
    Net net;
    Series& x = net.add<Series>(prices);
    auto& rci = net.add<RankCorrelationIndex>(x, n);
    ASSERT_GE(rci.set(0, RealSequence::Size), 0);
    // Starts at the first full window, day start + 4, and covers eight windows of the twelve
    // prices.
    for (int t = start + n - 1; t < start + static_cast<int>(prices.size()); ++t) {
        // Pearson correlation of the time ranks with the average price ranks equals the
        // tie-corrected rank correlation.
        std::vector<double> price_rank(n), time_rank(n);
        for (int j = 0; j < n; ++j) {
            const float v = prices[t - start - n + 1 + j];
            // A price is counted as equal to itself, so equal is at least 1, and a price without a
            // tie gets the rank above + 1.
            int above = 0, equal = 0;
            for (int i = 0; i < n; ++i) {
                above += prices[t - start - n + 1 + i] > v;
                equal += prices[t - start - n + 1 + i] == v;
            }
            // Tied prices share the mean of the ranks they fill. In the first window, 5, 3, 3, 8,
            // 1, two prices lie above the 3s, so both get 2 + 3 / 2 = 3.5, the mean of 3 and 4.
            price_rank[j] = above + (equal + 1) / 2.0;
            // The newest day has rank 1, just as the highest price has. Both ranks count down, so
            // rising prices correlate at +1.
            time_rank[j] = n - j;
        }
        double mp = 0, mt = 0;
        for (int j = 0; j < n; ++j)
            mp += price_rank[j] / n, mt += time_rank[j] / n;
        // The sums are not divided by n, because the factor cancels in cov / sqrt(vp * vt).
        double cov = 0, vp = 0, vt = 0;
        for (int j = 0; j < n; ++j) {
            cov += (price_rank[j] - mp) * (time_rank[j] - mt);
            vp += (price_rank[j] - mp) * (price_rank[j] - mp);
            vt += (time_rank[j] - mt) * (time_rank[j] - mt);
        }
        // No window here consists of equal prices only, so vp is above 0 and a value has to exist.
        ASSERT_TRUE(rci.is_valid(t));
        EXPECT_NEAR(rci.get(t), cov / std::sqrt(vp * vt), 1e-5) << t;
    }
}

TEST(RankCorrelationIndex, FollowsAChangedLength)
{
    Net net;
    Series& x = net.add<Series>(std::vector<float>{1, 2, 3, 2, 1, 0});
    auto& rci = net.add<RankCorrelationIndex>(x, 3);
    ASSERT_GE(rci.set(0, RealSequence::Size), 0);
    // Parameter 2 is the length. The change is accepted after values were already computed, and
    // the next set must work from 6 and not from the earlier 3.
    ASSERT_EQ(rci.set_param(2, 6), 0);
    ASSERT_GE(rci.set(0, RealSequence::Size), 0);
    // Six prices fill a window of six just once, on the last day: 100 + 6 - 1 = 105.
    EXPECT_EQ(rci.begin(), 105);
}

} // namespace
