#pragma once
// The figures of the daily lists' rows, written side by side and added to the row at once.
#include "core/engine/number_format.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvid {

// The figures and tabs of one row: the row's text grows once, not at every figure and tab. Room
// for what a row holds: five figures of at most 30 characters (FormatScaled's 19 digits, a point
// and 9 decimals, a sign), their tabs and an ex-rights ratio; what would go beyond is left out.
class RowFigures {
public:
    void Clear() { end_ = text_; }
    void Tab() { Text("\t"); }
    void Text(std::string_view text) { end_ = std::copy_n(text.data(), std::min(text.size(), Room()), end_); }
    void Integer(std::int32_t value) { end_ = std::to_chars(end_, end_ + Room(), value).ptr; }
    // A count at a tick as FormatScaled writes it; false, and nothing written, where FormatScaled
    // writes nothing. A whole tick below 2^21 (most instruments' prices are counted in ticks of 1,
    // their volumes in ticks of 1, 10 or 1000) times a count below 2^32 is below 2^53: exact in
    // FormatScaled's double, which it rounds to itself. That product is written as it is.
    bool Scaled(std::uint32_t count, double tick) {
        if (tick == 1) {
            end_ = std::to_chars(end_, end_ + Room(), count).ptr;
            return true;
        }
        if (tick > 1 && tick < WholeTicks) {
            const auto whole = static_cast<std::uint32_t>(tick);
            if (whole == tick) {
                end_ = std::to_chars(end_, end_ + Room(), std::uint64_t{count} * whole).ptr;
                return true;
            }
        }
        if (FormatScaled(cell_, count, tick) == 0) return false;
        Text(cell_);
        return true;
    }
    // An ex-rights ratio as RatioText writes it, after two blanks; nothing where it writes none.
    void Ratio(unsigned rate) {
        if (!RatioText(cell_, rate)) return;
        Text("  ");
        Text(cell_);
    }
    std::string_view text() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

private:
    static constexpr double WholeTicks = 1 << 21;

    std::size_t Room() const { return static_cast<std::size_t>(text_ + sizeof text_ - end_); }

    char text_[256];
    char* end_ = text_;
    std::string cell_; // FormatScaled's and RatioText's text
};

} // namespace morvid
