/*
 * Checks the nodes that turn signals into positions, trades and holdings. The table tests load
 * short inputs at fixed positions, call set on a window, and compare the rendered range with a
 * string in which a dash is a day outside the range and a star a day without a value. The totals
 * are also run over a second instrument loaded into the same input, since they add up from one set
 * to the next. At the end the reversal positioner is compared with a plain day-by-day model on
 * pseudo-random inputs, as its rules interact too much for a table to cover.
 */
#include "series_fixture.h"

#include <ledra/position_combinators.h>
#include <ledra/position_sizing.h>
#include <ledra/total_num_positions.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace ledra;
using namespace sigtest;

namespace {

// With n = 2, a signal on day 1 holds over days 1 to 3. A new signal on day 3 moves the end to day
// 5, while a smaller one on day 2 leaves the end at day 3. A missing day pushes the end back by
// one. The range starts at the first signal, hence the leading dash.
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
    // Day 4 has both a set and a reset, and the result is 0. Day 0 comes before the first set
    // signal and so lies outside the range.
    Signals set(0, {0, 1, 0, 0, 1, 0}), reset(0, {0, 0, 0, 1, 1, 0});
    FlipFlop ff(set, reset);
    EXPECT_GE(ff.set(0, 8192), 0);
    EXPECT_EQ(render(ff, 0, 6), "- 1 1 0 0 0");
}

TEST(Latch, CarriesTheValueOfTheLastSignalDay) {
    // The signal on day 2 latches 12, which stays although the series moves on to 13 and 15. Day 4
    // has no value because the series has none there, but the latched 12 is back on day 5.
    Series x(0, {10, 11, 12, 13, NA, 15});
    Signals p(0, {0, 0, 1, 0, 0, 0});
    Latch latch(x, p);
    EXPECT_GE(latch.set(0, 8192), 0);
    EXPECT_EQ(render(latch, 0, 6), "- * 12 12 * 12");
}

TEST(RealPositioningMultiplier, ScalesByTheSignalOnTheCommonRange) {
    // The series covers days 0 to 3 and the signals days 1 to 4, so the product exists on days 1
    // to 3: 20 * 2 = 40, a missing day, then 40 * -1 = -40.
    Series x(0, {10, 20, NA, 40});
    Signals p(1, {2, Gap, -1, 3});
    RealPositioningMultiplier m(x, p);
    EXPECT_EQ(m.set(0, 8192), 0);
    EXPECT_EQ(render(m, 0, 5), "- 40 * -40 -");
}

// The quotient is cut to its leading digit: 1000000 / 1234 = 810 becomes 800, and 50000 / 3 =
// 16666 becomes 10000. Quotients too large for a short, such as 1000000 / 25 = 40000, end at
// 30000. A negative budget or price flips the sign.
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

// In the first case the 800 units set at 1234 stay in force, although 2000 would give 500, and the
// closing signal of -2 sells 2 * 800. In the second, a price of 0 leaves the signal day without a
// value, and the missing price on day 3 does no harm as there is no signal; the reversal sells 800
// to close and 800 to open. In the third, 2 * 30000 is more than a short holds and stops at 32767.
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

// The numbers first and last pick which signals pass, counted from 1 after each reset. Without
// every, a run of signal days counts once and passes on its first day; with it, each signal day
// counts. For 2 to 3 with every, days 1 and 3 pass as the second and third, the reset on day 4
// restarts the count, and day 6 passes as the second again.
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

