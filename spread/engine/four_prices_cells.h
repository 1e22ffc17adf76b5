#pragma once
// The four-price table: one row per trading day of the contract, oldest first; the date, open,
// high, low, close and volume.
#include <ledra/stock.h>

#include <ostream>

namespace corspr {

constexpr const char* NoTradeText = "取引なし";
constexpr int FourPricesColumns = 6;

// Rows of the table; a missing contract (null or unread) gives one row.
int four_prices_rows(const ledra::Stock* stock);
void write_four_prices_cell(std::ostream& out, const ledra::Stock* stock, int row, int column);

} // namespace corspr
