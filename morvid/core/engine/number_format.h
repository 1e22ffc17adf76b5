#pragma once
// Prices, steps and ex-rights ratios as text.
#include <cstddef>
#include <cstdint>
#include <string>

namespace morvid {

// Decimals needed to print multiples of x, and 10 to that power: 0.001 gives 3 and 1000; 1
// and above (and anything not above 0) give 0 and 1. At most 9 decimals.
void CalcDecimalPlaces(double x, int& decimals, int& scale);

// count x tick with the decimals of the tick, rounded to them ("0.15" for 3 x 0.05, "250" for
// 250 x 1, "127.37" for 12737 x 0.01f) into text; the length written, or 0 (text untouched) when the value is out of range.
std::size_t FormatScaled(std::string& text, unsigned count, double tick);

// The scale of a price or volume code of the library (10 to the power code - 5, 0 outside 0..10)
// as the exact decimal: the library's own table holds floats, a hair off (0.01f is 0.00999999978).
double ScaleOfPowerCode(int code);

// An ex-rights ratio in hundredths as "1:1.50" into text: 1, or 0 (text untouched) for 0 and
// 100 (no ex-rights).
int RatioText(std::string& text, unsigned rate);
// As RatioText, and also 0 for the futures codes 1..999.
int RatioTextForCode(std::string& text, std::uint16_t code, unsigned rate);

} // namespace morvid
