// Histogram bins and statistics, and the read-out texts of the charts.
#include "engine/rate_histogram.h"
#include "engine/read_out_texts.h"

#include "swell_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace swellmark {
namespace {

// The bin is the rate in tenths of a point, rounded, plus the offset, and then held within 0 and
// twice the offset. So 26.086956 gives 260.87, rounded 261, and 261 + 1500 = 1761. A half goes
// upwards on both sides of zero: 0.05 lands in 1201, but -0.05 stays in 1200.
TEST(RateBin, TenthsOfAPointAroundZero) {
    struct Case {
        float rate;
        // The offset is the bin of rate 0. With 1200 the bins 0 to 2400 span -120 to 120, so 130
        // falls back to 2400. With 1500 they span -150 to 150, so 200 ends in 3000.
        int offset, bin;
    } cases[] = {
        {-120.04f, 1200, 0},      {-120, 1200, 0},           {120, 1200, 2400},   {130, 1200, 2400},
        {0.04f, 1200, 1200},      {0.05f, 1200, 1201},       {0.06f, 1200, 1201}, {-0.06f, 1200, 1199},
        {-0.05f, 1200, 1200},     {0, 1200, 1200},           {200, 1500, 3000},   {-150.1f, 1500, 0},
        {26.086956f, 1500, 1761}, {-31.111111f, 1500, 1189},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rate_bin(c.rate, c.offset), c.bin) << c.rate;
}

// The squared distances from the mean 2 add up to 2. Divided by n - 1 = 2 they give a deviation of
// exactly 1, where dividing by n would give about 0.82.
TEST(RateHistogram, StatisticsWithTheSampleDeviation) {
    RateHistogram h(OneStockBinOffset);
    for (float r : {1.0f, 2.0f, 3.0f})
        h.add(r);
    EXPECT_EQ(h.statistics().count, 3);
    EXPECT_FLOAT_EQ(h.statistics().mean(), 2);
    EXPECT_FLOAT_EQ(h.statistics().deviation(), 1);
    // Rate 3.0 is 30 tenths above the zero bin 1200. The three rates fill the bins 1210, 1220 and
    // 1230 once each, which makes the peak 1.
    EXPECT_EQ(h.top_bin(), 1230);
    EXPECT_EQ(h.peak(), 1);
    StatisticsTexts t = statistics_texts(h.statistics());
    EXPECT_EQ(t.count, "3");
    EXPECT_EQ(t.mean, "2.00");
    EXPECT_EQ(t.deviation, "1.00");
    EXPECT_EQ(t.min, "1.00");
    EXPECT_EQ(t.max, "3.00");
}

// Only the bin is clamped. The statistics take the rate as it was added, so min and max can lie
// outside the range of the bins.
TEST(RateHistogram, OutliersInTheEndBinsWithTheirTrueValues) {
    RateHistogram h(OneStockBinOffset);
    h.add(-130);
    h.add(125);
    h.add(125);
    EXPECT_EQ(h.bins()[0], 1);
    EXPECT_EQ(h.bins()[2400], 2);
    EXPECT_EQ(h.peak(), 2);
    EXPECT_EQ(h.top_bin(), 2400);
    EXPECT_EQ(h.statistics().min, -130);
    EXPECT_EQ(h.statistics().max, 125);
}

TEST(RateHistogram, CountsTheDaysWithAValue) {
    auto state = test::state_with_closes(test::ExampleCloses);
    DayFloats rates;
    // Days marked NoValue are skipped, so just the days 2 and 3 are counted. The rate on day 9
    // must be kept out by the day count passed in.
    rates.fill(NoValue);
    rates[2] = 18.18f;
    rates[3] = 26.09f;
    rates[9] = 50; // beyond the loaded days
    RateHistogram h(OneStockBinOffset);
    h.count_series(rates, state->DayCount);
    EXPECT_EQ(h.statistics().count, 2);
    // 18.18 is 181.8 tenths, rounded 182, and 1200 + 182 = 1382.
    EXPECT_EQ(h.bins()[1382], 1);
}

// With no rates the count is blank while the other figures show dashes. A single rate has a mean
// but no deviation, since the divisor n - 1 would be zero.
TEST(StatisticsTexts, MissingFigures) {
    RateStatistics none;
    StatisticsTexts t = statistics_texts(none);
    EXPECT_EQ(t.count, "");
    EXPECT_EQ(t.mean, "----");
    EXPECT_EQ(t.deviation, "----");
    EXPECT_EQ(t.min, "----");
    EXPECT_EQ(t.max, "----");
    RateStatistics one;
    one.add(-3.456f);
    t = statistics_texts(one);
    EXPECT_EQ(t.mean, "-3.46");
    EXPECT_EQ(t.deviation, "----");
    // Three equal rates leave a single-precision sum of squares a hair below zero: the deviation
    // is 0, not the root of a negative number.
    RateStatistics same;
    for (int i = 0; i < 3; ++i)
        same.add(18.18f);
    EXPECT_FALSE(std::isnan(same.deviation()));
    EXPECT_EQ(same.deviation(), 0);
    // A deviation of zero is a real figure and is written out, unlike a missing one, which shows
    // dashes.
    EXPECT_EQ(statistics_texts(same).deviation, "0.00");
}

// Prices are rounded to whole numbers, volumes and averages to one decimal, deviations and rates
// to two. Zero is a value and is printed as such; only NoValue turns into dashes.
TEST(ReadOutTexts, DayValues) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {price_text(1000), "1,000"},
        {price_text(1234.4f), "1,234"},
        {price_text(990), "990"},
        {price_text(NoValue), "----"},
        {volume_text(12345), "12,345.0"},
        {volume_text(0), "0.0"},
        {average_text(1005.56f), "1,005.6"},
        {average_text(NoValue), "----"},
        {deviation_text(0.4425f), "0.44"},
        {deviation_text(-1.96078f), "-1.96"},
        {deviation_text(NoValue), "----"},
        {wave_rate_text(18.181818f), "18.18"},
        {wave_rate_text(-31.111111f), "-31.11"},
        {wave_rate_text(0), "0.00"},
        {wave_rate_text(NoValue), "----"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// A count of zero gives an empty text, not "0". 32767 is the largest value the 16-bit count can
// hold.
TEST(ReadOutTexts, StockCounts) {
    struct Case {
        std::int16_t count;
        const char* text;
    } cases[] = {{1234, "1,234"}, {9, "9"}, {0, ""}, {2, "2"}, {32767, "32,767"}};
    for (const auto& c : cases)
        EXPECT_EQ(stock_count_text(c.count), c.text) << c.count;
}

TEST(ReadOutTexts, DayReadoutAndStock) {
    auto state = test::state_with_closes({1010});
    state->DayOpen[1] = 1000;
    state->DayHigh[1] = 1234.4f;
    state->DayLow[1] = 990;
    state->DayVolume[1] = 12345;
    state->ChosenCode = "1301";
    state->set_chosen_name("極洋");
    DayReadout r = day_readout(*state, 1);
    EXPECT_EQ(r.date, "00/01/03");
    EXPECT_EQ(r.open, "1,000");
    EXPECT_EQ(r.high, "1,234");
    EXPECT_EQ(r.low, "990");
    EXPECT_EQ(r.close, "1,010");
    EXPECT_EQ(r.volume, "12,345.0");
    // The trailing blanks are part of the expected label: the name comes back from the state
    // padded, and the label does not trim it.
    EXPECT_EQ(stock_label(*state), "1301 極洋        ");
}

} // namespace
} // namespace swellmark
