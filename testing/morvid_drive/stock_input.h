#pragma once
// What the stock edition's commands of morvid-drive read from their command lines and input:
// whole numbers, codes, dates; and how they report.
#include <ledra/date.h>

#include <string>
#include <string_view>
#include <vector>

namespace morvid_drive::stock_input {

// Writes "morvid-drive: message" to standard error: exit code 2.
int bad(const std::string& message);
// Writes out to standard output: 0, or 1 when that failed.
int emit(const std::string& out);
bool parse_int(std::string_view text, int& out);
// A code text as the database holds it: 1 to 7 printable bytes without blanks.
bool valid_code(const std::string& code);
// A comma-separated list of valid codes, at least one.
bool parse_codes(const std::string& text, std::vector<std::string>& codes);
// "yy/mm/dd" (years below 44 are 2000 and later) naming a real day.
bool parse_date(const std::string& text, ledra::Date& date);

} // namespace morvid_drive::stock_input
