#pragma once
// A fake futures market for the futures engine's tests: contracts trading on consecutive
// calendar days, unit 1, each day's open, high and low at its close unless given.
#include "core/engine/futures_records.h"
#include "core/engine/pmorvid_futures.h"

#include <cstdint>
#include <map>
#include <vector>

namespace morvid::test {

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

// Two-digit years as the tables write them: (5, 4, 1) is 2005-04-01.
inline std::int32_t day_code(int year, int month, int day) {
    return DateCode(year, month, day);
}

} // namespace morvid::test
