/*
 * Val scans a text by index, taking sign, digits, point and exponent in turn, and hands strtod
 * just the accepted slice, so trailing text never reaches it. CInt stands on round_half_even and
 * checks its range after the rounding.
 */
#include "engine/basic_numbers.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace swellmark {

double Val(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::size_t start = i;
    auto digit = [&](std::size_t at) { return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (digit(i)) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        // The point is taken when a digit stands on either side: "5." and ".5" both read, while a
        // lone "." leaves `digits` false and gives 0.
        std::size_t after = i + 1;
        while (digit(after)) {
            ++after;
            digits = true;
        }
        if (digits) i = after;
    }
    if (!digits) return 0;
    // An exponent counts only when digits follow it ("1e" is 1).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t at = i + 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        if (digit(at)) {
            while (digit(at))
                ++at;
            i = at;
        }
    }
    std::string number(text.substr(start, i - start));
    // strtod knows no d exponent, so "1D3" is passed on as "1e3" and gives 1000.
    for (char& c : number)
        if (c == 'd' || c == 'D') c = 'e';
    return std::strtod(number.c_str(), nullptr);
}

double round_half_even(double value) {
    double down = std::floor(value);
    double fraction = value - down;
    if (fraction > 0.5) return down + 1;
    if (fraction < 0.5) return down;
    // For a negative odd number fmod gives -1, so the test is against 0: -2.5 has down = -3 and
    // becomes -2.
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::optional<std::int16_t> CInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    double rounded = round_half_even(value);
    // Tested after rounding: 32767.4 passes as 32767, 32767.5 rounds to 32768 and is refused.
    // Casting an out-of-range double would be undefined.
    if (rounded < -32768 || rounded > 32767) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace swellmark
