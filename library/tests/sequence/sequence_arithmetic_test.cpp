/*
 * Checks arithmetic on float and short sequences at three levels: operations on a sequence in
 * place, the scalar and vector kernels, and the nodes that compute one sequence from others. In
 * each, a value counts only if its position lies in the range and is not flagged invalid, so the
 * tests compare range, flags and values together. The in-place tests change their operand
 * directly, while nodes leave their inputs alone and produce a result when set is called. The
 * kernel test runs both forms on identical random data and compares the memory afterwards.
 */
#include "sequence_fixture.h"

#include <ledra/sequence_kernels.h>
#include <ledra/sequence_operator.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace ledra {
namespace {

using test::Real;
using test::Signals;

// "begin end | pos=value ..." over the valid positions of the range.
template <class S> std::string dump(const S& s)
{
    // The stream's default precision of six digits shapes the expected strings, such as 0.60206
    // for log10 of 4. A negative zero prints as "-0", so the sign of zero is checked too.
    std::ostringstream out;
    out << s.begin() << ' ' << s.end() << " |";
    for (int i = s.begin(); i < s.end(); ++i) {
        if (s.is_valid(i)) out << ' ' << i << '=' << s.get(i);
    }
    return out.str();
}

// Values move from one valid position to another while the flags stay where they are. Going back
// by n moves begin just past the nth valid position: back 2 consumes 10 and 11 and starts at 12.
// Going forward moves end to the nth valid position from the last, so forward 2 ends at 13. A
// negative count reverses the direction.
TEST(SequenceShift, CountsValidPositions)
{
    struct Case {
        const char* name;
        bool backward;
        int n;
        std::string expected;
    };
    // Valid 10-14 holding 1-5, with 15 and 16 invalid in the range [10, 17).
    const Case consecutive[] = {
        {"back 2", true, 2, "12 17 | 12=1 13=2 14=3"},
        {"forward 2", false, 2, "10 13 | 10=3 11=4 12=5"},
        {"back -2 is forward 2", true, -2, "10 13 | 10=3 11=4 12=5"},
        {"back 0", true, 0, "10 17 | 10=1 11=2 12=3 13=4 14=5"},
        {"back 5", true, 5, "15 17 |"},
        {"forward 9", false, 9, "10 10 |"},
    };
    // Back 5 uses up the five values and leaves the invalid tail [15, 17), while forward 9 asks
    // for more than there are and leaves an empty range at begin.
    for (const Case& c : consecutive) {
        SCOPED_TRACE(c.name);
        Real s(10, 17, {{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}});
        c.backward ? s.shift_backward(c.n) : s.shift_forward(c.n);
        EXPECT_EQ(dump(s), c.expected);
    }
    // Valid 10, 12, 13 holding 1, 2, 3 with 11 invalid.
    const Case gap[] = {
        {"back 1", true, 1, "11 14 | 12=1 13=2"},
        {"forward 1", false, 1, "10 13 | 10=2 12=3"},
    };
    // Position 11 is skipped when counting: back 1 carries the value of 10 to 12, two places on,
    // and 11 stays invalid.
    for (const Case& c : gap) {
        SCOPED_TRACE(c.name);
        Real s(10, 14, {{10, 1}, {12, 2}, {13, 3}});
        c.backward ? s.shift_backward(c.n) : s.shift_forward(c.n);
        EXPECT_EQ(dump(s), c.expected);
        EXPECT_FALSE(s.is_valid(11));
    }
    // With no valid position there is nothing to count, and the range stays as it was instead of
    // collapsing.
    Real none(10, 14, {});
    none.shift_backward(3);
    EXPECT_EQ(dump(none), "10 14 |");
}

// The operand holds a positive, a negative and a zero value with gaps between them. The root of -2
// has no value, and neither has the logarithm of -2 or 0, so those positions turn invalid and
// vanish from the dump instead of holding NaN or an infinity.
TEST(SequenceConstant, TouchesOnlyValidPositions)
{
    struct Case {
        const char* name;
        std::function<void(Real&)> op;
        std::string expected;
    };
    const Case cases[] = {
        {"add", [](Real& s) { s += 1.5f; }, "0 8 | 1=5.5 2=-0.5 5=1.5 6=10.5"},
        {"subtract", [](Real& s) { s -= 1; }, "0 8 | 1=3 2=-3 5=-1 6=8"},
        {"multiply", [](Real& s) { s *= 2; }, "0 8 | 1=8 2=-4 5=0 6=18"},
        {"divide", [](Real& s) { s /= 4; }, "0 8 | 1=1 2=-0.5 5=0 6=2.25"},
        {"abs", [](Real& s) { s.abs(); }, "0 8 | 1=4 2=2 5=0 6=9"},
        {"negate", [](Real& s) { s.negate(); }, "0 8 | 1=-4 2=2 5=-0 6=-9"},
        {"square", [](Real& s) { s.square(); }, "0 8 | 1=16 2=4 5=0 6=81"},
        {"square root", [](Real& s) { s.square_root(); }, "0 8 | 1=2 5=0 6=3"},
        {"log10", [](Real& s) { s.log10(); }, "0 8 | 1=0.60206 6=0.954243"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Real s(0, 8, {{1, 4}, {2, -2}, {5, 0}, {6, 9}});
        s.put(3, 4.0f); // invalid: must stay as it is
        c.op(s);
        EXPECT_EQ(dump(s), c.expected);
        EXPECT_EQ(s.get(3), 4.0f);
    }
}

// Dividing by a constant zero follows IEEE rules and leaves the flags alone, so 0 / 0 is a valid
// position holding NaN. Division by another sequence differs: there a zero divisor makes the
// position invalid.
TEST(SequenceConstant, FloatDivisionByZeroStoresInfinities)
{
    Real s(0, 4, {{0, 4}, {1, -2}, {2, 0}});
    s /= 0.0f;
    EXPECT_EQ(s.get(0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.get(1), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s.get(2)));
    EXPECT_TRUE(s.is_valid(0) && s.is_valid(1) && s.is_valid(2));
    EXPECT_FALSE(s.is_valid(3));
}

// Results keep the low 16 bits: 32767 + 1 becomes -32768, and 32767 squared is 1 modulo 65536.
// Quotients, roots and logarithms drop their fraction, so -4 / 3 is -1, the root of 32767 is 181
// and its log10 is 4. Integer division by zero has no result to store, hence a zero constant
// leaves the sequence untouched.
TEST(SequenceConstant, ShortArithmeticWrapsAndTruncates)
{
    struct Case {
        const char* name;
        std::function<void(Signals&)> op;
        std::string expected;
    };
    const Case cases[] = {
        {"add wraps", [](Signals& s) { s += 1; }, "0 4 | 0=-32768 1=-3 2=11 3=1"},
        {"divide truncates", [](Signals& s) { s /= 3; }, "0 4 | 0=10922 1=-1 2=3 3=0"},
        {"divide by 0 changes nothing", [](Signals& s) { s /= 0; }, "0 4 | 0=32767 1=-4 2=10 3=0"},
        {"abs", [](Signals& s) { s.abs(); }, "0 4 | 0=32767 1=4 2=10 3=0"},
        {"negate", [](Signals& s) { s.negate(); }, "0 4 | 0=-32767 1=4 2=-10 3=0"},
        {"square wraps", [](Signals& s) { s.square(); }, "0 4 | 0=1 1=16 2=100 3=0"},
        {"square root", [](Signals& s) { s.square_root(); }, "0 4 | 0=181 2=3 3=0"},
        {"log10", [](Signals& s) { s.log10(); }, "0 4 | 0=4 2=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signals s(0, 4, {{0, 32767}, {1, -4}, {2, 10}, {3, 0}});
        c.op(s);
        EXPECT_EQ(dump(s), c.expected);
    }
}

// The result covers the overlap, from the later begin 5 to the earlier end 9, and a position
// invalid in either operand is invalid in it. Drop rate is (a - b) / a, so at 5 it is (5 - 2) / 5
// = 0.6. The zero in b at 6 therefore makes the quotient invalid but gives a drop rate of 1.
TEST(SequenceWithSequence, RangeFlagsAndZeroDivisors)
{
    struct Case {
        const char* name;
        std::function<void(Real&, const Real&)> op;
        std::string expected;
    };
    // a: [2, 9) valid but 4; b: [5, 12) valid but 7, holding 0 at 6.
    const Case cases[] = {
        {"add", [](Real& a, const Real& b) { a += b; }, "5 9 | 5=7 6=6 8=10"},
        {"subtract", [](Real& a, const Real& b) { a -= b; }, "5 9 | 5=3 6=6 8=6"},
        {"multiply", [](Real& a, const Real& b) { a *= b; }, "5 9 | 5=10 6=0 8=16"},
        {"divide", [](Real& a, const Real& b) { a /= b; }, "5 9 | 5=2.5 8=4"},
        {"drop rate", [](Real& a, const Real& b) { a.drop_rate(b); }, "5 9 | 5=0.6 6=1 8=0.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Real a(2, 9, {{2, 1}, {3, 1}, {5, 5}, {6, 6}, {7, 7}, {8, 8}}, -2);
        Real b(5, 12, {{5, 2}, {6, 0}, {8, 2}, {9, 1}, {10, 1}, {11, 1}}, -4);
        c.op(a, b);
        EXPECT_EQ(dump(a), c.expected);
        // The left operand keeps its own exponent; the -4 of the right one is neither taken over
        // nor used to scale the values.
        EXPECT_EQ(a.exp(), -2);
    }
    // Drop rate divides by the left operand, so here it is a zero on the left that makes position
    // 0 invalid.
    Real zero_here(0, 4, {{0, 0}, {1, 2}});
    Real other(0, 4, {{0, 1}, {1, 1}});
    zero_here.drop_rate(other);
    EXPECT_EQ(dump(zero_here), "0 4 | 1=0.5");

    Real left(0, 10, {{3, 1}});
    Real right(20, 30, {{25, 1}});
    left += right;
    EXPECT_GE(left.begin(), left.end());
    EXPECT_TRUE(left.is_valid(3)); // only the range changed
}

// Zeros at each third position fall on different places within the two groups of eight, 0, 3 and 6
// in the first and 1, 4 and 7 in the second, so a flag written to the wrong place shows up.
TEST(SequenceWithSequence, ShortDivisionFlagsEveryZeroDivisor)
{
    Signals a(0, 16, {}), b(0, 16, {});
    for (int i = 0; i < 16; ++i) {
        a.set_elem(i, static_cast<short>(100 + i));
        b.set_elem(i, static_cast<short>(i % 3 == 0 ? 0 : 7));
    }
    Signals q(a);
    q /= b;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(q.is_valid(i), i % 3 != 0) << i;
        if (i % 3 != 0) {
            EXPECT_EQ(q.get(i), (100 + i) / 7) << i;
        }
    }
    // For the drop rate the zeros have to be on the left, so the operands change places and the
    // same positions are expected to be invalid.
    Signals r(b);
    r.drop_rate(a);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r.is_valid(i), i % 3 != 0) << i;
}

// Random operands with the awkward values mixed in: zeros of both signs, infinities, NaN, extremes.
struct KernelData {
    // The whole window of positions, the same 8192 that the nodes are asked to set.
    static constexpr int N = 8192;
    alignas(16) float fa[N], fb[N];
    alignas(16) short sa[N], sb[N];
    alignas(16) std::uint8_t inv[N], inv2[N];

    // The same seed has to give the same bytes, since the two forms are run on separately built
    // objects. About one float in seven and one short in five is an awkward value, and a quarter
    // of inv and a third of inv2 are flagged.
    explicit KernelData(unsigned seed)
    {
        std::mt19937 rng(seed);
        const float specials[] = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  3.4028235e38f,
                                  1e-40f,
                                  -4.0f};
        const short short_specials[] = {0, 1, -1, 32767, -32768, 10, -10, 181};
        std::uniform_real_distribution<float> real(-1000.0f, 1000.0f);
        for (int i = 0; i < N; ++i) {
            fa[i] = rng() % 7 == 0 ? specials[rng() % 10] : real(rng);
            fb[i] = rng() % 7 == 0 ? specials[rng() % 10] : real(rng);
            // Ordinary shorts come from the low 16 bits of the generator, so they span the full
            // range and sums and products overflow often.
            sa[i] = rng() % 5 == 0 ? short_specials[rng() % 8] : static_cast<short>(rng());
            sb[i] = rng() % 5 == 0 ? short_specials[rng() % 8] : static_cast<short>(rng());
            inv[i] = rng() % 4 == 0;
            inv2[i] = rng() % 3 == 0;
        }
    }
};

// Runs one kernel in both forms over the same data and stretches; the whole data must agree.
template <class F> void expect_same(const char* name, F run)
{
    for (unsigned seed : {1u, 2u}) {
        // The stretches cover the whole window, a long run with both ends off a multiple of eight,
        // exactly one group of eight, and two elements inside a group.
        for (auto [from, to] : {std::pair{0, 8192}, std::pair{3, 4097}, std::pair{8, 16}, std::pair{5, 7}}) {
            // Each object takes 114688 bytes, so both go on the heap rather than the stack.
            auto scalar = std::make_unique<KernelData>(seed);
            auto vector = std::make_unique<KernelData>(seed);
            run(true, *scalar, from, to);
            run(false, *vector, from, to);
            // A byte comparison is stricter than ==: it tells 0 from -0 and can match one NaN with
            // another. It also covers the flags and the elements outside the stretch, so a vector
            // write past either end is noticed. The array sizes are multiples of 16 and leave no
            // padding with undefined bytes between them.
            EXPECT_EQ(std::memcmp(scalar.get(), vector.get(), sizeof(KernelData)), 0)
                << name << " seed " << seed << " [" << from << ", " << to << ")";
        }
    }
}

TEST(SequenceKernels, VectorAndScalarAgreeBitForBit)
{
    using D = KernelData;
// The macro pastes the operation, constant and field into a lambda that needs no capture, and
// turns their text into the name shown on failure.
#define SAME_CONSTANT(op, c, field)                                                                                    \
    expect_same(#op " " #c, [](bool s, D& d, int f, int t) {                                                          \
        s ? ScalarKernels::op(d.field, d.inv, f, t, c) : VectorKernels::op(d.field, d.inv, f, t, c);                   \
    })
#define SAME_UNARY(op, field)                                                                                          \
    expect_same(#op " " #field, [](bool s, D& d, int f, int t) {                                                      \
        s ? ScalarKernels::op(d.field, d.inv, f, t) : VectorKernels::op(d.field, d.inv, f, t);                         \
    })
    SAME_CONSTANT(add_constant, 2.5f, fa);
    SAME_CONSTANT(subtract_constant, -0.75f, fa);
    SAME_CONSTANT(multiply_constant, 3.0f, fa);
    SAME_CONSTANT(divide_constant, 7.0f, fa);
    // Zero takes floats through infinities and NaN, and the shorts further down through the case
    // that changes nothing.
    SAME_CONSTANT(divide_constant, 0.0f, fa);
    SAME_UNARY(abs, fa);
    SAME_UNARY(negate, fa);
    SAME_UNARY(square, fa);
    SAME_UNARY(square_root, fa);
    SAME_UNARY(log10, fa);
    SAME_CONSTANT(add_constant, short(300), sa);
    SAME_CONSTANT(subtract_constant, short(-7), sa);
    SAME_CONSTANT(multiply_constant, short(-3), sa);
    SAME_CONSTANT(divide_constant, short(-3), sa);
    SAME_CONSTANT(divide_constant, short(0), sa);
    SAME_UNARY(abs, sa);
    SAME_UNARY(negate, sa);
    SAME_UNARY(square, sa);
    SAME_UNARY(square_root, sa);
    SAME_UNARY(log10, sa);
