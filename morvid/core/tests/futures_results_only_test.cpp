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

TEST(FuturesResultsOnly, EveryStepGivesTheFullRunsResults) {
    const ChainCase cases[] = {
        {1, 6, 63, 250, 15, 1},
        {2, 6, 63, 250, 10, 2},
        {3, 9, 40, 120, 28, 1}, // short overlaps, the roll day late in the month
        {4, 9, 40, 120, 1, 2},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const FakeMarket market = generated_chain(c.seed, c.contracts, c.spacing, c.life);
        const FuturesParameters params = traded_rule(c);
        PMorvidFutures full, lean;
        ASSERT_EQ(full.Setup(params, market.months(), market.loader()), 1);
        ASSERT_EQ(lean.Setup(params, market.months(), market.loader()), 1);
        lean.KeepContractPrices();
        lean.KeepResultsOnly(true);
        ASSERT_GE(rolls_of(full), 3);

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
