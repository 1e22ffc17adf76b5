#include "stock/data/stock_strings.h"

#include "core/data/string_table.h"

#include <algorithm>
#include <iterator>

namespace morvid::stock {

namespace {

// Ascending by id.
constexpr StringResource StockStrings[] = {
    {61455, "標準キザミ"},
    {61456, "変動キザミ  %d分の1"},
    {61458, "日足  %s"},
    {61469, "  固定キザミ  %d円/分"},
    {61470, "-[%d円]-%d円/分"},
    {61477, "この処理には大変な時間を要します。\n実行しますか？\n（中断は可能です)"},
    {61495, "\t%s\t%d分の１\t%d/株"},
    {61496, "\t%s\t法示なし\t"},
    {62010, "場帖－お気に入り銘柄日足"},
    {62013, "年月日\t始値\t高値\t安値\t終値\t出来高\t  権利落ち"},
    {62014, "銘柄\t始値\t高値\t安値\t終値\t出来高\t  権利落ち"},
    {62015, "\t銘柄\t最適キザミ\t収益"},
};

} // namespace

std::string_view LoadStockString(int id) {
    auto it = std::lower_bound(std::begin(StockStrings), std::end(StockStrings), id,
                               [](const StringResource& r, int key) { return r.id < key; });
    return it != std::end(StockStrings) && it->id == id ? it->text : std::string_view();
}

} // namespace morvid::stock
