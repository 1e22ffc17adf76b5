// The futures engine's runs that keep only the results (the optimiser's) against its full runs,
// over generated chains of contracts with rolls: the same open equity and, on every bar, the
// same flags and signed thirds, bit for bit, for the standard step and every N the optimiser
// tries.
#include "core/engine/pmorvid_futures.h"
#include "futures_market.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::test;

// A chain of quarterly contracts on consecutive days: a new one every `spacing` days, each
// trading `life` days, all following one random walk (with runs up and down so that the method
// turns, adds and closes out) at premiums of their own. Opens lie a little apart from the
// closes; now and then a day has no open, which the holdings must step over.
FakeMarket generated_chain(std::uint32_t seed, int contracts, int spacing, int life) {
    std::uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    const int days = spacing * (contracts - 1) + life;
    std::vector<double> walk;
    double price = 20000, drift = 0;
    for (int d = 0; d < days; ++d) {
        if (d % 37 == 0) drift = (next() - 0.5) * 0.02;
        price *= 1 + drift + (next() - 0.5) * 0.03;
        walk.push_back(price);
    }
    FakeMarket market;
    std::int32_t first = day_code(5, 1, 3);
    int year = 2005, month = 3;
    for (int k = 0; k < contracts; ++k) {
        const double premium = (next() - 0.5) * 0.02;
        std::vector<double> closes;
        for (int d = k * spacing; d < k * spacing + life; ++d)
            closes.push_back(std::max(1.0, std::round(walk[static_cast<std::size_t>(d)] * (1 + premium))));
        FakeContract c = contract(DateCode(year, month, 0), first, closes);
        for (ContractDay& day : c.days) {
            const double r = next();
            day.open = r < 0.03 ? 0 : day.close + static_cast<std::int32_t>((r - 0.5) * 60);
            day.high = std::max(day.open, day.close) + 5;
            day.low = std::max(1, std::min(day.open > 0 ? day.open : day.close, day.close) - 5);
        }
        market.contracts.push_back(c);
        for (int d = 0; d < spacing; ++d)
            first = next_day(first);
        if ((month += 3) > 12) month -= 12, ++year;
    }
    return market;
}

ContractPriceCallback prices_of(const FakeMarket& market) {
    return [&market](std::int32_t month, std::int32_t date, ContractDay& day) {
        for (const FakeContract& c : market.contracts) {
            if (c.month != month) continue;
            const auto at = std::lower_bound(c.dates.begin(), c.dates.end(), date);
            if (at == c.dates.end() || *at != date) return 0;
            day = c.days[static_cast<std::size_t>(at - c.dates.begin())];
            return 1;
        }
        return 0;
    };
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FuturesResultsOnly, EveryStepGivesTheFullRunsResults) {
    struct Case {
        std::uint32_t seed;
        int contracts, spacing, life;
        int roll_day, cycle;
    } cases[] = {
        {1, 6, 63, 250, 15, 1},
        {2, 6, 63, 250, 10, 2},
        {3, 9, 40, 120, 28, 1}, // short overlaps, the roll day late in the month
        {4, 9, 40, 120, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const FakeMarket market = generated_chain(c.seed, c.contracts, c.spacing, c.life);
        FuturesParameters params = roll_rule(c.roll_day, c.cycle);
        params.multiplier = 1000;
        params.commission = 500;
        PMorvidFutures full, lean;
        ASSERT_EQ(full.Setup(params, market.months(), market.loader()), 1);
        ASSERT_EQ(lean.Setup(params, market.months(), market.loader()), 1);
        lean.KeepContractPrices();
        lean.KeepResultsOnly(true);
        int rolls = 0;
        for (const FuturesBar& bar : full.bars())
            rolls += bar.roll_flag;
        ASSERT_GE(rolls, 3);

        std::vector<int> steps = {0}; // the standard step, then every N from the largest
        for (int n = 3000; n >= 100; n -= 10)
            steps.push_back(n);
        int traded = 0;
        for (int n : steps) {
            SCOPED_TRACE("N " + std::to_string(n));
            for (PMorvidFutures* engine : {&full, &lean})
                engine->set_step_parameters(n, 0, n ? 0 : 10, 0);
            ASSERT_EQ(full.RunWithCallback(prices_of(market)), 1);
            ASSERT_EQ(lean.RunWithCallback(prices_of(market)), 1);
            const std::vector<FuturesBar>& bars = full.bars();
            ASSERT_EQ(lean.run_flags().size(), bars.size());
            ASSERT_EQ(lean.run_positions().size(), bars.size());
            for (std::size_t i = 0; i < bars.size(); ++i) {
                ASSERT_EQ(lean.run_flags()[i], bars[i].flags) << "bar " << i;
                ASSERT_EQ(lean.run_positions()[i], bars[i].position) << "bar " << i;
            }
            EXPECT_TRUE(same_bits(lean.bars().back().open_equity, bars.back().open_equity))
                << lean.bars().back().open_equity << " " << bars.back().open_equity;
            EXPECT_TRUE(same_bits(lean.holdings().equity(), full.holdings().equity()));
            traded += full.holdings().trades().empty() ? 0 : 1;
        }
        // The chain makes the method trade with most steps.
        EXPECT_GT(traded, static_cast<int>(steps.size()) / 2);
    }
}

} // namespace
