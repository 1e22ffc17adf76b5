#pragma once
// The roll date between a contract and the next one: the first day from the newer contract's
// first trading day whose day of the month is the roll day in a month of the roll cycle, but
// never after the older contract's last trading day.
#include <cstdint>

namespace morvid {

// A roll day within 1..31 and a month cycle within 0..2.
bool IsValidRollRule(int rollDay, int monthCycle);
// A date code naming a real day (February has 29 days in years divisible by 4).
bool IsValidDateCode(std::int32_t code);
// The roll date as a date code, or 0 when the rule is not valid or the result is no real day.
std::int32_t RollDate(std::int32_t newerFirst, std::int32_t olderLast, int rollDay, int monthCycle);

} // namespace morvid
