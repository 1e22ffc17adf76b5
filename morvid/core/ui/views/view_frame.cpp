/*
 * Supplies the views' edition settings: the futures set keeps the struct's defaults and is built
 * once, on first call; the stock set is a fresh value overriding several.
 */
#include "view_frame.h"

#include "core/data/string_table.h"

namespace morvid {

const ViewEdition& FuturesEdition() {
    static const ViewEdition edition{false, std::string(LoadString(IDS_PRODUCT))};
    return edition;
}

ViewEdition StockEdition(std::string product) {
    ViewEdition edition;
    edition.stock = true;
    edition.product = std::move(product);
    edition.scroll_bar_trim = 4;
    edition.pending_line_always = true;
    edition.status_on_click = false;
    edition.sheet_first_column = 10;
    edition.plain_volume = true;
    return edition;
}

} // namespace morvid
