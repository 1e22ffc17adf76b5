// What every indicator asks of its inputs (the lags it registers, which add up into the days of
// history the price sources read), which constructor arguments set_param reaches, and the
// computations that must fail.
#include "series.h"

#include <ledra/calendar_indicators.h>
#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/trend_indicators.h>
#include <ledra/volume_indicators.h>

#include <algorithm>
#include <functional>
#include <limits>

using namespace ledra;
using namespace indtest;

namespace {

// The inputs handed to each factory. The members are references, so a factory passes them straight
// to add and the test can question the same objects afterwards. A factory that needs fewer inputs
// leaves the others untouched.
struct Three {
    Series& a;
    Series& b;
    Series& c;
};

// The largest int, used as a length. Adding even 1 to it overflows, which is undefined for a
// signed int, so a node that combines such lengths has to limit the sum: AverageDirectionalIndexR
// with three of them is expected to ask for 8192 days. In the failure cases it serves as a window
// far longer than the five values there.
constexpr int Huge = std::numeric_limits<int>::max();

// Pairs a factory with the days expected of each input. A window of n values reaches back n - 1
// positions, so MovingSum over 5 expects 4; a comparison with the value n positions earlier needs
// n, so Momentum over 5 expects 5. An average that carries its past along reaches further:
// ExpMovingAverage over 13 expects 39.
struct LagCase {
    const char* name;
    // Returns nothing, because the result is read from the inputs and not from the new node. A
    // factory may put a change series between the two, whose own lag of 1 then counts as well:
    // RelativeStrength over 14 changes needs 13 + 1 = 14 days of prices.
    std::function<void(Net&, Three&)> make;
    // Zero stands both for an input the factory does not pass and for one it passes without
    // needing earlier days, such as the third input of StochasticsFastK.
    int a, b, c; // requested days of the three inputs
};

// Lets GoogleTest name the row in a failure message. The struct holds a std::function, which has
// no readable form of its own.
void PrintTo(const LagCase& c, std::ostream* os)
{
    *os << c.name;
}

// The inputs are plain series at the bottom of the network, so their requested days are the
// lags registered with them (plus 1 where a change series stands in between).
const LagCase lag_cases[] = {
    {"MovingSum", [](Net& n, Three& in) { n.add<MovingSum>(in.a, 5); }, 4, 0, 0},
    {"MovingPositiveSum", [](Net& n, Three& in) { n.add<MovingPositiveSum>(in.a, 5); }, 4, 0, 0},
    {"MovingNegativeSum", [](Net& n, Three& in) { n.add<MovingNegativeSum>(in.a, 5); }, 4, 0, 0},
    {"MovingAverage", [](Net& n, Three& in) { n.add<MovingAverage>(in.a, 13); }, 12, 0, 0},
    {"ExpMovingAverage", [](Net& n, Three& in) { n.add<ExpMovingAverage>(in.a, 13); }, 39, 0, 0},
    {"Momentum", [](Net& n, Three& in) { n.add<Momentum>(in.a, 5); }, 5, 0, 0},
    {"RateOfChange", [](Net& n, Three& in) { n.add<RateOfChange>(in.a, 5); }, 5, 0, 0},
    {"Envelope", [](Net& n, Three& in) { n.add<Envelope>(in.a, 13, 1.1f); }, 12, 0, 0},
    {"MovingStandardDeviation", [](Net& n, Three& in) { n.add<MovingStandardDeviation>(in.a, 13); }, 12, 0, 0},
    {"BollingerBand", [](Net& n, Three& in) { n.add<BollingerBand>(in.a, 13, 2.0f); }, 12, 0, 0},
    {"Volatility", [](Net& n, Three& in) { n.add<Volatility>(n.add<RealChangeRatios>(in.a), 10, 250); }, 10, 0, 0},
    {"Divergence", [](Net& n, Three& in) { n.add<Divergence>(in.a, in.b); }, 0, 0, 0},
    {"HeikinAshiOpen", [](Net& n, Three& in) { n.add<HeikinAshiOpen>(in.a, in.b); }, 5, 0, 0},
    {"PsychologicalLine", [](Net& n, Three& in) { n.add<PsychologicalLine>(n.add<RealChanges>(in.a), 12); }, 12, 0, 0},
    {"RelativeStrength", [](Net& n, Three& in) { n.add<RelativeStrength>(n.add<RealChanges>(in.a), 14); }, 14, 0, 0},
    {"RelativeStrengthIndex", [](Net& n, Three& in) { n.add<RelativeStrengthIndex>(n.add<RealChanges>(in.a), 14); }, 14,
     0, 0},
    {"RankCorrelationIndex", [](Net& n, Three& in) { n.add<RankCorrelationIndex>(in.a, 5); }, 4, 0, 0},
    {"StochasticsFastK", [](Net& n, Three& in) { n.add<StochasticsFastK>(in.a, in.b, in.c, 5); }, 4, 4, 0},
    {"StochasticsFastD", [](Net& n, Three& in) { n.add<StochasticsFastD>(in.a, in.b, in.c, 5, 3); }, 6, 6, 2},
    {"StochasticsSlowD", [](Net& n, Three& in) { n.add<StochasticsSlowD>(in.a, in.b, in.c, 5, 3, 3); }, 8, 8, 4},
    {"PercentageRange", [](Net& n, Three& in) { n.add<PercentageRange>(in.a, in.b, in.c, 10); }, 9, 9, 0},
    {"VolumeRatio", [](Net& n, Three& in) { n.add<VolumeRatio>(n.add<RealChanges>(in.a), in.b, 25); }, 25, 24, 0},
    {"WakoVolumeRatio", [](Net& n, Three& in) { n.add<WakoVolumeRatio>(n.add<RealChanges>(in.a), in.b, 26); }, 26, 25,
     0},
    {"OnBalanceVolume", [](Net& n, Three& in) { n.add<OnBalanceVolume>(in.a, in.b); }, 1, 1, 0},
    {"LocalMinimum", [](Net& n, Three& in) { n.add<LocalMinimum>(in.a, 20); }, 19, 0, 0},
    {"LocalMaximum", [](Net& n, Three& in) { n.add<LocalMaximum>(in.a, 20); }, 19, 0, 0},
    {"IteratedLocalMinimum", [](Net& n, Three& in) { n.add<IteratedLocalMinimum>(in.a, 20); }, 19, 0, 0},
    {"IteratedLocalMaximum", [](Net& n, Three& in) { n.add<IteratedLocalMaximum>(in.a, 20); }, 19, 0, 0},
    {"MinimumEver", [](Net& n, Three& in) { n.add<MinimumEver>(in.a, 10); }, 11, 0, 0},
    {"MaximumEver", [](Net& n, Three& in) { n.add<MaximumEver>(in.a, 10); }, 11, 0, 0},
    {"RealChanges", [](Net& n, Three& in) { n.add<RealChanges>(in.a); }, 1, 0, 0},
    {"RealChangeRatios", [](Net& n, Three& in) { n.add<RealChangeRatios>(in.a); }, 1, 0, 0},
    {"TradingDayOfWeek", [](Net& n, Three& in) { n.add<TradingDayOfWeek>(in.a); }, 5, 0, 0},
    {"TradingDayOfMonth", [](Net& n, Three& in) { n.add<TradingDayOfMonth>(in.a); }, 23, 0, 0},
    {"TradingDayOfYear", [](Net& n, Three& in) { n.add<TradingDayOfYear>(in.a); }, 261, 0, 0},
    {"TradingDaysLeftInYear", [](Net& n, Three& in) { n.add<TradingDaysLeftInYear>(in.a); }, 0, 0, 0},
    {"MACD", [](Net& n, Three& in) { n.add<MACD>(in.a, 12, 26); }, 52, 0, 0},
    {"MACDSignal", [](Net& n, Three& in) { n.add<MACDSignal>(in.a, 12, 26, 9); }, 70, 0, 0},
    {"MACDHistogram", [](Net& n, Three& in) { n.add<MACDHistogram>(in.a, 12, 26, 9); }, 70, 0, 0},
    {"TrueRange", [](Net& n, Three& in) { n.add<TrueRange>(in.a, in.b, in.c); }, 1, 1, 1},
    {"DirectionalMovement", [](Net& n, Three& in) { n.add<DirectionalMovement>(in.a, in.b); }, 1, 1, 0},
    {"PlusDirectionalIndicator", [](Net& n, Three& in) { n.add<PlusDirectionalIndicator>(in.a, in.b, in.c, 14); }, 14,
     14, 14},
    {"MinusDirectionalIndicator", [](Net& n, Three& in) { n.add<MinusDirectionalIndicator>(in.a, in.b, in.c, 14); }, 14,
     14, 14},
    {"DirectionalIndex", [](Net& n, Three& in) { n.add<DirectionalIndex>(in.a, in.b, 14); }, 14, 14, 0},
    {"AverageDirectionalIndex", [](Net& n, Three& in) { n.add<AverageDirectionalIndex>(in.a, in.b, 14, 14); }, 28, 28,
     0},
    {"AverageDirectionalIndexR", [](Net& n, Three& in) { n.add<AverageDirectionalIndexR>(in.a, in.b, 14, 14, 14); }, 42,
     42, 0},
    {"StopAndReverse", [](Net& n, Three& in) { n.add<StopAndReverse>(in.a, in.b, 0.02f, 0.2f); }, 100, 100, 0},
    {"StopAndReverseWithoutStep", [](Net& n, Three& in) { n.add<StopAndReverse>(in.a, in.b, 0.0f, 0.2f); }, 0, 0, 0},
    {"IchimokuBaseLine", [](Net& n, Three& in) { n.add<IchimokuBaseLine>(in.a, in.b, 26); }, 25, 25, 0},
    {"IchimokuLeadingSpan2", [](Net& n, Three& in) { n.add<IchimokuLeadingSpan2>(in.a, in.b, 52, 26); }, 77, 77, 0},
    {"IchimokuLeadingSpan1", [](Net& n, Three& in) { n.add<IchimokuLeadingSpan1>(in.a, in.b, 9, 26, 26); }, 51, 51, 0},
    {"IchimokuLaggingSpan", [](Net& n, Three& in) { n.add<IchimokuLaggingSpan>(in.a, 26); }, 0, 0, 0},
    {"ChangeLimit", [](Net& n, Three& in) { n.add<ChangeLimit>(in.a); }, 0, 0, 0},
    // Lengths whose sums pass the range of int ask for the whole window, no more.
    {"ExpMovingAverageHuge", [](Net& n, Three& in) { n.add<ExpMovingAverage>(in.a, Huge); }, 8192, 0, 0},
    {"MACDSignalHuge", [](Net& n, Three& in) { n.add<MACDSignal>(in.a, 12, Huge, Huge); }, 8192, 0, 0},
    {"StochasticsSlowDHuge",
     [](Net& n, Three& in) { n.add<StochasticsSlowD>(in.a, in.b, in.c, Huge, Huge, Huge); }, 8192, 8192, 8192},
    {"AverageDirectionalIndexRHuge",
     [](Net& n, Three& in) { n.add<AverageDirectionalIndexR>(in.a, in.b, Huge, Huge, Huge); }, 8192, 8192, 0},
    {"IchimokuLeadingSpan2Huge", [](Net& n, Three& in) { n.add<IchimokuLeadingSpan2>(in.a, in.b, Huge, Huge); }, 8192,
     8192, 0},
    {"IchimokuLeadingSpan1Huge", [](Net& n, Three& in) { n.add<IchimokuLeadingSpan1>(in.a, in.b, 9, Huge, Huge); },
     8192, 8192, 0},
    {"MinimumEverHuge", [](Net& n, Three& in) { n.add<MinimumEver>(in.a, Huge); }, 8192, 0, 0},
};

class Lags : public ::testing::TestWithParam<LagCase> {};

// Builds one indicator on three fresh inputs and then asks each input how many days are wanted of
// it. The comparison is exact, so an indicator that asks for more history than it needs fails just
// like one that asks for too little. A change to a lag formula therefore has to come with a change
// to its row.
TEST_P(Lags, AreRegisteredWithEachInput)
{
    const LagCase& c = GetParam();
    Net net;
    // One value per input is enough, since nothing is computed in this test.
    Three in{net.add<Series>(std::vector<float>{1}), net.add<Series>(std::vector<float>{1}),
             net.add<Series>(std::vector<float>{1})};
    // Adding the nodes already registers their lags; no call to set is needed. This is why lengths
    // as large as Huge can be tried here on a series of one value.
    c.make(net, in);
    // Lags add up along the chain of windows. StochasticsSlowD with 5, 3 and 3 reaches back 4 for
    // the extremes and 2 for each of the two smoothings, so the first input expects 4 + 2 + 2 = 8.
    EXPECT_EQ(in.a.requested_days_recursively(), c.a);
    // Inputs of the same indicator can differ. VolumeRatio over 25 reads the second input directly
    // and needs 24 days of it, while the first goes through RealChanges and needs 25.
    EXPECT_EQ(in.b.requested_days_recursively(), c.b);
    // The third input of StochasticsSlowD skips the window of 5 and passes only through the two
    // smoothings, hence 2 + 2 = 4.
    EXPECT_EQ(in.c.requested_days_recursively(), c.c);
}

// The row name becomes part of the test name as it stands, so a new row needs a name that is
// unique in the table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Indicators, Lags, ::testing::ValuesIn(lag_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lists the indices at which set_param must succeed; at the others from 1 to 6 it must return -1.
// An empty list therefore claims that the indicator refuses each of the six, as for Envelope,
// whose length and factor are fixed at construction.
struct ParamCase {
    const char* name;
    // Returns the outermost node, the one whose parameters are tested. The lambdas spell out the
    // reference as their return type because a deduced one would drop it and return by value,
    // while the test has to work on the node held by the net.
    std::function<RealSequence&(Net&, Three&)> make;
    std::vector<int> settable; // among the indices 1 to 6
};

void PrintTo(const ParamCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameters are numbered by constructor argument, the sequence arguments included.
const ParamCase param_cases[] = {
    {"MovingSum", [](Net& n, Three& in) -> RealSequence& { return n.add<MovingSum>(in.a, 5); }, {2}},
    {"MovingAverage", [](Net& n, Three& in) -> RealSequence& { return n.add<MovingAverage>(in.a, 5); }, {2}},
    {"ExpMovingAverage", [](Net& n, Three& in) -> RealSequence& { return n.add<ExpMovingAverage>(in.a, 5); }, {2}},
    {"Momentum", [](Net& n, Three& in) -> RealSequence& { return n.add<Momentum>(in.a, 5); }, {2}},
    {"RateOfChange", [](Net& n, Three& in) -> RealSequence& { return n.add<RateOfChange>(in.a, 5); }, {2}},
    {"Envelope", [](Net& n, Three& in) -> RealSequence& { return n.add<Envelope>(in.a, 5, 1.1f); }, {}},
    {"MovingStandardDeviation",
     [](Net& n, Three& in) -> RealSequence& { return n.add<MovingStandardDeviation>(in.a, 5); },
     {}},
    {"BollingerBand", [](Net& n, Three& in) -> RealSequence& { return n.add<BollingerBand>(in.a, 5, 2.0f); }, {2, 3}},
    {"Volatility",
     [](Net& n, Three& in) -> RealSequence& { return n.add<Volatility>(n.add<RealChangeRatios>(in.a), 5, 250); },
     {2}},
    {"Divergence", [](Net& n, Three& in) -> RealSequence& { return n.add<Divergence>(in.a, in.b); }, {}},
    {"HeikinAshiOpen", [](Net& n, Three& in) -> RealSequence& { return n.add<HeikinAshiOpen>(in.a, in.b); }, {}},
    {"PsychologicalLine",
     [](Net& n, Three& in) -> RealSequence& { return n.add<PsychologicalLine>(n.add<RealChanges>(in.a), 5); },
     {2}},
    {"RelativeStrengthIndex",
     [](Net& n, Three& in) -> RealSequence& { return n.add<RelativeStrengthIndex>(n.add<RealChanges>(in.a), 5); },
     {2}},
    {"RankCorrelationIndex",
     [](Net& n, Three& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.a, 5); },
     {2}},
    {"StochasticsFastK",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StochasticsFastK>(in.a, in.b, in.c, 5); },
     {4}},
    {"StochasticsFastD",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StochasticsFastD>(in.a, in.b, in.c, 5, 3); },
     {4, 5}},
    {"StochasticsSlowD",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StochasticsSlowD>(in.a, in.b, in.c, 5, 3, 3); },
     {4, 5, 6}},
    {"PercentageRange",
     [](Net& n, Three& in) -> RealSequence& { return n.add<PercentageRange>(in.a, in.b, in.c, 5); },
     {4}},
    {"VolumeRatio",
     [](Net& n, Three& in) -> RealSequence& { return n.add<VolumeRatio>(n.add<RealChanges>(in.a), in.b, 5); },
     {3}},
    {"WakoVolumeRatio",
     [](Net& n, Three& in) -> RealSequence& { return n.add<WakoVolumeRatio>(n.add<RealChanges>(in.a), in.b, 5); },
     {3}},
    {"OnBalanceVolume", [](Net& n, Three& in) -> RealSequence& { return n.add<OnBalanceVolume>(in.a, in.b); }, {}},
    {"LocalMaximum", [](Net& n, Three& in) -> RealSequence& { return n.add<LocalMaximum>(in.a, 5); }, {2}},
    {"IteratedLocalMinimum",
     [](Net& n, Three& in) -> RealSequence& { return n.add<IteratedLocalMinimum>(in.a, 5); },
     {2}},
    {"MaximumEver", [](Net& n, Three& in) -> RealSequence& { return n.add<MaximumEver>(in.a, 5); }, {2}},
    {"RealChanges", [](Net& n, Three& in) -> RealSequence& { return n.add<RealChanges>(in.a); }, {}},
    {"TradingDayOfWeek", [](Net& n, Three& in) -> RealSequence& { return n.add<TradingDayOfWeek>(in.a); }, {}},
    {"MACD", [](Net& n, Three& in) -> RealSequence& { return n.add<MACD>(in.a, 12, 26); }, {2, 3}},
    {"MACDSignal", [](Net& n, Three& in) -> RealSequence& { return n.add<MACDSignal>(in.a, 12, 26, 9); }, {2, 3, 4}},
    {"MACDHistogram",
     [](Net& n, Three& in) -> RealSequence& { return n.add<MACDHistogram>(in.a, 12, 26, 9); },
     {2, 3, 4}},
    {"TrueRange", [](Net& n, Three& in) -> RealSequence& { return n.add<TrueRange>(in.a, in.b, in.c); }, {}},
    {"PlusDirectionalIndicator",
     [](Net& n, Three& in) -> RealSequence& { return n.add<PlusDirectionalIndicator>(in.a, in.b, in.c, 14); },
     {4}},
    {"MinusDirectionalIndicator",
     [](Net& n, Three& in) -> RealSequence& { return n.add<MinusDirectionalIndicator>(in.a, in.b, in.c, 14); },
     {4}},
    {"DirectionalIndex",
     [](Net& n, Three& in) -> RealSequence& { return n.add<DirectionalIndex>(in.a, in.b, 14); },
     {3}},
    {"AverageDirectionalIndex",
     [](Net& n, Three& in) -> RealSequence& { return n.add<AverageDirectionalIndex>(in.a, in.b, 14, 14); },
     {3, 4}},
    {"AverageDirectionalIndexR",
     [](Net& n, Three& in) -> RealSequence& { return n.add<AverageDirectionalIndexR>(in.a, in.b, 14, 14, 14); },
     {3, 4, 5}},
    {"StopAndReverse",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StopAndReverse>(in.a, in.b, 0.02f, 0.2f); },
     {3, 4}},
    {"IchimokuBaseLine",
     [](Net& n, Three& in) -> RealSequence& { return n.add<IchimokuBaseLine>(in.a, in.b, 9); },
     {3}},
    {"IchimokuLeadingSpan2",
     [](Net& n, Three& in) -> RealSequence& { return n.add<IchimokuLeadingSpan2>(in.a, in.b, 52, 26); },
     {3, 4}},
    {"IchimokuLeadingSpan1",
     [](Net& n, Three& in) -> RealSequence& { return n.add<IchimokuLeadingSpan1>(in.a, in.b, 9, 26, 26); },
     {3, 4, 5}},
    {"IchimokuLaggingSpan",
     [](Net& n, Three& in) -> RealSequence& { return n.add<IchimokuLaggingSpan>(in.a, 26); },
     {2}},
    {"ChangeLimit", [](Net& n, Three& in) -> RealSequence& { return n.add<ChangeLimit>(in.a); }, {}},
};

