// The indicators that work over the valid values side by side, against what they are defined as:
// moving sums against the day-by-day walk, whether their sums are exact or not; moving extremes
// against the window-by-window computation for many window lengths; the directional indicators
// and fast %D against the nodes they are built from; the Bollinger band's average against the
// walk's, and the deviation of a series with missing days against that of its valid values side
// by side; momentum and rate of change against the day-by-day walk over many patterns of missing
// days; the relative strength and its index against the day-by-day walk over missing days and
// flat prices. Every value is compared bit for bit.
#include "series.h"

#include "dense_windows.h"

#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/sequence_operator.h>
#include <ledra/trend_indicators.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace ledra;
using namespace indtest;

namespace {

using WindowKernels = EveryKernelForm;

constexpr int Days = 3000;

// A series filled in place; also the holder of a composed result.
class Values : public RealSequence {
public:
    Values()
    {
        begin_ = 0;
        end_ = Days;
        exp_ = -2;
    }
    void put(int p, float v, bool valid)
    {
        values_[p] = v;
        invalid_[p] = valid ? 0 : 1;
    }
    void take(const RealSequence& from) { copy(from); }
    void range(int from, int to)
    {
        begin_ = from;
        end_ = to;
    }
    int set_node(int, int) override { return 0; }
};

::testing::AssertionResult identical(const RealSequence& got, const RealSequence& want)
{
    if (got.begin() != want.begin() || got.end() != want.end())
        return ::testing::AssertionFailure() << "range [" << got.begin() << ", " << got.end() << ") against ["
                                             << want.begin() << ", " << want.end() << ")";
    for (int i = got.begin(); i < got.end(); ++i) {
        if (got.is_valid(i) != want.is_valid(i))
            return ::testing::AssertionFailure() << "flag at " << i << ": " << got.is_valid(i);
        if (got.is_valid(i) && std::bit_cast<std::uint32_t>(got.get(i)) != std::bit_cast<std::uint32_t>(want.get(i)))
            return ::testing::AssertionFailure() << "value at " << i << ": " << got.get(i) << " against " << want.get(i);
    }
    return ::testing::AssertionSuccess();
}

// Kinds of values: prices on a tick, prices of any float, day-to-day differences of those, values
// spanning many orders of magnitude (their sums are not exact), tiny values down to subnormals
// beside ordinary ones, and signed values with zeros of both signs.
enum class Kind { ticks, floats, differences, magnitudes, subnormals, signed_zeros };

struct Random {
    std::uint32_t seed;
    float next()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
};

void fill(Values& x, Kind kind, std::uint32_t seed, bool gaps)
{
    Random r{seed};
    float price = 1000, previous = 1000;
    for (int p = 0; p < Days; ++p) {
        const bool valid = !gaps || r.next() >= 0.07f;
        previous = price;
        price *= 0.98f + 0.04f * r.next();
        float v = 0;
        switch (kind) {
        case Kind::ticks:
            v = std::round(price);
            break;
        case Kind::floats:
            v = price;
            break;
        case Kind::differences:
            v = price - previous;
            break;
        case Kind::magnitudes:
            v = std::ldexp(r.next() - 0.5f, static_cast<int>(r.next() * 80) - 40);
            break;
        case Kind::subnormals:
            v = r.next() < 0.5f ? std::ldexp(r.next(), -140) : r.next() * 4;
            break;
        case Kind::signed_zeros:
            v = r.next() < 0.3f ? (r.next() < 0.5f ? 0.0f : -0.0f) : std::round((r.next() - 0.5f) * 200) / 8;
            break;
        }
        x.put(p, v, valid);
    }
}

const Kind all_kinds[] = {Kind::ticks,      Kind::floats,     Kind::differences,
                          Kind::magnitudes, Kind::subnormals, Kind::signed_zeros};

// The moving sums as the day-by-day walk forms them: each entering value added to a double, the
// window's value that sum as a float, then the leaving value taken out. The range begins after
// the (n - 1)-th valid value; the flags are the input's.
template <class Keep> void walked_sums(const Values& x, int n, Keep keep, Values& out)
{
    out.take(x);
    std::deque<float> window;
    double sum = 0;
    int begin = x.begin();
    for (int i = x.begin(); i < x.end(); ++i) {
        if (!x.is_valid(i)) continue;
        const float v = keep(x.get(i));
        sum += v;
        window.push_back(v);
        if (static_cast<int>(window.size()) < n) {
            begin = i + 1;
            continue;
        }
        out.put(i, static_cast<float>(sum), true);
        sum -= window.front();
        window.pop_front();
    }
    out.range(begin, x.end());
}

float keep_all(float v) { return v; }
float keep_rises(float v) { return v > 0 ? v : 0.0f; }
float keep_falls(float v) { return v < 0 ? v : 0.0f; }

TEST_P(WindowKernels, MovingSumsAreTheWalksSums)
{
    for (Kind kind : all_kinds) {
        for (bool gaps : {false, true}) {
            for (int n : {1, 2, 3, 13, 64}) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + (gaps ? " with gaps" : "") +
                             ", n " + std::to_string(n));
                Net net;
                Values& x = net.add<Values>();
                fill(x, kind, 17u + static_cast<std::uint32_t>(kind), gaps);
                auto& all = net.add<MovingSum>(x, n);
                auto& rises = net.add<MovingPositiveSum>(x, n);
                auto& falls = net.add<MovingNegativeSum>(x, n);
                Values want;
                for (auto [node, keep] : {std::pair<RealSequence*, float (*)(float)>{&all, keep_all},
                                          {&rises, keep_rises},
                                          {&falls, keep_falls}}) {
                    ASSERT_GE(node->set(0, RealSequence::Size), 0);
                    walked_sums(x, n, keep, want);
                    EXPECT_TRUE(identical(*node, want));
                }
                // The average: each walked sum as a float divided by the length.
                auto& average = net.add<MovingAverage>(x, n);
                ASSERT_GE(average.set(0, RealSequence::Size), 0);
                walked_sums(x, n, keep_all, want);
                for (int i = want.begin(); i < want.end(); ++i)
                    if (want.is_valid(i)) want.put(i, want.get(i) / static_cast<float>(n), true);
                EXPECT_TRUE(identical(average, want));
            }
        }
    }
}

