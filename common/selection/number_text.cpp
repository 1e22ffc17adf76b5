/*
 * Turns numbers into the text kept in the profile or shown in an edit, and reads them back
 * strictly. Both parsers report failure as an empty optional, while single_precision builds on
 * parse_number and answers 0 instead. Blanks after a number are accepted, other trailing text is
 * not.
 */
#include "common/selection/number_text.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace common::selection {

namespace {

bool only_blanks(const char* p) {
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == 0;
}

} // namespace

std::string stored_number_text(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.8g", value);
    std::string out = text;
    // The letters catch exponent forms, "inf" and "nan", which take no point: 25 becomes "25." and
    // 1e20 stays "1e+20".
    if (out.find_first_of(".eEni") == std::string::npos) out += '.';
    return out;
}

std::string edit_number_text(double value) {
    std::string text = stored_number_text(value);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::optional<double> parse_number(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    if (end == begin || !only_blanks(end) || errno == ERANGE) return std::nullopt;
    // Only what a person types: digits, sign, point and exponent (no "nan", "inf" or hex forms).
    for (const char* p = begin; p < end; ++p)
        if (!std::strchr("0123456789+-.eE \t", *p)) return std::nullopt;
    return value;
}

bool fits_single(double value) {
    // A NaN fails both comparisons and so counts as not fitting.
    return value >= -FLT_MAX && value <= FLT_MAX;
}

double single_precision(const std::string& text) {
    double value = parse_number(text).value_or(0);
    return fits_single(value) ? static_cast<float>(value) : 0.0;
}

std::optional<int> parse_integer(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // The int bounds matter where long is wider, as with 3000000000; "12.5" fails because parsing
    // stops at the point.
    if (end == begin || !only_blanks(end) || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace common::selection
