#include "series_fixture.h"

#include <ledra/position_combinators.h>
#include <ledra/position_sizing.h>
#include <ledra/total_num_positions.h>

#include <gtest/gtest.h>

using namespace ledra;
using namespace sigtest;

namespace {

TEST(Sustainer, HoldsASignalForNDaysAfterItsOwn) {
    struct Case {
        const char* name;
        std::vector<short> signals;
        const char* expected;
    } cases[] = {
        {"single signal", {0, 1, 0, 0, 0, 0}, "- 1 1 1 0 0"},
        {"second signal restarts the hold", {0, 1, 0, 1, 0, 0, 0, 0}, "- 1 1 1 1 1 0 0"},
        {"opposite signal reverses at once", {0, 2, 0, -1, 0, 0, 0}, "- 2 2 -1 -1 -1 0"},
        {"smaller signal does not restart", {0, 2, 1, 0, 0, 0}, "- 2 2 2 0 0"},
        {"invalid days are not counted", {0, 1, Gap, 0, 0, 0}, "- 1 * 1 1 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signals p(0, c.signals);
        Sustainer held(p, 2);
        EXPECT_GE(held.set(0, 8192), 0);
        EXPECT_EQ(render(held, 0, static_cast<int>(c.signals.size())), c.expected);
    }
}

TEST(FlipFlop, HoldsTheSetSignalUntilAResetWhichWinsTies) {
    Signals set(0, {0, 1, 0, 0, 1, 0}), reset(0, {0, 0, 0, 1, 1, 0});
    FlipFlop ff(set, reset);
    EXPECT_GE(ff.set(0, 8192), 0);
    EXPECT_EQ(render(ff, 0, 6), "- 1 1 0 0 0");
}

TEST(Latch, CarriesTheValueOfTheLastSignalDay) {
    Series x(0, {10, 11, 12, 13, NA, 15});
    Signals p(0, {0, 0, 1, 0, 0, 0});
    Latch latch(x, p);
    EXPECT_GE(latch.set(0, 8192), 0);
    EXPECT_EQ(render(latch, 0, 6), "- * 12 12 * 12");
}

TEST(RealPositioningMultiplier, ScalesByTheSignalOnTheCommonRange) {
    Series x(0, {10, 20, NA, 40});
    Signals p(1, {2, Gap, -1, 3});
    RealPositioningMultiplier m(x, p);
    EXPECT_EQ(m.set(0, 8192), 0);
    EXPECT_EQ(render(m, 0, 5), "- 40 * -40 -");
}

TEST(LargestPositions, UnitsRoundTowardZeroToACoarseStepAndSaturate) {
    struct Case {
        float budget, price;
        short units;
    } cases[] = {
        {1000000, 1234, 800}, {1000000, 1000000, 1},  {1000000, 99000, 10}, {1000000, 8000, 100},
        {1000000, 150, 6000}, {1000000, -1234, -800}, {1000000, 25, 30000}, {1000000, 0.001f, 30000},
        {50000, 3, 10000},    {-1000000, 25, -30000}, {1000000, 3e38f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.budget << " at " << c.price);
        EXPECT_EQ(LargestPositions::units(c.budget, c.price), c.units);
    }
}

TEST(LargestPositions, SizesTrades) {
    struct Case {
        const char* name;
        std::vector<short> signals;
        std::vector<float> prices;
        bool every;
        const char* expected;
    } cases[] = {
        {"units fixed at the opening", {1, 1, -2}, {1234, 2000, 3000}, false, "800 800 -1600"},
        {"a reversal closes the old units and opens at the day's price",
         {0, 1, 1, 0, -2},
         {1234, 0, 1234, NA, 1234},
         false,
         "0 * 800 0 -1600"},
        {"every signal at its own price; large trades keep their direction",
         {1, 0, -1, 2},
         {1234, 1, 25, 25},
         true,
         "800 0 -30000 32767"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signals p(0, c.signals);
        Series price(0, c.prices);
        LargestPositions sized(p, price, 1000000, c.every);
        EXPECT_EQ(sized.set(0, 8192), 0);
        EXPECT_EQ(render(sized, 0, static_cast<int>(c.signals.size())), c.expected);
    }
}

TEST(DuplicationDropper, PassesTheChosenSignalsAfterEachReset) {
    struct Case {
        const char* name;
        std::vector<short> signals, reset;
        int first, last;
        bool every;
        const char* expected;
    } cases[] = {
        {"first run after each reset", {1, 1, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 0}, 1, 1, false, "1 0 0 0 0 1 0"},
        {"every day counts", {1, 1, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 0}, 2, 3, true, "0 1 0 1 0 0 1"},
        {"an invalid day does not end a run", {1, Gap, 1}, {0, 0, 0}, 1, 1, false, "1 * 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signals p(0, c.signals), q(0, c.reset);
        DuplicationDropper dropper(p, q, c.first, c.last, c.every);
        EXPECT_GE(dropper.set(0, 8192), 0);
        EXPECT_EQ(render(dropper, 0, static_cast<int>(c.signals.size())), c.expected);
    }
}

TEST(ReversalPositioner, EntersAddsReducesAndExits) {
    struct Case {
        const char* name;
        std::vector<short> entry, add, exit;
        int limit, days;
        bool closeall;
        const char* expected;
    } cases[] = {
        {"entry and reversal within the limit", {3, 0, -1}, {0, 0, 0}, {0, 0, 0}, 1, 100, true, "1 0 -2"},
        {"additions stop at the limit; an opposite exit closes all",
         {-1, 0, 0, 0},
         {0, -1, -1, 0},
         {0, 0, 0, 1},
         2,
         100,
         true,
         "-1 -1 0 2"},
        {"exits reduce, and close when larger than the holding",
         {-3, 0, 0},
         {0, 0, 0},
         {0, 1, 5},
         5,
         100,
         false,
         "-3 1 2"},
        {"held too long: closes on the first valid exit day",
         {-1, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         {Gap, Gap, Gap, 0, 0},
         4,
         2,
         true,
         "-1 0 0 1 0"},
        {"a trade on a day without entry value is valid", {-1, Gap, 0}, {0, 0, 0}, {0, 1, 0}, 1, 100, true, "-1 1 0"},
        {"the holding ages only on days with an entry value; a same-side exit leaves it",
         {-1, 0, Gap, 0, Gap, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0},
         1,
         5,
         true,
         "-1 0 * 0 * 0 0 1 0 0 0 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signals e(0, c.entry), a(0, c.add), x(0, c.exit);
        ReversalPositioner rp(e, a, x, c.limit, c.days, c.closeall);
        EXPECT_EQ(rp.set(0, 8192), 0);
        EXPECT_EQ(render(rp, 0, static_cast<int>(c.entry.size())), c.expected);
    }
}

TEST(ReversalPositioner, LimitAndDaysAreParametersFourAndFive) {
    Signals e(0, {3}), a(0, {0}), x(0, {0});
    ReversalPositioner rp(e, a, x, 1, 10, true);
    EXPECT_EQ(rp.set_param(4, 2.9f), 0);
    EXPECT_EQ(rp.set_param(5, 3), 0);
    EXPECT_EQ(rp.set_param(3, 1), -1);
    EXPECT_GE(rp.set(0, 8192), 0);
    EXPECT_EQ(render(rp, 0, 1), "2");
    // The requested window narrows the range.
    Signals e2(0, {-1, 0, 1}), a2(0, {0, 0, 0}), x2(0, {0, 0, 0});
    ReversalPositioner narrow(e2, a2, x2, 1, 10, true);
    EXPECT_EQ(narrow.set(5, 8192), -1);
}

TEST(CurrentPosition, IsTheRunningSum) {
    Signals p(0, {-1, 0, Gap, -1, 2});
    CurrentPosition held(p);
    EXPECT_GE(held.set(0, 8192), 0);
    EXPECT_EQ(render(held, 0, 5), "-1 -1 * -2 0");
}

// Twenty days, taken several at a time: the holding runs on over a missing day, which is no day
// of the total until another instrument has it.
TEST(TotalNumPositions, HoldingRunsOnOverManyDaysAndMissingOnes) {
    Signals p(0, {2, 0, 0, 0, 0, -1, 0, 0, 0, Gap, 0, -3, 0, 0, 0, 0, 0, 2, 0, 0});
    TotalNumPositions holdings(p);
    EXPECT_GE(holdings.set(0, 8192), 0);
    EXPECT_EQ(render(holdings, 0, 20), "2 2 2 2 2 1 1 1 1 * 1 -2 -2 -2 -2 -2 -2 0 0 0");
    p.load(4, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0});
    EXPECT_GE(holdings.set(0, 8192), 0);
    EXPECT_EQ(render(holdings, 0, 20), "2 2 2 2 3 2 2 2 2 1 2 -1 -1 -1 -2 -2 -2 0 0 0");
}

TEST(TotalNumPositions, AccumulatesOverInstrumentsUntilInit) {
    Signals p(0, {1, 0, -1});
    TotalNumPositions holdings(p);
    TotalNumDaytrades trades(p);
    EXPECT_GE(holdings.set(0, 8192), 0);
    EXPECT_GE(trades.set(0, 8192), 0);
    p.load(1, {-1, 0, 2});
    EXPECT_GE(holdings.set(0, 8192), 0);
    EXPECT_GE(trades.set(0, 8192), 0);
    EXPECT_EQ(render(holdings, 0, 5), "1 0 -1 1 -");
    EXPECT_EQ(render(trades, 0, 5), "1 -1 -1 2 -");

    // Totals stay once unlocked, whatever the network computes next.
    holdings.unlock();
    p.load(0, {5});
    EXPECT_GE(holdings.set_recursively(0, 8192), 0);
    EXPECT_EQ(render(holdings, 0, 5), "1 0 -1 1 -");

    holdings.init();
    EXPECT_EQ(render(holdings, 0, 5), "- - - - -");
    EXPECT_EQ(holdings.begin(), 8192);
    EXPECT_EQ(holdings.end(), 0);
}

} // namespace
