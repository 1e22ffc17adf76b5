/*
 * Pins down the arithmetic beneath the charts without opening a window: the value scale and its
 * grid lines, the text form of the pens kept in a profile, and the joining of two lists of
 * contract months with the values and texts read from them. The scale and pen tests feed tables of
 * cases to free functions. The last test reads a spread from the test market and also passes it as
 * both sides of a pair, so its expected prices follow from one price function.
 */
#include "market.h"

#include "engine/chart_pens.h"
#include "engine/chart_scale.h"
#include "engine/monthly_chart.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace corspr;
using ledra::Date;
using ledra::Month;

namespace {

// The range is widened by 1/32 at both ends: 300 / 32 = 9.375 gives 990.625 to 1309.375. A low of
// zero stays zero, as in 0 to 12345. A range without width gets 1 on either side instead, so 1500
// becomes 1499 to 1501.
TEST(ChartScale, PadsTheRangeAndRoundsTheStep) {
    struct Case {
        double minimum, maximum;
        double low, high, step;
        std::vector<double> grid;
    } cases[] = {
        {1000, 1300, 990.625, 1309.375, 100, {1000, 1100, 1200, 1300}},
        {0, 12345, 0, 12730.78125, 2000, {0, 2000, 4000, 6000, 8000, 10000, 12000}},
        {1500, 1500, 1499, 1501, 1, {1499, 1500}},
        {0, 0, 0, 1, 1, {0}},
        // No trade in the period: the extrema's none values.
        {3.4028235e38, 0, 0, 1, 1, {0}},
        {-5, -5, -6, -4, 1, {-6, -5}},
    };
    for (const Case& k : cases) {
        const ChartScale s = make_chart_scale(k.minimum, k.maximum);
        EXPECT_EQ(s.minimum, k.low) << k.minimum;
        EXPECT_EQ(s.maximum, k.high) << k.minimum;
        EXPECT_EQ(s.step, k.step) << k.minimum;
        // Grid values stop short of the high: 1501 is missing from the grid of 1499 to 1501.
        EXPECT_EQ(grid_values(s), k.grid) << k.minimum;
    }
    const ChartScale s = make_chart_scale(1000, 1300);
    std::vector<int> ys;
    // Values grow upward while y grows downward, and fractions are cut off: for 1000, (1309.375 -
    // 1000) / 318.75 * 285 = 276.6 gives 276.
    for (double v : grid_values(s))
        ys.push_back(scale_y(s, v, 0, 285));
    EXPECT_EQ(ys, (std::vector<int>{276, 187, 97, 8}));
    // The third argument is the y of the plot's top, where the maximum lands.
    EXPECT_EQ(scale_y(s, s.maximum, 10, 285), 10);

    double low, high;
    // A negative ratio turns the range over, so the ends change places: -2 * 200 = -400 is the
    // low.
    ratio_range(-2, 100, 200, low, high);
    EXPECT_EQ(low, -400);
    EXPECT_EQ(high, -200);
    // A step of zero gives no lines; adding it repeatedly would never reach the maximum.
    EXPECT_TRUE(grid_values(ChartScale{0, 1, 0}).empty());
}

// Series indexes count from zero but their key names from one, so index 2 is Series3Pen. Negative
// indexes name the other pens, and an index past the table has a null key.
TEST(ChartPens, DefaultsTextAndReading) {
    EXPECT_STREQ(pen_key(2), "Series3Pen");
    EXPECT_STREQ(pen_key(-4), "CursorPen");
    EXPECT_EQ(pen_key(10), nullptr);
    EXPECT_EQ(format_pen(default_pen(2)), "0 1 0x0000e0 0 2 0x0000e0");
    EXPECT_EQ(format_pen(default_pen(1)), "0 1 0x000080 2 2 0x000080");
    EXPECT_EQ(format_pen(default_pen(-4)), "0 1 0x601010 5 1 0x601010");

    struct Case {
        // A pen is two groups of three numbers, the second for printing, each ending in a
        // hexadecimal colour with or without 0x. A missing field, a negative style or a number too
        // large for its field makes the whole text unreadable.
        const char* text;
        bool read;
        int print_style;
        std::uint32_t print_colour;
    } cases[] = {
        {"0 1 000080 2 2 000080", true, 2, 0x80},
        {"0 1 0x0000e0 0 2 0x0000E0", true, 0, 0xE0},
        {"0 1 0x0000e0 0 2", false, 0, 0},
        {"-1 1 0x0000e0 0 2 0x0000e0", false, 0, 0},
        {"0 1 0x0000e0 -2 2 0x0000e0", false, 0, 0},
        {"0 99999999999 0x0000e0 0 2 0x0000e0", false, 0, 0},
        {"0 1 0x1ffffffff 0 2 0x0000e0", false, 0, 0},
        {"", false, 0, 0},
        {"a b c d e f", false, 0, 0},
    };
    for (const Case& k : cases) {
        ChartPen pen;
        ASSERT_EQ(parse_pen(k.text, pen), k.read) << k.text;
        if (k.read) {
            EXPECT_EQ(pen.print.style, k.print_style);
            EXPECT_EQ(pen.print.colour, k.print_colour);
        }
        bool write_back = false;
        const std::string text = k.text;
        // Unreadable text yields the default pen of the index and asks for a write back; readable
        // text asks for none.
        const ChartPen from_profile = pen_from_profile(5, &text, write_back);
        EXPECT_EQ(write_back, !k.read) << k.text;
        if (!k.read) {
            EXPECT_EQ(format_pen(from_profile), format_pen(default_pen(5)));
        }
    }
    bool write_back = false;
    // A null text, for a key that is absent, is treated like an unreadable one.
    pen_from_profile(0, nullptr, write_back);
    EXPECT_TRUE(write_back);
}

TEST(MonthlyChart, MergesTheMonthsOfTwoCodes) {
    auto months = [](std::initializer_list<int> ms) {
        std::vector<Month> out;
        for (int m : ms)
            out.push_back(Month(2025, m));
        return out;
    };
    const std::vector<Month> a = months({2, 4, 6}), b = months({3, 6});
    const MergedMonths merged = merge_months(a.data(), 3, b.data(), 2);
    ASSERT_EQ(merged.count, 4);
    // June is in both lists and takes one column, with index 2 in the first and 1 in the second.
    // An index of -1 marks a month that code lacks.
    const int expected_months[] = {2, 3, 4, 6};
    const int index1[] = {0, -1, 1, 2};
    const int index2[] = {-1, 0, -1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(merged.months[i].month(), expected_months[i]);
        EXPECT_EQ(merged.index1[i], index1[i]);
        EXPECT_EQ(merged.index2[i], index2[i]);
    }
    std::vector<Month> many, none;
    for (int k = 0; k < 30; ++k)
        many.push_back(Month(2020, 1) + k);
    // The merged list is capped at 24 months, so 6 of these 30 are dropped.
    EXPECT_EQ(merge_months(many.data(), 30, none.data(), 0).count, 24);
    // A contract of December 2027 reads as the end of the list.
    const std::vector<Month> late = {Month(2027, 11), Month(2027, 12)};
    EXPECT_EQ(merge_months(late.data(), 2, none.data(), 0).count, 1);
}

TEST(MonthlyChart, RangesAndReadOuts) {
    const Date deliveries[] = {market::delivery(2026, 1), market::delivery(2026, 3)};
    ledra::FuturesSpread spread(0, ledra::Stock::Days);
    ASSERT_EQ(spread.read(ledra::StockCode("512"), deliveries, 2), 0);
    const int x = market::pos(market::X);
    double value = 0;
    ASSERT_TRUE(monthly_close(spread, 0, x, value));
    EXPECT_EQ(value, market::close512(2026, 1, market::X) - 50);
    EXPECT_FALSE(monthly_close(spread, 1, x, value)); // not listed yet
    EXPECT_FALSE(monthly_close(spread, 2, x, value));

    std::ostringstream text;
    // A contract without a close keeps its month in the text, with a star for the price.
    monthly_cursor_text(text, spread, 1, x);
    EXPECT_EQ(text.str(), "26/03 *");
    std::ostringstream label;
    EXPECT_EQ(monthly_date_label(label, Month(deliveries[1])), 0);
    EXPECT_EQ(label.str(), "3");

    double low, high;
    monthly_range(spread, low, high);
    // The lowest low lies in the days the first contract closed 50 lower.
    EXPECT_EQ(low, market::close512(2026, 1, market::X) - 52);
    EXPECT_EQ(high, market::close512(2026, 3, Date(2026, 2, 27)) + 2);
    double low2, high2;
    ledra::FuturesSpread empty;
    // The empty spread adds nothing to the range, and the ratio -2 swaps the ends of the other.
    monthly_range2(spread, -2, empty, 3, low2, high2);
    EXPECT_EQ(low2, -2 * high);
    EXPECT_EQ(high2, -2 * low);

    const MergedMonths merged = merge_months(spread, spread);
    std::ostringstream text2;
    monthly_cursor_text2(text2, spread, spread, merged, 0, x);
    std::ostringstream close;
    close << market::close512(2026, 1, market::X) - 50;
    EXPECT_EQ(text2.str(), "26/01 " + close.str() + ", " + close.str());
    // Series 1 reads the second spread and multiplies by its ratio 3, not by 2.
    ASSERT_TRUE(monthly_value2(spread, 2, spread, 3, merged, 1, 0, x, value));
    EXPECT_EQ(value, 3 * (market::close512(2026, 1, market::X) - 50));
    EXPECT_FALSE(monthly_value2(spread, 2, spread, 3, merged, 0, 1, x, value));
}

} // namespace
