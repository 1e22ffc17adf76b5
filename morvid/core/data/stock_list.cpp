/*
 * Fills a list with codes from the code tables, chosen by kind mask and by a caller's list. Both
 * fills call ResetItems first and then AddItem for each code that passes. The item methods here
 * store nothing, so a fill takes effect only in a subclass that overrides them.
 */
#include "stock_list.h"

#include <algorithm>

namespace morvid {

void PStockList::FillByKind(std::uint16_t mask) {
    ResetItems();
    for (std::uint16_t code : code_tables().CollectCodes(mask))
        AddItem(code);
}

void PStockList::FillFromCodes(const std::vector<std::uint16_t>& codes, std::uint32_t flags) {
    ResetItems();
    const auto mask = static_cast<std::uint16_t>(flags & 0xFFFF);
    if (!(flags & FILL_FROM_GIVEN)) {
        FillByKind(mask);
    } else if (codes.empty()) {
        // Nothing is given, so nothing is added.
    } else if (flags & FILL_EXCLUDE_GIVEN) {
        // A sorted copy, as binary_search needs order; the items still come in the table's order.
        std::vector<std::uint16_t> excluded = codes;
        std::sort(excluded.begin(), excluded.end());
        for (std::uint16_t code : code_tables().CollectCodes(mask))
            if (!std::binary_search(excluded.begin(), excluded.end(), code)) AddItem(code);
    } else {
        std::string name;
        // The caller's order and duplicates are kept; the name itself is not used.
        for (std::uint16_t code : codes)
            if (code_tables().LookupCodeName(code, name, mask)) AddItem(code);
    }
}

int PStockList::AddItem(std::int32_t) {
    return -1;
}
int PStockList::DeleteItem(int) {
    return -1;
}
int PStockList::InsertItem(int, std::int32_t) {
    return 0;
}
int PStockList::QueryItem(std::int32_t) {
    return 0;
}
std::int32_t PStockList::GetItemCode(int) {
    return 0;
}
int PStockList::GetItemCount() {
    return 0;
}
void PStockList::ResetItems() {}

} // namespace morvid
