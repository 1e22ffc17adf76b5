/*
 * Checks signals that fire on the day a condition becomes true: day-to-day moves, reversals,
 * breaks of a level and crossings of two series. Each node compares a day with the valid day or
 * days before it, so its range starts later than its input and gaps are stepped over. Short series
 * are compared with rendered strings, where a dash is outside the range and a star is invalid.
 * Random walks are compared with a plain loop that applies the same rule day by day.
 */
#include "series_fixture.h"

#include <ledra/crossing_signals.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace ledra;
using namespace sigtest;

namespace {

struct OneInputCase {
    const char* name;
    std::function<std::unique_ptr<Positioning>(RealSequence&)> make;
    const char* expected; // positions 10 to 19
};

// Positions 10 to 18: a fall, a gap, a flat day, a rise, a plateau, a drop, a valley and a peak.
TEST(DayToDaySignals, CompareWithThePreviousValidValues) {
    // A reversal needs two earlier valid values and fires on the day that confirms it: the peak of
    // 8 at 17 is signalled at 18, the valley of 3 at 16 is signalled at 17. The plateau of 6 at 14
    // and 15 is no peak, since the comparison is strict. In the last case the lower level 7 lies
    // above the upper level 4, so the rise from 4 to 6 at 14 gives 0, and only the rise from 3 to
    // 8 at 17 reaches the upper test.
    const OneInputCase cases[] = {
        {"fell", [](RealSequence& x) { return std::make_unique<RealDelta<std::less<float>>>(x, 1); },
         "- 1 * 0 0 0 1 0 1 -"},
        {"rose", [](RealSequence& x) { return std::make_unique<RealDelta<std::greater<float>>>(x, 2); },
         "- 0 * 0 2 0 0 2 0 -"},
        {"crossed above 4",
         [](RealSequence& x) { return std::make_unique<BreakConstant<std::greater<float>>>(x, 4.0f, 1); },
         "- 0 * 0 1 0 0 1 0 -"},
        {"crossed below 4",
         [](RealSequence& x) { return std::make_unique<BreakConstant<std::less<float>>>(x, 4.0f, -1); },
         "- 0 * 0 0 0 -1 0 -1 -"},
        {"peak", [](RealSequence& x) { return std::make_unique<Reversal<std::greater<float>>>(x, 1); },
         "- - * 0 0 0 0 0 1 -"},
        {"valley", [](RealSequence& x) { return std::make_unique<Reversal<std::less<float>>>(x, -1); },
         "- - * 0 0 0 0 -1 0 -"},
        {"break out of 10 and 20 never fires below 10",
         [](RealSequence& x) { return std::make_unique<BreakOut>(x, 10.0f, 20.0f, -1, 1); }, "- 0 * 0 0 0 0 0 0 -"},
        {"upper level tested only at or above the lower",
         [](RealSequence& x) { return std::make_unique<BreakOut>(x, 7.0f, 4.0f, -1, 1); }, "- 0 * 0 0 0 0 1 -1 -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Series x(10, {5, 4, NA, 4, 6, 6, 3, 8, 2});
        auto signal = c.make(x);
        EXPECT_GT(signal->set(0, 8192), 0);
        EXPECT_EQ(render(*signal, 10, 20), c.expected);
    }
}

// With the constructed level 2 the signal would fire at 1, on the move from 1 to 3. Level 4 moves
// it to 2.
TEST(DayToDaySignals, LevelIsParameterTwo) {
    Series x(0, {1, 3, 5});
    BreakConstant<std::greater<float>> up(x, 2.0f, 1);
    EXPECT_EQ(up.set_param(2, 4.0f), 0);
    EXPECT_EQ(up.set_param(3, 4.0f), -1);
    EXPECT_GE(up.set(0, 8192), 0);
    EXPECT_EQ(render(up, 0, 3), "- 0 1");
}

// Staying beyond a level gives no second signal, as the repeated 25 shows. A jump over both
// levels, 25 to 5 or 5 to 30, gives only the signal of the level it ends beyond.
TEST(BreakOutSignals, FallThroughLowerAndRiseThroughUpper) {
    Series x(0, {15, 9, 12, 25, 25, 5, 30});
    BreakOut out(x, 10.0f, 20.0f, -1, 1);
    EXPECT_GE(out.set(0, 8192), 0);
    EXPECT_EQ(render(out, 0, 7), "- -1 0 1 0 -1 1");

    Series a(0, {5, 3, 6, 9}), low(0, {4, 4, 4, 4}), high(0, {8, 8, 8, 8});
    BreakOut2 out2(a, low, high, -1, 1);
    EXPECT_EQ(out2.set(0, 8192), 3);
    EXPECT_EQ(render(out2, 0, 4), "- -1 0 1");
}

// Equality does not count as beyond: above fires at 3, where 3 follows the touching 2, and not at
// 1 or 2.
TEST(CrossingSignals, TouchIsNoCrossingAndTheMoveBeyondIs) {
    Series a(0, {1, 2, 2, 3, 1}), b(0, {2, 2, 2, 2, 2});
    RealCross<std::greater<float>> above(a, b, 1);
    RealCross<std::less<float>> below(a, b, -1);
    EXPECT_GE(above.set(0, 8192), 0);
    EXPECT_GE(below.set(0, 8192), 0);
    EXPECT_EQ(render(above, 0, 5), "- 0 0 1 0");
    EXPECT_EQ(render(below, 0, 5), "- 0 0 0 -1");

    Series far(50, {1, 2});
    RealCross<std::greater<float>> none(a, far, 1);
    EXPECT_EQ(none.set(0, 8192), -1);
}

// Long enough for days taken several at once; a day missing from either series is no day of the
// signal, and the day after it compares with the last day both have (the 3 at 11 against the 1 at
// 9, not the 3 at 10).
TEST(CrossingSignals, DaysAfterAGapCompareWithTheLastDayBothSeriesHave) {
    Series a(0, {1, 3, 3, 1, 1, 3, NA, 1, 3, 1, 3, 3, 1, 1, 3, 1, 3, 3, 1, 3});
    Series b(0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, NA, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    RealCross<std::greater<float>> above(a, b, 1);
    RealCross<std::less<float>> below(a, b, -1);
    EXPECT_GT(above.set(0, 8192), 0);
    EXPECT_GT(below.set(0, 8192), 0);
    // The same holds for the gap in a: at 7 the 1 is compared with the 3 at 5, so below fires
    // there.
    EXPECT_EQ(render(above, 0, 20), "- 1 0 0 0 1 * 0 1 0 * 1 0 0 1 0 1 0 0 1");
    EXPECT_EQ(render(below, 0, 20), "- 0 0 -1 0 0 * -1 0 -1 * 0 -1 0 0 -1 0 0 -1 0");
}

// Random walks around each other with missing days in runs of one to five, falling anywhere among
// the days taken several at once (block edges included), one series starting on a missing day:
// every day of both crossings as a day-by-day walk gives it.
TEST(CrossingSignals, EveryDayIsWhatADayByDayWalkGives) {
    constexpr float NA = std::numeric_limits<float>::quiet_NaN();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        // Steps are -2 to 2; the cast to int comes before the subtraction because an unsigned
        // value would wrap. The level keeps moving through days that are blanked afterwards, so
        // the value after a gap can lie on the other side.
        auto walk = [&random](int days, float level) {
            std::vector<float> v;
            for (int d = 0; d < days; ++d) {
                level += static_cast<float>(static_cast<int>(random() % 5) - 2);
                v.push_back(level);
            }
            for (int d = 0; d < days; d += 1 + static_cast<int>(random() % 23)) {
                for (int k = d, run = 1 + static_cast<int>(random() % 5); k < d + run && k < days; ++k)
                    v[k] = NA;
            }
            return v;
        };
        std::vector<float> a_values = walk(300, 50), b_values = walk(290, 50);
        b_values[0] = NA;
        Series a(3, a_values), b(7, b_values);
        SCOPED_TRACE(seed);
        auto expect_walk = [&](auto&& node, auto cmp, short s) {
            ASSERT_GT(node.set(0, 8192), 0);
            // The shared range: a covers [3, 303) and b covers [7, 297).
            const int from = 7, to = 297;
            auto valid = [&](int i) { return a.is_valid(i) && b.is_valid(i); };
            int first = from;
            while (!valid(first))
                ++first;
            // The first day valid in both has nothing to compare with, so the output starts on the
            // day after it, even if that day is missing.
            ASSERT_EQ(node.begin(), first + 1);
            ASSERT_EQ(node.end(), to);
            // p is the last day valid in both series. It moves only after a valid day has been
            // checked, so a gap of any length is bridged.
            for (int i = first + 1, p = first; i < to; ++i) {
                ASSERT_EQ(node.is_valid(i), valid(i)) << i;
                if (!valid(i)) continue;
                const short expected = cmp(a.get(i), b.get(i)) && !cmp(a.get(p), b.get(p)) ? s : short(0);
                ASSERT_EQ(node.get(i), expected) << i;
                p = i;
            }
        };
        expect_walk(RealCross<std::greater<float>>(a, b, 1), std::greater<float>(), 1);
        expect_walk(RealCross<std::less<float>>(a, b, -1), std::less<float>(), -1);
    }
}

} // namespace
