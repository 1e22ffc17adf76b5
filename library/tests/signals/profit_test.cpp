#include "series_fixture.h"

#include <ledra/position_profit.h>
#include <ledra/total_position_profit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace ledra;
using namespace sigtest;

namespace {

struct ProfitCase {
    const char* name;
    std::vector<short> signals;
    std::vector<float> entry, exit;
    bool daily;
    float cost;
    int trades;
    const char* expected;
};

TEST(UnitProfit, ValuesEachClosedTradeOnItsClosingDay) {
    const ProfitCase cases[] = {
        {"long trade gains on a rise", {-1, 0, 1}, {100, 105, 110}, {100, 105, 110}, false, 0, 1, "* * 10"},
        {"short trade loses on a rise", {1, 0, -1}, {100, 105, 110}, {100, 105, 110}, false, 0, 1, "* * -10"},
        {"open position valued daily", {-1, 0, 1}, {100, 105, 110}, {100, 105, 110}, true, 0, 1, "0 5 10"},
        {"reversal closes at the exit price and opens there",
         {-1, 2, -1},
         {100, 110, 90},
         {100, 110, 90},
         false,
         0,
         2,
         "* 10 20"},
        {"cost on each trade event", {-1, 1}, {100, 110}, {100, 110}, false, 1, 1, "* 8"},
        {"opens at the entry price, closes at the exit price", {-1, 1}, {100, 200}, {90, 110}, false, 0, 1, "* 10"},
        {"a missing price ends the range", {-1, 0, 1}, {100, NA, 110}, {100, NA, 110}, false, 0, 0, "* - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signals p(0, c.signals);
        Series entry(0, c.entry), exit(0, c.exit);
        UnitProfit profit(p, entry, exit, c.daily, c.cost);
        EXPECT_EQ(profit.set(0, 8192), c.trades);
        EXPECT_EQ(render(profit, 0, static_cast<int>(c.signals.size())), c.expected);
    }
}

TEST(ProportionalProfit, IsTheReturnOnTheEntryPrice) {
    Signals p(0, {-1, 1});
    Series price(0, {100, 110});
    ProportionalProfit profit(p, price, price, false, 0);
    EXPECT_EQ(profit.set(0, 8192), 1);
    EXPECT_FLOAT_EQ(profit.get(1), 0.1f);
}

// The profits against a walk over every day written from the rule: each kind of valuation, with and
// without daily values, prices that miss days the positioning has (the range ends at the first one
// needed) and prices that have every day (the walk then takes only the trade days), trades now rare
// and now daily. Every value and flag of the range, the range's end and the count must come out the
// same, bit for bit.
struct DayByDayProfit {
    std::vector<float> values = std::vector<float>(RealSequence::Size);
    std::vector<bool> valid = std::vector<bool>(RealSequence::Size);
    int begin = 0, end = 0, count = 0;

    DayByDayProfit(const Positioning& p, const RealSequence& entry, const RealSequence& exit, bool daily, float cost,
                   const std::function<float(float, float, int, float)>& value) {
        begin = std::max({p.begin(), entry.begin(), exit.begin()});
        end = std::min({p.end(), entry.end(), exit.end()});
        auto sign = [](int v) { return (v > 0) - (v < 0); };
        int held = 0;
        float entry_price = 0, open_sum = 0;
        for (int i = begin; i < end; ++i) {
            if (!p.is_valid(i)) continue;
            int t = p.get(i);
            if (t == 0 && held == 0) continue;
            const bool against = sign(t) * sign(held) < 0;
            const RealSequence& source = against ? exit : entry;
            if (!source.is_valid(i)) {
                end = i;
                break;
            }
            const float price = source.get(i);
            if (t != 0 && !against) entry_price = price;
            bool closed = false;
            if (t != 0 && ((held < 0 && t >= -held) || (held > 0 && t <= -held))) {
                values[i] = value(price, entry_price, -held, cost) + open_sum;
                valid[i] = true;
                ++count;
                t += held;
                held = 0;
                open_sum = 0;
                closed = true;
            }
            if (t != 0) {
                open_sum += value(price, entry_price, t, cost);
                held += t;
            }
            if (daily && held != 0 && !closed) {
                values[i] = value(price, entry_price, -held, cost) + open_sum;
                valid[i] = true;
            }
        }
    }
};

TEST(PositionProfit, ValuesAsADayByDayWalk) {
    std::uint32_t seed = 17;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    auto unit = [](float price, float, int units, float cost) { return units * price - cost; };
    auto proportional = [](float price, float entry_price, int units, float cost) {
        return price / entry_price * units - cost;
    };
    Signals p(0, {});
    Series entry(0, {}), exit(0, {});
    int priced_every_day = 0;
    for (int round = 0; round < 160; ++round) {
        const int start = next(6000), length = 1 + next(8192 - start);
        const int trade_every = 1 + next(round % 3 == 0 ? 2 : 30);
        // Prices miss a day now and then in odd rounds only; the positioning in every third.
        const bool gaps = round % 2 == 1;
        std::vector<short> trades(static_cast<std::size_t>(length));
        for (short& u : trades)
            u = round % 3 == 0 && next(17) == 0 ? Gap : next(trade_every) == 0 ? short(next(7) - 3) : short(0);
        auto prices = [&](int n) {
            std::vector<float> v(static_cast<std::size_t>(n));
            for (float& x : v)
                x = gaps && next(60) == 0 ? NA : 50.0f + static_cast<float>(next(10000)) / 64.0f;
            return v;
        };
        const int exit_start = std::min(start + next(30), 8191);
        p.load(start, trades);
        entry.load(start, prices(length));
        exit.load(exit_start, prices(std::min(length, 8192 - exit_start)));
        const bool daily = next(3) == 0;
        const float cost = next(2) == 0 ? 0.0f : 0.25f;
        const bool proportional_kind = next(2) == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << (daily ? " daily" : "")
                                        << (proportional_kind ? " proportional" : " unit"));
        std::unique_ptr<PositionProfit> profit;
        if (proportional_kind)
            profit = std::make_unique<ProportionalProfit>(p, entry, exit, daily, cost);
        else
            profit = std::make_unique<UnitProfit>(p, entry, exit, daily, cost);
        const DayByDayProfit walk(p, entry, exit, daily, cost,
                                  proportional_kind ? std::function<float(float, float, int, float)>(proportional)
                                                    : std::function<float(float, float, int, float)>(unit));
        const int count = profit->set(0, 8192);
        if (std::max({p.begin(), entry.begin(), exit.begin()}) >= std::min({p.end(), entry.end(), exit.end()})) {
            EXPECT_LT(count, 0);
            continue;
        }
        priced_every_day += !gaps && !daily;
        ASSERT_EQ(count, walk.count);
        ASSERT_EQ(profit->begin(), walk.begin);
        ASSERT_EQ(profit->end(), walk.end);
        for (int i = walk.begin; i < walk.end; ++i) {
            ASSERT_EQ(profit->is_valid(i), walk.valid[i]) << i;
            if (walk.valid[i]) {
                ASSERT_EQ(std::bit_cast<std::uint32_t>(profit->get(i)), std::bit_cast<std::uint32_t>(walk.values[i]))
                    << i;
            }
        }
    }
    EXPECT_GT(priced_every_day, 30) << "the rounds that take the trade days alone";
}

// One instrument: a long trade +10 (positions 0 to 2), then a short one that breaks even (4 to 6).
class TotalProfitTest : public ::testing::Test {
protected:
    Signals p{0, {-1, 0, 1, 0, 1, 0, -1}};
    Series price{0, {100, 105, 110, 100, 100, 95, 100}};
    UnitProfit profit{p, price, price, false, 0};
    TotalPositionProfit total{profit, p, false};
};

TEST_F(TotalProfitTest, CountsTradesAndSumsEquityOverInstruments) {
    EXPECT_EQ(total.set(0, 8192), 2);
    EXPECT_EQ(render(total, 0, 8), "0 0 10 10 10 10 10 *");
    EXPECT_EQ(total.wins(), 1);
    EXPECT_EQ(total.losses(), 1); // a trade without profit is a loss
    EXPECT_EQ(total.holding_days(), 4);

    // A second instrument with a shorter range: the profit sequence still holds the first one's
    // values before its range, and they must not count again.
    p.load(4, {1, 0, -1});
    price.load(4, {100, 100, 90});
    EXPECT_EQ(total.set(0, 8192), 3);
    EXPECT_EQ(render(total, 0, 8), "0 0 10 10 10 10 20 *");
    EXPECT_EQ(total.wins(), 2);
    EXPECT_FLOAT_EQ(total.win_sum(), 20);
    EXPECT_EQ(total.begin(), 0);
    EXPECT_EQ(total.end(), 8192);
}

TEST_F(TotalProfitTest, CopyKeepsTheTotals) {
    EXPECT_GE(total.set(0, 8192), 0);
    TotalPositionProfit copy(total);
    EXPECT_EQ(copy.num_trades(), 2);
    EXPECT_EQ(copy.get(2), 10);

    // Once unlocked, the totals stay whatever the network computes next.
    total.unlock();
    p.load(0, {-1, 1});
    EXPECT_GE(total.set_recursively(0, 8192), 0);
    EXPECT_EQ(total.num_trades(), 2);
    EXPECT_EQ(render(total, 0, 3), "0 0 10");
}

// Day trades: each day with a trade counts one trade with that day's net.
TEST(TotalDaytradeProfit, CountsEachTradingDay) {
    Series net(10, {5, 0, -3, 7, NA});
    Signals p(10, {-1, 0, 1, 0, -1});
    TotalDaytradeProfit total(net, p, false);
    EXPECT_EQ(total.set(0, 8192), 2);
    EXPECT_EQ(render(total, 9, 16), "* 5 5 2 9 * *");
    EXPECT_EQ(total.wins(), 1);
    EXPECT_EQ(total.losses(), 1);
    EXPECT_FLOAT_EQ(total.net_profit(), 2);
}

TEST(TotalPositionProfit, DrawdownAndFlatPeriod) {
    struct Case {
        const char* name;
        std::vector<float> equity;
        int peak, trough, flat_start, flat_end;
    } cases[] = {
        {"rising", {1, 2, 3}, -1, -1, -1, -1},
        {"one drop", {0, 10, 5, 8, 12}, 1, 2, 1, 3},
        {"largest drop and longest flat differ", {10, 4, 11, 10, 10, 10, 12}, 0, 1, 2, 5},
        // No value rises above the starting peak value: no peak, so no flat stretch from one.
        {"never above the lowest float", {-FLT_MAX, -FLT_MAX, -FLT_MAX}, -1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every day a trade of that day's change, so the equity follows the table.
        std::vector<float> change;
        float last = 0;
        for (float v : c.equity) {
            change.push_back(v - last);
            last = v;
        }
        Series net(0, change);
        Signals p(0, std::vector<short>(change.size(), -1));
        TotalDaytradeProfit total(net, p, false);
        EXPECT_GE(total.set(0, static_cast<int>(change.size())), 0);
        int peak, trough, flat_start, flat_end;
        total.get_drawdowns(peak, trough, flat_start, flat_end);
        EXPECT_EQ(peak, c.peak);
        EXPECT_EQ(trough, c.trough);
        EXPECT_EQ(flat_start, c.flat_start);
        EXPECT_EQ(flat_end, c.flat_end);
    }
}

// A profit sequence with given values, valid everywhere, whose range starts at a given position.
class FixedProfit : public UnitProfit {
public:
    FixedProfit(Positioning& p, RealSequence& price, const std::vector<float>& values, int from)
        : UnitProfit(p, price, price, false, 0), fixed_(values), from_(from) {}
    int set_node(int, int) override {
        for (int i = 0; i < static_cast<int>(fixed_.size()); ++i) {
            values_[i] = fixed_[i];
            invalid_[i] = 0;
        }
        begin_ = from_;
        end_ = static_cast<int>(fixed_.size());
        return 0;
    }

private:
    std::vector<float> fixed_;
    int from_;
};

// Values and valid flags left outside an input's range belong to no instrument: they count nowhere.
TEST(TotalPositionProfit, ReadsItsInputsOnlyInsideTheirRanges) {
    struct Case {
        const char* name;
        bool daytrade;
        int profit_from, signal_from; // the inputs' ranges start there and end at 4
        int trades;
        float net;
        const char* equity;
    } cases[] = {
        {"position profit, short profit range", false, 2, 0, 1, 20, "0 0 0 20"},
        {"position profit, short signal range", false, 0, 2, 1, 20, "- - 0 20"},
        {"day trades, short profit range", true, 2, 0, 2, 29, "* * 9 29"},
        {"day trades, short signal range", true, 0, 2, 2, 29, "- - 9 29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing days 1 and 3 for the trades, every day for the day trades.
        Series net(0, {5, 7, 9, 20});
        Series price(0, {100, 100, 100, 100});
        Signals p(0, c.daytrade ? std::vector<short>{-1, -1, -1, -1} : std::vector<short>{-1, 1, -1, 1});
        FixedProfit profit(p, price, {0, 10, 0, 20}, c.profit_from);
        net.narrow(c.profit_from, 4);
        p.narrow(c.signal_from, 4);
        std::unique_ptr<TotalPositionProfit> total;
        if (c.daytrade)
            total = std::make_unique<TotalDaytradeProfit>(net, p, false);
        else
            total = std::make_unique<TotalPositionProfit>(profit, p, false);
        EXPECT_EQ(total->set(c.signal_from, 4), c.trades);
        EXPECT_FLOAT_EQ(total->net_profit(), c.net);
        EXPECT_EQ(render(*total, 0, 4), c.equity);
    }
}

TEST(TotalPositionProfit, MergesAndPicksTheBest) {
    Series net_a(0, {10, -4, 6}), net_b(1, {20, 0, 0});
    Signals trade_a(0, {-1, -1, -1}), trade_b(1, {-1, 0, 0});
    TotalDaytradeProfit a(net_a, trade_a, false), b(net_b, trade_b, false);
    EXPECT_GE(a.set(0, 3), 0);
    EXPECT_GE(b.set(1, 4), 0);
    TotalPositionProfit results[3] = {a, b, b};
    EXPECT_EQ(TotalPositionProfit::max_profit_elem(results, 3), 1);
    const TotalPositionProfit* pointers[2] = {&a, &b};
    EXPECT_EQ(TotalPositionProfit::max_profit_elem(pointers, 2), 1);
    EXPECT_EQ(TotalPositionProfit::max_profit_elem(pointers, 0), -1);

    a += b;
    EXPECT_EQ(a.wins(), 3);
    EXPECT_EQ(a.losses(), 1);
    EXPECT_FLOAT_EQ(a.net_profit(), 32);
    // Equity over the intersection [1, 3): a holds 6 and 12, b 20 and 20.
    EXPECT_EQ(render(a, 0, 4), "- 26 32 -");
}

} // namespace

namespace {

// The equity takes the open position's value on the days the profit sequence gives one, but only
// a close counts as a trade.
TEST(TotalPositionProfit, EquityFollowsDailyValuation) {
    struct Case {
        bool daily;
        const char* equity;
    } cases[] = {{false, "0 0 10 10"}, {true, "0 5 10 10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.daily);
        Signals p(0, {-1, 0, 1, 0});
        Series price(0, {100, 105, 110, 120});
        UnitProfit profit(p, price, price, c.daily, 0);
        TotalPositionProfit total(profit, p, false);
        EXPECT_EQ(total.set(0, 4), 1);
        EXPECT_EQ(render(total, 0, 4), c.equity);
        EXPECT_EQ(total.holding_days(), 2);
    }
}

// The totals over many instruments, against a walk over the days written from the rule: on each day
// the total takes the realised profit so far, then the day's profit where there is one; a day of
// the positioning is a day of the curve; a trade that closes or reverses the holding realises the
// day's profit. Random instruments with gaps, ranges that start and end anywhere (also outside the
// window asked for), trades now rare and now daily: every value and flag must come out the same.
struct DayByDayTotal {
    float values[RealSequence::Size] = {};
    std::uint8_t invalid[RealSequence::Size];
    int begin = RealSequence::Size, end = 0, wins = 0, losses = 0, holding_days = 0;
    float win_sum = 0, loss_sum = 0;

    DayByDayTotal() { std::memset(invalid, 1, sizeof invalid); }
    void add(int from, int to, const RealSequence& net, const Positioning& p) {
        begin = std::min(begin, std::max(from, 0));
        end = std::max(end, std::min(to, RealSequence::Size));
        float realised = 0;
        int held = 0, entry = -1;
        for (int i = begin; i < end; ++i) {
            values[i] += realised;
            const bool has_profit = net.is_inbound(i) && net.is_valid(i);
            const float profit = has_profit ? net.get(i) : 0.0f;
            if (has_profit) values[i] += profit;
            if (!p.is_inbound(i) || !p.is_valid(i)) continue;
            invalid[i] = 0;
            const int u = p.get(i);
            if (u == 0) continue;
            if (held == 0) {
                entry = i;
                held = u;
            } else if (((held < 0 && u >= -held) || (held > 0 && u <= -held)) && has_profit) {
                realised += profit;
                (profit > 0 ? wins : losses) += 1;
                (profit > 0 ? win_sum : loss_sum) += profit;
                holding_days += i - entry;
                held += u;
                entry = held != 0 ? i : -1;
            } else {
                held += u;
            }
        }
    }
};

void expect_same_totals(const TotalPositionProfit& total, const DayByDayTotal& walk) {
    ASSERT_EQ(total.begin(), walk.begin);
    ASSERT_EQ(total.end(), walk.end);
    ASSERT_EQ(total.wins(), walk.wins);
    ASSERT_EQ(total.losses(), walk.losses);
    ASSERT_EQ(total.holding_days(), walk.holding_days);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(total.win_sum()), std::bit_cast<std::uint32_t>(walk.win_sum));
    ASSERT_EQ(std::bit_cast<std::uint32_t>(total.loss_sum()), std::bit_cast<std::uint32_t>(walk.loss_sum));
    for (int i = total.begin(); i < total.end(); ++i) {
        ASSERT_EQ(total.is_valid(i), walk.invalid[i] == 0) << i;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(total.get(i)), std::bit_cast<std::uint32_t>(walk.values[i])) << i;
    }
}

TEST(TotalPositionProfit, AddsUpAsADayByDayWalk) {
    std::uint32_t seed = 99;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    Series net(0, {});
    Signals p(0, {});
    TotalPositionProfit total;
    DayByDayTotal walk;
    for (int instrument = 0; instrument < 60; ++instrument) {
        const int trade_every = 1 + next(instrument % 2 == 0 ? 3 : 60);
        const int net_from = next(8000), p_from = std::max(0, net_from - 50 + next(100));
        std::vector<float> profits(static_cast<std::size_t>(next(8192 - net_from) + 1));
        for (float& x : profits)
            x = next(20) == 0 ? NA : static_cast<float>(next(2001) - 1000) / 8.0f;
        std::vector<short> trades(static_cast<std::size_t>(next(8192 - p_from) + 1));
        for (short& u : trades)
            u = next(15) == 0 ? Gap : next(trade_every) == 0 ? short(next(5) - 2) : short(0);
        net.load(net_from, profits);
        p.load(p_from, trades);
        const int from = next(3) == 0 ? next(8192) : 0, to = next(3) == 0 ? from + next(8192 - from) + 1 : 8192;
        total.add_profits(from, to, net, p, nullptr, nullptr);
        walk.add(from, to, net, p);
        SCOPED_TRACE(instrument);
        expect_same_totals(total, walk);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(total.num_trades(), 100) << "the instruments trade";
}

// The same on the stretches where a profit has its value on a few days: valued at the closes
// only (the verification's profit), daily, at profits of +0 and -0, with the profits' range
// narrower than the positioning's, a window that starts or ends inside both, trades on the
// positioning's first and last days and on the window's first and last days.
TEST(TotalPositionProfit, AddsUpAsADayByDayWalkWhereTheProfitsAreFew) {
    enum Kind { Closes, Daily, Zeros };
    struct Case {
        const char* name;
        Kind kind;
        int p_from, p_to, price_from, price_to, from, to;
    } cases[] = {
        {"the whole window", Closes, 0, 8192, 0, 8192, 0, 8192},
        {"prices narrower than the positioning", Closes, 0, 8192, 700, 7500, 0, 8192},
        {"daily values", Daily, 30, 8192, 0, 8192, 0, 8192},
        {"daily values, prices narrower", Daily, 0, 8000, 100, 6000, 0, 8192},
        {"profits of +0 and -0", Zeros, 0, 8192, 0, 8192, 0, 8192},
        {"a window inside both", Closes, 10, 8100, 20, 8150, 4001, 6001},
        {"a window from a close", Closes, 2000, 8192, 2000, 8192, 2003, 8192},
        {"a window ending on a close", Closes, 0, 3000, 0, 3000, 0, 2999},
        {"a positioning of a few days", Closes, 5000, 5003, 5000, 5003, 0, 8192},
    };
    std::uint32_t seed = 7;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    TotalPositionProfit total;
    DayByDayTotal walk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Bought and sold in turn (one unit, or a reversal of two), with a trade on the first and
        // last day and on every third day of the window's ends; a gap now and then.
        std::vector<short> trades(static_cast<std::size_t>(c.p_to - c.p_from));
        int held = 0;
        for (int d = c.p_from; d < c.p_to; ++d) {
            const bool edge = d == c.p_from || d == c.p_to - 1 || (d - c.from) % 3 == 0 || (c.to - 1 - d) % 3 == 0;
            const bool near_edge = std::abs(d - c.from) < 9 || std::abs(c.to - 1 - d) < 9;
            short u = 0;
            if ((edge && (near_edge || d == c.p_from || d == c.p_to - 1)) || next(6) == 0) {
                u = held == 0 ? short(next(2) == 0 ? -1 : 1) : short(next(3) == 0 ? -2 * held : -held);
                held += u;
            } else if (next(40) == 0) {
                u = Gap;
            }
            trades[static_cast<std::size_t>(d - c.p_from)] = u;
        }
        Signals p(c.p_from, trades);
        std::vector<float> closes(static_cast<std::size_t>(c.price_to - c.price_from));
        float close = 1000;
        for (float& x : closes)
            x = close = close + static_cast<float>(next(41) - 20) / 4.0f;
        Series price(c.price_from, closes);
        UnitProfit valued(p, price, price, c.kind == Daily, 0.5f);
        ASSERT_GE(valued.set(0, 8192), 0);
        Series zeros(0, {});
        if (c.kind == Zeros) {
            std::vector<float> signed_zeros(static_cast<std::size_t>(valued.end() - valued.begin()), NA);
            int k = 0;
            for (int d = valued.begin(); d < valued.end(); ++d)
                if (valued.is_valid(d))
                    signed_zeros[static_cast<std::size_t>(d - valued.begin())] = k++ % 2 == 0 ? 0.0f : -0.0f;
            zeros.load(valued.begin(), signed_zeros);
        }
        const RealSequence& net = c.kind == Zeros ? static_cast<const RealSequence&>(zeros) : valued;
        total.add_profits(c.from, c.to, net, p, nullptr, nullptr);
        walk.add(c.from, c.to, net, p);
        expect_same_totals(total, walk);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(total.num_trades(), 1000) << "the stretches trade";
}

} // namespace
