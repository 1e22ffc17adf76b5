#pragma once
// One decoded screen as the page parsers read it: cells of two bytes, numbers and names
// spread over a run of cells.
#include "oskrin/oskrin.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

class ScreenText {
public:
    static constexpr int Rows = MojiScreenRows;
    static constexpr int RowBytes = MojiScreenRowBytes;
    static constexpr std::size_t Bytes = MojiScreenBytes;

    // bytes holds at least Bytes bytes.
    explicit ScreenText(const char* bytes) : bytes_(bytes) {}

    // A cell, high byte first; rows past the screen read as blank.
    std::uint16_t cell(int row, int cell) const;
    bool blank(int row, int cell) const;

    // A number of full-width digits, optionally with a full-width full stop; blanks before it
    // are skipped, anything else makes the field 0. Scaled numbers are in thousandths (pages
    // print volumes in thousands); unscaled ones with a full stop are 0. A value beyond 32 bits
    // is 0.
    std::int32_t number(int row, int first, int count, bool scaled) const;
    // The name in a run of cells, blanks dropped and voicing marks merged into the katakana
    // before them; the text ends at a zero byte. Empty means no name.
    std::string name(int row, int first, int count) const;

private:
    const char* bytes_;
};

} // namespace vantrel
