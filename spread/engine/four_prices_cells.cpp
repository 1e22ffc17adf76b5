#include "engine/four_prices_cells.h"

#include "engine/stock_doubles.h"

namespace corspr {

namespace {

bool present(const ledra::Stock* stock) {
    return stock && *stock;
}

} // namespace

int four_prices_rows(const ledra::Stock* stock) {
    return present(stock) ? stock->end() - stock->begin() : 1;
}

void write_four_prices_cell(std::ostream& out, const ledra::Stock* stock, int row, int column) {
    if (!present(stock)) {
        if (row == 0 && column == 0) out << NoTradeText;
        return;
    }
    const int p = stock->begin() + row;
    if (column == 0) {
        out << ledra::Stock::date(p);
        return;
    }
    if (column < 1 || column >= FourPricesColumns) return;
    if (!stock->is_inbound(p) || !stock->is_traded(p)) {
        out << '*';
        return;
    }
    if (column == 5) {
        stock->set_volume_format(out) << v(*stock, p);
        return;
    }
    static double (*const prices[])(const ledra::Stock&, int) = {o, h, l, c};
    stock->set_price_format(out) << prices[column - 1](*stock, p);
}

} // namespace corspr
