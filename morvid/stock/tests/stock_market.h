#pragma once
// The described market of the stock-edition tests (stock_market.desc): 300 weekdays from
// 2005-01-04, day 40 is 2005-03-01.
#include "stock/data/stock_code_tables.h"

#include <ledra/stock.h>

#include <memory>

namespace morvid::stock::test {

inline constexpr int MARKET_DAYS = 300;

inline int DayPos(int n) {
    return ledra::Stock::Days - MARKET_DAYS + n;
}
inline ledra::Date Day(int n) {
    return ledra::Stock::date(DayPos(n));
}

// The code table of the described market.
inline const std::shared_ptr<const StockCodeTables>& Codes() {
    static const std::shared_ptr<const StockCodeTables> codes = StockCodeTables::Load();
    return codes;
}

} // namespace morvid::stock::test
