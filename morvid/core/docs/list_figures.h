#pragma once
// The figures of the daily lists' rows, written straight into the row.
#include "core/engine/number_format.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace morvid {

// Appends a count at a tick as FormatScaled writes it; false, and nothing appended, where
// FormatScaled writes nothing. A tick of exactly 1, most instruments' prices and volumes, gives
// the count's own digits (FormatScaled's rounding through a double gives them back unchanged):
// those are written without it. cell is the caller's, reused from figure to figure.
inline bool AppendScaled(std::string& row, std::uint32_t count, double tick, std::string& cell) {
    if (tick == 1) {
        char digits[16];
        row.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
        return true;
    }
    if (FormatScaled(cell, count, tick) == 0) return false;
    row += cell;
    return true;
}

} // namespace morvid
