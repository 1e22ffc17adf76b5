/*
 * Fills a list of codes by kind or from given codes and leaves the storage to a derived class:
 * both fills reset the list, then pass each code through Add to the virtual item methods. The base
 * versions store nothing, so a plain PStockList stays empty after a fill.
 */
#include "stock/data/stock_list.h"

#include <algorithm>

namespace morvid::stock {

void PStockList::Add(const std::string& code) {
    const int index = AddItem(code);
    // A negative index means no item was added, so there is nothing to attach the code to.
    if (index >= 0) SetItemCode(index, code);
}

void PStockList::FillByKind(std::uint16_t mask) {
    ResetItems();
    for (const std::string& code : code_tables().CollectCodes(mask))
        Add(code);
}

void PStockList::FillFromCodes(const std::vector<std::string>& codes, std::uint32_t flags) {
    const auto mask = static_cast<std::uint16_t>(flags & 0xFFFF);
    if (!(flags & FILL_FROM_GIVEN)) {
        FillByKind(mask);
        return;
    }
    ResetItems();
    // Looked at only with FILL_FROM_GIVEN set; without that bit the fill by kind has already
    // returned.
    if (flags & FILL_EXCLUDE_GIVEN) {
        for (const std::string& code : code_tables().CollectCodes(mask))
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) Add(code);
    } else {
        for (const std::string& code : codes)
            Add(code);
    }
}

int PStockList::AddItem(const std::string&) {
    return -1;
}
int PStockList::DeleteItem(int) {
    return -1;
}
int PStockList::InsertItem(int, const std::string&) {
    return 0;
}
int PStockList::QueryItem(const std::string&) {
    return 0;
}
int PStockList::SetItemCode(int, const std::string&) {
    return 0;
}
int PStockList::GetItemCount() {
    return 0;
}
void PStockList::ResetItems() {}

} // namespace morvid::stock