// Which values the window sums may take as exact: every value a multiple of the lowest value's last
// digit and the largest at most 2^38 times that digit, all finite; 0 and missing days count as none.
// Both forms of the test decide alike, wherever the odd value stands among the sixteen of a register.
TEST(ExactSums, BothFormsTakeThemOnlyWithinTheirDigits)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::vector<float> values;
        bool exact;
    } cases[] = {
        {{}, true},
        {{0.0f, -0.0f}, true},
        {{1000.5f, 1001.25f, 998.0f}, true},
        {{1.0f, std::ldexp(1.0f, 38)}, true},          // a power of two's digit is the value itself
        {{1.0f, std::ldexp(1.0f, 39)}, false},
        {{1.5f, std::ldexp(1.0f, 38)}, false},         // 1.5's last digit is 0.5
        {{1.5f, std::ldexp(1.0f, 37)}, true},
        {{-3.0f, std::ldexp(-1.0f, 38) * 1.5f}, true},
        {{std::ldexp(1.0f, -20), std::ldexp(1.0f, 18)}, true},
        {{std::ldexp(1.0f, -20), std::ldexp(1.0f, 19)}, false},
        {{1.0f, inf}, false},
        {{-inf}, false},
        {{1.0f, nan}, false},
    };
    for (const auto& c : cases) {
        for (int at : {0, 7, 15, 16, 36, 600}) {
            // The case's values from position `at` on, after ordinary ones.
            std::vector<float> v(static_cast<std::size_t>(at), 2.0f);
            v.insert(v.end(), c.values.begin(), c.values.end());
            SCOPED_TRACE("case of " + std::to_string(c.values.size()) + " values at " + std::to_string(at));
            for (bool wide : {true, false}) {
                detail::use_wide_kernels(wide);
                EXPECT_EQ(detail::sums_exactly(v.data(), static_cast<int>(v.size())), c.exact) << wide;
            }
        }
    }
    // A missing day's value is left out, however odd.
    Values x;
    x.range(0, 40);
    for (int p = 0; p < 40; ++p)
        x.put(p, p == 33 ? inf : 7.0f, p != 33);
    for (bool wide : {true, false}) {
        detail::use_wide_kernels(wide);
        EXPECT_TRUE(detail::sums_exactly(x)) << wide;
        x.put(33, inf, true);
        EXPECT_FALSE(detail::sums_exactly(x)) << wide;
        x.put(33, inf, false);
    }
    detail::use_wide_kernels(true);
}

