// Axis grid values: the values users see as axis labels, and no write beyond the array.
#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using ledra::Stock;

// Marks untouched elements; it lies far from every value the grids here are expected to hold.
constexpr float unset = -12345.0f;

// Runs a grid function on an array with room beyond count and checks that room stays unset.
template <typename F> std::vector<float> grid(int count, F f) {
    const std::size_t room = static_cast<std::size_t>(std::max(count, 0));
    // Eight spare elements catch a write past count while still inside the vector, where it can be
    // reported. A negative count leaves only the spare ones.
    std::vector<float> values(room + 8, unset);
    const int n = f(values.data());
    EXPECT_GE(n, 0);
    EXPECT_LE(n, std::max(count, 0));
    for (std::size_t i = room; i < values.size(); ++i)
        EXPECT_EQ(values[i], unset) << "written beyond count at " << i;
    // The clamp keeps a wrong return value from growing the vector or turning a negative number
    // into a huge size; the EXPECTs above have already reported it.
    values.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(room))));
    return values;
}

std::vector<float> linear(int count, float lo, float hi, bool whole = false) {
    return grid(count, [&](float* v) { return Stock::proportional_grids(v, count, lo, hi, whole); });
}

std::vector<float> logarithmic(int count, float lo, float hi, float scale = 1, bool whole = false) {
    return grid(count, [&](float* v) { return Stock::logarithmic_grids(v, count, lo, hi, scale, whole); });
}

void expect_values(const std::vector<float>& got, const std::vector<float>& want, const char* what) {
    // Sizes must agree before the loop indexes want by got's positions. The ASSERT leaves only
    // this helper, so the caller's later checks still run.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], std::fabs(want[i]) * 1e-5 + 1e-6) << what << " value " << i;
}

// The expected steps are the range divided by n, taken up to a round value: 95 / 10 = 9.5 gives
// 10, and 1 / 4 = 0.25 gives 0.5, or 1 when whole steps are asked for. Bounds in reverse order
// give the same step, and an empty range gives 1.
TEST(StockGrids, ProportionalStep) {
    struct Case {
        int n;
        float a, b;
        bool whole;
        float step;
    };
    const Case cases[] = {
        {10, 0, 95, false, 10},
        {4, 0, 1, false, 0.5f},
        {4, 0, 1, true, 1},
        {4, 7, 7, false, 1},
        {4, 1, 0, false, 0.5f},
        {5, 0, 1000, false, 200},
        {3, 0, 0.03f, false, 0.01f},
        // Fewer than one interval counts as one.
        {0, 0, 10, false, 10},
        {-3, 0, 10, false, 10},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Stock::proportional_step(c.n, c.a, c.b, c.whole), c.step)
            << c.n << " " << c.a << " " << c.b << " " << c.whole;
}

TEST(StockGrids, ProportionalGrids) {
    // Six lines make five intervals: 96.5 / 5 = 19.3 gives a step of 20. The low bound comes first
    // as it is, then the multiples of 20 above it; 100 would pass 97, so five values come back for
    // a count of six.
    expect_values(linear(6, 0.5f, 97), {0.5f, 20, 40, 60, 80}, "0.5 to 97");
    expect_values(linear(6, 97, 0.5f), {0.5f, 20, 40, 60, 80}, "swapped");
    const auto symmetric = linear(7, -3, 3);
    expect_values(symmetric, {-3, -2, -1, 0, 1, 2}, "-3 to 3");
    ASSERT_EQ(symmetric.size(), 6u);
    // Compared exactly, because expect_values would let a tiny remainder near 0 pass.
    EXPECT_EQ(symmetric[3], 0.0f) << "exactly 0";
    expect_values(linear(1, 5, 9), {5}, "count 1");
    expect_values(linear(0, 5, 9), {}, "count 0");
    expect_values(linear(-2, 5, 9), {}, "negative count");
    expect_values(linear(2, 0, 10), {0}, "count 2");
    expect_values(linear(3, 10, 10.5f), {10}, "first value above the range");
    // fmod(10, 0.2f) falls just short of 0.2: the first value must still lie above lo.
    expect_values(linear(5, 10, 10.5f), {10, 10.2f, 10.4f}, "step without an exact binary form");
    // The step is 0.2, from 1 / 8 = 0.125. The high bound is never among the values, so 25 must
    // stay out even if repeated adding lands slightly below it.
    expect_values(linear(9, 24, 25), {24, 24.2f, 24.4f, 24.6f, 24.8f}, "rounding grown with the values");
}

