// Turns, adds and close-outs that fall on the bar of a contract roll, checked against the
// holdings a trader would hold, priced and summed here from the market itself.
#include "core/engine/pmorvid_futures.h"
#include "futures_market.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::test;

constexpr double MULTIPLIER = 1000;
constexpr double COMMISSION = 250;

// A rising wave: first turn up on bar 8, thirds added on bars 10 and 11, close-out I on 14.
const std::vector<double> RISE = {100, 100, 100, 105, 110, 104, 100, 110, 121, 125, 118, 112,
                                  122, 132, 143, 150, 160, 172, 185, 180, 170, 165, 172, 178};
// The same wave upside down: the same events on the sell side.
std::vector<double> fall() {
    std::vector<double> prices;
    for (double p : RISE)
        prices.push_back(300 - p);
    return prices;
}
// Up, two adds, then down on bar 14 (1 third sold) and up again on bar 16 (2 thirds bought).
const std::vector<double> SWING = {100, 100, 100, 105, 110, 104, 100, 110, 121, 125, 118, 112,
                                   115, 110, 85,  95,  130, 128, 125, 131, 140, 138, 135, 142};

// One contract's days: consecutive calendar days from first, open = high = close + 2.
FakeContract priced(std::int32_t month, std::int32_t first, const std::vector<double>& closes) {
    FakeContract c = contract(month, first, closes);
    for (ContractDay& day : c.days)
        day.open = day.high = day.close + 2;
    return c;
}

std::int32_t add_days(std::int32_t date, int days) {
    while (days-- > 0)
        date = next_day(date);
    return date;
}

struct RollCase {
    const char* name;
    std::vector<double> prices; // the path of the contract left; the new one runs premium apart
    std::int32_t first_day;     // date of bar 0
    int new_from;               // first bar of the new contract
    int roll_bar;               // the last bar of the overlap
    double premium;             // new contract minus the contract left: below 0, the one left is dearer
    bool capped;                // the contract left ends on the roll bar
    int roll_day, cycle;
    const char* roll_text; // what the roll bar shows
};

// The test's account of one holding.
struct Holding {
    int contract = 0; // 0 the contract left, 1 the new one
    int side = 0;     // +1 bought, -1 sold
    std::int32_t opened = 0, closed = 0;
    double buy = 0, sell = 0;
    bool rolled = false; // bought or sold again at the roll
};

class RollMarket {
public:
    explicit RollMarket(const RollCase& c) : c_(c) {
        const std::int32_t month = DateCode(DateCodeYear(c.first_day), DateCodeMonth(c.first_day), 0);
        int m = DateCodeMonth(month) + 2, y = DateCodeYear(month);
        if (m > 12) m -= 12, ++y;
        const std::size_t left_days = c.capped ? static_cast<std::size_t>(c.roll_bar) + 1 : c.prices.size();
        std::vector<double> newer;
        for (std::size_t i = static_cast<std::size_t>(c.new_from); i < c.prices.size(); ++i)
            newer.push_back(c.prices[i] + c.premium);
        market_.contracts = {priced(month, c.first_day, {c.prices.begin(), c.prices.begin() + left_days}),
                             priced(DateCode(y, m, 0), add_days(c.first_day, c.new_from), newer)};
    }
    const FakeMarket& market() const { return market_; }
    std::int32_t date(int bar) const { return add_days(c_.first_day, bar); }
    int bars() const { return static_cast<int>(c_.prices.size()); }

    // The contract's day on bar, or none.
    const ContractDay* day(int contract, int bar) const {
        const FakeContract& c = market_.contracts[static_cast<std::size_t>(contract)];
        const auto at = std::find(c.dates.begin(), c.dates.end(), date(bar));
        return at == c.dates.end() ? nullptr : &c.days[static_cast<std::size_t>(at - c.dates.begin())];
    }
    ContractPriceCallback callback() const {
        return [this](std::int32_t month, std::int32_t when, ContractDay& prices) {
            for (const FakeContract& c : market_.contracts) {
                if (c.month != month) continue;
                for (std::size_t i = 0; i < c.dates.size(); ++i)
                    if (c.dates[i] == when) {
                        prices = c.days[i];
                        return 1;
                    }
            }
            return 0;
        };
    }