// With a factor of 0 the Bollinger band is its average alone (plus 0): the walk's sum as a float divided by
// the length, whether the band takes its sums from the distances (exact sums) or from the walk.
TEST_P(WindowKernels, BollingerBandsAverageIsTheWalks)
{
    for (Kind kind : all_kinds) {
        for (bool gaps : {false, true}) {
            for (int n : {2, 3, 13, 64}) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + (gaps ? " with gaps" : "") +
                             ", n " + std::to_string(n));
                Net net;
                Values& x = net.add<Values>();
                fill(x, kind, 29u + static_cast<std::uint32_t>(kind), gaps);
                auto& band = net.add<BollingerBand>(x, n, 0.0f);
                ASSERT_GE(band.set(0, RealSequence::Size), 0);
                Values want;
                walked_sums(x, n, keep_all, want);
                // The band adds the deviation times 0: a -0 average comes out +0.
                for (int i = want.begin(); i < want.end(); ++i)
                    if (want.is_valid(i)) want.put(i, want.get(i) / static_cast<float>(n) + 0.0f, true);
                EXPECT_TRUE(identical(band, want));
            }
        }
    }
}

// Missing days change nothing but where the windows go: the deviation and the band of a series
// with gaps are, day for day, those of its valid values side by side without gaps.
TEST_P(WindowKernels, DeviationsWithGapsAreThoseOfTheValidValues)
{
    for (Kind kind : {Kind::ticks, Kind::floats, Kind::differences, Kind::signed_zeros}) {
        for (int n : {2, 13, 64}) {
            SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + ", n " + std::to_string(n));
            Net net;
            Values& x = net.add<Values>();
            fill(x, kind, 41u + static_cast<std::uint32_t>(kind), true);
            Values& dense = net.add<Values>();
            std::vector<int> days;
            for (int i = x.begin(); i < x.end(); ++i)
                if (x.is_valid(i)) {
                    dense.put(static_cast<int>(days.size()), x.get(i), true);
                    days.push_back(i);
                }
            dense.range(0, static_cast<int>(days.size()));
            for (bool band : {false, true}) {
                RealSequence& got = band ? static_cast<RealSequence&>(net.add<BollingerBand>(x, n, 2.0f))
                                         : net.add<MovingStandardDeviation>(x, n);
                RealSequence& want = band ? static_cast<RealSequence&>(net.add<BollingerBand>(dense, n, 2.0f))
                                          : net.add<MovingStandardDeviation>(dense, n);
                ASSERT_GE(got.set(0, RealSequence::Size), 0);
                ASSERT_GE(want.set(0, RealSequence::Size), 0);
                EXPECT_EQ(got.begin(), days[n - 2] + 1);
                for (int k = 0; k < static_cast<int>(days.size()); ++k) {
                    const int i = days[k];
                    ASSERT_EQ(got.is_valid(i), k >= n - 1) << i;
                    if (k >= n - 1) {
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(got.get(i)), std::bit_cast<std::uint32_t>(want.get(k)))
                            << "day " << i << ": " << got.get(i) << " against " << want.get(k);
                    }
                }
            }
        }
    }
}

// The highest (sign -1) or lowest (1) of the last n valid values at each valid day from the n-th
// on, the range beginning after the (n - 1)-th; the flags are the input's.
void each_windows_extreme(const Values& x, int n, int sign, Values& out)
{
    out.take(x);
    std::deque<float> window;
    int begin = x.begin();
    for (int i = x.begin(); i < x.end(); ++i) {
        if (!x.is_valid(i)) continue;
        window.push_back(x.get(i));
        if (static_cast<int>(window.size()) < n) {
            begin = i + 1;
            continue;
        }
        if (static_cast<int>(window.size()) > n) window.pop_front();
        out.put(i, sign < 0 ? *std::max_element(window.begin(), window.end())
                            : *std::min_element(window.begin(), window.end()),
                true);
    }
    out.range(begin, x.end());
}

