/*
 * Drives the window engines over short sequences with gaps and compares ranges, values and hook
 * calls with results worked out by hand. Small subclasses supply the hooks: the moving engines
 * keep a running value and a log, the others compute elem() from the current and previous valid
 * values. Each test builds its inputs, builds a node on them, calls set(0, 8192) and then reads
 * the node. Here set() returns the length of the output range, or -1 when none is left. Running
 * values and logs are not cleared, so a node is set once.
 */
#include "sequence_fixture.h"

#include <ledra/last2_iterator.h>
#include <ledra/last_n_iterator.h>
#include <ledra/moving_fifo.h>
#include <ledra/moving_iterator.h>

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace ledra {
namespace {

using test::Real;

// Prints the range, then only the valid positions. A position inside the range but missing from
// the list is invalid, so one string checks range, gaps and values.
template <class S> std::string dump(const S& s)
{
    std::ostringstream out;
    out << s.begin() << ' ' << s.end() << " |";
    for (int i = s.begin(); i < s.end(); ++i) {
        if (s.is_valid(i)) out << ' ' << i << '=' << s.get(i);
    }
    return out.str();
}

// A moving sum that logs its hooks; get_elem refuses a sum equal to `refuse`.
class LoggedSum : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    LoggedSum(RealSequence& input, int n, float refuse = -1) : MovingFIFO(input, n), refuse_(refuse) {}
    std::string log;

protected:
    void push(float v) override
    {
        sum_ += v;
        log.append("+").append(text(v));
    }
    // Called for a full window, after the newest value is pushed and before the oldest is popped.
    // Returning false leaves the position invalid, but the pop still follows, so the next sum is
    // right.
    bool get_elem(float& out) override
    {
        log.append("=").append(text(sum_));
        out = sum_;
        return sum_ != refuse_;
    }
    void pop(float v) override
    {
        sum_ -= v;
        log.append("-").append(text(v));
    }

private:
    static std::string text(float v)
    {
        std::ostringstream os;
        os << v;
        return os.str();
    }
    float sum_ = 0;
    float refuse_;
};

// With n 3 the range starts at 100 + 3 - 1 = 102, although 102 is invalid, and its length is 105 -
// 102 = 3. The first sum waits for the third valid value, at 103. With n 5 the four valid values
// never fill the window, so nothing is output.
TEST(MovingFIFO, WindowOfTheLastNValidValues)
{
    struct Case {
        const char* name;
        int n;
        float refuse;
        int result;
        std::string expected, log;
    };
    // Valid 100, 101, 103, 104 holding 1, 2, 3, 4; 102 invalid.
    const Case cases[] = {
        {"n 3", 3, -1, 3, "102 105 | 103=6 104=9", "+1+2+3=6-1+4=9-2"},
        {"n 1", 1, -1, 5, "100 105 | 100=1 101=2 103=3 104=4", "+1=1-1+2=2-2+3=3-3+4=4-4"},
        {"refused output", 2, 5, 4, "101 105 | 101=3 104=7", "+1+2=3-1+3=5-2+4=7-3"},
        {"more n than values", 5, -1, -1, "", "+1+2+3+4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Real input(100, 105, {{100, 1}, {101, 2}, {103, 3}, {104, 4}}, -2);
        LoggedSum sum(input, c.n, c.refuse);
        EXPECT_EQ(sum.set(0, 8192), c.result);
        if (c.result >= 0) {
            EXPECT_EQ(dump(sum), c.expected);
        }
        EXPECT_EQ(sum.log, c.log);
        EXPECT_EQ(sum.exp(), -2);
        EXPECT_FALSE(sum.is_valid(102));
    }
}

TEST(MovingFIFO, LengthParameterLeavesTheLag)
{
    struct Source : Real {
        using Real::Real;
        int days() { return requested_days(); }
    };
    Source input(0, 4, {{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    LoggedSum sum(input, 3);
    // Parameter 1 is refused. Parameter 2 is the length, cut from 2.7 to 2, which gives the range
    // [1, 4). The input still reports 2 days, matching the constructed length 3 less one.
    EXPECT_EQ(sum.set_param(1, 2), -1);
    EXPECT_EQ(sum.set_param(2, 2.7f), 0);
    EXPECT_EQ(sum.set(0, 8192), 3);
    EXPECT_EQ(input.days(), 2);
}

// Sum of a and b over the window; both must be valid.
class PairSum : public MovingFIFO2<float, RealSequence, PercentageSequence> {
public:
    PairSum(RealSequence& a, RealSequence& b, int n) : MovingFIFO2(a, b, n) {}
    std::string log;

protected:
    void push(float a, float b) override
    {
        sum_ += a + b;
        log.append("+").append(std::to_string(static_cast<int>(a))).append(",").append(std::to_string(static_cast<int>(b)));
    }
    bool get_elem(float& out) override
    {
        out = sum_;
        return true;
    }
    void pop(float a, float b) override
    {
        sum_ -= a + b;
        log.append("-").append(std::to_string(static_cast<int>(a))).append(",").append(std::to_string(static_cast<int>(b)));
    }

private:
    float sum_ = 0;
};

// The ranges meet in [1, 6), and n 2 moves the start to 2. Position 3 is invalid in b, so a's 4 is
// never pushed and the window at 4 gives 3 + 20 + 5 + 40 = 68.
TEST(MovingFIFO2, PositionsWhereTheSecondIsInvalidAreSkipped)
{
    Real a(0, 6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}, -1);
    Real b(1, 8, {{1, 10}, {2, 20}, {4, 40}, {5, 50}});
    PairSum sum(a, b, 2);
    EXPECT_EQ(sum.set(0, 8192), 4);
    EXPECT_EQ(dump(sum), "2 6 | 2=35 4=68 5=101");
    EXPECT_EQ(sum.log, "+2,10+3,20-2,10+5,40-3,20+6,50-5,40");
    EXPECT_EQ(sum.exp(), -1);

    Real far(10, 20, {{12, 1}});
    PairSum none(a, far, 1);
    EXPECT_EQ(none.set(0, 8192), -1);
}

// The window's values joined, the first value marked.
class Joined : public MovingIterator<float, RealSequence, RealSequence> {
public:
    Joined(RealSequence& input, int n) : MovingIterator(input, n) {}
    std::string log;

protected:
    void first(float v) override
    {
        value_ = v;
        log.append("|").append(std::to_string(static_cast<int>(v)));
    }
    void push(float v) override
    {
        value_ = value_ * 10 + v;
        log.append(",").append(std::to_string(static_cast<int>(v)));
    }
    bool get_elem(float& out) override
    {
        out = value_;
        return true;
    }

private:
    float value_ = 0;
};

// A window that runs out of values gives no output and ends the walk: with n 3 the log closes with
// 4,5 and no window starts at 5.
TEST(MovingIterator, RebuildsEachWindow)
{
    struct Case {
        const char* name;
        int n;
        int result;
        std::string expected, log;
    };
    // Valid 10-14 holding 1-5, 15 invalid, range [10, 16).
    const Case cases[] = {
        {"n 3", 3, 4, "12 16 | 12=123 13=234 14=345", "|1,2,3|2,3,4|3,4,5|4,5"},
        {"n 1", 1, 6, "10 16 | 10=1 11=2 12=3 13=4 14=5", "|1|2|3|4|5"},
        {"n 6", 6, -1, "", "|1,2,3,4,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Real input(10, 16, {{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}});
        Joined joined(input, c.n);
        EXPECT_EQ(joined.set(0, 8192), c.result);
        if (c.result >= 0) {
            EXPECT_EQ(dump(joined), c.expected);
        }
        EXPECT_EQ(joined.log, c.log);
    }
}

TEST(WindowEngines, LengthsBeyondTheIntegersAreHeldToThem)
{
    // A swept length far outside int: too long never fills, too short or NaN is a window of one.
    struct Case {
        float length;
        int fifo, iterator;
    };
    const Case cases[] = {
        {3e9f, -1, -1},
        {-3e9f, 4, 4},
        {std::numeric_limits<float>::quiet_NaN(), 4, 4},
    };
    // Both nodes are built with length 2, which would give 3 positions, so an ignored parameter
    // cannot produce either expected result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Real input(0, 4, {{0, 1}, {1, 2}, {2, 3}, {3, 4}});
        LoggedSum sum(input, 2);
        Joined joined(input, 2);
        ASSERT_EQ(sum.set_param(2, c.length), 0);
        ASSERT_EQ(joined.set_param(2, c.length), 0);
        EXPECT_EQ(sum.set(0, 8192), c.fifo);
        EXPECT_EQ(joined.set(0, 8192), c.iterator);
    }
}

// Current minus previous (and the one before, for N = 3).
template <class T, class Output, int N> class Change : public LastNIterator<T, Output, N> {
public:
    explicit Change(RealSequence& input) : LastNIterator<T, Output, N>(input) {}

protected:
    // w[0] is the current valid value and w[1] the valid one before it; w[2] is read only when N
    // is not 2.
    T elem(float const* const w) override
    {
        return static_cast<T>(N == 2 ? w[0] - w[1] : w[0] - w[1] - w[2]);
    }
};

class PositioningChange : public Change<short, Positioning, 2> {
public:
    using Change::Change;
};

// The range starts one past the first valid position for N = 2 (5 + 1 = 6) and one past the second
// for N = 3 (6 + 1 = 7), even where that position is invalid.
TEST(LastNIterator, OutputFromCurrentAndPreviousValidValues)
{
    Real input(4, 10, {{5, 1}, {6, 4}, {8, 9}, {9, 20}}, -2);
    Change<float, RealSequence, 2> two(input);
    Change<float, RealSequence, 3> three(input);
    PositioningChange signal(input);
    EXPECT_EQ(two.set(0, 8192), 4);
    EXPECT_EQ(dump(two), "6 10 | 6=3 8=5 9=11");
    EXPECT_EQ(two.exp(), 0);
    EXPECT_EQ(three.set(0, 8192), 3);
    EXPECT_EQ(dump(three), "7 10 | 8=4 9=7");
    EXPECT_EQ(signal.set(0, 8192), 4);
    EXPECT_EQ(dump(signal), "6 10 | 6=3 8=5 9=11");

    Real single(0, 3, {{1, 5}});
    Change<float, RealSequence, 2> nothing(single);
    EXPECT_EQ(nothing.set(0, 8192), 1); // the range keeps its last position, without a value
    // The only value is on the last position, so the start would be 3, the end of the range.
    Real last(0, 3, {{2, 5}});
    Change<float, RealSequence, 2> none(last);
    EXPECT_EQ(none.set(0, 8192), -1);
}

class Spread2 : public Last2Iterator2<float, RealSequence> {
public:
    Spread2(RealSequence& a, RealSequence& b) : Last2Iterator2(a, b) {}

protected:
    float elem(float const* const a, float const* const b) override { return (a[0] - b[0]) * 100 + (a[1] - b[1]); }
};

class Spread3 : public Last2Iterator3<float, RealSequence> {
public:
    Spread3(RealSequence& a, RealSequence& b, RealSequence& c) : Last2Iterator3(a, b, c) {}

protected:
    float elem(float const* const a, float const* const b, float const* const c) override
    {
        return a[0] + b[0] + c[0] - a[1] - b[1] - c[1];
    }
};

// At 4 both inputs step back to 2, because b is invalid at 3, although a has a value there: (50 -
// 4) * 100 + (30 - 2) = 4628.
TEST(Last2Iterator, PreviousValuesSkipPositionsWhereAnyInputIsInvalid)
{
    Real a(0, 6, {{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}, {5, 60}});
    Real b(1, 9, {{1, 1}, {2, 2}, {4, 4}, {5, 5}});
    Spread2 two(a, b);
    EXPECT_EQ(two.set(0, 8192), 4);
    EXPECT_EQ(dump(two), "2 6 | 2=2819 4=4628 5=5546");

    Real c(0, 10, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    Spread3 three(a, b, c);
    EXPECT_EQ(three.set(0, 8192), 4);
    EXPECT_EQ(dump(three), "2 6 | 2=11 4=22 5=11");

    Real one(5, 6, {{5, 1}});
    Spread3 short_range(a, b, one);
    EXPECT_EQ(short_range.set(0, 8192), -1);
    Real disjoint(20, 30, {{20, 1}});
    Spread2 apart(a, disjoint);
    EXPECT_EQ(apart.set(0, 8192), -1);
}

} // namespace
} // namespace ledra
