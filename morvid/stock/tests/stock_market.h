#pragma once
// The described market of the stock-edition tests (stock_market.desc): 300 weekdays from
// 2005-01-04, day 40 is 2005-03-01.
#include "stock/data/stock_code_tables.h"

#include <ledra/stock.h>

namespace morvid::stock::test {

inline constexpr int MARKET_DAYS = 300;

inline int DayPos(int n) {
    return ledra::Stock::Days - MARKET_DAYS + n;
}
inline ledra::Date Day(int n) {
    return ledra::Stock::date(DayPos(n));
}

// The code table, built once for the test program.
inline void EnsureCodeTables() {
    if (CodeNameTable().empty()) BuildCodeTables();
}

} // namespace morvid::stock::test