// Every window length, short and long, powers of two and between them, on values with many ties.
TEST_P(WindowKernels, MovingExtremesAreEachWindowsExtreme)
{
    for (Kind kind : {Kind::ticks, Kind::floats, Kind::differences}) {
        for (bool gaps : {false, true}) {
            Net net;
            Values& x = net.add<Values>();
            fill(x, kind, 5u, gaps);
            for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 20, 33, 64, 100}) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + (gaps ? " with gaps" : "") +
                             ", n " + std::to_string(n));
                auto& low = net.add<LocalMinimum>(x, n);
                auto& high = net.add<LocalMaximum>(x, n);
                ASSERT_GE(low.set(0, RealSequence::Size), 0);
                ASSERT_GE(high.set(0, RealSequence::Size), 0);
                Values want;
                each_windows_extreme(x, n, 1, want);
                EXPECT_TRUE(identical(low, want));
                each_windows_extreme(x, n, -1, want);
                EXPECT_TRUE(identical(high, want));
            }
        }
    }
}

// High, low and close over shared days, with flat stretches where the range and the spread are 0
// (unless flats is false).
struct Market {
    Values& high;
    Values& low;
    Values& close;
};

Market make_market(Net& net, Kind kind, bool gaps, bool flats = true)
{
    Market m{net.add<Values>(), net.add<Values>(), net.add<Values>()};
    Random r{99};
    float close = 1000;
    for (int p = 0; p < Days; ++p) {
        const bool valid = !gaps || r.next() >= 0.07f;
        const bool flat = flats && (p / 40) % 5 == 0;
        const float open = close;
        if (!flat) close *= 0.98f + 0.04f * r.next();
        float high = flat ? close : std::max(open, close) * (1 + 0.01f * r.next());
        float low = flat ? close : std::min(open, close) * (1 - 0.01f * r.next());
        if (kind == Kind::ticks) {
            close = std::round(close);
            high = std::round(high);
            low = std::round(low);
        }
        m.high.put(p, high, valid);
        m.low.put(p, low, valid);
        m.close.put(p, close, valid);
    }
    return m;
}

TEST_P(WindowKernels, DirectionalIndicatorsAreTheirParts)
{
    for (Kind kind : {Kind::ticks, Kind::floats}) {
        for (bool gaps : {false, true}) {
            for (int n : {1, 2, 14}) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + (gaps ? " with gaps" : "") +
                             ", n " + std::to_string(n));
                Net net;
                Market m = make_market(net, kind, gaps);
                auto& plus = net.add<PlusDirectionalIndicator>(m.high, m.low, m.close, n);
                auto& minus = net.add<MinusDirectionalIndicator>(m.high, m.low, m.close, n);
                auto& dm = net.add<DirectionalMovement>(m.high, m.low);
                auto& rises = net.add<MovingPositiveSum>(dm, n);
                auto& falls = net.add<MovingNegativeSum>(dm, n);
                auto& range = net.add<MovingSum>(net.add<TrueRange>(m.high, m.low, m.close), n);
                auto& dx = net.add<DirectionalIndex>(m.high, m.low, n);
                for (RealSequence* node : std::initializer_list<RealSequence*>{&plus, &minus, &rises, &falls, &range, &dx})
                    ASSERT_GE(node->set(0, RealSequence::Size), 0);
                Values want;
                want.take(rises);
                want /= range;
                EXPECT_TRUE(identical(plus, want));
                want.take(falls);
                want.negate();
                want /= range;
                EXPECT_TRUE(identical(minus, want));
                // DX: |(P + N) / (P - N)| of the sums as floats, none where P - N is 0.
                want.take(rises);
                for (int i = want.begin(); i < want.end(); ++i) {
                    if (!want.is_valid(i)) continue;
                    const float p = rises.get(i), f = falls.get(i), total = p - f;
                    want.put(i, total == 0 ? 0.0f : std::fabs((p + f) / total), total != 0);
                }
                EXPECT_TRUE(identical(dx, want));
            }
        }
    }
}

