#pragma once
// A market of two contracts whose roll falls on a chosen bar, and the holdings a trader would
// hold through it, priced and summed from the market itself: the account the futures engine's
// simulated holdings are checked against.
#include "core/engine/pmorvid_futures.h"
#include "futures_market.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace morvid::test {

// A rising wave: first turn up on bar 8, thirds added on bars 10 and 11, close-out I on 14.
inline const std::vector<double> RISE = {100, 100, 100, 105, 110, 104, 100, 110, 121, 125, 118, 112,
                                         122, 132, 143, 150, 160, 172, 185, 180, 170, 165, 172, 178};
// The same wave upside down: the same events on the sell side.
inline std::vector<double> fall() {
    std::vector<double> prices;
    for (double p : RISE)
        prices.push_back(300 - p);
    return prices;
}
// Up, two adds, then down on bar 14 (1 third sold) and up again on bar 16 (2 thirds bought).
inline const std::vector<double> SWING = {100, 100, 100, 105, 110, 104, 100, 110, 121, 125, 118, 112,
                                          115, 110, 85,  95,  130, 128, 125, 131, 140, 138, 135, 142};

// One contract's days: consecutive calendar days from first, open = high = close + 2.
inline FakeContract priced(std::int32_t month, std::int32_t first, const std::vector<double>& closes) {
    FakeContract c = contract(month, first, closes);
    for (ContractDay& day : c.days)
        day.open = day.high = day.close + 2;
    return c;
}

inline std::int32_t add_days(std::int32_t date, int days) {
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
    int left_days;              // days the contract left trades; 0: every day of the prices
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
        const std::size_t left_days = c.left_days ? static_cast<std::size_t>(c.left_days) : c.prices.size();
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
inline int ShownThirds(const std::string& line) {
    const int thirds = line[0] - '0';
    if (line.compare(4, 2, "売") == 0) return -thirds;
    return line.compare(4, 2, "買") == 0 ? thirds : 0;
}

// The signed thirds every bar of a run shows.
inline std::vector<int> ShownThirdsOf(const PMorvidFutures& engine) {
    std::vector<int> shown;
    for (int bar = 0; bar < engine.count(); ++bar) {
        std::string line;
        engine.GetSignalText(bar, line);
        shown.push_back(ShownThirds(line));
    }
    return shown;
}

// What the holdings earned: each (sell - buy) x multiplier, less a commission on both sides.
inline double SumOfResults(const std::vector<Holding>& holdings, double multiplier, double commission) {
    double sum = 0;
    for (const Holding& h : holdings)
        sum += (h.sell - h.buy) * multiplier - 2 * commission;
    return sum;
}

} // namespace morvid::test
