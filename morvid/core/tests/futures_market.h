#pragma once
// A fake futures market for the futures engine's tests: contracts trading on consecutive
// calendar days, unit 1, each day's open, high and low at its close unless given.
#include "core/engine/futures_records.h"
#include "core/engine/pmorvid_futures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace morvid::test {

// Two doubles the same to the bit.
inline bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A generated chain of contracts (generated_chain's arguments) and the roll rule it runs with.
struct ChainCase {
    std::uint32_t seed;
    int contracts, spacing, life;
    int roll_day, cycle;
    int tick = 1; // the closes' step: a coarse one repeats closes
};

inline std::int32_t next_day(std::int32_t code) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = DateCodeYear(code), month = DateCodeMonth(code), day = DateCodeDay(code) + 1;
    const int length = month == 2 && year % 4 == 0 ? 29 : lengths[month - 1];
    if (day > length) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return DateCode(year, month, day);
}

struct FakeContract {
    std::int32_t month = 0; // date code with day 0
    std::vector<std::int32_t> dates;
    std::vector<ContractDay> days;
};

// A contract from first on, one day per close.
inline FakeContract contract(std::int32_t month, std::int32_t first, const std::vector<double>& closes) {
    FakeContract c;
    c.month = month;
    std::int32_t date = first;
    for (double close : closes) {
        ContractDay day;
        day.unit = 1;
        day.open = day.high = day.low = day.close = static_cast<std::int32_t>(close);
        day.month = month;
        c.dates.push_back(date);
        c.days.push_back(day);
        date = next_day(date);
    }
    return c;
}

// n days at one close.
inline std::vector<double> flat(std::size_t n, double close) {
    return std::vector<double>(n, close);
}

struct FakeMarket {
    std::vector<FakeContract> contracts;

    std::vector<std::int32_t> months() const {
        std::vector<std::int32_t> list;
        for (const auto& c : contracts)
            list.push_back(c.month);
        return list;
    }
    ContractLoader loader() const {
        return [this](std::int32_t month, std::vector<std::int32_t>& dates, std::vector<ContractDay>& days) {
            for (const auto& c : contracts)
                if (c.month == month) {
                    dates = c.dates;
                    days = c.days;
                    return dates.empty() ? 0 : 1;
                }
            return 0;
        };
    }
};

inline FuturesParameters roll_rule(int rollDay, int monthCycle) {
    FuturesParameters params;
    params.roll_day = rollDay;
    params.month_cycle = monthCycle;
    return params;
}

// A case's roll rule with a contract size and a commission, so that every trade counts.
inline FuturesParameters traded_rule(const ChainCase& c) {
    FuturesParameters params = roll_rule(c.roll_day, c.cycle);
    params.multiplier = 1000;
    params.commission = 500;
    return params;
}

// The bars of an engine set up that start a roll.
inline int rolls_of(const PMorvidFutures& engine) {
    int rolls = 0;
    for (const FuturesBar& bar : engine.bars())
        rolls += bar.roll_flag;
    return rolls;
}

// Two-digit years as the tables write them: (5, 4, 1) is 2005-04-01.
inline std::int32_t day_code(int year, int month, int day) {
    return DateCode(year, month, day);
}

// A chain of quarterly contracts on consecutive days: a new one every `spacing` days, each
// trading `life` days, all following one random walk (with runs up and down so that the method
// turns, adds and closes out) at premiums of their own. Opens lie a little apart from the
// closes; now and then a day has no open, which the holdings must step over. The closes are
// whole multiples of tick.
inline FakeMarket generated_chain(std::uint32_t seed, int contracts, int spacing, int life, int tick = 1) {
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
            closes.push_back(
                std::max(1.0, std::round(walk[static_cast<std::size_t>(d)] * (1 + premium) / tick) * tick));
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

inline ContractPriceCallback prices_of(const FakeMarket& market) {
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

} // namespace morvid::test
