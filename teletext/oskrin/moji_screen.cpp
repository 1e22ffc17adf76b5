/*
 * Stores the page as fixed 64-byte rows, each with its line end set once at construction. Later
 * writes cannot reach those bytes, because positions outside the 31 text cells are dropped.
 */
#include "moji_screen.h"

namespace oskrin {
namespace {

bool inside(int row, int cell) {
    return row >= 0 && row < MojiScreen::Rows && cell >= 0 && cell < MojiScreen::TextCells;
}

} // namespace

MojiScreen::MojiScreen() {
    bytes_.fill(' ');
    for (int row = 0; row < Rows; ++row) {
        bytes_[row * MojiScreenRowBytes + 62] = '\r';
        bytes_[row * MojiScreenRowBytes + 63] = '\n';
    }
}

void MojiScreen::clear(int row, int cell) {
    if (!inside(row, cell)) return;
    bytes_[row * MojiScreenRowBytes + cell * 2] = ' ';
    bytes_[row * MojiScreenRowBytes + cell * 2 + 1] = ' ';
}

// Row 2, cell 3 lands at bytes 134 and 135.
void MojiScreen::put(int row, int cell, std::uint16_t code) {
    if (!inside(row, cell)) return;
    bytes_[row * MojiScreenRowBytes + cell * 2] = static_cast<char>(code >> 8);
    bytes_[row * MojiScreenRowBytes + cell * 2 + 1] = static_cast<char>(code & 0xFF);
}

} // namespace oskrin
