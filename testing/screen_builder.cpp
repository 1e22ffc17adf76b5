/*
 * Lays out a teletext screen as rows of two-byte cells, following the layouts of two stations. The
 * station methods place their fields with text and text_ending, which convert a string to cell
 * codes and write them through cell, where the bounds are checked. Cells not written stay blank,
 * and a later write replaces an earlier one.
 */
#include "testing/screen_builder.h"

#include "platform/text_encoding.h"

#include <stdexcept>
#include <vector>

namespace testing_support {
namespace {

// The cells of a text: two-byte characters as they are, printable ASCII as full-width forms.
std::vector<std::uint16_t> cells_of(std::string_view text) {
    std::vector<std::uint16_t> cells;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A lead byte that ends the text has no partner and becomes a cell of its own.
        if (platform::text::is_cp932_lead(c) && i + 1 < text.size()) {
            cells.push_back(static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(text[i + 1])));
            ++i;
        } else if (c == ' ') {
            // Two ASCII spaces, the same bytes as an untouched cell.
            cells.push_back(0x2020);
        } else if (c >= '0' && c <= '9') {
            // The full-width digits follow each other in CP932, so '7' gives 0x824F + 7 = 0x8256.
            cells.push_back(static_cast<std::uint16_t>(0x824F + (c - '0')));
        } else if (c == '.') {
            cells.push_back(0x8144);
        } else if (c == '-') {
            cells.push_back(0x817C);
        } else {
            cells.push_back(c);
        }
    }
    return cells;
}

} // namespace

ScreenBuilder::ScreenBuilder() : bytes_(Bytes, ' ') {
    for (int row = 0; row < Rows; ++row) {
        // Cells 0 to 30 take bytes 0 to 61, so cell cannot overwrite the line end.
        bytes_[row * RowBytes + 62] = '\r';
        bytes_[row * RowBytes + 63] = '\n';
    }
}

ScreenBuilder& ScreenBuilder::cell(int row, int cell, std::uint16_t code) {
    if (row < 0 || row >= Rows || cell < 0 || cell > 30) throw std::out_of_range("screen cell");
    bytes_[row * RowBytes + cell * 2] = static_cast<char>(code >> 8);
    bytes_[row * RowBytes + cell * 2 + 1] = static_cast<char>(code & 0xFF);
    return *this;
}

// A text that runs past cell 30 throws, with the cells before that already written.
ScreenBuilder& ScreenBuilder::text(int row, int first_cell, std::string_view text) {
    int at = first_cell;
    for (std::uint16_t code : cells_of(text))
        cell(row, at++, code);
    return *this;
}

ScreenBuilder& ScreenBuilder::text_ending(int row, int last_cell, std::string_view text) {
    // The width counts cells, not bytes: "12.5" has four, so ending at cell 11 it starts at 8. The
    // parameter hides the method of the same name, hence this->.
    return this->text(row, last_cell + 1 - static_cast<int>(cells_of(text).size()), text);
}

ScreenBuilder& ScreenBuilder::station0_day(std::string_view day) {
    return text_ending(1, 1, day);
}

ScreenBuilder& ScreenBuilder::station0_column(int column, std::string_view name, const Prices& prices) {
    if (column < 1 || column > 9) throw std::out_of_range("station 0 column");
    // Columns 1 to 4 stand in the upper block, whose first six cells stay free, and 5 to 9 in the
    // lower one. Columns 2 and 7 both take cells 12 to 17, with their names in rows 2 and 10.
    const int name_row = column <= 4 ? 2 : 10;
    const int first = column <= 4 ? column * 6 : (column - 5) * 6;
    const int last = first + 5;
    text(name_row, first, name);
    text_ending(name_row + 1, last, prices.open);
    text_ending(name_row + 2, last, prices.high);
    text_ending(name_row + 3, last, prices.low);
    text_ending(name_row + 4, last, prices.close);
    return text_ending(name_row + 6, last, prices.volume);
}

ScreenBuilder& ScreenBuilder::station1_date(std::string_view year, std::string_view month, std::string_view day) {
    text_ending(0, 24, year);
    text_ending(0, 27, month);
    return text_ending(0, 30, day);
}

ScreenBuilder& ScreenBuilder::station1_one_line(int row, std::string_view name, const Prices& prices) {
    text(row, 0, name);
    text_ending(row, 10, prices.open);
    text_ending(row, 15, prices.high);
    text_ending(row, 20, prices.low);
    text_ending(row, 25, prices.close);
    text_ending(row, 29, prices.volume);
    return cell(row, 30, 0x8145); // what sets a one-line record apart is a mark in its last cell
}

ScreenBuilder& ScreenBuilder::station1_two_line(int row, std::string_view name, const Prices& prices) {
    text(row, 0, name);
    text_ending(row, 15, prices.high);
    text_ending(row, 25, prices.close);
    // The second line lies two rows down; where the screen ends before it, open, low and volume
    // are left out instead of letting cell throw.
    if (row + 2 >= Rows) return *this;
    text_ending(row + 2, 10, prices.open);
    text_ending(row + 2, 20, prices.low);
    return text_ending(row + 2, 30, prices.volume);
}

ScreenBuilder& ScreenBuilder::station1_index(int row, std::string_view name, std::string_view value) {
    text(row, 2, name);
    return text_ending(row, 16, value);
}

} // namespace testing_support