#undef SAME_CONSTANT
#undef SAME_UNARY

    // Operations with another sequence run over whole vectors from a multiple of 8.
#define SAME_BINARY(op, a, b)                                                                                          \
    expect_same(#op " " #a, [](bool s, D& d, int f, int t) {                                                          \
        f &= ~7;                                                                                                       \
        t = (t + 7) & ~7;                                                                                              \
        s ? ScalarKernels::op(d.a, d.b, f, t) : VectorKernels::op(d.a, d.b, f, t);                                     \
    })
// Division also needs the flags, because a zero divisor marks its position invalid. The stretch is
// rounded outwards for both forms: [3, 4097) becomes [0, 4104) and [5, 7) becomes [0, 8).
#define SAME_DIVISION(op, a, b)                                                                                        \
    expect_same(#op " " #a, [](bool s, D& d, int f, int t) {                                                          \
        f &= ~7;                                                                                                       \
        t = (t + 7) & ~7;                                                                                              \
        s ? ScalarKernels::op(d.a, d.b, d.inv, f, t) : VectorKernels::op(d.a, d.b, d.inv, f, t);                       \
    })
    SAME_BINARY(add, fa, fb);
    SAME_BINARY(subtract, fa, fb);
    SAME_BINARY(multiply, fa, fb);
    SAME_DIVISION(divide, fa, fb);
    SAME_DIVISION(drop_rate, fa, fb);
    SAME_BINARY(add, sa, sb);
    SAME_BINARY(subtract, sa, sb);
    SAME_BINARY(multiply, sa, sb);
    SAME_DIVISION(divide, sa, sb);
    SAME_DIVISION(drop_rate, sa, sb);
