// The optimiser's lane runs against the runner's own run and valuation, bit for bit, over
// generated series: splits and other re-base bars, days without a trade, prices across the
// bands, several years, every tax method, a stock and an index.
#include "stock/engine/cmorvid.h"
#include "stock/engine/pgyoku.h"
#include "stock/engine/step_scorer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::stock;

struct Market {
    std::vector<std::int32_t> closes, opens, exrights;
    std::vector<ledra::Date> dates; // one more leading day than the bars: the first bar is row 1
};

struct Shape {
    unsigned seed;
    int days;
    double start;      // first price
    double volatility; // daily move, as a part of the price
    int rebase_every;  // a re-base bar about every this many days (0: none)
    int missing_every; // a day without a trade about every this many days (0: none)
};

Market generate(const Shape& shape) {
    std::mt19937 random(shape.seed);
    std::normal_distribution<double> move(0.0, shape.volatility);
    std::uniform_int_distribution<int> die(0, 1 << 20);
    Market m;
    // Trading days: 20 a month from the last days of 2004, so that years turn within the bars.
    int year = 2004, month = 12, day = 8;
    auto date = [&] {
        return ledra::Date::from_value(static_cast<std::uint16_t>(((year - 1944) << 9) | (month << 5) | day));
    };
    m.dates.push_back(date());
    double price = shape.start;
    for (int i = 0; i < shape.days; ++i) {
        if (++day > 28) {
            day = 9;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        m.dates.push_back(date());
        std::int32_t ex = EXRIGHTS_NONE;
        if (shape.rebase_every > 0 && die(random) % shape.rebase_every == 0) {
            // A split (the price falls by the ratio) or another re-base value.
            static const std::int32_t ratios[] = {200, 150, 356, 1000, 50, 0};
            ex = ratios[die(random) % 6];
            if (ex > 100) price = price * 100 / ex;
        }
        price = std::max(1.0, price * (1 + move(random)));
        const bool missing = shape.missing_every > 0 && die(random) % shape.missing_every == 0;
        m.closes.push_back(missing ? 0 : static_cast<std::int32_t>(std::lround(price)));
        m.opens.push_back(missing ? 0 : static_cast<std::int32_t>(std::lround(price * (1 + move(random) / 3))));
        m.exrights.push_back(ex);
    }
    return m;
}

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

TEST(StepScorer, LaneRunsGiveTheRunnersProfitsBitForBit) {
    // The last two are short enough that the levels the walk makes ahead run past their end.
    const Shape shapes[] = {
        {1, 768, 1200, 0.02, 0, 0},   {2, 768, 2600, 0.03, 60, 25}, {3, 500, 45000, 0.025, 90, 0},
        {4, 768, 800, 0.015, 40, 10}, {5, 300, 98000, 0.04, 0, 30}, {6, 768, 250, 0.05, 120, 0},
        {7, 768, 2900, 0.01, 15, 0},  {8, 40, 1500, 0.03, 0, 0},    {9, 768, 1200000, 0.02, 100, 50},
        {10, 768, 30, 0.06, 0, 0},    {11, 2, 1000, 0.02, 0, 0},    {12, 768, 5000, 0.002, 0, 0},
        {13, 14, 1000, 0.06, 0, 0},   {14, 20, 3000, 0.05, 0, 6},
    };
    std::vector<PKizami> records;
    for (int n = 100; n <= 3000; n += 10) {
        PKizami record;
        record.kind = KIZAMI_VARIABLE;
        record.value = n;
        records.push_back(record);
    }
    PKizami standard;
    standard.kind = KIZAMI_STANDARD;
    records.push_back(standard);
    PKizami bands;
    bands.kind = KIZAMI_FIXED;
    bands.steps = {2, 5, 10, 40, 100, 1000, 5000};
    records.push_back(bands);
    PKizami refused;
    refused.kind = KIZAMI_VARIABLE;
    refused.value = 0;
    records.push_back(refused);

    const struct {
        const char* code;
        int tax;
    } books[] = {{"7203", TAX_WITHHOLDING}, {"7203", TAX_DECLARED}, {"7203", TAX_NONE},
                 {"1001", TAX_DECLARED},    {"1001", TAX_NONE},     {"7203", 7}};

    CMorvid runner;
    // The runner's run and valuation of every record, then the scorer's on every width of
    // registers the processor has, down to one lane at a time.
    auto check = [&](const Shape& shape, const char* code, int tax) {
        const Market m = generate(shape);
        const std::int32_t last = m.closes.back() > 0 ? m.closes.back() : 1;
        runner.SetPrices(m.closes, m.exrights);
        std::vector<bool> expected_ran;
        std::vector<double> expected;
        for (const PKizami& record : records) {
            expected_ran.push_back(runner.CalcMorvidWithoutTexts(record) == 1);
            expected.push_back(runner.ProfitRun(code, tax, 1, m.dates, m.opens, m.exrights, last));
        }
        // Full groups on every width, and short groups on the widest (a short group runs on
        // narrower lanes, only as many as it needs).
        const struct {
            int lanes;
            std::size_t group;
        } runs[] = {
            {8, StepScorer::LANES}, {8, 3}, {4, StepScorer::LANES}, {2, StepScorer::LANES}, {1, StepScorer::LANES}};
        for (const auto [lanes, group] : runs) {
            StepScorer scorer(lanes);
            scorer.Prepare(code, tax, m.closes, m.exrights, 1, m.dates, m.opens, last);
            for (std::size_t from = 0; from < records.size(); from += group) {
                const std::size_t n = std::min<std::size_t>(group, records.size() - from);
                double profits[StepScorer::LANES];
                bool ran[StepScorer::LANES];
                scorer.Score(std::span(records).subspan(from, n), std::span(profits, n), std::span(ran, n));
                for (std::size_t k = 0; k < n; ++k) {
                    const PKizami& record = records[from + k];
                    ASSERT_EQ(ran[k], expected_ran[from + k]) << "seed " << shape.seed << " step " << record.value;
                    ASSERT_EQ(bits(profits[k]), bits(expected[from + k]))
                        << lanes << " lanes, groups of " << group << ", seed " << shape.seed << " code " << code
                        << " tax " << tax << " kind " << record.kind << " step " << record.value << ": " << profits[k]
                        << " vs " << expected[from + k];
                }
            }
        }
    };
    for (const Shape& shape : shapes)
        for (const auto& book : books)
            check(shape, book.code, book.tax);
    // Series of every kind of move, over the stock's book.
    for (unsigned seed = 100; seed < 124; ++seed) {
        std::mt19937 random(seed);
        const double start = std::exp(std::uniform_real_distribution<double>(std::log(50.0), std::log(2e5))(random));
        const double volatility = std::uniform_real_distribution<double>(0.004, 0.06)(random);
        const Shape shape{
            seed, 768, start, volatility, static_cast<int>(random() % 3) * 50, static_cast<int>(random() % 2) * 20};
        check(shape, "7203", TAX_WITHHOLDING);
    }
}

} // namespace