TEST_P(WindowKernels, FastKAndFastDAreTheirParts)
{
    for (Kind kind : {Kind::ticks, Kind::floats}) {
        for (bool gaps : {false, true}) {
            for (auto [n, m, shared] : {std::tuple{5, 3, true}, {1, 1, true}, {14, 2, true}, {5, 3, false}}) {
                SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + (gaps ? " with gaps" : "") +
                             ", n " + std::to_string(n) + ", m " + std::to_string(m) +
                             (shared ? "" : ", closes missing on days of their own"));
                Net net;
                Market market = make_market(net, kind, gaps);
                if (!shared)
                    for (int p = 17; p < Days; p += 97)
                        market.close.put(p, market.close.get(p), false);
                auto& d = net.add<StochasticsFastD>(market.high, market.low, market.close, n, m);
                auto& low = net.add<LocalMinimum>(market.low, n);
                auto& high = net.add<LocalMaximum>(market.high, n);
                for (RealSequence* node : std::initializer_list<RealSequence*>{&d, &low, &high})
                    ASSERT_GE(node->set(0, RealSequence::Size), 0);
                Values& above = net.add<Values>();
                above.take(market.close);
                above -= low;
                Values& spread = net.add<Values>();
                spread.take(high);
                spread -= low;
                auto& above_sum = net.add<MovingSum>(above, m);
                auto& spread_sum = net.add<MovingSum>(spread, m);
                ASSERT_GE(above_sum.set(0, RealSequence::Size), 0);
                ASSERT_GE(spread_sum.set(0, RealSequence::Size), 0);
                Values want;
                want.take(above_sum);
                want /= spread_sum;
                EXPECT_TRUE(identical(d, want));
                // Fast %K: the distance over the spread, day by day.
                auto& k = net.add<StochasticsFastK>(market.high, market.low, market.close, n);
                ASSERT_GE(k.set(0, RealSequence::Size), 0);
                want.take(above);
                want /= spread;
                EXPECT_TRUE(identical(k, want));
                EXPECT_EQ(k.exp(), market.close.exp());
            }
        }
    }
}

// ADX is the moving average of DX: in one go when every window has some movement, through the
// nodes when one has none.
TEST_P(WindowKernels, ADXIsTheAverageOfDX)
{
    for (Kind kind : {Kind::ticks, Kind::floats}) {
        for (bool gaps : {false, true}) {
            for (bool flats : {false, true}) {
                for (auto [n, m] : {std::pair{14, 14}, {1, 1}, {2, 5}, {5, 1}}) {
                    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + (gaps ? " with gaps" : "") +
                                 (flats ? " with flats" : "") + ", n " + std::to_string(n) + ", m " +
                                 std::to_string(m));
                    Net net;
                    Market market = make_market(net, kind, gaps, flats);
                    auto& adx = net.add<AverageDirectionalIndex>(market.high, market.low, n, m);
                    auto& average = net.add<MovingAverage>(net.add<DirectionalIndex>(market.high, market.low, n), m);
                    ASSERT_GE(adx.set(0, RealSequence::Size), 0);
                    ASSERT_GE(average.set(0, RealSequence::Size), 0);
                    EXPECT_TRUE(identical(adx, average));
                    EXPECT_EQ(adx.exp(), average.exp());
                }
            }
        }
    }
}

// Slow %D is the moving average of fast %D: in one go when no spread is 0, through the nodes
// when one is.
TEST_P(WindowKernels, SlowDIsTheAverageOfFastD)
{
    for (Kind kind : {Kind::ticks, Kind::floats}) {
        for (bool gaps : {false, true}) {
            for (bool flats : {false, true}) {
                for (auto [n, m, k] : {std::tuple{5, 3, 3}, {1, 1, 1}, {14, 2, 1}, {3, 1, 5}}) {
                    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)) + (gaps ? " with gaps" : "") +
                                 (flats ? " with flats" : "") + ", n " + std::to_string(n) + ", m " +
                                 std::to_string(m) + ", k " + std::to_string(k));
                    Net net;
                    Market market = make_market(net, kind, gaps, flats);
                    auto& slow = net.add<StochasticsSlowD>(market.high, market.low, market.close, n, m, k);
                    auto& fast = net.add<StochasticsFastD>(market.high, market.low, market.close, n, m);
                    auto& average = net.add<MovingAverage>(fast, k);
                    ASSERT_GE(slow.set(0, RealSequence::Size), 0);
                    ASSERT_GE(average.set(0, RealSequence::Size), 0);
                    EXPECT_TRUE(identical(slow, average));
                    EXPECT_EQ(slow.exp(), average.exp());
                }
            }
        }
    }
}

} // namespace

