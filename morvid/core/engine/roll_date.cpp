#include "core/engine/roll_date.h"

#include "core/engine/futures_records.h"

namespace morvid {

namespace {

int MonthLength(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year % 4 == 0) return 29;
    return lengths[month - 1];
}

bool InCycle(int month, int monthCycle) {
    switch (monthCycle) {
    case 1:
        return month % 2 == 1;
    case 2:
        return month % 2 == 0;
    default:
        return true;
    }
}

} // namespace

bool IsValidRollRule(int rollDay, int monthCycle) {
    return rollDay >= 1 && rollDay <= 31 && monthCycle >= 0 && monthCycle <= 2;
}

bool IsValidDateCode(std::int32_t code) {
    // Years past 9999 would leave no room to step a date code forward.
    if (code <= 0 || DateCodeYear(code) > 9999) return false;
    const int month = DateCodeMonth(code), day = DateCodeDay(code);
    return month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(DateCodeYear(code), month);
}

std::int32_t RollDate(std::int32_t newerFirst, std::int32_t olderLast, int rollDay, int monthCycle) {
    // Settings files are never range-checked: an unbounded search for a day no month has
    // would never end.
    if (!IsValidRollRule(rollDay, monthCycle) || !IsValidDateCode(newerFirst)) return 0;
    int year = DateCodeYear(newerFirst), month = DateCodeMonth(newerFirst), day = DateCodeDay(newerFirst);
    // Every valid rule matches within about a year, and the older contract's last day caps
    // the result anyway.
    for (;;) {
        const std::int32_t code = DateCode(year, month, day);
        if (code >= olderLast) break;
        if (day == rollDay && InCycle(month, monthCycle)) return code;
        if (++day > MonthLength(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return IsValidDateCode(olderLast) ? olderLast : 0;
}

} // namespace morvid
