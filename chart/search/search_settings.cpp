/*
 * Maps a market list index to the run's market argument; indexes 0 to 3 select from the name table
 * directly, so its order must follow MarketIndex.
 */
#include "search/search_settings.h"

namespace chart {

bool MarketArgument(int market_index, const std::string& name_group_path, std::string& market) {
    static const char* const names[] = {"all", "Japan", "TSE", "US"};
    if (market_index >= AllMarkets && market_index < NameGroupMarket) {
        market = names[market_index];
        return true;
    }
    if (market_index != NameGroupMarket) return false;
    market = name_group_path;
    return true;
}

} // namespace chart