// An entry of 3 under limit 1 opens 1, and the reversal then trades -2 to end at -1. Without
// close-all, an exit of 1 cuts a holding of -3 to -2, and an exit of 5 then buys back just the 2
// that are left. In the last case the gaps on days 2 and 4 do not age the holding, so its fifth
// day is day 7.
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
    // The limit is a whole number, so 2.9 becomes 2 and the entry of 3 is cut to 2. Parameter 3 is
    // refused with -1.
    EXPECT_EQ(rp.set_param(4, 2.9f), 0);
    EXPECT_EQ(rp.set_param(5, 3), 0);
    EXPECT_EQ(rp.set_param(3, 1), -1);
    EXPECT_GE(rp.set(0, 8192), 0);
    EXPECT_EQ(render(rp, 0, 1), "2");
    // The requested window narrows the range.
    Signals e2(0, {-1, 0, 1}), a2(0, {0, 0, 0}), x2(0, {0, 0, 0});
    ReversalPositioner narrow(e2, a2, x2, 1, 10, true);
    // The inputs end at day 3, so a window from day 5 shares no day with them and set reports
    // failure.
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
    // The load replaces the input while the total keeps the first instrument. On day 9 the first
    // instrument has no value and adds nothing, so the total is the second one's 1. The second
    // sells on day 14, which takes the total from -1 to -2.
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
    // The second instrument holds -1, -1, 1 on days 1 to 3, on top of 1, 1, 0 from the first on
    // days 0 to 2. The trades are added day by day without being carried forward.
    p.load(1, {-1, 0, 2});
    EXPECT_GE(holdings.set(0, 8192), 0);
    EXPECT_GE(trades.set(0, 8192), 0);
    EXPECT_EQ(render(holdings, 0, 5), "1 0 -1 1 -");
    EXPECT_EQ(render(trades, 0, 5), "1 -1 -1 2 -");

    // Totals stay once unlocked, whatever the network computes next.
    holdings.unlock();
    // If the total still listened to its input, this 5 would show up in the rendering below.
    p.load(0, {5});
    EXPECT_GE(holdings.set_recursively(0, 8192), 0);
    EXPECT_EQ(render(holdings, 0, 5), "1 0 -1 1 -");

    holdings.init();
    EXPECT_EQ(render(holdings, 0, 5), "- - - - -");
    EXPECT_EQ(holdings.begin(), 8192);
    EXPECT_EQ(holdings.end(), 0);
}

} // namespace

// The positioner's trades against a walk over every day written from the rule. Random inputs with
// and without missing days (with entry and exit present every day the walk takes only the signal
// days), inputs whose ranges differ, requested windows that start and end inside them, age limits
// from one day to more than any window, every combination of limit and close-all.
struct DayByDayPositioner {
    // Both arrays are indexed by absolute position, so days outside the range stay 0 and invalid.
    std::vector<short> trades = std::vector<short>(RealSequence::Size);
    std::vector<bool> valid = std::vector<bool>(RealSequence::Size);
    int begin = 0, end = 0;

    DayByDayPositioner(const Positioning& entry, const Positioning& add, const Positioning& exit, int limit, int days,
                       bool closeall, int from, int to) {
        begin = std::max({entry.begin(), add.begin(), exit.begin(), from});
        end = std::min({entry.end(), add.end(), exit.end(), to});
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        int held = 0, age = 0;
        for (int i = begin; i < end; ++i) {
            // A day is valid when the entry input is, whatever the other two have; a trade can
            // still make it valid at the end of the loop.
            valid[i] = entry.is_valid(i);
            int trade = 0;
            bool traded = false;
            // Takes the excess back from both the trade and the holding so that they stay in step.
            // With limit 1, an entry of 3 from flat has an excess of 2, leaving trade 1 and
            // holding 1.
            auto within_limit = [&] {
                const int over = held > limit ? held - limit : held < -limit ? held + limit : 0;
                trade -= over;
                held -= over;
            };
            if (entry.is_valid(i)) {
                ++age;
                const int e = entry.get(i);
                // An entry acts when flat or against the holding; one on the same side is ignored.
                // It is handled before exit and add, and traded keeps those from acting on the
                // same day.
                if (e != 0 && (held == 0 || sign(e) == -sign(held))) {
                    trade = e - held;
                    held = e;
                    within_limit();
                    age = 0;
                    traded = true;
                }
            }
            if (!traded && exit.is_valid(i)) {
                const int x = exit.get(i);
                // Old age closes the holding on the first day with an exit value, whatever that
                // value is. If nothing is held the trade comes to 0.
                if (age >= days) {
                    trade = -held;
                    held = 0;
                    traded = true;
                } else if (held != 0 && sign(x) == -sign(held)) {
                    // An exit of exactly the holding's size takes the other branch and ends at 0
                    // as well.
                    if (closeall || std::abs(x) > std::abs(held)) {
                        trade = -held;
                        held = 0;
                    } else {
                        trade = x;
                        held += x;
                    }
                    traded = true;
                }
            }
            // An addition must be on the holding's side and does not reset the age. At the limit
            // the excess cancels it: holding -2 with limit 2 and an addition of -1 gives trade 0.
            if (!traded && add.is_valid(i) && held != 0 && sign(add.get(i)) == sign(held)) {
                trade = add.get(i);
                held += trade;
                within_limit();
            }
            trades[i] = static_cast<short>(trade);
            if (trade != 0) valid[i] = true;
        }
    }
};

