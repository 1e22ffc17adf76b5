/*
 * Walks the whole database in its own order and hands the visitor the matching index records; a
 * code that tests false ends it before the walk.
 */
#include "common/instrument/record_walk.h"

#include <ledra/stock.h>

#include <memory>

namespace common::instrument {

void for_each_record_of(const std::string& codeText, const std::function<void(const ledra::StockIndexRec&)>& visit) {
    ledra::StockCode code(codeText.c_str());
    if (!code) return;
    auto stock = std::make_unique<ledra::Stock>();
    for (stock->select_first(); *stock; stock->select_next())
        if (stock->code() == code) visit(*stock->index_rec());
}

} // namespace common::instrument