#undef SAME_BINARY
#undef SAME_DIVISION

    // The first source is also the destination, so this checks the kernel when it works in place.
    expect_same("or_flags", [](bool s, D& d, int f, int t) {
        s ? ScalarKernels::or_flags(d.inv, d.inv, d.inv2, f, t) : VectorKernels::or_flags(d.inv, d.inv, d.inv2, f, t);
    });
    // The counts include ones below, above and off a multiple of eight, two negative ones that
    // reverse the direction, and 9000, which exceeds the number of positions and shifts everything
    // out.
    for (int n : {1, 3, 40, -2, -17, 9000}) {
        expect_same("shifts", [n](bool s, D& d, int f, int t) {
            // The kernels change the range through b and e, which lie outside the compared data.
            // Storing them in sa, which the shifts do not use, brings them into the comparison;
            // 8192 fits in a short.
            int b = f, e = t;
            s ? ScalarKernels::shift_backward(d.fa, d.inv, b, e, n) : VectorKernels::shift_backward(d.fa, d.inv, b, e, n);
            d.sa[0] = static_cast<short>(b);
            d.sa[1] = static_cast<short>(e);
            // The forward shift needs the original stretch again, as the backward one has moved b
            // and e. It works on sb and inv2, so neither result overwrites the other.
            b = f, e = t;
            s ? ScalarKernels::shift_forward(d.sb, d.inv2, b, e, n) : VectorKernels::shift_forward(d.sb, d.inv2, b, e, n);
            d.sa[2] = static_cast<short>(b);
            d.sa[3] = static_cast<short>(e);
        });
    }
}

