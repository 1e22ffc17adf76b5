#pragma once
// Writes decoded teletext screens (17 rows of 32 two-byte cells, CR LF in cell 31) cell by
// cell, with the price-table layouts of both broadcasters, for tests of the page parser.
#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support {

class ScreenBuilder {
public:
    static constexpr int Rows = 17;
    static constexpr int RowBytes = 64;
    static constexpr int Bytes = Rows * RowBytes;

    // The values of one price record as printed: ASCII digits, '.' and '-' become their
    // full-width forms, code page 932 characters stay; an empty value leaves its field blank.
    struct Prices {
        std::string open, high, low, close, volume;
    };

    ScreenBuilder();

    // One cell: a two-byte code high byte first, a one-byte code as 00 and the byte.
    ScreenBuilder& cell(int row, int cell, std::uint16_t code);
    // Text from a cell on, one cell per character (see Prices; a space is a blank cell).
    ScreenBuilder& text(int row, int cell, std::string_view text);
    // Text whose last character lands on last_cell (right-aligned numbers).
    ScreenBuilder& text_ending(int row, int last_cell, std::string_view text);

    // Broadcaster 0: the day at row 1, and nine columns of 6 cells (1-4 named in row 2 from
    // cell 6, 5-9 in row 10 from cell 0), values right-aligned in the column below the name.
    ScreenBuilder& station0_day(std::string_view day);
    ScreenBuilder& station0_column(int column, std::string_view name, const Prices& prices);
    // Broadcaster 1: the date in row 0; records from a row on, in one or two lines (a line is
    // two rows), and index lines.
    ScreenBuilder& station1_date(std::string_view year, std::string_view month, std::string_view day);
    ScreenBuilder& station1_one_line(int row, std::string_view name, const Prices& prices);
    ScreenBuilder& station1_two_line(int row, std::string_view name, const Prices& prices);
    ScreenBuilder& station1_index(int row, std::string_view name, std::string_view value);

    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

} // namespace testing_support
