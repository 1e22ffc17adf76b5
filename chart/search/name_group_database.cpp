// The entry's questions to the database, apart so that the line rules build without it.
#include "search/name_group_entry.h"

#include <ledra/stock.h>

namespace chart {

bool NameGroupCodeExists(const ledra::StockCode& code) {
    return ledra::Stock::names.select(code) >= 0;
}

bool NameGroupEntry::Parse(const char* line, bool skipColumns) {
    return Parse(line, skipColumns, NameGroupCodeExists);
}

} // namespace chart
