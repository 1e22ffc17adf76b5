// The step scorer against the futures engine's own runs, over generated chains of contracts with
// rolls (long and short overlaps, both month cycles and every month, closes fine and coarse): for
// the standard step and every N the optimiser tries, the same last open equity bit for bit, at
// every lane width.
#include "core/engine/futures_step_scorer.h"
#include "core/engine/pmorvid_futures.h"
#include "futures_market.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::test;

TEST(FuturesStepScorer, EveryStepGivesTheEnginesEquityAtEveryWidth) {
    const ChainCase cases[] = {
        {1, 6, 63, 250, 15, 1}, // overlaps of most of a quarter
        {2, 6, 63, 250, 10, 2},       {3, 9, 40, 120, 28, 1},
        {4, 9, 40, 120, 1, 2},        {5, 10, 63, 70, 15, 1}, // overlaps of a few days: long stretches of one contract
        {6, 10, 63, 70, 10, 2},       {7, 8, 50, 90, 20, 0},
        {20, 8, 63, 250, 15, 2},      // the contract being left makes new extremes late in its rolls
        {21, 8, 63, 250, 15, 2, 250}, // closes in coarse steps: many bars move no run either way
    };
    // The standard step (a level step of 10), a step that gives no run, then every N from the
    // largest, as the optimiser tries them.
    std::vector<FuturesStep> steps = {{0, 10}, {0, 0}};
    for (int n = 3000; n >= 100; n -= 10)
        steps.push_back({n, 0});
    for (const ChainCase& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const FakeMarket market = generated_chain(c.seed, c.contracts, c.spacing, c.life, c.tick);
        const FuturesParameters params = traded_rule(c);
        PMorvidFutures reference, scored;
        ASSERT_EQ(reference.Setup(params, market.months(), market.loader()), 1);
        ASSERT_EQ(scored.Setup(params, market.months(), market.loader()), 1);
        scored.KeepContractPrices();
        ASSERT_GE(rolls_of(reference), 3);

        std::vector<double> expected;
        int traded = 0;
        for (const FuturesStep& step : steps) {
            reference.set_step_parameters(step.divisor, 0, step.step, 0);
            if (!reference.RunWithCallback(prices_of(market))) {
                expected.push_back(std::nan(""));
                continue;
            }
            expected.push_back(reference.bars().back().open_equity);
            traded += reference.holdings().trades().empty() ? 0 : 1;
        }
        // The chain makes the method trade with most steps.
        EXPECT_GT(traded, static_cast<int>(steps.size()) / 2);

        for (int width : {8, 4, 2, 1}) {
            FuturesStepScorer scorer(width);
            if (scorer.lanes() != width) continue; // the processor has no lanes that wide
            SCOPED_TRACE("width " + std::to_string(width));
            scorer.Prepare(scored);
            for (std::size_t from = 0; from < steps.size(); from += static_cast<std::size_t>(width)) {
                const std::size_t count = std::min(steps.size() - from, static_cast<std::size_t>(width));
                double equity[FuturesStepScorer::MAX_LANES];
                bool ran[FuturesStepScorer::MAX_LANES];
                scorer.Score(std::span(steps).subspan(from, count), prices_of(market), std::span(equity, count),
                             std::span(ran, count));
                for (std::size_t k = 0; k < count; ++k) {
                    const double want = expected[from + k];
                    SCOPED_TRACE("step " + std::to_string(from + k));
                    ASSERT_EQ(ran[k], !std::isnan(want));
                    if (ran[k]) {
                        ASSERT_TRUE(same_bits(equity[k], want)) << equity[k] << " " << want;
                    }
                }
            }
        }
    }
}

} // namespace
