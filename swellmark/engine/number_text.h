#pragma once
// Numbers as the windows write them: the number text with a sign position (S), the same without
// it (FNNUM) and the digit patterns of the read-outs ("#,###", "##0.00", ...).
#include <cstdint>
#include <string>
#include <string_view>

namespace swellmark {

// The number text with a sign position: a blank before a value that is not negative, "-" before
// a negative one, no zero before the point of a value below 1 (" .5"), at most 7 significant
// digits for a single-precision value and 15 for a double, trailing zeros dropped, never an
// exponent: S(25) " 25", S(−5) "-5", S(12.5f) " 12.5".
std::string S(long long value);
std::string S(int value);
std::string S(float value);
std::string S(double value);

// The number text of n without its first character: FNNUM(1234) "1234", FNNUM(−5) "5".
std::string FNNUM(std::int16_t n);

// A value in a digit pattern: '0' a digit always written, '#' a digit written only when
// significant, ',' in the integer part thousands separators, '.' the point (kept even when no
// decimal follows). Rounds halves away from zero; a value that rounds to zero has no sign.
// "#,###": 1234 "1,234", 0 ""; "##0.00": −3.456 "-3.46"; "00": 5 "05".
std::string format_number(double value, std::string_view pattern);

} // namespace swellmark
