/*
 * Pins down how sequences of floats, doubles and signals store, summarise and print values that
 * may be missing. Each test builds its own objects and shares no state with the others. The
 * fixture first marks every position invalid and then sets the listed ones, so a position left out
 * of the list stands for a missing value. Small subclasses at the end open the signal operations
 * that the tests need to call: dropping duplicates and taking range and flags from price-like
 * series.
 */
#include "sequence_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

namespace ledra {
namespace {

using test::Doubles;
using test::Percent;
using test::Real;
using test::Signals;

TEST(SequenceStorage, StartsEmptyAndInvalid) {
    auto s = std::make_unique<Real>();
    EXPECT_EQ(s->begin(), 0);
    EXPECT_EQ(s->end(), 0);
    EXPECT_EQ(s->exp(), 0);
    // These positions lie outside the empty range [0, 0), so the flags and values themselves must
    // be initialised at construction.
    for (int pos : {0, 1, 4095, 8191}) {
        EXPECT_FALSE(s->is_valid(pos));
        EXPECT_EQ(s->get(pos), 0.0f);
    }
}

TEST(SequenceStorage, AlignedOnTheHeapAndOnTheStack) {
    auto aligned = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; };
    for (int k = 0; k < 4; ++k) {
        std::unique_ptr<Real> heap(new Real);
        EXPECT_TRUE(aligned(heap.get()));
        EXPECT_TRUE(aligned(heap->dptr(0)));
        // The file and line form of new must return memory with the same alignment, and memory
        // that the plain delete in unique_ptr can release.
        std::unique_ptr<Signals> placed(new (__FILE__, __LINE__) Signals);
        EXPECT_TRUE(aligned(placed->dptr(0)));
    }
    Real stack;
    EXPECT_TRUE(aligned(stack.dptr(0)));
    EXPECT_TRUE(aligned(stack.vbegin(13)));
    // The vector start for 13 is position 8, five elements earlier, so code reading from it also
    // meets positions before the one asked for.
    EXPECT_EQ(reinterpret_cast<const float*>(stack.vbegin(13)), stack.dptr(8));
}

TEST(SequenceStorage, CopyTakesRangeFlagsAndValues) {
    Real a(10, 14, {{10, 1.5f}, {12, 2.5f}}, -2);
    Real b(a);
    EXPECT_EQ(b.begin(), 10);
    EXPECT_EQ(b.end(), 14);
    EXPECT_EQ(b.exp(), -2);
    EXPECT_TRUE(b.is_valid(12));
    EXPECT_FALSE(b.is_valid(11));
    EXPECT_EQ(b.get(12), 2.5f);
}

TEST(SequenceAccess, GetCountsValidPositions) {
    // Valid 10, 12, 13 holding 1, 2, 3 in range [10, 15).
    Real s(10, 15, {{10, 1}, {12, 2}, {13, 3}});
    struct Case {
        int pos, n;
        float expected;
    };
    // A negative n counts valid positions strictly before pos, a positive n strictly after it, and
    // 0 reads pos itself. From 13, n = -2 passes 12 and lands on 10, giving 1; n = -3 runs out and
    // gives 0. The start may lie outside the range, as 100 and 0 do.
    const Case cases[] = {
        {13, -1, 2}, {13, -2, 1}, {13, -3, 0}, {12, -1, 1}, {10, -1, 0}, {100, -1, 3},
        {10, 1, 2},  {10, 2, 3},  {13, 1, 0},  {0, 1, 1},   {11, 0, 0},  {12, 0, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.get(c.pos, c.n), c.expected) << "pos " << c.pos << " n " << c.n;
}

TEST(SequenceAccess, SetElemWidensTheRange) {
    Real s(10, 12, {{10, 1}, {11, 1}});
    s.set_elem(5, 7.0f);
    EXPECT_EQ(s.begin(), 5);
    EXPECT_TRUE(s.is_valid(5));
    EXPECT_FALSE(s.is_valid(6)); // taken into the range with the flag it had
    // The end is exclusive, so setting position 20 moves it to 21.
    s.set_elem(20, 8.0f);
    EXPECT_EQ(s.end(), 21);
    EXPECT_EQ(s.get(20), 8.0f);
}

TEST(SequenceStatistics, FloatOverValidPositions) {
    Real s(0, 10, {{2, 1}, {3, 3}, {7, -4}});
    // The interval may exceed the sequence's range; only valid positions inside both count.
    EXPECT_EQ(s.min(0, 8192), -4.0f);
    EXPECT_EQ(s.max(0, 5), 3.0f);
    // With no valid value, min and max return the largest and the lowest float. Only range()
    // reports the empty case, by returning false.
    EXPECT_EQ(s.min(8, 10), 3.4028235e38f);
    EXPECT_EQ(s.max(8, 10), -3.4028235e38f);
    float lo = 0, hi = 0;
    EXPECT_TRUE(s.range(lo, hi, 0, 8192));
    EXPECT_EQ(lo, -4.0f);
    EXPECT_EQ(hi, 3.0f);
    EXPECT_FALSE(s.range(lo, hi, 8, 10));
    EXPECT_FALSE(s.range(lo, hi, 20, 30));
    float total = 0;
    // sum returns the number of values and hands back the total separately: 1 + 3 - 4 is 0 over
    // three values.
    EXPECT_EQ(s.sum(total, 0, 8192), 3);
    EXPECT_EQ(total, 0.0f);
    EXPECT_EQ(s.average(2, 4), 2.0f);

    float mean = 0, dev = 0;
    // The deviation divides by n - 1: for 1 and 3, (2 * 10 - 16) / (2 * 1) is 2, and its root is
    // expected.
    EXPECT_EQ(s.sd(mean, dev, 2, 4), 2);
    EXPECT_EQ(mean, 2.0f);
    EXPECT_FLOAT_EQ(dev, std::sqrt(2.0f));
}

TEST(SequenceStatistics, FloatConstantSeriesDeviatesByZero) {
    // Rounding may leave n * sum of squares just below the squared sum: the deviation is 0.
    const std::pair<float, int> cases[] = {{0.1f, 8}, {0.1f, 12}, {1.1f, 3}, {1.1f, 10}};
    for (auto [value, n] : cases) {
        Real s;
        for (int i = 0; i < n; ++i) s.set_elem(i, value);
        // dev starts at -1 so that an output left unwritten fails the check below.
        float mean = 0, dev = -1;
        EXPECT_EQ(s.sd(mean, dev, 0, n), n);
        EXPECT_EQ(dev, 0.0f) << value << " x " << n;
    }
}

TEST(SequenceStatistics, ShortWithoutValidValuesDoesNotDivide) {
    Signals s(0, 10, {{2, 4}, {5, 8}});
    EXPECT_EQ(s.min(6, 9), 32767);
    EXPECT_EQ(s.max(6, 9), -32768);
    EXPECT_EQ(s.average(6, 9), 0);
    // Both outputs start at -1 to show that sd writes zeros even when it finds no values.
    short mean = -1, dev = -1;
    EXPECT_EQ(s.sd(mean, dev, 6, 9), 0);
    EXPECT_EQ(mean, 0);
    EXPECT_EQ(dev, 0);
    EXPECT_EQ(s.sd(mean, dev, 0, 3), 1); // one value: no deviation
    EXPECT_EQ(mean, 4);
    EXPECT_EQ(dev, 0);
    EXPECT_EQ(s.sd(mean, dev, 0, 10), 2);
    EXPECT_EQ(mean, 6);
    EXPECT_EQ(dev, 2); // sqrt(8) truncated
}

std::string shown(const RealSequence& s, int pos) {
    std::ostringstream os;
    s.show(os, pos);
    return os.str();
}

TEST(SequenceText, ValuesInSixColumns) {
    Real real(0, 10, {{1, 3.14159f}, {2, 1234.5f}}, -2);
    Real whole(0, 10, {{1, 3.6f}}, 1);
    Percent pct(0, 10, {{1, 0.1234f}}, -2);
    struct Case {
        const RealSequence* s;
        int pos;
        const char* expected;
    };
    // The exponent sets the decimals: -2 gives two, and 1 gives none, so 3.6 prints as 4. Six
    // columns are a minimum, which 1234.50 exceeds. Percentages are scaled by 100. Positions such
    // as -1, 8192 and 70000 print a star, so the position must be checked before it is used as an
    // index.
    const Case cases[] = {
        {&real, 1, "  3.14"},    {&real, 2, "1234.50"},   {&real, 3, "     *"}, {&real, 20, "     *"},
        {&whole, 1, "     4"},   {&pct, 1, " 12.34"},     {&pct, 0, "     *"},  {&real, -1, "     *"},
        {&real, 8192, "     *"}, {&pct, 70000, "     *"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(*c.s, c.pos), c.expected) << "pos " << c.pos;
}

TEST(SequenceText, StreamStateIsRestored) {
    Percent pct(0, 10, {{1, 0.1234f}}, -2);
    std::ostringstream os;
    os.precision(9);
    os.setf(std::ios::scientific, std::ios::floatfield);
    const std::ios::fmtflags before = os.flags();
    // Position 1 holds a value and 3 does not, so both output paths must leave precision and flags
    // as they were.
    for (int pos : {1, 3}) {
        pct.show(os, pos);
        EXPECT_EQ(os.precision(), 9);
        EXPECT_EQ(os.flags(), before);
    }
    os << 0.5;
    EXPECT_EQ(os.str(), " 12.34     *5.000000000e-01");
}

TEST(SequenceText, Positioning) {
    Signals s(0, 10, {{1, 3}, {2, -2}, {3, 0}});
    struct Case {
        int pos;
        const char* expected;
    };
    // Signals take two columns: a sign with the value, a dot for a valid zero, a star for an
    // invalid position or one past the end.
    const Case cases[] = {{1, "+3"}, {2, "-2"}, {3, " ."}, {4, " *"}, {10, " *"}};
    for (const Case& c : cases) {
        std::ostringstream os;
        os.precision(3);
        s.show(os, c.pos);
        EXPECT_EQ(os.str(), c.expected) << "pos " << c.pos;
        EXPECT_EQ(os.precision(), 3);
    }
}

TEST(SequenceText, Names) {
    Real real;
    Signals sig;
    std::ostringstream os;
    real.show_name(os);
    sig.show_name(os);
    real.set_name("MA");
    sig.set_name("L");
    real.show_name(os);
    sig.show_name(os);
    EXPECT_EQ(os.str(), "     ? ?    MA L");
}

TEST(SequenceText, WholeSequence) {
    // Position 9 is invalid but still gets its line, because the output walks the whole range.
    Real s(8, 11, {{8, 1.5f}, {10, 2.3f}}, -1);
    std::ostringstream os;
    os << s;
    EXPECT_EQ(os.str(), "   8    1.5\n   9      *\n  10    2.3\n");
    Real empty;
    std::ostringstream none;
    none << empty;
    EXPECT_EQ(none.str(), "(empty sequence)\n");
}

TEST(SequenceText, DoublesShowLikeFloats) {
    Doubles d(0, 4, {{2, 0.125}}, -3);
    std::ostringstream os;
    d.show(os, 2);
    d.show(os, 1);
    d.show_name(os);
    EXPECT_EQ(os.str(), " 0.125     *     ?");
}

class Signal : public Signals {
public:
    using Signals::drop_duplicates;
    using Signals::Signals;
};

TEST(PositioningDropDuplicates, KeepsTheChosenSignalsAfterEachReset) {
    struct Case {
        const char* name;
        int first, last;
        std::vector<short> expected;
    };
    // Signals at 0..9; reset days at 3 and 7 (a signal on a reset day counts before the reset).
    const std::vector<short> values = {1, 0, -1, 1, 1, -1, 0, 1, 1, 1};
    // Signals of either sign share one count, zeros are skipped, and first and last are inclusive.
    // In the first case 0 is kept while 2 and 3 are dropped as second and third; the reset on day
    // 3 then makes 4 a first again.
    const Case cases[] = {
        {"first only", 1, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
        {"second and third", 2, 3, {0, 0, -1, 1, 0, -1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal s(0, 10, {});
        for (int i = 0; i < 10; ++i)
            s.set_elem(i, values[i]);
        // Only valid nonzero values reset, whatever their sign; the valid zeros at 0 and 8 do not.
        Signals reset(0, 10, {{0, 0}, {3, 1}, {7, -1}, {8, 0}});
        s.drop_duplicates(reset, c.first, c.last);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(s.get(i), c.expected[i]) << "pos " << i;
    }
}

} // namespace
} // namespace ledra

namespace ledra {
namespace {

// A positioning whose range and flags come from two price-like series, as the signals build theirs.
class FromTwo : public test::Signals {
public:
    // The range comes first: without an overlap the function returns false before touching the
    // flags.
    bool combine(const RealSequence& a, const RealSequence& b) {
        if (!set_common_range(a, b)) return false;
        set_common_invalid(a, b);
        return true;
    }
    void flags_of(const RealSequence& s) { copy_invalid_flags(s); }
};

TEST(PositioningFromRealSequences, CommonRangeAndFlags) {
    test::Real a(0, 20, {{3, 1}, {5, 1}, {6, 1}, {17, 1}});
    test::Real b(4, 30, {{3, 1}, {5, 1}, {17, 1}, {25, 1}});
    FromTwo p;
    ASSERT_TRUE(p.combine(a, b));
    EXPECT_EQ(p.begin(), 4);
    EXPECT_EQ(p.end(), 20);
    // The flags are checked beyond the common range [4, 20) too. Position 3 is valid in both
    // inputs and stays valid although it lies outside, so is_valid alone does not prove that a
    // position is in range.
    for (int pos = 0; pos < 32; ++pos)
        EXPECT_EQ(p.is_valid(pos), pos == 3 || pos == 5 || pos == 17) << pos;
    // Copying takes the flags of one series alone, so 6, invalid in b, becomes valid.
    p.flags_of(a);
    for (int pos = 4; pos < 20; ++pos)
        EXPECT_EQ(p.is_valid(pos), pos == 5 || pos == 6 || pos == 17) << pos;

    test::Real far(40, 50, {{45, 1}});
    EXPECT_FALSE(p.combine(a, far));
}

} // namespace
} // namespace ledra
