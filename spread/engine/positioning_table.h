#pragma once
// The search result table: four columns (date, kind, first contract, second contract), a header
// row 0 and the rows of the search document.
#include "engine/positioning_searcher.h"

#include <array>
#include <optional>
#include <ostream>

namespace corspr {

constexpr int PositioningColumns = 4;

// The larger of 50 and the row count.
int positioning_rows(const PositioningSearcher& searcher);
// Column edges for the width w of "00000000": 0, then 9w/8 + 1, 9w/8 + 1, 2w + 1, 2w + 1 further.
std::array<int, PositioningColumns + 1> positioning_column_edges(int w);

void write_positioning_cell(std::ostream& out, const PositioningSearcher& searcher, int row, int column);
// The header, a signal row, and a blank row directly followed by a signal row.
bool is_positioning_selectable(const PositioningSearcher& searcher, int row);
// The selection that opens the row's pair in the two-name chart; none (beep) for the header.
std::optional<PendingSelection> activate_positioning_row(const PositioningSearcher& searcher, int row);

} // namespace corspr
