#pragma once
// The title of a stock's method window: its label and the step setting it runs with.
#include "core/engine/pkizami.h"
#include "stock/data/stock_code_tables.h"

#include <cstdint>
#include <string>

namespace morvid::stock {

// "code  name", then "  " and the step text (kind 2: one N-th of the price; kinds other than
// 0: the standard step); kind 0 lists the step of every band from the lowest to the highest
// close (whole currency units) with the limits between them.
std::string MethodTitle(const StockCodeTables& codes, const std::string& code, const PKizami& record,
                        std::int64_t lowClose, std::int64_t highClose);

} // namespace morvid::stock