TEST(OperatorNodes, UnaryOperations)
{
    // One input serves all the cases, so a node that changed its source instead of its own values
    // would spoil the cases after it.
    Real input(10, 15, {{10, 1}, {11, 4}, {12, 9}, {13, 16}, {14, 25}}, -1);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<RealSequence>(Real&)> make;
        std::string expected;
    };
    const Case cases[] = {
        {"delay",
         [](Real& in) { return std::make_unique<SequenceUnaryOperator<RealSequence, seq_delay, int, 1>>(in, 2); },
         "12 15 | 12=1 13=4 14=9"},
        {"forward",
         [](Real& in) { return std::make_unique<SequenceUnaryOperator<RealSequence, seq_forward, int, 0>>(in, 3); },
         "10 12 | 10=16 11=25"},
        {"multiply",
         [](Real& in) {
             return std::make_unique<SequenceUnaryOperator<RealSequence, seq_multiply, float, 0>>(in, 0.5f);
         },
         "10 15 | 10=0.5 11=2 12=4.5 13=8 14=12.5"},
        {"square root",
         [](Real& in) {
             return std::make_unique<SequenceUnaryOperator<RealSequence, seq_square_root, int, 0>>(in, 0);
         },
         "10 15 | 10=1 11=2 12=3 13=4 14=5"},
    };
    // Delay by 2 puts the value of 10 at 12, and forward by 3 leaves 16 and 25 at the first two
    // positions. Scaling and roots keep the range. The exponent -1 is taken from the input in each
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = c.make(input);
        EXPECT_EQ(node->set(0, 8192), 0);
        EXPECT_EQ(dump(*node), c.expected);
        EXPECT_EQ(node->exp(), -1);
    }
}

