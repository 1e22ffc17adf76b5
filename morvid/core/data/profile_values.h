#pragma once
// The stored forms of the position-method settings: the binary profile values (step records,
// line styles, optimiser options, favourites), the entries of "mor_def.ini" and "futures.ini",
// and the small helpers that read them.
#include "core/engine/pkizami.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvid {

using Bytes = std::vector<std::uint8_t>;

// The settings file of that name in the user's settings folder.
std::string MakeStartupPath(std::string_view name);
// A settings file the settings folder does not hold yet is taken from beside the database file
// (the demo database brings its futures' trading parameters); true when one was copied.
bool TakeSettingsFileFromDatabase(std::string_view name, const std::filesystem::path& database);
// Appends each field of the text to fields; an empty field between two delimiters is kept,
// nothing follows a trailing delimiter.
void SplitString(std::vector<std::string>& fields, std::string_view text, char delimiter);
// 1 and 2 stay, anything else is 0.
int StepKindCode(int n);
// The little-endian 32-bit value at the start of the bytes.
std::uint32_t ReadU32(const std::uint8_t* bytes);
// A decimal whole number (optionally signed, blanks around it) that fits 32 bits.
bool ParseInt(std::string_view text, std::int32_t& out);

// Step record "Kizami" value: mode << 4 | kind, value, first step, step count n, further steps
// (10 + 4 x (n - 1) bytes); or the older 11-byte form (kind, reference price, steps A and B,
// value). Decoding first resets the record to the default; false (default record) for a value
// of any other length, more than 255 steps, or a kind or mode the engine does not have. The
// length decides the step count when the count byte disagrees.
bool DecodeKizami(const Bytes& bytes, PKizami& record);
// Empty for a record that has no form (no steps, or more than 255).
Bytes EncodeKizami(const PKizami& record);

// A "mor_def.ini" [Kizami] entry: "mode,kind,value,step" or "kind,value,s1,...,s7" (mode 0).
// false (record untouched) for any other field count or a field that is no whole number.
bool ParseDefaultKizami(std::string_view entry, PKizami& record);

// Line style of the method chart: style index and COLORREF colour.
struct LineStyle {
    std::uint32_t style = 0;
    std::uint32_t colour = 0;
};
inline constexpr int LINE_STYLE_COUNT = 6;
// The value names of the six settings, in order.
extern const char* const LineStyleNames[LINE_STYLE_COUNT];
LineStyle DefaultLineStyle(int index);
Bytes EncodeLineStyle(const LineStyle& line);
// false for a value of any length but 8.
bool DecodeLineStyle(const Bytes& bytes, LineStyle& line);

// The step optimiser's options.
struct OptimizeOptions {
    std::uint32_t lowest_n = 50;
    std::uint32_t highest_n = 10000;
    std::uint16_t n_increment = 10;
    std::uint8_t years = 3;
    std::uint8_t tax_method = 0;
};
Bytes EncodeOptimizeOptions(const OptimizeOptions& options);
// false (options untouched) for a value shorter than 12 bytes.
bool DecodeOptimizeOptions(const Bytes& bytes, OptimizeOptions& options);

// Favourite codes, two bytes each; an odd last byte is ignored.
Bytes EncodeFavourites(const std::vector<std::uint16_t>& codes);
std::vector<std::uint16_t> DecodeFavourites(const Bytes& bytes);

// One futures code's trading parameters.
struct PFuturesParam {
    std::int32_t code = 0; // valid when -1 or its low 16 bits are 1..999
    std::int32_t tick = 1;
    std::int32_t multiplier = 1;
    std::int32_t fee = 0;
    std::int32_t priceLimit = 32767;
    std::uint8_t monthInterval = 0;
    std::uint8_t overlapChoice = 1;
    std::uint8_t overlapDay = 15;

    bool IsValidCode() const { return code == -1 || ((code & 0xFFFF) >= 1 && (code & 0xFFFF) <= 999); }
    // Every field but the code back to its default.
    void SetDefaults();
};
// "tick,multiplier,fee,priceLimit,monthInterval,overlapChoice,overlapDay".
std::string FormatFuturesParam(const PFuturesParam& param);
// Exactly seven fields, else the defaults and false. An interval above 2 reads as 1, a day
// outside 1..31 as 15.
bool ParseFuturesParam(std::string_view entry, PFuturesParam& param);

} // namespace morvid
