/*
 * Turns one broadcaster's screens into a date and price records. The date comes from row 0, and
 * the prices from a walk of six steps that starts at row 4, where the cells of each row decide
 * both the layout and how far to move on. What a step reads goes through add, which drops unwanted
 * or empty records before the price list sees them. The index value outlives the screen, so one
 * parser object has to serve all screens of a call.
 */
#include "station1_parser.h"

namespace vantrel {
namespace {

constexpr int NameWidth = 7;
constexpr int Steps = 6;
constexpr int FirstRow = 4;

// Narrow literals of this library stay ASCII: the names are code page 932 bytes.
constexpr std::string_view IndexName = "\x93\xfa\x8c\x6f\x95\xbd\x8b\xcf"; // Nikkei average
constexpr std::string_view Underwriting = "\x93\xaf\x88\xf8\x8e\xf3";      // same, underwriting
constexpr std::string_view NewShares = "\x93\xaf\x90\x56";                 // same, new shares

} // namespace

void Station1Parser::read_date(const ScreenText& screen, PageDate& date) const {
    const std::int32_t year = screen.number(0, 23, 2, false);
    const std::int32_t month = screen.number(0, 26, 2, false);
    const std::int32_t day = screen.number(0, 29, 2, false);
    // A zero field keeps what an earlier screen gave: 25, 3, 6 followed by a screen with only
    // month 4 ends as 25, 4, 6.
    if (year) date.year = static_cast<std::int16_t>(year);
    if (month) date.month = static_cast<std::int16_t>(month);
    if (day) date.day = static_cast<std::int16_t>(day);
}

void Station1Parser::read_prices(const ScreenText& screen, PriceList& prices) {
    // Six steps of up to four rows run past the last row; rows beyond it read as blank, never
    // as the next screen.
    int row = FirstRow;
    for (int step = 0; step < Steps; ++step) {
        if (screen.blank(row, 0)) {
            const std::string name = screen.name(row, 2, NameWidth);
            if (name == IndexName && index_value_ == 0) {
                Prices values;
                values.close = screen.number(row, 12, 5, false);
                index_value_ = values.close;
                add(name, values, prices);
            }
            // The row advances by two whether or not the index was taken.
            row += 2;
        } else if (!screen.blank(row, 30)) {
            Prices values;
            values.open = screen.number(row, 7, 4, false);
            values.high = screen.number(row, 12, 4, false);
            values.low = screen.number(row, 17, 4, false);
            values.close = screen.number(row, 22, 4, false);
            values.volume = screen.number(row, 26, 4, true);
            add(screen.name(row, 0, NameWidth), values, prices);
            row += 2;
        } else {
            // Column 30 is blank, so the record goes on two rows below: a record at row 6 also
            // reads row 8, and the next step starts at row 10.
            Prices values;
            values.high = screen.number(row, 7, 9, false);
            values.close = screen.number(row, 17, 9, false);
            values.open = screen.number(row + 2, 2, 9, false);
            values.low = screen.number(row + 2, 12, 9, false);
            values.volume = screen.number(row + 2, 22, 9, true);
            add(screen.name(row, 0, NameWidth), values, prices);
            row += 4;
        }
    }
}

void Station1Parser::add(std::string_view name, const Prices& values, PriceList& prices) const {
    // The checks come before code_of, so a dropped record never asks for a code.
    if (name.empty() || !values.any() || name == Underwriting || name == NewShares) return;
    prices.add(name, prices.code_of(name), values);
}

} // namespace vantrel
