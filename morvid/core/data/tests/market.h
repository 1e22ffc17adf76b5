#pragma once
// The described market of these tests (morvid_market.desc): day n is the n-th weekday from
// 2005-01-04.
#include "core/data/app_profile.h"

#include <ledra/stock.h>

namespace morvid::test {

// The calendar date and position of day n.
inline ledra::Date Day(int n) {
    return ledra::Stock::date(ledra::Stock::Days - 300 + n - 1);
}
inline int DayPos(int n) {
    return ledra::Stock::Days - 300 + n - 1;
}

// The settings object of the test program, made once (it builds the days without futures
// trading that every source leaves out).
inline PAppProfile& SharedProfile() {
    static PAppProfile profile;
    return profile;
}

inline constexpr std::int32_t A_0504 = 101 | 1 << 28 | 105 << 20 | 4 << 16;
inline constexpr std::int32_t B_0505 = 101 | 1 << 28 | 105 << 20 | 5 << 16;

} // namespace morvid::test
