/*
 * Writes a whole amount with separators between its digit groups, working from the last digit to
 * the first. The one-argument form picks the grouping and separator from the user's numeric locale
 * and leaves the writing to the other.
 */
#include "format_thousands.h"

#include <platform/text_encoding.h>

#include <climits>
#include <langinfo.h>
#include <locale.h>

namespace tallybook {

std::string FormatThousands(std::int64_t value, std::string_view grouping, std::string_view separator) {
    // The magnitude as unsigned: the most negative value has no positive counterpart.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string text;
    std::size_t group = 0; // index into grouping
    std::size_t size = grouping.empty() ? 0 : static_cast<unsigned char>(grouping[0]);
    std::size_t inGroup = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        // The separator goes in only when another digit follows, so a full leading group gets
        // none: in threes, 123456 becomes 123,456 and 1234567 becomes 1,234,567. Each separator
        // moves on to the next group size, and the last size stays in use.
        if (size > 0 && size != static_cast<unsigned char>(CHAR_MAX) && inGroup == size) {
            text.insert(0, separator);
            inGroup = 0;
            if (group + 1 < grouping.size()) size = static_cast<unsigned char>(grouping[++group]);
        }
        text.insert(text.begin(), digits[i]);
        ++inGroup;
    }
    if (value < 0) text.insert(text.begin(), '-');
    return text;
}

std::string FormatThousands(std::int64_t value) {
    std::string grouping = "\3";
    std::string separator = ",";
    if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0))) {
        std::string_view sep = nl_langinfo_l(THOUSEP, user);
        if (!sep.empty()) {
            grouping = nl_langinfo_l(GROUPING, user);
            std::string_view codeset = nl_langinfo_l(CODESET, user);
            separator = codeset == "UTF-8" ? platform::text::utf8_to_cp932(sep) : std::string(sep);
        }
        // The locale's strings may not be used after this call, so grouping and separator were
        // copied before it.
        freelocale(user);
    }
    return FormatThousands(value, grouping, separator);
}

} // namespace tallybook
