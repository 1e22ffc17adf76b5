#pragma once
// The contract-month texts of the code lists: "2年 3月限" for March 2002, the month an open
// value carries, and how a month typed into a contract-month box is read.
#include <ledra/date.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace morvid {

// String 61470 with the year modulo 100 and the month.
std::string MonthText(ledra::Date month);
// The first day of the contract month in bits 20-27 (year - 1900) and 16-19 (month) of an open
// value; no date when it carries none.
ledra::Date ContractDate(std::int32_t open_value);
// A month typed by the user: the contract-month text (the month's first day), else a date, else
// a month (its first day); no date when it is none of them.
ledra::Date ReadTypedMonth(std::string_view text);

} // namespace morvid
