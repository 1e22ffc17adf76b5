/*
 * Reads prices from nine fixed columns, each with a name on top and its numbers below. read_prices
 * walks the table in order, since a column's number fields depend on whether the one before it had
 * a name. Codes are looked up in the PriceList that also receives the records.
 */
#include "station0_parser.h"

namespace vantrel {
namespace {

constexpr int NameWidth = 6;

struct Column {
    int row;
    int cell;
    bool first_of_group;
};

// Columns must stay left to right within a group, six cells apart.
constexpr Column columns[] = {
    {2, 6, true},   {2, 12, false},  {2, 18, false},  {2, 24, false},  {10, 0, true},
    {10, 6, false}, {10, 12, false}, {10, 18, false}, {10, 24, false},
};

} // namespace

void Station0Parser::read_date(const ScreenText& screen, PageDate& date) const {
    // This layout gives the day alone; year and month are left as they were.
    const std::int32_t day = screen.number(1, 0, 2, false);
    if (day) date.day = static_cast<std::int16_t>(day);
}

void Station0Parser::read_prices(const ScreenText& screen, PriceList& prices) {
    bool previous_empty = false;
    for (const Column& column : columns) {
        const std::string name = screen.name(column.row, column.cell, NameWidth);
        // A wide number may reach into the column before when that one has no name. The first
        // column of a group has none before it.
        const bool wide = previous_empty && !column.first_of_group;
        // Updated before the skip below, so that an empty column is remembered for the next one.
        previous_empty = name.empty();
        if (name.empty()) continue;
        // With no name at cell 6, the column at 12 reads cells 6 to 17.
        const int first = wide ? column.cell - NameWidth : column.cell;
        const int width = wide ? 2 * NameWidth : NameWidth;
        Prices values;
        values.open = screen.number(column.row + 1, first, width, false);
        values.high = screen.number(column.row + 2, first, width, false);
        values.low = screen.number(column.row + 3, first, width, false);
        values.close = screen.number(column.row + 4, first, width, false);
        values.volume = screen.number(column.row + 6, first, width, true);
        const std::int32_t code = prices.code_of(name);
        // A known name is recorded even without prices; an unknown one needs a non-zero number, so
        // stray text stays off the unknown list.
        if (code > 0 || values.any()) prices.add(name, code, values);
    }
}

} // namespace vantrel