class Params : public ::testing::TestWithParam<ParamCase> {};

// Tries each index from 1 to 6 on one node and compares the answer with the row. StochasticsFastD
// takes three sequences and then two lengths, so 1 to 3 are refused, 4 and 5 accepted, and 6 lies
// past the last argument. Adding or moving a constructor argument therefore renumbers the
// parameters for callers of set_param.
TEST_P(Params, AreNumberedByConstructorArgument)
{
    const ParamCase& c = GetParam();
    Net net;
    // The calls below only store parameters and compute nothing, so a single value per input will
    // do.
    Three in{net.add<Series>(std::vector<float>{1}), net.add<Series>(std::vector<float>{1}),
             net.add<Series>(std::vector<float>{1})};
    RealSequence& node = c.make(net, in);
    // Six is the highest index in the table, reached by StochasticsSlowD with three sequences and
    // three lengths. An indicator with more arguments would need a higher bound here, or its last
    // ones would go untested.
    for (int index = 1; index <= 6; ++index) {
        const bool settable = std::find(c.settable.begin(), c.settable.end(), index) != c.settable.end();
        // The value 3 is acceptable as a length and as a factor alike, so the answer depends on
        // the index alone. The index is printed on failure, because the loop would otherwise hide
        // which one disagreed.
        EXPECT_EQ(node.set_param(index, 3), settable ? 0 : -1) << "index " << index;
    }
}