    // Trades the shown thirds bar by bar: what is no longer shown is closed (the oldest first)
    // at the contract's next open, or at its last close when it trades no more; at the roll
    // every holding kept is closed and bought or sold again in the new contract; what is
    // newly shown is opened at the next open of the contract the position follows: the new
    // one from the roll bar on, during the rest of the overlap the dearer one for a purchase
    // and the cheaper one for a sale, otherwise the one traded.
    std::vector<Holding> Trade(const std::vector<int>& shown) const {
        std::deque<Holding> held;
        std::vector<Holding> done;
        const int last = bars() - 1;
        auto next_open = [&](int contract, int bar, double& price, std::int32_t& when) {
            for (int j = bar + 1; j <= last; ++j)
                if (const ContractDay* d = day(contract, j)) {
                    price = d->open;
                    when = date(j);
                    return true;
                }
            return false;
        };
        auto close = [&](Holding h, int bar) {
            double price = 0;
            std::int32_t when = 0;
            if (!next_open(h.contract, bar, price, when))
                for (int j = bar; j >= 0 && !when; --j)
                    if (const ContractDay* d = day(h.contract, j)) price = d->close, when = date(j);
            (h.side > 0 ? h.sell : h.buy) = price;
            h.closed = when;
            done.push_back(h);
        };
        auto open = [&](int contract, int side, int bar, bool rolled) {
            Holding h;
            h.contract = contract;
            h.side = side;
            h.rolled = rolled;
            double price = 0;
            EXPECT_TRUE(next_open(contract, bar, price, h.opened)) << c_.name << " bar " << bar;
            (side > 0 ? h.buy : h.sell) = price;
            held.push_back(h);
        };
        int before = 0;
        for (int bar = 0; bar <= last; ++bar) {
            const int now = shown[static_cast<std::size_t>(bar)];
            const bool same_side = (before > 0 && now > 0) || (before < 0 && now < 0);
            const int kept = same_side ? std::min(std::abs(before), std::abs(now)) : 0;
            for (int n = std::abs(before) - kept; n > 0; --n) {
                close(held.front(), bar);
                held.pop_front();
            }
            if (bar == c_.roll_bar && bar < last) {
                const std::size_t count = held.size();
                const int side = count ? held.front().side : 0;
                for (; !held.empty(); held.pop_front())
                    close(held.front(), bar);
                for (std::size_t n = 0; n < count; ++n)
                    open(1, side, bar, true);
            }
            const int side = now > 0 ? 1 : -1;
            for (int n = std::abs(now) - kept; n > 0 && bar < last; --n) {
                int contract = bar < c_.new_from ? 0 : 1;
                if (bar >= c_.new_from && bar < c_.roll_bar) {
                    const bool left_dearer = day(0, bar)->close > day(1, bar)->close;
                    const bool left_cheaper = day(0, bar)->close < day(1, bar)->close;
                    if (side > 0 ? left_dearer : left_cheaper) contract = 0;
                }
                open(contract, side, bar, false);
            }
            before = now;
        }
        for (; !held.empty(); held.pop_front())
            close(held.front(), last);
        return done;
    }

private:
    const RollCase& c_;
    FakeMarket market_;
};

// The signed thirds a line shows: "n/3 買 ..." bought, "n/3 売 ..." sold.
int ShownThirds(const std::string& line) {
    const int thirds = line[0] - '0';
    if (line.compare(4, 2, "売") == 0) return -thirds;
    return line.compare(4, 2, "買") == 0 ? thirds : 0;
}

