/*
 * Finds message texts by id with a binary search, which relies on the table staying in ascending
 * order.
 */
#include "string_table.h"

#include <algorithm>
#include <iterator>

namespace morvid {

namespace {

// Ascending by id.
constexpr StringResource FuturesStrings[] = {
    {61470, "%d年%2d月限"},        {61512, "標準モード"},         {61513, "限月別モード"},
    {61514, "先限つなぎ足モード"}, {61515, "期近つなぎ足モード"},
};

} // namespace

std::string_view LoadString(int id) {
    auto it = std::lower_bound(std::begin(FuturesStrings), std::end(FuturesStrings), id,
                               [](const StringResource& r, int key) { return r.id < key; });
    // lower_bound gives the first id not below the key: 61500 lands on 61512, hence the equality
    // check.
    return it != std::end(FuturesStrings) && it->id == id ? it->text : std::string_view();
}

} // namespace morvid
