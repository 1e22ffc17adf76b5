/*
 * Turns one line of text into a StockProperty and tells the caller whether it can be used.
 * parse_list_line clears the property, has split cut the line into fields, then fills code,
 * delivery and strike in that order, so a line refused for its strike still leaves the code
 * behind. The fields are views into the caller's line, copied to strings where a terminated string
 * is needed.
 */
#include "list_line.h"

#include <platform/text_encoding.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace sievescan {

namespace {

// A list line may end in CR (written on Windows).
std::string_view trim(std::string_view s) {
    return platform::text::trim(s, " \t\r");
}

// A TAB wins over commas, which then stay inside their fields. With either separator empty fields
// are kept, so "A,,500" gives three fields and no delivery; on white space a run counts as one gap
// and no field is empty.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> fields;
    char separator = 0;
    if (line.find('\t') != std::string_view::npos)
        separator = '\t';
    else if (line.find(',') != std::string_view::npos)
        separator = ',';
    if (separator) {
        for (;;) {
            std::size_t at = line.find(separator);
            fields.push_back(trim(line.substr(0, at)));
            if (at == std::string_view::npos) break;
            line.remove_prefix(at + 1);
        }
        return fields;
    }
    for (;;) {
        line = trim(line);
        if (line.empty()) break;
        std::size_t at = line.find_first_of(" \t");
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) break;
        line.remove_prefix(at);
    }
    return fields;
}

// The sign carries the option type: "500C" gives -500, "500P" and "500" give 500. A letter without
// digits fails, and strike is 0 after a failure.
bool read_strike(std::string_view text, float& strike) {
    strike = 0;
    if (text.empty()) return true;
    float sign = 1;
    const char last = text.back();
    if (last == 'C' || last == 'c') {
        sign = -1;
        text.remove_suffix(1);
    } else if (last == 'P' || last == 'p') {
        text.remove_suffix(1);
    }
    const std::string digits(text);
    if (digits.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an older error would refuse a
    // good number.
    errno = 0;
    const double value = std::strtod(digits.c_str(), &end);
    // Only a finite strike within the float range: converting a larger value is undefined.
    if (errno || *end != '\0' || !(std::fabs(value) <= FLT_MAX)) return false;
    strike = static_cast<float>(sign * value);
    return true;
}

} // namespace

ListLineKind parse_list_line(std::string_view line, ledra::StockProperty& property) {
    property.clear();
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.front() == ';') return ListLineKind::skipped;
    const std::vector<std::string_view> fields = split(line);
    // A line of separators alone does give fields, but the first is empty.
    if (fields.empty() || fields[0].empty()) return ListLineKind::skipped;

    const std::string code(fields[0]);
    property.set_code(code.c_str());
    const std::string_view delivery = fields.size() > 1 ? fields[1] : std::string_view();
    const std::string_view strike = fields.size() > 2 ? fields[2] : std::string_view();

    // Continuous futures have no single contract to select.
    if (delivery == "1" || delivery == "-1") return ListLineKind::unselectable;
    if (!delivery.empty()) {
        const std::string text(delivery);
        property.delivery = ledra::Date(text.c_str());
        // Text that is neither a day nor a month (such as "0") means none, as the library reads it.
        if (!property.delivery) property.delivery = ledra::Month(text.c_str()).date();
    }
    if (!read_strike(strike, property.strike)) return ListLineKind::unselectable;
    return ListLineKind::instrument;
}

} // namespace sievescan
