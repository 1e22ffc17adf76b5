#pragma once
// Whole amounts with thousands separators, as the table's total line shows them.
#include <cstdint>
#include <string>
#include <string_view>

namespace tallybook {

// The value grouped as `grouping` says (localeconv's form: each byte a group size from the
// right, the last one repeating, CHAR_MAX or 0 ending the grouping), with `separator` between
// groups; no decimals.
std::string FormatThousands(std::int64_t value, std::string_view grouping, std::string_view separator);
// The same with the grouping and separator of the user's locale (its environment), in the
// program's code page; "," every three digits where the locale has no separator (C, POSIX).
std::string FormatThousands(std::int64_t value);

} // namespace tallybook
