#include "core/engine/roll_date.h"

#include "core/engine/futures_records.h"

namespace morvid {

namespace {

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
