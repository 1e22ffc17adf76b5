// The step optimiser over a chain whose roll bar adds a third: every candidate's score is what
// the holdings of that step earn, summed here from the market itself.
#include "docs_fixture.h"

#include "core/docs/kizami_optimizer.h"
#include "core/tests/roll_market.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

using namespace morvid;
using namespace morvid::test;

constexpr double MULTIPLIER = 1000;
constexpr double COMMISSION = 250;

// The chain of roll_chain.desc: the rising wave from 2005-01-01 in a contract that trades
// until 01-16 and, from the roll bar (01-12), a new contract 50 cheaper; rolled on the 12th of
// odd months.
const RollCase CHAIN = {
    "roll_chain.desc", RISE, day_code(5, 1, 1), 11, 11, -50, 16, 12, 1, "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"};

class RollChainTest : public DocsTest {
protected:
    void SetUp() override {
        DocsTest::SetUp();
        // Tick 1, 1000 yen a point, 250 yen a side, rolled on the 12th of odd months.
        std::ofstream(dir_ + "/futures.ini", std::ios::binary) << "[Params]\r\n201=1,1000,250,32767,1,1,12\r\n";
    }

    // What the holdings earn with the standard step (N = 0) or one N-th of the price.
    double EarnedWith(int n) {
        RollMarket market(CHAIN);
        FuturesParameters params = roll_rule(CHAIN.roll_day, CHAIN.cycle);
        PMorvidFutures engine;
        EXPECT_EQ(engine.Setup(params, market.market().months(), market.market().loader()), 1);
        engine.set_step_parameters(n, 0, n ? 0 : 1, 0);
        EXPECT_EQ(engine.Run(), 1);
        if (n == 0) {
            std::string line;
            engine.GetSignalText(CHAIN.roll_bar, line);
            EXPECT_EQ(line, CHAIN.roll_text);
        }
        return SumOfResults(market.Trade(ShownThirdsOf(engine)), MULTIPLIER, COMMISSION);
    }
};

TEST_F(RollChainTest, ScoresAreWhatTheHoldingsEarn) {
    OptimizeOptions options;
    options.lowest_n = 20;
    options.highest_n = 100;
    options.n_increment = 20; // standard, 100, 80, 60, 40, 20
    CKizamiOptimizer optimizer(*host_, options);
    optimizer.SetItems({201});
    optimizer.Prepare();
    ASSERT_TRUE(optimizer.LoadItem(201));
    const std::vector<int> candidates = optimizer.candidates();
    ASSERT_EQ(candidates.size(), 6u);
    std::vector<double> earned;
    for (std::size_t p = 0; p < candidates.size(); ++p) {
        earned.push_back(EarnedWith(candidates[p]));
        EXPECT_EQ(optimizer.Score(static_cast<int>(p) + 1), earned.back()) << "N " << candidates[p];
    }
    // Ties go to the later candidate: the smaller N, and the standard step only when it alone
    // earned most.
    const double best = *std::max_element(earned.begin(), earned.end());
    int best_n = 0;
    for (std::size_t p = 0; p < candidates.size(); ++p)
        if (earned[p] == best) best_n = candidates[p];

    // The whole run names the step that earned most, and that profit.
    CKizamiOptimizer run(*host_, options);
    ASSERT_EQ(run.Execute(nullptr, 201, 0), 1);
    ASSERT_EQ(run.lines().size(), 1u);
    // Every candidate's score of the run (its candidates side by side) is the one earned.
    ASSERT_EQ(run.scores().size(), earned.size());
    for (std::size_t p = 0; p < earned.size(); ++p)
        EXPECT_EQ(run.scores()[p], earned[p]) << "N " << candidates[p];
    char line[128];
    if (best_n)
        std::snprintf(line, sizeof line, "\t201  201 roll futures 標準モード\t%d分の１\t%d円", best_n,
                      static_cast<int>(best));
    else
        std::snprintf(line, sizeof line, "\t201  201 roll futures 標準モード\t標準\t%d円", static_cast<int>(best));
    EXPECT_EQ(run.lines()[0], line);
    std::map<std::int32_t, std::int32_t> results;
    run.GetResults(results);
    EXPECT_EQ(results[201], best_n);
    EXPECT_TRUE(boxes_.boxes().empty());
}

} // namespace
