#pragma once
// Tick codes: step values and futures ticks in 32 bits. A code above 0 is that whole number; a
// negative code is a fraction num/den with num in bits 16-30 and den in bits 0-15 (bit 31
// set); 0 means none. A fraction whose numerator is not below its denominator stands for 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvid {

// The code of num/den (num 0..32767, den 0..65535).
constexpr std::int32_t FractionTick(std::uint32_t num, std::uint32_t den) {
    return static_cast<std::int32_t>(((32768u + num) << 16) | den);
}

double TickToDouble(std::int32_t v);
// The code as text ("12", "0.5", "1/3") into text: 1, or 0 (text untouched) for 0 and for a
// fraction that stands for 0.
int TickToText(std::string& text, std::int32_t v);
// Reads "12", "1/3" or "0.25": digits, at most one separator and digits after it. 0 for any
// other text, for a value a code cannot hold and for a value of 0.
std::int32_t TextToTick(std::string_view text);

} // namespace morvid
