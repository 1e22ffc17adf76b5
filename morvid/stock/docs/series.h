#pragma once
// The series a batch run reads of one code: closes and opens in whole currency units, ex-rights
// values, and the date of each row, over the last rows of the code's source.
#include "stock/data/stock_hiashi_data.h"

#include <ledra/date.h>

#include <cstdint>
#include <vector>

namespace morvid::stock {

struct Series {
    int first_row = 0; // the source row of index 0
    std::vector<std::int32_t> closes, opens, exrights;
    std::vector<ledra::Date> dates; // of every row of the source
};

// The last n rows (all when n < 1 or beyond the rows); prices are the source's values times
// its price scale, rounded to whole units.
Series ReadSeries(PStockHiashiData& source, int n);

} // namespace morvid::stock
