#include "stock/engine/cmorvid.h"
#include "stock/engine/pgyoku.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::stock;

const std::vector<std::int32_t> SERIES_A = {100, 100, 100, 105, 110, 104, 100, 110, 121,
                                            125, 118, 112, 115, 110, 85,  95,  130};

std::vector<std::int32_t> series_a_then(std::size_t n, const std::vector<std::int32_t>& more) {
    std::vector<std::int32_t> prices(SERIES_A.begin(), SERIES_A.begin() + static_cast<std::ptrdiff_t>(n));
    prices.insert(prices.end(), more.begin(), more.end());
    return prices;
}

// The same moves the other way round: every turn and rule mirrored.
std::vector<std::int32_t> mirrored(const std::vector<std::int32_t>& prices) {
    std::vector<std::int32_t> out;
    for (std::int32_t p : prices)
        out.push_back(1000 - p);
    return out;
}

PKizami band_record(std::vector<std::int32_t> steps) {
    PKizami record;
    record.kind = KIZAMI_FIXED;
    record.steps = std::move(steps);
    return record;
}

double steps_between(std::int32_t from, std::int32_t to, const PKizami& record) {
    CMorvid runner;
    const std::int32_t prices[] = {from, to};
    if (!runner.CalcMorvid(record, prices)) return std::numeric_limits<double>::quiet_NaN();
    return runner.engine().GetLevel(1) - runner.engine().GetLevel(0);
}

