#pragma once
// Dates as the ledger writes and reads them: "yy/mm/dd" and "yy/mm", with two-digit years.
#include <ledra/date.h>

#include <string>

namespace tallybook {

// "yy/mm/dd"; "00/00/00" for no date.
std::string DateText(ledra::Date date);
// "yy/mm".
std::string MonthText(ledra::Date date);

// A delivery text: a date, or else a month ("yy/mm") standing for its first day; 0 for neither.
ledra::Date DeliveryOf(const std::string& text);

// The ledger file keeps two-digit years read as 1950 to 2049: only those years come back.
bool SurvivesTheFile(ledra::Date date);

} // namespace tallybook
