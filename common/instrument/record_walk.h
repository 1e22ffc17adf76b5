#pragma once
// Visits every index record of the database whose code equals the code text.
#include <ledra/stock_index.h>

#include <functional>
#include <string>

namespace common::instrument {

void for_each_record_of(const std::string& codeText, const std::function<void(const ledra::StockIndexRec&)>& visit);

} // namespace common::instrument