// Which days are missing, for the comparisons with the earlier n-th valid value: none, scattered,
// many, long runs of missing days, missing at the start and at the end, almost none valid, and
// valid only over the last days (the comparisons then begin a few dozen days before the end).
enum class Gaps { none, scattered, many, long_runs, at_start, at_end, few_valid, late_start };

bool missing(Gaps gaps, int p, Random& r)
{
    switch (gaps) {
    case Gaps::none:
        return false;
    case Gaps::scattered:
        return r.next() < 0.07f;
    case Gaps::many:
        return r.next() < 0.35f;
    case Gaps::long_runs:
        return (p / 23) % 3 == 1 || r.next() < 0.05f;
    case Gaps::at_start:
        return p < 30 || r.next() < 0.05f;
    case Gaps::at_end:
        return p >= Days - 30 || r.next() < 0.05f;
    case Gaps::few_valid:
        return p % 701 != 9;
    case Gaps::late_start:
        return p < Days - 90 || r.next() < 0.05f;
    }
    return false;
}

// Momentum (Rate false) or rate of change as the day-by-day walk forms them: each valid value
// against the n-th valid value before it; the range begins after the n-th valid value (after the
// last one when there are fewer, at the start when there is none). The rate leaves a position
// invalid where the earlier value is 0. Returns whether there is any range before end.
bool walked_delayed(const Values& x, int n, bool rate, Values& out)
{
    out.take(x);
    std::deque<float> earlier;
    int from = x.begin(), last = -1, count = 0;
    for (int i = x.begin(); i < x.end(); ++i) {
        if (!x.is_valid(i)) continue;
        last = i;
        if (++count == n) from = i + 1;
    }
    if (count < n) from = count == 0 ? x.begin() : last + 1;
    for (int i = x.begin(); i < x.end(); ++i) {
        if (!x.is_valid(i)) continue;
        if (static_cast<int>(earlier.size()) == n) {
            const float before = earlier.front();
            earlier.pop_front();
            if (rate)
                out.put(i, before == 0 ? 0.0f : x.get(i) / before, before != 0);
            else
                out.put(i, x.get(i) - before, true);
        }
        earlier.push_back(x.get(i));
    }
    out.range(from, x.end());
    return from < x.end();
}

// Momentum and rate of change of x with delay n against their walks.
void expect_delayed_walks(Values& x, int n)
{
    for (bool rate : {false, true}) {
        Net net;
        RealSequence& node = rate ? static_cast<RealSequence&>(net.add<RateOfChange>(x, n))
                                  : static_cast<RealSequence&>(net.add<Momentum>(x, n));
        Values want;
        const bool any = walked_delayed(x, n, rate, want);
        ASSERT_EQ(node.set(0, RealSequence::Size) >= 0, any) << (rate ? "rate" : "momentum");
        if (any) {
            EXPECT_TRUE(identical(node, want)) << (rate ? "rate" : "momentum");
        }
    }
}

TEST_P(WindowKernels, MomentumAndRateOfChangeAreTheWalks)
{
    for (Gaps gaps : {Gaps::none, Gaps::scattered, Gaps::many, Gaps::long_runs, Gaps::at_start, Gaps::at_end,
                      Gaps::few_valid, Gaps::late_start}) {
        for (Kind kind : {Kind::ticks, Kind::floats, Kind::signed_zeros}) {
            for (int n : {1, 2, 3, 4, 5, 7, 12, 16, 17, 40}) {
                SCOPED_TRACE("gaps " + std::to_string(static_cast<int>(gaps)) + ", kind " +
                             std::to_string(static_cast<int>(kind)) + ", n " + std::to_string(n));
                Values x;
                fill(x, kind, 17u + static_cast<std::uint32_t>(n), false);
                Random r{99u + static_cast<std::uint32_t>(gaps)};
                for (int p = 0; p < Days; ++p)
                    x.put(p, x.get(p), !missing(gaps, p, r));
                x.range(3, Days - 2);
                expect_delayed_walks(x, n);
            }
        }
    }
}