// Parameters come from documents and sweeps: values beyond the integer range, or no number at
// all, are held to the type and computed without undefined arithmetic (the sanitizer build
// stops on any) and without allocating beyond the window.
TEST_P(Params, OutOfRangeValuesAreHeldToTheirType)
{
    const ParamCase& c = GetParam();
    // The first two lie far outside int on either side, and converting them or NaN to int without
    // a check is undefined. The last is the largest float below 2 to the power of 31: it fits an
    // int, but adding a second length of that size to it would overflow.
    for (float value : {1e30f, -1e30f, std::numeric_limits<float>::quiet_NaN(), 2147483520.0f}) {
        // Each index gets its own net, so one extreme value meets the other parameters as they
        // were constructed and a finding can be traced to a single parameter. Rows without
        // settable indices build nothing here.
        for (int index : c.settable) {
            Net net;
            Three in{net.add<Series>(std::vector<float>{1, 2, 3}), net.add<Series>(std::vector<float>{1, 2, 3}),
                     net.add<Series>(std::vector<float>{1, 2, 3})};
            RealSequence& node = c.make(net, in);
            // Success is expected even for NaN: such a value is adjusted and not refused, so a
            // caller cannot tell from the result that something other than its own number was
            // stored.
            EXPECT_EQ(node.set_param(index, value), 0) << "index " << index;
            node.clear_filled_recursively();
            // Computed or refused alike: what counts is that the sanitizer finds nothing.
            static_cast<void>(node.set_recursively(0, RealSequence::Size));
        }
    }
}

