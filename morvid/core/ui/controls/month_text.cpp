/*
 * Converts contract months between text, dates and the bits of an open value, with an empty date
 * standing for no month.
 */
#include "month_text.h"

#include "core/data/code_tables.h"

namespace morvid {

std::string MonthText(ledra::Date month) {
    return FormatContractMonth(month);
}

ledra::Date ContractDate(std::int32_t open_value) {
    // Four bits can also hold 0 and 13 to 15, which are no months. Bits 16-27 of 0x663 give month
    // 3 and year 1900 + 102, so 1 March 2002.
    const int month = (open_value >> 16) & 0xF;
    if (month < 1 || month > 12) return {};
    return ledra::Date(1900 + ((open_value >> 20) & 0xFF), month, 1);
}

ledra::Date ReadTypedMonth(std::string_view text) {
    if (const ledra::Date month = ParseContractMonth(text)) return month;
    const std::string typed(text);
    if (const ledra::Date date(typed.c_str()); date) return date;
    const ledra::Month month(typed.c_str());
    return month ? month.date() : ledra::Date();
}

} // namespace morvid
