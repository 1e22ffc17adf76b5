#pragma once
// The number conversions the windows' arithmetic is written in: the leading number of a text,
// rounding to a 16-bit integer (halves to even), and the two ways of dropping a fraction.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace swellmark {

// The longest numeric prefix of a text after leading blanks and tabs (sign, digits, a point and
// decimals, an exponent), 0 when there is none: "12.5kg" is 12.5, "abc" and "" are 0. A number
// too large for a double reads as an infinity, which every range check refuses.
double Val(std::string_view text);

// Rounds to the nearest whole number, halves to the even one (12.5 -> 12, 13.5 -> 14).
double round_half_even(double value);
// The 16-bit integer a value rounds to; nothing when it lies outside −32768..32767.
std::optional<std::int16_t> CInt(double value);

// The largest whole number not above the value (Int(−2.5) = −3).
template <class T> T Int(T value) {
    return std::floor(value);
}
// The value without its fraction (Fix(−2.5) = −2).
template <class T> T Fix(T value) {
    return std::trunc(value);
}

} // namespace swellmark
