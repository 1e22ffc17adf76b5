#include "stock/engine/cmorvid.h"
#include "stock/engine/pgyoku.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
