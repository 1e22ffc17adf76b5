/*
 * Checks the search for turning points in a price series, the rate of change measured from them
 * and the positioning driven by that rate. The classes form a chain in which each takes the
 * earlier ones by reference, and calling set on the last is enough to compute the whole chain.
 * Prices start at position 0, so positions in the expected marks can be read off directly.
 */
#include "series_fixture.h"

#include <ledra/wave_method.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <sstream>

using namespace ledra;
using namespace sigtest;

namespace {

TEST(TWMinMax, MarksTurningPointsWithTheirConfirmation) {
    struct Case {
        const char* name;
        std::vector<float> prices;
        // The position of the last confirmed turning point, or -1 when there is none.
        int result;
        // A mark stands on the turning point and its size is the position that confirms it,
        // negative for a low and positive for a high. The low 95 at position 1 is confirmed at 2,
        // since 106 exceeds 95 * 1.1 = 104.5, hence -2.
        const char* marks;
    } cases[] = {
        {"a low confirmed by a rise of the rate", {100, 95, 106}, 1, "0 -2 0"},
        {"no reversal by the rate", {100, 101, 102, 103}, -1, "0 0 0 0"},
        {"low, high, low", {100, 200, 150, 90, 80, 100, 300}, 4, "-1 2 0 0 -5 0 0"},
        {"invalid days are skipped", {100, NA, 95, 106}, 2, "0 * -3 0"},
        // The largest float meets the opening rise mark before any low candidate exists.
        {"an extreme first price", {FLT_MAX, 100}, 0, "1 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Series x(0, c.prices);
        TWMinMax turns(x, 0.1f);
        const bool last_valid = turns.is_valid(8191);
        EXPECT_EQ(turns.set(0, 8192), c.result);
        EXPECT_EQ(render(turns, 0, static_cast<int>(c.prices.size())), c.marks);
        // Nothing is written outside the values (a mark before position 0 would land on the flags).
        EXPECT_EQ(turns.is_valid(8191), last_valid);
    }
}

TEST(TWMinMax, LagIsTheRateInThousandthsAndRateIsParameterTwo) {
    Series x(0, {100, 95, 106});
    TWMinMax turns(x, 0.1f);
    EXPECT_EQ(x.requested_days_recursively(), 100);
    EXPECT_EQ(turns.set_param(2, 0.2f), 0);
    EXPECT_EQ(turns.set_param(1, 0.2f), -1);
    EXPECT_EQ(turns.set(0, 8192), -1); // 106 is not 20 % above 95

    // Rates without a sensible lag ask for none, or for no more than the window.
    const struct {
        float rate;
        int days;
    } lags[] = {{-0.5f, 0}, {NA, 0}, {1e12f, 8192}};
    // 1e12 in thousandths does not fit an int, so the lag must be bounded before it is converted.
    for (const auto& c : lags) {
        SCOPED_TRACE(c.rate);
        Series y(0, {100});
        TWMinMax other(y, c.rate);
        EXPECT_EQ(y.requested_days_recursively(), c.days);
    }
}

TEST(DeltaTW, RateAgainstTheLastTurningPoint) {
    Series x(0, {100, 95, 106, 104.5f});
    TWMinMax turns(x, 0.1f);
    DeltaTW delta(turns, x);
    EXPECT_EQ(delta.set(0, 8192), 0);
    EXPECT_EQ(delta.begin(), 2);
    EXPECT_EQ(delta.exp(), -2);
    // The change is divided by the mean of both prices: 104.5 - 95 = 9.5 over 99.75 gives 0.0952.
    EXPECT_NEAR(delta.get(3), 0.0952381f, 1e-6);
    std::ostringstream os;
    delta.show(os, 3);
    EXPECT_EQ(os.str(), "  9.52");
}

struct WaveNetwork {
    // Members are initialised in the order of their declaration, so each node must be declared
    // after those it refers to.
    explicit WaveNetwork(const std::vector<float>& prices, float filter)
        : x(0, prices), turns(x, 0.1f), delta(turns, x), zero(0, std::vector<float>(prices.size(), 0)),
          one(0, std::vector<float>(prices.size(), 1)), diff(zero, one),
          f1(0, std::vector<float>(prices.size(), filter)), f2(0, std::vector<float>(prices.size(), 200)),
          positioning(delta, diff, f1, f2, TWPositioning::TWPositioningProperty()) {}
    Series x;
    TWMinMax turns;
    DeltaTW delta;
    Series zero, one;
    SequenceBinaryOperator<RealSequence, minus_equal> diff;
    Series f1, f2;
    TWPositioning positioning;
};

// The rate falls below -0.7 at position 3 (an entry) and rises above 0.2 at position 5 (the exit).
TEST(TWPositioning, EntersOnTheEntryLevelAndExitsAboveTheExitLevel) {
    // Position 3 has (90 - 200) / 145 = -0.76 and position 5 has (100 - 80) / 90 = 0.22. At
    // position 4 the rate is still lower, -0.86, but adds no second entry.
    const std::vector<float> prices = {100, 200, 150, 90, 80, 100, 300};
    WaveNetwork inside(prices, 200);
    EXPECT_EQ(inside.positioning.set(0, 8192), 0);
    EXPECT_EQ(render(inside.positioning, 0, 7), "- - 0 -1 0 1 0");

    // Lowering f1 from 200 to 50 is the only change, and without the entry there is no exit
    // either.
    WaveNetwork filtered(prices, 50);
    EXPECT_EQ(filtered.positioning.set(0, 8192), 0);
    EXPECT_EQ(render(filtered.positioning, 0, 7), "- - 0 0 0 0 0");
}

TEST(TWPositioningSoar, HasNothingToComputeAsANode) {
    TWPositioningSoar soar;
    // The form of set that takes the rates and the stock does the work, so the plain one reports
    // failure.
    EXPECT_EQ(soar.set(0, 8192), -1);
}

} // namespace
