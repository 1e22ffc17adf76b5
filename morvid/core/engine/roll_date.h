#pragma once
// The roll date between a contract and the next one: the first day from the newer contract's
// first trading day whose day of the month is the roll day in a month of the roll cycle, but
// never after the older contract's last trading day.
#include "core/engine/futures_records.h"

#include <cstdint>

namespace morvid {

// A roll day within 1..31 and a month cycle within 0..2.
bool IsValidRollRule(int rollDay, int monthCycle);
// The days of a month (1..12); February has 29 in years divisible by 4.
inline int MonthLength(int year, int month) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0) return 29;
    return lengths[month - 1];
}
// A date code naming a real day. Inline: a contract's every day is checked.
inline bool IsValidDateCode(std::int32_t code) {
    // Years past 9999 would leave no room to step a date code forward.
    if (code <= 0 || DateCodeYear(code) > 9999) return false;
    const int month = DateCodeMonth(code), day = DateCodeDay(code);
    return month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(DateCodeYear(code), month);
}
// The roll date as a date code, or 0 when the rule is not valid or the result is no real day.
std::int32_t RollDate(std::int32_t newerFirst, std::int32_t olderLast, int rollDay, int monthCycle);

} // namespace morvid
