/*
 * Turns dates into the ledger's texts through the stream output of ledra's date types, and reads a
 * delivery text back by trying a full date before a month.
 */
#include "ledger_dates.h"

#include <sstream>

namespace tallybook {

std::string DateText(ledra::Date date) {
    std::ostringstream out;
    out << date;
    return out.str();
}

std::string MonthText(ledra::Date date) {
    std::ostringstream out;
    out << ledra::Month(date);
    return out.str();
}

ledra::Date DeliveryOf(const std::string& text) {
    ledra::Date date(text.c_str());
    if (date) return date;
    ledra::Month month(text.c_str());
    return month ? month.date() : ledra::Date();
}

bool SurvivesTheFile(ledra::Date date) {
    return date && date.year() >= 1950 && date.year() <= 2049;
}

} // namespace tallybook
