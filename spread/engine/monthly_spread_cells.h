#pragma once
// The all-months table: a header row of delivery months, then one row per trading day of the
// block with the date and the close of every contract month.
#include "engine/multi_futures_doc.h"
#include "engine/pending_selection.h"

#include <ostream>

namespace corspr {

struct TableCell {
    int row = 0;
    int column = 0;
};

int monthly_spread_rows(const ledra::FuturesSpread& spread);
int monthly_spread_columns(const ledra::FuturesSpread& spread);
void write_monthly_spread_cell(std::ostream& out, const ledra::FuturesSpread& spread, int row, int column);
// The document's current contract on its current day.
TableCell monthly_spread_initial_selection(const MultiFuturesDoc& doc);
// The price cells ("*" cells included).
bool is_monthly_spread_selectable(int row, int column);
// A selection moved: the document's current contract and day follow it (the other views update).
void monthly_spread_selected(MultiFuturesDoc& doc, int row, int column, const void* sender);

// The selections of the table's commands for the selected cell.
PendingSelection monthly_spread_block_selection(const MultiFuturesDoc& doc, int row);
PendingSelection monthly_spread_four_prices_selection(const MultiFuturesDoc& doc, int column);
PendingSelection monthly_spread_candle_selection(const MultiFuturesDoc& doc, int column);

} // namespace corspr
