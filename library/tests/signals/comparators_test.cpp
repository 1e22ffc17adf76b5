/*
 * Checks the comparators that turn real sequences into signals, and the percent bands that scale a
 * sequence. A node is built on a Series, computed with set(0, 8192) and compared with a rendered
 * string, where a dash is a position outside the range and a star an invalid one. A longer random
 * series is checked value by value against plain comparisons.
 */
#include "series_fixture.h"

#include <ledra/comparators.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

using namespace ledra;
using namespace sigtest;

namespace {

using ConstantFactory = std::function<std::unique_ptr<Positioning>(RealSequence&, float, short)>;

// Hides the comparator type behind a common factory signature, so one table can hold different
// classes and the loop can build each on its own Series.
template <class C> ConstantFactory constant_comparator() {
    return [](RealSequence& x, float c, short s) { return std::make_unique<C>(x, c, s); };
}

struct ConstantCase {
    const char* name;
    ConstantFactory make;
    short signal;
    const char* expected;
};

// Starts at position 5 so the range begins and ends inside a block of eight.
const std::vector<float> Values = {1, 2, NA, 3, 2, 1, 2, 5, 6, 7, 2, 0};

// The constant is 2 and the values contain it several times, so both greater and less must give 0
// there. With signal 0 a match looks like a mismatch, yet the gap at 7 stays invalid.
TEST(ConstantComparators, CompareStrictlyAndKeepInvalidPositions) {
    const ConstantCase cases[] = {
        {"greater", constant_comparator<RealSequenceConstantGreater>(), 3, "- 0 0 * 3 0 0 0 3 3 3 0 0 -"},
        {"less", constant_comparator<RealSequenceConstantLess>(), -1, "- -1 0 * 0 0 -1 0 0 0 0 0 -1 -"},
        {"equal", constant_comparator<RealSequenceConstantEqual>(), 1, "- 0 1 * 0 1 0 1 0 0 0 1 0 -"},
        {"not equal", constant_comparator<RealSequenceConstantNotEqual>(), 1, "- 1 0 * 1 0 1 0 1 1 1 0 1 -"},
        {"zero signal", constant_comparator<RealSequenceConstantNotEqual>(), 0, "- 0 0 * 0 0 0 0 0 0 0 0 0 -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Series x(5, Values);
        auto cmp = c.make(x, 2.0f, c.signal);
        EXPECT_EQ(cmp->set(0, 8192), 12);
        EXPECT_EQ(render(*cmp, 4, 18), c.expected);
        EXPECT_EQ(cmp->exp(), 0);
    }
}

TEST(ConstantComparators, ConstantIsParameterTwo) {
    Series x(5, Values);
    RealSequenceConstantGreater cmp(x, 2.0f, 1);
    EXPECT_EQ(cmp.set_param(2, 5.0f), 0);
    EXPECT_EQ(cmp.set_param(3, 5.0f), -1);
    EXPECT_GE(cmp.set(0, 8192), 0);
    EXPECT_EQ(render(cmp, 5, 17), "0 0 * 0 0 0 0 0 1 1 0 0");
}

// The vector loop against a plain comparison over a whole window of values that often equal the
// constant.
TEST(ConstantComparators, WholeWindowMatchesPlainComparison) {
    // The fixed seed repeats the same values on each run. The range is [13, 8189), so neither end
    // is a multiple of eight.
    std::mt19937 rng(7);
    std::vector<float> values(8192 - 13 - 3);
    for (auto& v : values)
        v = static_cast<float>(rng() % 5);
    Series x(13, values);
    RealSequenceConstantGreater gt(x, 2.0f, 4);
    RealSequenceConstantLess lt(x, 2.0f, -4);
    RealSequenceConstantEqual eq(x, 2.0f, 1);
    EXPECT_GE(gt.set(0, 8192), 0);
    EXPECT_GE(lt.set(0, 8192), 0);
    EXPECT_GE(eq.set(0, 8192), 0);
    for (int i = x.begin(); i < x.end(); ++i) {
        const float v = x.get(i);
        ASSERT_EQ(gt.get(i), v > 2 ? 4 : 0) << i;
        ASSERT_EQ(lt.get(i), v < 2 ? -4 : 0) << i;
        ASSERT_EQ(eq.get(i), v == 2 ? 1 : 0) << i;
    }
}

// [3, 13) and [5, 17) meet in [5, 13), 8 positions. Position 7 is missing in b and 8 in a, and
// either gap makes the result invalid.
TEST(BinaryComparators, IntersectRangesAndCombineInvalidPositions) {
    Series a(3, {1, 2, 1, 4, 5, NA, 7, 8, 9, 10});
    Series b(5, {3, 3, NA, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    RealSequenceGreater gt(a, b, 2);
    RealSequenceLess lt(a, b, 2);
    RealSequenceEqual same(a, a, 5);
    EXPECT_EQ(gt.set(0, 8192), 8);
    EXPECT_EQ(render(gt, 4, 14), "- 0 2 * * 2 2 2 2 -");
    EXPECT_GE(lt.set(0, 8192), 0);
    EXPECT_EQ(render(lt, 4, 14), "- 2 0 * * 0 0 0 0 -");
    EXPECT_GE(same.set(0, 8192), 0);
    EXPECT_EQ(render(same, 2, 14), "- 5 5 5 5 5 * 5 5 5 5 -");

    Series far(100, {1, 2});
    RealSequenceEqual disjoint(a, far, 1);
    EXPECT_EQ(disjoint.set(0, 8192), -1);
}

// The parameter is a percentage, both in the constructor and in set_param(): 10 turns 200 into 220
// above, and 50 turns it into 100 below. set() runs again after the change, before the new values
// are read.
TEST(PercentBands, ScaleByPercentAndConvertTheParameter) {
    Series x(0, {100, 200});
    RealSequenceConstantAbove above(x, 10);
    RealSequenceConstantBelow below(x, 10);
    EXPECT_GE(above.set(0, 8192), 0);
    EXPECT_GE(below.set(0, 8192), 0);
    EXPECT_FLOAT_EQ(above.get(1), 220);
    EXPECT_FLOAT_EQ(below.get(0), 90);
    EXPECT_EQ(above.set_param(2, 50), 0);
    EXPECT_EQ(below.set_param(2, 50), 0);
    EXPECT_GE(above.set(0, 8192), 0);
    EXPECT_GE(below.set(0, 8192), 0);
    EXPECT_FLOAT_EQ(above.get(0), 150);
    EXPECT_FLOAT_EQ(below.get(1), 100);
}

} // namespace