TEST(ReversalPositioner, TradesAsADayByDayWalk) {
    std::uint32_t seed = 5;
    // Unsigned arithmetic wraps around, so the sequence is the same on every platform. The low 8
    // bits are dropped because they repeat with short periods in a generator of this kind.
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    // Signals about every few days, missing days only where asked.
    auto signals = [&next](int length, int every, int gap_every) {
        std::vector<short> v(static_cast<std::size_t>(length));
        for (short& u : v)
            u = gap_every > 0 && next(gap_every) == 0 ? Gap : next(every) == 0 ? short(next(7) - 3) : short(0);
        return v;
    };
    // The last age can't be reached within 8192 days, so in those rounds holdings close through
    // signals alone.
    const int ages[] = {1, 2, 5, 20, 1 << 30};
    Signals entry(0, {}), add(0, {}), exit(0, {});
    int walks_of_signal_days = 0;
    for (int round = 0; round < 200; ++round) {
        const bool every_day = round % 2 == 0;
        const int start = next(6000), length = 1 + next(8192 - start);
        const int every = 1 + next(round % 3 == 0 ? 3 : 25);
        // In even rounds the exit starts together with the entry and has no gaps. Starts are
        // capped at 8191 so that at least one day remains.
        const int exit_start = every_day ? start : std::min(start + next(40), 8191);
        const int add_start = std::min(start + next(40), 8191);
        entry.load(start, signals(length, every, every_day ? 0 : 11));
        exit.load(exit_start, signals(std::min(length, 8192 - exit_start), every, every_day ? 0 : 7));
        add.load(add_start, signals(std::min(length, 8192 - add_start), every * 2, 5));
        const int limit = 1 + next(4), days = ages[next(5)];
        const bool closeall = next(2) == 0;
        // Either bound may cut into the inputs. A window ending before they start is possible too,
        // and is dealt with as an empty range below.
        const int from = next(3) == 0 ? start + next(length) : 0, to = next(3) == 0 ? from + next(8192 - from) + 1 : 8192;
        SCOPED_TRACE(testing::Message() << "round " << round << " limit " << limit << " days " << days);
        ReversalPositioner rp(entry, add, exit, limit, days, closeall);
        const DayByDayPositioner walk(entry, add, exit, limit, days, closeall, from, to);
        const int result = rp.set(from, to);
        // With no common day there is nothing to compare, but set must report it with a negative
        // result.
        if (walk.begin >= walk.end) {
            EXPECT_LT(result, 0);
            continue;
        }
        ASSERT_EQ(result, 0);
        ASSERT_EQ(rp.begin(), walk.begin);
        ASSERT_EQ(rp.end(), walk.end);
        walks_of_signal_days += every_day;
        for (int i = walk.begin; i < walk.end; ++i) {
            ASSERT_EQ(rp.is_valid(i), walk.valid[i]) << i;
            // Values are compared on invalid days too, so the positioner must hold 0 there as the
            // walk does.
            ASSERT_EQ(rp.get(i), walk.trades[i]) << i;
        }
    }
    // Guards against a change to the generator that leaves too few rounds with comparable ranges,
    // which would let the test pass without exercising them.
    EXPECT_GT(walks_of_signal_days, 50) << "the inputs without missing days";
}
