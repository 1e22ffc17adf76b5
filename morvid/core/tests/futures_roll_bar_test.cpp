// Turns, adds and close-outs that fall on the bar of a contract roll, checked against the
// holdings a trader would hold, priced and summed here from the market itself.
#include "core/engine/pmorvid_futures.h"
#include "roll_market.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::test;

constexpr double MULTIPLIER = 1000;
constexpr double COMMISSION = 250;

TEST(FuturesRollBar, HoldingsFollowTheThirdsShownAndTheNewContract) {
    const std::int32_t jan1 = day_code(5, 1, 1);
    const std::vector<RollCase> cases = {
        {"turn up, the contract left dearer", RISE, jan1, 8, 8, -50, 12, 9, 1, "1/3 買 限月交代 Ⅰ 普通転換 (陽転)"},
        {"turn up, the contract left cheaper", RISE, jan1, 8, 8, 50, 12, 9, 1, "1/3 買 限月交代 Ⅰ 普通転換 (陽転)"},
        {"add bought, left dearer", RISE, jan1, 11, 11, -50, 15, 12, 1, "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"},
        {"add bought, left cheaper", RISE, jan1, 11, 11, 50, 15, 12, 1, "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"},
        {"close-out bought, left dearer", RISE, jan1, 14, 14, -50, 18, 15, 0, "2/3 買 限月交代 Ⅱ 手仕舞い 　Ⅰ－"},
        {"close-out bought, left cheaper", RISE, jan1, 14, 14, 50, 18, 15, 0, "2/3 買 限月交代 Ⅱ 手仕舞い 　Ⅰ－"},
        {"turn down, left cheaper", fall(), jan1, 8, 8, 50, 12, 9, 1, "1/3 売 限月交代 Ⅰ 普通転換 (陰転)"},
        {"turn down, left dearer", fall(), jan1, 8, 8, -50, 12, 9, 1, "1/3 売 限月交代 Ⅰ 普通転換 (陰転)"},
        {"add sold, left cheaper", fall(), jan1, 11, 11, 50, 15, 12, 1, "3/3 売 限月交代 Ⅲ 増玉 　Ⅰ－"},
        {"add sold, left dearer", fall(), jan1, 11, 11, -50, 15, 12, 1, "3/3 売 限月交代 Ⅲ 増玉 　Ⅰ－"},
        {"close-out sold, left cheaper", fall(), jan1, 14, 14, 50, 18, 15, 0, "2/3 売 限月交代 Ⅱ 手仕舞い －Ⅰ　"},
        {"close-out sold, left dearer", fall(), jan1, 14, 14, -50, 18, 15, 0, "2/3 売 限月交代 Ⅱ 手仕舞い －Ⅰ　"},
        {"bought turned to sold, left dearer", SWING, jan1, 14, 14, -50, 18, 15, 1,
         "1/3 売 限月交代 Ⅰ 普通転換 (陰転)"},
        {"sold turned to bought twice, left cheaper", SWING, jan1, 16, 16, 50, 20, 17, 1,
         "2/3 買 限月交代 Ⅱ 普通転換 (再陽転)"},
        {"turn on the last day of the contract left", RISE, jan1, 8, 8, -50, 9, 31, 1,
         "1/3 買 限月交代 Ⅰ 普通転換 (陽転)"},
        {"add on the last day of the contract left", RISE, jan1, 11, 11, -50, 12, 31, 1,
         "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"},
        {"close-out sold on the last day", fall(), jan1, 14, 14, 50, 15, 31, 1, "2/3 売 限月交代 Ⅱ 手仕舞い －Ⅰ　"},
        // The roll day is met in February, the first even month after the new contract starts.
        {"close-out after a long overlap, even months", RISE, day_code(5, 1, 20), 9, 14, -50, 18, 3, 2,
         "2/3 買 限月交代 Ⅱ 手仕舞い 　Ⅰ－"},
        // ... and in March, the first odd month.
        {"add after a long overlap, odd months", RISE, day_code(5, 2, 20), 5, 11, 50, 15, 3, 1,
         "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        RollMarket market(c);
        FuturesParameters params = roll_rule(c.roll_day, c.cycle);
        params.multiplier = MULTIPLIER;
        params.commission = COMMISSION;
        PMorvidFutures engine;
        ASSERT_EQ(engine.Setup(params, market.market().months(), market.market().loader()), 1);
        engine.set_step_parameters(0, 0, 1, 0);
        ASSERT_EQ(engine.RunWithCallback(market.callback()), 1);
        ASSERT_EQ(engine.count(), market.bars());
        const int roll = c.roll_bar;
        ASSERT_EQ(engine.bars()[static_cast<std::size_t>(roll)].contract2, 0);
        ASSERT_EQ(engine.bars()[static_cast<std::size_t>(roll) + 1].roll_flag, 1);

        std::vector<int> shown;
        for (int bar = 0; bar < engine.count(); ++bar) {
            EXPECT_EQ(engine.bars()[static_cast<std::size_t>(bar)].date, market.date(bar));
            std::string line;
            engine.GetSignalText(bar, line);
            if (bar == roll) {
                EXPECT_EQ(line, c.roll_text);
            }
            shown.push_back(ShownThirds(line));
            // The last bar opens nothing: every holding is closed at its end.
            if (bar + 1 < engine.count()) {
                EXPECT_EQ(engine.holdings().held_after(bar), std::abs(shown.back())) << bar;
            }
        }

        const std::vector<Holding> expected = market.Trade(shown);
        const auto& trades = engine.holdings().trades();
        ASSERT_EQ(trades.size(), expected.size());
        EXPECT_EQ(engine.holdings().last_closed(), static_cast<int>(trades.size()) - 1);
        for (std::size_t t = 0; t < trades.size(); ++t) {
            const Holding& h = expected[t];
            SCOPED_TRACE("trade " + std::to_string(t));
            EXPECT_EQ(trades[t].contract, h.contract);
            EXPECT_EQ(trades[t].open_date, h.opened);
            EXPECT_EQ(trades[t].close_date, h.closed);
            EXPECT_EQ(trades[t].buy, h.buy);
            EXPECT_EQ(trades[t].sell, h.sell);
            EXPECT_EQ(trades[t].tag, h.rolled ? TRADE_TAG_ROLL : 0);
        }
        const double equity = SumOfResults(expected, MULTIPLIER, COMMISSION);
        EXPECT_EQ(engine.bars().back().open_equity, equity);
        EXPECT_EQ(engine.holdings().equity(), equity);
    }
}

} // namespace
