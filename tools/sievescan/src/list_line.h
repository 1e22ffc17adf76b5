#pragma once
// One line of an instrument list, as the charting program writes its name groups and as the search
// tool writes its results: code[.market], delivery, strike and anything after, separated by TABs
// or commas (white space only when the line has neither).
#include <ledra/stock.h>

#include <string_view>

namespace sievescan {

enum class ListLineKind {
    skipped,     // empty, or a comment starting with ';'
    instrument,  // property filled
    unselectable // a continuous-futures line or an unreadable strike: property has the code
};

// An empty delivery or strike field means none; a strike ending in C or c is a call (stored
// negative), P or p a put.
[[nodiscard]] ListLineKind parse_list_line(std::string_view line, ledra::StockProperty& property);

} // namespace sievescan