TEST(StockGrids, LogarithmicGrids) {
    expect_values(logarithmic(4, 10, 100), {10, 20, 50}, "one decade, n = 3");
    expect_values(logarithmic(10, 20, 400), {20, 30, 50, 100, 150, 200, 300}, "split at 100");
    expect_values(logarithmic(9, 10, 101), {10, 15, 20, 30, 50, 60, 80, 100}, "split, upper part of one value");
    expect_values(logarithmic(4, 1, 10), {1, 2, 5}, "normalised up");
    expect_values(logarithmic(4, 1000, 10000), {1000, 2000, 5000}, "normalised down");
    // The scale applies to the results, not the bounds: the 10, 20 and 50 of the first case become
    // 5, 10 and 25.
    expect_values(logarithmic(4, 10, 100, 0.5f), {5, 10, 25}, "scaled");
    expect_values(logarithmic(6, 5, 9), linear(6, 5, 9), "narrow range is linear");
    expect_values(logarithmic(6, -5, 90), linear(6, -5, 90), "range from below 0 is linear");
    expect_values(logarithmic(0, 10, 100), {}, "count 0");
    expect_values(logarithmic(1, 10, 1000), {10}, "count 1 over two decades");
    expect_values(logarithmic(12, 0.01f, 0.5f), {0.01f, 0.02f, 0.03f, 0.05f, 0.1f, 0.2f, 0.3f}, "low scaled up");
}

TEST(StockGrids, LogarithmicDenseDecadeIsSubdivided) {
    // 41 lines over one decade: n = 40, each nice interval filled linearly.
    const auto values = logarithmic(41, 10, 100);
    // The range below takes four elements, so fewer must stop the test first.
    ASSERT_GE(values.size(), 4u);
    expect_values({values.begin(), values.begin() + 4}, {10, 12, 13, 14}, "first intervals");
}

TEST(StockGrids, NoGridWritesBeyondCountAndValuesAscend) {
    // Lows such as 0.005 to 0.03 reach the decade [10, 100) just short of 10 when scaled up.
    const float lows[] = {0.3f, 1, 7, 10, 13, 49, 99, 120, 1500, 0.004f, 0.005f, 0.01f, 0.02f, 0.03f};
    // 9.9 and 10.1 put the high bound just below and just above one full decade.
    const float ratios[] = {1.5f, 2.01f, 2.5f, 3, 9.9f, 10.1f, 50, 1000, 1e6f};
    for (int count = -1; count <= 60; ++count)
        for (float lo : lows)
            for (float ratio : ratios)
                for (bool whole : {false, true}) {
                    const float hi = lo * ratio;
                    // The check for writes beyond count happens inside these two helpers, through
                    // grid.
                    for (const auto& values : {logarithmic(count, lo, hi, 1, whole), linear(count, lo, hi, whole)}) {
                        // Neighbours must differ by more than one part in 100000, so values equal
                        // but for rounding count as duplicates: after 1000 the next must exceed
                        // about 1000.01. The factor works because every low here is positive.
                        for (std::size_t i = 1; i < values.size(); ++i)
                            ASSERT_LT(values[i - 1] * (1 + 1e-5f), values[i])
                                << "count " << count << " lo " << lo << " hi " << hi << " whole " << whole;
                        // A count of 0 or less yields no values; any other must yield at least the
                        // low bound, even when whole steps are asked for and that bound is a
                        // fraction such as 0.3.
                        if (count > 0) {
                            ASSERT_FALSE(values.empty());
                            EXPECT_FLOAT_EQ(values[0], lo);
                        }
                    }
                }
}

} // namespace
