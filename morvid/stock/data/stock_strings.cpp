/*
 * Looks a text up by id, first in this edition's own table and then in the shared one.
 */
#include "stock/data/stock_strings.h"

#include "core/data/string_table.h"

#include <algorithm>
#include <iterator>

namespace morvid::stock {

namespace {

// The texts this edition words differently or alone; ascending by id.
constexpr StringResource StockStrings[] = {
    {158, "Morvid建玉法98 株式版"},
    {61455, "標準キザミ"},
    {61456, "変動キザミ  %d分の1"},
    {61469, "  固定キザミ  %d円/分"},
    {61470, "-[%d円]-%d円/分"},
    {61488, "%d分の１～%d分の１　%d毎"},
    {61495, "\t%s\t%d分の１\t%d/株"},
    {61497, "銘柄[%s]の株価がデータベースにありません。"},
    {62010, "場帖－お気に入り銘柄日足"},
    {62035, "固定キザミ値\n1\n1000000"},
};

} // namespace

std::string_view LoadStockString(int id) {
    // The binary search needs the rows ascending by id, or a text could be missed and the shared
    // one given instead. Id 61458 stops at row 61469, does not match, and goes to the shared
    // table.
    auto it = std::lower_bound(std::begin(StockStrings), std::end(StockStrings), id,
                               [](const StringResource& r, int key) { return r.id < key; });
    return it != std::end(StockStrings) && it->id == id ? it->text : morvid::LoadString(id);
}

} // namespace morvid::stock
