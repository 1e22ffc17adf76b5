#pragma once
// One decoded page: 17 rows of 32 two-byte cells, blank (ASCII spaces) with CR LF in cell 31.
#include "oskrin/oskrin.h"

#include <array>
#include <cstdint>

namespace oskrin {

class MojiScreen {
public:
    static constexpr int Rows = MojiScreenRows;
    static constexpr int TextCells = MojiScreenCells - 1; // cell 31 is the line end

    MojiScreen();

    // Blanks one cell; rows and cells outside the text area are ignored.
    void clear(int row, int cell);
    // Stores a code, high byte first (a one-byte code as 00 and the byte).
    void put(int row, int cell, std::uint16_t code);

    const std::array<char, MojiScreenBytes>& bytes() const { return bytes_; }

private:
    std::array<char, MojiScreenBytes> bytes_;
};

} // namespace oskrin