TEST(StockBands, BandsAndTheirRange) {
    const struct {
        double price;
        int band;
    } bands[] = {{2000, 0}, {2001, 1}, {3000, 1}, {30000, 2}, {50000, 3}, {100000, 4}, {1000000, 5}, {1000001, 6}};
    for (const auto& c : bands)
        EXPECT_EQ(BandOf(c.price), c.band) << c.price;
    int first = -1, last = -1;
    BandRange(first, last, 1800, 3500);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 2);
    BandRange(first, last, 0, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(StockBands, ConversionCountsEachPartInItsOwnBand) {
    PKizami standard;
    const struct {
        std::int32_t from, to;
        PKizami record;
        double steps;
    } cases[] = {
        {1990, 2010, band_record({1, 5, 10, 50, 100, 1000, 10000}), 12},
        {2010, 1990, band_record({1, 5, 10, 50, 100, 1000, 10000}), -12},
        {2000, 3000, standard, 200},
        {1000, 40000, standard, 4100},
        {40000, 1000, standard, -4100},
        {1500, 1600, standard, 100},
        {500, 2000000, standard, 1500 + 200 + 2700 + 400 + 500 + 900 + 100},
        {2000000, 500, standard, -(1500 + 200 + 2700 + 400 + 500 + 900 + 100)},
        {2500, 2600, band_record({3}), 100.0 / 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(steps_between(c.from, c.to, c.record), c.steps, 1e-9) << c.from << " -> " << c.to;
}

// The band conversion as written: each bar's move, the bands it crosses counted one by one, added
// to the level of the bar before.
std::vector<double> plain_band_levels(const std::vector<double>& prices, const BandSteps& s) {
    auto between = [&s](int from, int to) {
        double sum = 0;
        for (int band = std::min(from, to) + 1; band < std::max(from, to); ++band)
            sum += static_cast<double>(BAND_UPPER[band] - BandLower(band)) / s[band];
        return sum;
    };
    std::vector<double> levels{10000};
    for (std::size_t i = 1; i < prices.size(); ++i) {
        const double c = prices[i - 1], f = prices[i];
        const int d = BandOf(c), g = BandOf(f);
        double move;
        if (g == d)
            move = (f - c) / s[g];
        else if (g > d)
            move = (static_cast<double>(BAND_UPPER[d]) - c) / s[d] + between(d, g) +
                   (f - static_cast<double>(BandLower(g))) / s[g];
        else
            move = -((c - static_cast<double>(BandLower(d))) / s[d] + between(d, g) +
                     (static_cast<double>(BAND_UPPER[g]) - f) / s[g]);
        levels.push_back(levels.back() + move);
    }
    return levels;
}

TEST(StockBands, ConversionGivesTheBarByBarSumsBitForBit) {
    // A walk from 1700 by up to 15 a bar, now and then across the first band's upper boundary;
    // whole prices unless `fraction` is set.
    auto walk = [](std::uint32_t seed, double fraction) {
        std::mt19937 random(seed);
        std::vector<double> prices{1700};
        for (int i = 0; i < 3000; ++i)
            prices.push_back(std::max(1.0, prices.back() + static_cast<double>(static_cast<int>(random() % 31) - 15)));
        if (fraction != 0)
            for (std::size_t i = 7; i < prices.size(); i += 97)
                prices[i] += fraction;
        return prices;
    };
    const BandSteps ones = {1, 1, 1, 1, 1, 1, 1};
    const double huge = 3e15; // beyond the whole numbers the shortcut trusts
    const struct {
        const char* name;
        std::vector<double> prices;
        BandSteps steps;
    } cases[] = {
        {"whole prices, standard steps", walk(1, 0), DEFAULT_BAND_STEPS},
        {"some prices not whole", walk(2, 0.25), DEFAULT_BAND_STEPS},
        {"the first price not whole", [&] { auto p = walk(3, 0); p[0] += 0.5; return p; }(), DEFAULT_BAND_STEPS},
        // A third of a step above the boundary leaves the level not whole below it.
        {"a level not whole", walk(4, 0), {1, 3, 10, 50, 100, 1000, 10000}},
        {"a step of 1 in every band", {1000, 2500, 1999, 40000, 2e6, 3e6, 2e6, 999999, 1e6, 1000001, 5}, ones},
        {"prices beyond the whole numbers", {1000, huge, huge + 2, 1001, -huge, 1003, 1002}, ones},
        // Short series where a sum of the bar-by-bar loop rounds: after a level not whole near
        // the top of its power of two, a price within the stretch or the price before it that
        // is not whole.
        {"rounding after a level not whole", {69751.3, 72173, 2549, 68793.1, 35708, 41702}, {1, 3, 3, 1, 7, 9, 1}},
        {"rounding after a level not whole from whole prices",
         {82309, 39093, 35305, 965993, 1626, 34584, 2529, 333},
         {1, 3, 7, 1, 9, 9, 1}},
        {"rounding at a price not whole",
         {110032, 871860.3, 142038.3, 2025, 20858, 2489.3333333333335, 2367},
         {1, 7, 1, 3, 9, 1, 3}},
        {"rounding after a first price not whole", {1849.3333333333333, 876, 560742, 1667}, {1, 7, 1, 1, 3, 7, 1}},
        {"a single price", {1234}, DEFAULT_BAND_STEPS},
    };
    for (const auto& c : cases) {
        const std::vector<double> expect = plain_band_levels(c.prices, c.steps);
        for (std::ptrdiff_t stride : {1, 3}) {
            std::vector<double> out(c.prices.size() * static_cast<std::size_t>(stride), -1);
            ConvertBandLevels(c.prices, c.steps, out.data(), stride);
            for (std::size_t i = 0; i < c.prices.size(); ++i)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(out[i * static_cast<std::size_t>(stride)]),
                          std::bit_cast<std::uint64_t>(expect[i]))
                    << c.name << ", stride " << stride << ", bar " << i << ": " << out[i * static_cast<std::size_t>(stride)]
                    << " for " << expect[i];
        }
    }
}

TEST(StockRunner, RefusesStepsThatGiveNoLevels) {
    PKizami variable;
    variable.kind = KIZAMI_VARIABLE;
    variable.value = 0;
    PKizami unknown;
    unknown.kind = 5;
    for (const PKizami& record :
         {band_record({1, 5, 0, 50, 100, 1000, 10000}), band_record({1, 5}), variable, unknown}) {
        CMorvid runner;
        EXPECT_EQ(runner.CalcMorvid(record, SERIES_A), 0);
        EXPECT_TRUE(runner.texts().empty());
    }
}

TEST(StockRunner, ZeroPricesAreMissingBarsAndExRightsRebase) {
    CMorvid runner;
    const std::int32_t prices[] = {100, 0, 105};
    ASSERT_EQ(runner.CalcMorvid(PKizami(), prices), 1);
    EXPECT_EQ(runner.bar_map(), (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(runner.texts().size(), 2u);

    CMorvid plain;
    ASSERT_EQ(plain.CalcMorvid(PKizami(), SERIES_A), 1);
    for (std::int32_t marker : {100, 150, 356}) {
        std::vector<std::int32_t> ex(SERIES_A.size(), 100);
        ex[12] = marker;
        CMorvid marked;
        ASSERT_EQ(marked.CalcMorvid(PKizami(), SERIES_A, ex), 1);
        if (marker == 100) {
            EXPECT_EQ(marked.engine().GetStateByte(12), plain.engine().GetStateByte(12));
        } else {
            EXPECT_EQ(marked.engine().GetStateByte(12), 0) << marker;
            EXPECT_EQ(marked.texts()[12], "0/3 -- ") << marker;
            EXPECT_EQ(marked.engine().GetStateByte(16), 0x13) << marker;
        }
    }
}

TEST(StockRunner, AReBaseBarStopsTheTrendWhereverItFalls) {
    // The example's turn to yo on bar 8, then a steady climb; the engine looks for the next
    // re-base bar eight marks at a time, so one is put on each bar across several of those
    // words in turn.
    std::vector<std::int32_t> prices = series_a_then(9, {});
    for (int i = 0; i < 40; ++i)
        prices.push_back(prices.back() + (i % 2 ? -4 : 8));
    CMorvid plain;
    ASSERT_EQ(plain.CalcMorvid(PKizami(), prices), 1);
    for (int at = 9; at < 40; ++at) {
        ASSERT_EQ(plain.engine().GetStateByte(at) >> 4, STATE_YO) << at;
        std::vector<std::int32_t> ex(prices.size(), 100);
        ex[static_cast<std::size_t>(at)] = 150;
        CMorvid marked;
        ASSERT_EQ(marked.CalcMorvid(PKizami(), prices, ex), 1);
        EXPECT_EQ(marked.engine().GetStateByte(at), 0) << at;
        EXPECT_EQ(marked.engine().GetFlags(at), 0u) << at;
        // The bars before it and the one after it are stepped as the trend bars they are.
        for (int bar = 0; bar < at; ++bar)
            EXPECT_EQ(marked.engine().GetStateByte(bar), plain.engine().GetStateByte(bar)) << at << " " << bar;
        EXPECT_EQ(marked.engine().GetStateByte(at + 1) >> 4, STATE_YO) << at;
    }
}

TEST(StockRunner, ARunnerReusedGivesEachSeriesWhatAFreshOneGives) {
    // Longest first, so that the shorter runs land on arrays that still hold its bars.
    std::vector<std::int32_t> long_mirror = mirrored(SERIES_A);
    long_mirror.insert(long_mirror.end(), SERIES_A.begin(), SERIES_A.end());
    std::vector<std::int32_t> with_gap = SERIES_A;
    with_gap[5] = 0;
    std::vector<std::int32_t> split(SERIES_A.size(), EXRIGHTS_NONE);
    split[12] = 150;
    const struct {
        std::vector<std::int32_t> prices, exrights;
    } cases[] = {{long_mirror, {}}, {SERIES_A, split}, {with_gap, {}}, {mirrored(SERIES_A), {}}};
    CMorvid reused;
    for (const auto& c : cases) {
        CMorvid fresh;
        ASSERT_EQ(fresh.CalcMorvid(PKizami(), c.prices, c.exrights), 1);
        ASSERT_EQ(reused.CalcMorvid(PKizami(), c.prices, c.exrights), 1);
        EXPECT_EQ(reused.bar_map(), fresh.bar_map());
        EXPECT_EQ(reused.texts(), fresh.texts());
        ASSERT_EQ(reused.count(), fresh.count());
        for (int bar = 0; bar < fresh.count(); ++bar) {
            EXPECT_EQ(reused.engine().GetFlags(bar), fresh.engine().GetFlags(bar)) << bar;
            EXPECT_EQ(reused.engine().GetStateByte(bar), fresh.engine().GetStateByte(bar)) << bar;
        }
    }
    // The engine's Init alone after a run gives bars without results.
    const std::vector<double> prices(SERIES_A.begin(), SERIES_A.end());
    morvid::stock::PMorvid& engine = reused.engine();
    ASSERT_EQ(engine.Init(prices), 1);
    for (int bar = 0; bar < engine.count(); ++bar) {
        EXPECT_EQ(engine.GetFlags(bar), 0u) << bar;
        EXPECT_EQ(engine.GetStateByte(bar), 0) << bar;
    }
}

TEST(StockRunner, ExampleSeriesTurnsWithTheStockRules) {
    const struct {
        int bar, byte;
        std::uint32_t flags;
        const char* text;
    } expect[] = {
        {7, 0x00, 0, "0/3 -- "},
        {8, 0x11, 0x3001, "1/3 買 普通転換 (陽転)"},
        {10, 0x12, 0x4, "2/3 買 増玉 －Ⅰ　"},
        {11, 0x13, 0x4, "3/3 買 増玉 －Ⅰ　"},
        {14, 0x21, 0x3002, "1/3 売 普通転換 (陰転)"},
        {16, 0x12, 0x11081, "2/3 買 普通転換 (再陽転)"},
    };
    CMorvid runner;
    ASSERT_EQ(runner.CalcMorvid(PKizami(), SERIES_A), 1);
    ASSERT_EQ(runner.texts().size(), SERIES_A.size());
    for (const auto& e : expect) {
        EXPECT_EQ(runner.engine().GetStateByte(e.bar), e.byte) << "bar " << e.bar;
        EXPECT_EQ(runner.engine().GetFlags(e.bar), e.flags) << "bar " << e.bar;
        EXPECT_EQ(runner.texts()[static_cast<std::size_t>(e.bar)], e.text) << "bar " << e.bar;
    }
}

TEST(StockRunner, RulesOnTheirOwnBars) {
    const std::vector<std::int32_t> after42 = series_a_then(9, {250, 255, 260, 205, 200, 265});
    const std::vector<std::int32_t> after42big = series_a_then(9, {250, 255, 260, 205, 130, 265});
    const struct {
        const char* name;
        std::vector<std::int32_t> prices;
        int bar, byte;
        std::uint32_t flags;
    } cases[] = {
        {"close-out I", series_a_then(13, {125, 135, 146}), 15, 0x12, 0x10},
        {"42 rule after a big move", series_a_then(9, {250, 255, 260, 205}), 12, 0x21, 0x2102},
        {"repeated turn by the 42 rule alone", after42, 14, 0x12, 0x4181},
        {"the same downwards", mirrored(after42), 14, 0x22, 0x4182},
        {"42 rule and its repeat on one bar", after42big, 14, 0x11, 0x2101},
        {"the same downwards", mirrored(after42big), 14, 0x21, 0x2102},
        // The turn bar moved down, so the second new low spends that instead of the watch...
        {"repeat watched past a second extreme", series_a_then(9, {250, 255, 260, 205, 200, 195, 265}), 15, 0x12,
         0x4181},
        // ...and the third ends it.
        {"repeat ended by a third extreme", series_a_then(9, {250, 255, 260, 205, 200, 195, 190, 265}), 16, 0x22, 0x4},
    };
    for (const auto& c : cases) {
        CMorvid runner;
        ASSERT_EQ(runner.CalcMorvid(PKizami(), c.prices), 1) << c.name;
        EXPECT_EQ(runner.engine().GetStateByte(c.bar), c.byte) << c.name;
        EXPECT_EQ(runner.engine().GetFlags(c.bar), c.flags) << c.name;
    }
    CMorvid runner;
    ASSERT_EQ(runner.CalcMorvid(PKizami(), mirrored(after42)), 1);
    EXPECT_EQ(runner.texts()[14], "2/3 売 42分転換 (再陰転)");
}

ledra::Date date_of(int year, int month, int day) {
    return ledra::Date::from_value(static_cast<std::uint16_t>((year - 1944) << 9 | month << 5 | day));
}

// One date a bar: days 1, 2, ... of December, the bars from first_january on in the next year.
std::vector<ledra::Date> dates_for(std::size_t n, std::size_t first_january = 1000) {
    std::vector<ledra::Date> dates;
    for (std::size_t i = 0; i < n; ++i)
        dates.push_back(i < first_january ? date_of(2004, 12, static_cast<int>(i + 1))
                                          : date_of(2005, 1, static_cast<int>(i - first_january + 4)));
    return dates;
}

TEST(StockProfitRun, TradesEachChangeAtTheNextOpen) {
    constexpr double NO_RESULT = std::numeric_limits<double>::max();
    CMorvid runner;
    ASSERT_EQ(runner.CalcMorvid(PKizami(), SERIES_A), 1);
    const auto dates = dates_for(SERIES_A.size());
    // Opens equal to closes: buys at 125, 112, 115, sells three and shorts one at 95, covers
    // and buys two at 130, closes at 130.
    EXPECT_NEAR(runner.ProfitRun("7203", TAX_NONE, 0, dates, SERIES_A, {}, 130), -120.03165, 1e-9);
    EXPECT_EQ(runner.ProfitRun("7203", 3, 0, dates, SERIES_A, {}, 130), NO_RESULT);

    // Declared tax: one period gives the same loss without tax. Settling at the first bar of
    // 2005 (bar 12, before its trade at 115) starts the next period from the cash then, so the
    // later period's cash gain of 135 less its costs of 15.169875 pays 26 %.
    EXPECT_NEAR(runner.ProfitRun("7203", TAX_DECLARED, 0, dates, SERIES_A, {}, 130), -120.03165, 1e-9);
    const double declared =
        runner.ProfitRun("7203", TAX_DECLARED, 0, dates_for(SERIES_A.size(), 12), SERIES_A, {}, 130);
    EXPECT_NEAR(declared, -120.03165 - (135 - 15.169875) * 0.26, 1e-9);

    // A split of 1:2 before the first trade halves every later price; the factor brings the
    // result back to the first bar's prices.
    std::vector<std::int32_t> halved = SERIES_A, ex(SERIES_A.size(), 100);
    for (std::size_t i = 5; i < halved.size(); ++i)
        halved[i] = SERIES_A[i] / 2;
    ex[5] = 50;
    std::vector<std::int32_t> opens = halved;
    CMorvid split;
    ASSERT_EQ(split.CalcMorvid(PKizami(), halved, ex), 1);
    const double result = split.ProfitRun("7203", TAX_NONE, 0, dates, opens, ex, halved.back());
    EXPECT_TRUE(std::isfinite(result));
    EXPECT_NE(result, NO_RESULT);
    // An ex-rights value of 0 leaves the factor alone instead of dividing by 0.
    ex[5] = 0;
    CMorvid zero;
    ASSERT_EQ(zero.CalcMorvid(PKizami(), halved, ex), 1);
    EXPECT_TRUE(std::isfinite(zero.ProfitRun("7203", TAX_NONE, 0, dates, opens, ex, halved.back())));
    // Re-bases enough to take the prices beyond int: held at the limit, never wrapped.
    std::vector<std::int32_t> huge(SERIES_A.size(), 100);
    for (std::size_t i = 9; i < 15; ++i)
        huge[i] = 32867;
    CMorvid rebased;
    ASSERT_EQ(rebased.CalcMorvid(PKizami(), SERIES_A, huge), 1);
    EXPECT_FALSE(std::isnan(rebased.ProfitRun("7203", TAX_NONE, 0, dates, SERIES_A, huge, 130)));
}

TEST(StockProfitRun, NoResultWithoutTrades) {
    constexpr double NO_RESULT = std::numeric_limits<double>::max();
    const std::vector<std::vector<std::int32_t>> series = {{100}, {100, 100, 101, 100, 101}};
    for (const auto& prices : series) {
        CMorvid runner;
        ASSERT_EQ(runner.CalcMorvid(PKizami(), prices), 1);
        EXPECT_EQ(runner.ProfitRun("7203", TAX_WITHHOLDING, 0, dates_for(prices.size()), prices, {}, 100), NO_RESULT);
    }
}

} // namespace