TEST(FuturesRollBar, HoldingsFollowTheThirdsShownAndTheNewContract) {
    const std::int32_t jan1 = day_code(5, 1, 1);
    const std::vector<RollCase> cases = {
        {"turn up, the contract left dearer", RISE, jan1, 8, 8, -50, false, 9, 1, "1/3 買 限月交代 Ⅰ 普通転換 (陽転)"},
        {"turn up, the contract left cheaper", RISE, jan1, 8, 8, 50, false, 9, 1, "1/3 買 限月交代 Ⅰ 普通転換 (陽転)"},
        {"add bought, left dearer", RISE, jan1, 11, 11, -50, false, 12, 1, "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"},
        {"add bought, left cheaper", RISE, jan1, 11, 11, 50, false, 12, 1, "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"},
        {"close-out bought, left dearer", RISE, jan1, 14, 14, -50, false, 15, 0, "2/3 買 限月交代 Ⅱ 手仕舞い 　Ⅰ－"},
        {"close-out bought, left cheaper", RISE, jan1, 14, 14, 50, false, 15, 0, "2/3 買 限月交代 Ⅱ 手仕舞い 　Ⅰ－"},
        {"turn down, left cheaper", fall(), jan1, 8, 8, 50, false, 9, 1, "1/3 売 限月交代 Ⅰ 普通転換 (陰転)"},
        {"turn down, left dearer", fall(), jan1, 8, 8, -50, false, 9, 1, "1/3 売 限月交代 Ⅰ 普通転換 (陰転)"},
        {"add sold, left cheaper", fall(), jan1, 11, 11, 50, false, 12, 1, "3/3 売 限月交代 Ⅲ 増玉 　Ⅰ－"},
        {"add sold, left dearer", fall(), jan1, 11, 11, -50, false, 12, 1, "3/3 売 限月交代 Ⅲ 増玉 　Ⅰ－"},
        {"close-out sold, left cheaper", fall(), jan1, 14, 14, 50, false, 15, 0, "2/3 売 限月交代 Ⅱ 手仕舞い －Ⅰ　"},
        {"close-out sold, left dearer", fall(), jan1, 14, 14, -50, false, 15, 0, "2/3 売 限月交代 Ⅱ 手仕舞い －Ⅰ　"},
        {"bought turned to sold, left dearer", SWING, jan1, 14, 14, -50, false, 15, 1,
         "1/3 売 限月交代 Ⅰ 普通転換 (陰転)"},
        {"sold turned to bought twice, left cheaper", SWING, jan1, 16, 16, 50, false, 17, 1,
         "2/3 買 限月交代 Ⅱ 普通転換 (再陽転)"},
        {"turn on the last day of the contract left", RISE, jan1, 8, 8, -50, true, 31, 1,
         "1/3 買 限月交代 Ⅰ 普通転換 (陽転)"},
        {"add on the last day of the contract left", RISE, jan1, 11, 11, -50, true, 31, 1,
         "3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　"},
        {"close-out sold on the last day", fall(), jan1, 14, 14, 50, true, 31, 1, "2/3 売 限月交代 Ⅱ 手仕舞い －Ⅰ　"},
        // The roll day is met in February, the first even month after the new contract starts.
        {"close-out after a long overlap, even months", RISE, day_code(5, 1, 20), 9, 14, -50, false, 3, 2,
         "2/3 買 限月交代 Ⅱ 手仕舞い 　Ⅰ－"},
        // ... and in March, the first odd month.
        {"add after a long overlap, odd months", RISE, day_code(5, 2, 20), 5, 11, 50, false, 3, 1,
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
        double equity = 0;
        for (std::size_t t = 0; t < trades.size(); ++t) {
            const Holding& h = expected[t];
            SCOPED_TRACE("trade " + std::to_string(t));
            EXPECT_EQ(trades[t].contract, h.contract);
            EXPECT_EQ(trades[t].open_date, h.opened);
            EXPECT_EQ(trades[t].close_date, h.closed);
            EXPECT_EQ(trades[t].buy, h.buy);
            EXPECT_EQ(trades[t].sell, h.sell);
            EXPECT_EQ(trades[t].tag, h.rolled ? TRADE_TAG_ROLL : 0);
            equity += (h.sell - h.buy) * MULTIPLIER - 2 * COMMISSION;
        }
        EXPECT_EQ(engine.bars().back().open_equity, equity);
        EXPECT_EQ(engine.holdings().equity(), equity);
    }
}

} // namespace