TEST(OperatorNodes, DelayParameterAndLag)
{
    // Adds a way to read requested_days from outside, so the test can see the lag a node has
    // registered with its source.
    struct Source : Real {
        using Real::Real;
        int days() { return requested_days(); }
    };
    Source source(10, 15, {{10, 1}, {11, 2}, {12, 3}, {13, 4}, {14, 5}});
    SequenceUnaryOperator<RealSequence, seq_delay, int, 1> delay(source, 3);
    EXPECT_EQ(delay.set_param(1, 2.0f), -1);
    // Parameter 2 is the delay and 1 is refused. The value is cut to an integer, so 4.9 delays by
    // 4 and leaves a single value at 14.
    EXPECT_EQ(delay.set_param(2, 4.9f), 0);
    EXPECT_EQ(delay.set(0, 8192), 0);
    EXPECT_EQ(dump(delay), "14 15 | 14=1");
    EXPECT_EQ(delay.set_param(2, 5.0f), 0);
    // A delay of 5 uses up the five values, and a node with an empty result reports -1. The lag
    // registered at construction does not follow the parameter, so it is still 3 below.
    EXPECT_EQ(delay.set(0, 8192), -1);
    EXPECT_EQ(source.days(), 3); // lags stay as registered
}

// The value is held to the range of a short before it is converted, and NaN becomes 0. The
// addition itself still wraps: 1e6 is held to 32767 and gives 32765 for the input -2, while -1e6
// is held to -32768 and gives -32768 - 2 = 32766.
TEST(OperatorNodes, IntegerParametersAreHeldToTheirType)
{
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {1e6f, "0 2 | 0=32767 1=32765"},
        {-1e6f, "0 2 | 0=-32768 1=32766"},
        {-2.9f, "0 2 | 0=-2 1=-4"},
        {std::numeric_limits<float>::quiet_NaN(), "0 2 | 0=0 1=-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Signals input(0, 2, {{0, 0}, {1, -2}});
        SequenceUnaryOperator<Positioning, seq_add, short, 0> add(input, 0);
        ASSERT_EQ(add.set_param(2, c.value), 0);
        EXPECT_EQ(add.set(0, 8192), 0);
        EXPECT_EQ(dump(add), c.expected);
    }
}

