#include "stock/docs/stock_settings.h"

namespace morvid::stock {

std::vector<std::string> BuildItemList(int selection, const StockSettings& settings, const std::string& single) {
    if (selection == SELECT_ALL_CODES) return settings.CodeTable()->CollectCodes(CODE_KIND_SPOT);
    if (selection == SELECT_FAVOURITES) return settings.Favourites();
    // The code text itself: a number formatted back would lose "A123".
    if (!single.empty()) return {single};
    return {std::to_string(selection)};
}

} // namespace morvid::stock