// Both parameterized tests above run for each row, so a new indicator added to the table is
// checked for its numbering and for extreme values at once.
INSTANTIATE_TEST_SUITE_P(Indicators, Params, ::testing::ValuesIn(param_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A swept parameter changes the next computation.
TEST(Params, SweptWidthAndLengthTakeEffect)
{
    // One node is computed twice with different parameters. This is what a sweep relies on:
    // set_param must act on the existing node, and nothing derived from the old length or width
    // may survive into the next set.
    Net net;
    Series& x = net.add<Series>(std::vector<float>{1, 2, 3, 4, 5});
    auto& band = net.add<BollingerBand>(x, 3, 2.0f);
    // Replaces the width 2 by -1, which moves the band from above the mean to below it. The sign
    // must be kept, since a negative width is how the lower band is obtained.
    ASSERT_EQ(band.set_param(3, -1.0f), 0);
    ASSERT_GE(band.set(0, RealSequence::Size), 0);
    // The window 1, 2, 3 has the mean 2 and the deviation 1, so the band at 102 is 2 - 1 = 1. The
    // next two windows are each shifted up by 1.
    EXPECT_TRUE(same(read(band), 102, {1, 2, 3}));
    // A length is cut to a whole number, not rounded: 5.7 becomes 5. Rounded to 6, it would exceed
    // the five values and the following set would fail.
    ASSERT_EQ(band.set_param(2, 5.7f), 0);
    ASSERT_GE(band.set(0, RealSequence::Size), 0);
    // Only the window ending at 104 is full. Its mean is 3 and its squared differences add up to 4
    // + 1 + 0 + 1 + 4 = 10, divided by n - 1 = 4, which gives 2.5 under the root. The width of -1
    // set earlier still applies.
    EXPECT_TRUE(same(read(band), 104, {3 - std::sqrt(2.5f)}));
}

// A computation that must be refused. Rows fail for one of three reasons: a length or step without
// meaning, too few valid values, or a requested end that leaves no position to compute.
struct FailureCase {
    const char* name;
    // May change the node before returning it, so a row can also cover a bad value that arrives
    // through set_param after a valid construction.
    std::function<RealSequence&(Net&, Three&)> make;
    int end; // the requested end
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// The end for rows whose failure does not depend on where the request stops. The end is exclusive,
// so rows with a number, such as 102, ask for positions up to 101 only.
constexpr int all = RealSequence::Size;

// Over five valid values at positions 100 to 104.
const FailureCase failure_cases[] = {
    // Lengths below the least that has a meaning.
    {"MovingSum0", [](Net& n, Three& in) -> RealSequence& { return n.add<MovingSum>(in.a, 0); }, all},
    {"MovingPositiveSumNegative", [](Net& n, Three& in) -> RealSequence& { return n.add<MovingPositiveSum>(in.a, -1); },
     all},
    {"MovingAverage0", [](Net& n, Three& in) -> RealSequence& { return n.add<MovingAverage>(in.a, 0); }, all},
    {"ExpMovingAverage0", [](Net& n, Three& in) -> RealSequence& { return n.add<ExpMovingAverage>(in.a, 0); }, all},
    {"Momentum0", [](Net& n, Three& in) -> RealSequence& { return n.add<Momentum>(in.a, 0); }, all},
    {"RateOfChange0", [](Net& n, Three& in) -> RealSequence& { return n.add<RateOfChange>(in.a, 0); }, all},
    {"Envelope0", [](Net& n, Three& in) -> RealSequence& { return n.add<Envelope>(in.a, 0, 1.0f); }, all},
    {"MovingStandardDeviation1",
     [](Net& n, Three& in) -> RealSequence& { return n.add<MovingStandardDeviation>(in.a, 1); }, all},
    {"BollingerBand1", [](Net& n, Three& in) -> RealSequence& { return n.add<BollingerBand>(in.a, 1, 2.0f); }, all},
    {"Volatility1",
     [](Net& n, Three& in) -> RealSequence& { return n.add<Volatility>(n.add<RealChangeRatios>(in.a), 1, 250); }, all},
    {"PsychologicalLine0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<PsychologicalLine>(n.add<RealChanges>(in.a), 0); }, all},
    {"RelativeStrength0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<RelativeStrength>(n.add<RealChanges>(in.a), 0); }, all},
    {"RelativeStrengthIndex0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<RelativeStrengthIndex>(n.add<RealChanges>(in.a), 0); }, all},
    {"RankCorrelationIndex1", [](Net& n, Three& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.a, 1); },
     all},
    {"StochasticsFastK0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StochasticsFastK>(in.a, in.b, in.c, 0); }, all},
    {"StochasticsFastD0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StochasticsFastD>(in.a, in.b, in.c, 2, 0); }, all},
    {"StochasticsSlowD0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StochasticsSlowD>(in.a, in.b, in.c, 2, 2, 0); }, all},
    {"PercentageRange0", [](Net& n, Three& in) -> RealSequence& { return n.add<PercentageRange>(in.a, in.b, in.c, 0); },
     all},
    {"VolumeRatio0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<VolumeRatio>(n.add<RealChanges>(in.a), in.b, 0); }, all},
    {"WakoVolumeRatio0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<WakoVolumeRatio>(n.add<RealChanges>(in.a), in.b, 0); }, all},
    {"LocalMinimum0", [](Net& n, Three& in) -> RealSequence& { return n.add<LocalMinimum>(in.a, 0); }, all},
    {"IteratedLocalMaximum0", [](Net& n, Three& in) -> RealSequence& { return n.add<IteratedLocalMaximum>(in.a, 0); },
     all},
    {"MinimumEver0", [](Net& n, Three& in) -> RealSequence& { return n.add<MinimumEver>(in.a, 0); }, all},
    {"MACD0", [](Net& n, Three& in) -> RealSequence& { return n.add<MACD>(in.a, 0, 3); }, all},
    {"MACDSignal0", [](Net& n, Three& in) -> RealSequence& { return n.add<MACDSignal>(in.a, 1, 2, 0); }, all},
    {"PlusDirectionalIndicator0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<PlusDirectionalIndicator>(in.a, in.b, in.c, 0); }, all},
    {"DirectionalIndex0", [](Net& n, Three& in) -> RealSequence& { return n.add<DirectionalIndex>(in.a, in.b, 0); },
     all},
    {"AverageDirectionalIndexR0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<AverageDirectionalIndexR>(in.a, in.b, 1, 1, 0); }, all},
    {"StopAndReverseStep0",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StopAndReverse>(in.a, in.b, 0.0f, 0.2f); }, all},
    {"StopAndReverseSetToNegativeStep",
     [](Net& n, Three& in) -> RealSequence& {
         // Starts from a valid step, so that the failure can only come from the value set
         // afterwards. The row before it covers a step of 0 given to the constructor.
         auto& sar = n.add<StopAndReverse>(in.a, in.b, 0.02f, 0.2f);
         // Index 3 is the step, after the two sequences. The parameter tests show that set_param
         // accepts even a hugely negative value at this index, so it is the computation that has
         // to refuse it.
         sar.set_param(3, -0.02f);
         return sar;
     },
     all},
    {"IchimokuBaseLine0", [](Net& n, Three& in) -> RealSequence& { return n.add<IchimokuBaseLine>(in.a, in.b, 0); },
     all},
    // Too few valid values for one window.
    {"MovingSumOf6", [](Net& n, Three& in) -> RealSequence& { return n.add<MovingSum>(in.a, 6); }, all},
    {"ExpMovingAverageSeededAtTheLastPosition",
     [](Net& n, Three& in) -> RealSequence& { return n.add<ExpMovingAverage>(in.a, 5); }, all},
    {"MovingStandardDeviationOf6",
     [](Net& n, Three& in) -> RealSequence& { return n.add<MovingStandardDeviation>(in.a, 6); }, all},
    {"VolatilityOf5Ratios",
     [](Net& n, Three& in) -> RealSequence& { return n.add<Volatility>(n.add<RealChangeRatios>(in.a), 5, 250); }, all},
    {"RankCorrelationIndexOf6", [](Net& n, Three& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.a, 6); },
     all},
    {"LocalMaximumOf6", [](Net& n, Three& in) -> RealSequence& { return n.add<LocalMaximum>(in.a, 6); }, all},
    // The delayed series begins at the requested end: nothing is left to compare.
    {"MomentumDelayedToTheEnd", [](Net& n, Three& in) -> RealSequence& { return n.add<Momentum>(in.a, 2); }, 102},
    {"RateOfChangeDelayedToTheEnd", [](Net& n, Three& in) -> RealSequence& { return n.add<RateOfChange>(in.a, 2); },
     102},
    {"AverageDirectionalIndexRDelayedToTheEnd",
     [](Net& n, Three& in) -> RealSequence& { return n.add<AverageDirectionalIndexR>(in.a, in.b, 1, 1, 2); }, 103},
    // Windows longer than the whole series: they fail without claiming memory for the window.
    {"LocalMinimumHuge", [](Net& n, Three& in) -> RealSequence& { return n.add<LocalMinimum>(in.a, Huge); }, all},
    {"LocalMaximumSetHuge",
     [](Net& n, Three& in) -> RealSequence& {
         // Begins with a window of 2 that would compute on five values, so the failure is due to
         // the later change of length.
         auto& node = n.add<LocalMaximum>(in.a, 2);
         // The value still fits an int, so it is not cut down on conversion. A ring is enlarged by
         // set_param when the window grows, and one of two thousand million entries would take
         // gigabytes, though the series holds five values.
         node.set_param(2, 2e9f);
         return node;
     },
     all},
    {"RankCorrelationIndexHuge",
     [](Net& n, Three& in) -> RealSequence& { return n.add<RankCorrelationIndex>(in.a, Huge); }, all},
    {"StochasticsFastKHuge",
     [](Net& n, Three& in) -> RealSequence& { return n.add<StochasticsFastK>(in.a, in.b, in.c, Huge); }, all},
};

// The plain test of the same name further down does not clash with this fixture, because the
// parameterized tests are registered under the instantiation prefix, as Indicators/Failure.
class Failure : public ::testing::TestWithParam<FailureCase> {};

// Expects exactly -1, the one signal callers have for a refused computation. Zero is an ordinary
// success, as the test at the end shows, so a node that computed nothing must not report 0 in its
// place.
TEST_P(Failure, ReturnsMinusOne)
{
    const FailureCase& c = GetParam();
    Net net;
    // Five values are chosen to sit right at the limits. They give only four ratios, so Volatility
    // over 5 fails, and MovingSum over 6 lacks one value. ExpMovingAverage over 5 has a full
    // window but uses it up for the seed at 104, with no later position to compute.
    const std::vector<float> five = {1, 2, 3, 4, 5};
    // The three inputs are equal but separate series, so an indicator reads each through a node of
    // its own.
    Three in{net.add<Series>(five), net.add<Series>(five), net.add<Series>(five)};
    RealSequence& node = c.make(net, in);
    EXPECT_EQ(node.set(0, c.end), -1);
}

INSTANTIATE_TEST_SUITE_P(Indicators, Failure, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same delays with one more position left before the requested end succeed.
TEST(Failure, DelayedSeriesBeforeTheEndSucceeds)
{
    Net net;
    Series& x = net.add<Series>(std::vector<float>{1, 2, 3, 4, 5});
    // Delayed by 2, the series begins at 102. The exclusive end of 103 leaves just that position,
    // compared with the value at 100; an end of 102 leaves none, which is the failing row above.
    // The two tests together pin the limit from both sides.
    EXPECT_EQ(net.add<Momentum>(x, 2).set(0, 103), 0);
    EXPECT_EQ(net.add<RateOfChange>(x, 2).set(0, 103), 0);
}

} // namespace