// The ranges [0, 6) and [2, 10) overlap in [2, 6), where both operands are valid at 2 and 3. The
// quotients are 4 / 2 and 2 / 4, and the drop rates (4 - 2) / 4 = 0.5 and (2 - 4) / 2 = -1. Since
// a feeds three nodes, the later expectations also show that it is not modified.
TEST(OperatorNodes, BinaryOperations)
{
    Real a(0, 6, {{0, 8}, {1, 6}, {2, 4}, {3, 2}});
    Real b(2, 10, {{2, 2}, {3, 4}, {4, 1}});
    Real far(50, 60, {{55, 1}});
    SequenceBinaryOperator<RealSequence, divide_equal> quotient(a, b);
    SequenceBinaryOperator<RealSequence, drop_rate> drop(a, b);
    SequenceBinaryOperator<RealSequence, plus_equal> disjoint(a, far);
    EXPECT_EQ(quotient.set(0, 8192), 0);
    EXPECT_EQ(dump(quotient), "2 6 | 2=2 3=0.5");
    EXPECT_EQ(drop.set(0, 8192), 0);
    EXPECT_EQ(dump(drop), "2 6 | 2=0.5 3=-1");
    // Operands without a common position make the node fail, whereas += on the sequences
    // themselves just leaves an empty range.
    EXPECT_EQ(disjoint.set(0, 8192), -1);

    Signals p(0, 4, {{0, 1}, {1, -2}, {2, 3}});
    Signals q(0, 4, {{0, 2}, {1, 2}, {2, -1}, {3, 5}});
    // Position 3 is valid in q but not in p, so the product has no value there.
    SequenceBinaryOperator<Positioning, multiply_equal> product(p, q);
    SequenceUnaryOperator<Positioning, seq_negate, int, 0> negated(p, 0);
    SequenceUnaryOperator<Positioning, seq_add, short, 0> plus(p, 2);
    EXPECT_EQ(product.set(0, 8192), 0);
    EXPECT_EQ(dump(product), "0 4 | 0=2 1=-4 2=-3");
    EXPECT_EQ(negated.set(0, 8192), 0);
    EXPECT_EQ(dump(negated), "0 4 | 0=-1 1=2 2=-3");
    EXPECT_EQ(plus.set(0, 8192), 0);
    EXPECT_EQ(dump(plus), "0 4 | 0=3 1=0 2=5");
}

// A zero node is valid at each position of the window, so it does not narrow what it is combined
// with. A null node has an empty range, yet set still returns 0, so an empty result is not a
// failure here as it is for a delay that uses up its input.
TEST(OperatorNodes, ConstantNodes)
{
    auto zero = std::make_unique<ZeroSequence<RealSequence>>();
    auto flat = std::make_unique<ZeroSequence<Positioning>>();
    auto null = std::make_unique<NullSequence<RealSequence>>();
    EXPECT_EQ(zero->set(0, 8192), 0);
    EXPECT_EQ(flat->set(0, 8192), 0);
    EXPECT_EQ(null->set(0, 8192), 0);
    EXPECT_EQ(zero->begin(), 0);
    EXPECT_EQ(zero->end(), 8192);
    EXPECT_EQ(flat->end(), 8192);
    for (int pos = 0; pos < 8192; ++pos) {
        ASSERT_TRUE(zero->is_valid(pos) && flat->is_valid(pos)) << pos;
        ASSERT_EQ(zero->get(pos), 0.0f);
        ASSERT_EQ(flat->get(pos), 0);
    }
    EXPECT_EQ(null->begin(), null->end());
}

} // namespace
} // namespace ledra