// Short series, and series whose first and last days fall short of a whole sixteen past the
// 32-byte lines the kernels walk on: lengths around sixteen days and around the eighty or so that
// both passes need at once, from starts at several places in a line, missing days anywhere.
TEST_P(WindowKernels, MomentumAndRateOfChangeOfShortSeriesAreTheWalks)
{
    for (Gaps gaps : {Gaps::scattered, Gaps::many}) {
        for (Kind kind : {Kind::ticks, Kind::signed_zeros}) {
            for (int length : {1, 8, 15, 16, 17, 23, 31, 47, 79, 80, 81, 88, 96, 97, 131}) {
                for (int start : {0, 3, 5, 8}) {
                    for (int n : {1, 5, 16}) {
                        SCOPED_TRACE("gaps " + std::to_string(static_cast<int>(gaps)) + ", kind " +
                                     std::to_string(static_cast<int>(kind)) + ", days " + std::to_string(start) +
                                     " to " + std::to_string(start + length) + ", n " + std::to_string(n));
                        Values x;
                        fill(x, kind, 5u + static_cast<std::uint32_t>(length), false);
                        Random r{31u * static_cast<std::uint32_t>(length + start)};
                        for (int p = 0; p < start + length; ++p)
                            x.put(p, x.get(p), !missing(gaps, p, r));
                        x.range(start, start + length);
                        expect_delayed_walks(x, n);
                    }
                }
            }
        }
    }
}

// The relative strength (index false) or its index as the day-by-day walk forms them over the
// changes d: each valid change's rise added to the rises and its fall taken from the falls, the
// window's ratio taken (invalid where its divisor is 0), then the leaving change's taken out, all
// in float. The range begins after the (n - 1)-th valid change. Returns whether there is a window.
bool walked_strength(const RealSequence& d, int n, bool index, Values& out)
{
    out.take(d);
    std::deque<float> window;
    float rises = 0, falls = 0;
    int begin = d.begin();
    bool any = false;
    for (int i = d.begin(); i < d.end(); ++i) {
        if (!d.is_valid(i)) continue;
        const float v = d.get(i);
        rises += keep_rises(v);
        falls -= keep_falls(v);
        window.push_back(v);
        if (static_cast<int>(window.size()) < n) {
            begin = i + 1;
            continue;
        }
        const float divisor = index ? rises + falls : falls;
        out.put(i, divisor != 0 ? rises / divisor : 0.0f, divisor != 0);
        any = true;
        rises -= keep_rises(window.front());
        falls += keep_falls(window.front());
        window.pop_front();
    }
    out.range(begin, d.end());
    return any;
}

TEST_P(WindowKernels, StrengthOverMissingDaysIsTheWalks)
{
    for (Gaps gaps : {Gaps::scattered, Gaps::many, Gaps::long_runs, Gaps::at_start, Gaps::few_valid}) {
        for (bool flats : {false, true}) {
            Values x;
            fill(x, Kind::ticks, 23u + static_cast<std::uint32_t>(gaps), false);
            Random r{7u + static_cast<std::uint32_t>(gaps)};
            // With flats, stretches of unchanged prices: windows without a rise, or without any change.
            for (int p = 0; p < Days; ++p) {
                const bool flat = flats && p % 300 >= 260;
                x.put(p, flat ? x.get(p - p % 300 + 259) : x.get(p), !missing(gaps, p, r));
            }
            for (int n : {1, 3, 14}) {
                for (bool index : {false, true}) {
                    SCOPED_TRACE("gaps " + std::to_string(static_cast<int>(gaps)) + (flats ? ", flats" : "") +
                                 ", n " + std::to_string(n) + (index ? ", index" : ", strength"));
                    Net net;
                    auto& changes = net.add<RealChanges>(x);
                    RealSequence& node = index ? static_cast<RealSequence&>(net.add<RelativeStrengthIndex>(changes, n))
                                               : static_cast<RealSequence&>(net.add<RelativeStrength>(changes, n));
                    const int result = node.set(0, RealSequence::Size);
                    Values want;
                    if (!walked_strength(changes, n, index, want)) {
                        EXPECT_LT(result, 0);
                        continue;
                    }
                    ASSERT_GE(result, 0);
                    EXPECT_TRUE(identical(node, want));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, WindowKernels, every_kernel_form, kernel_form_name);
