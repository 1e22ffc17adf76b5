#include "market.h"

namespace market {

int pos(ledra::Date date) {
    return ledra::Stock::datepos(date);
}

int day(ledra::Date date) {
    return pos(date) - pos(ledra::Date(2025, 1, 6));
}

int month_index(int year, int month) {
    return 12 * (year - 2025) + month - 1;
}

double close512(int year, int month, ledra::Date date) {
    return 1000 + 10 * month_index(year, month) + day(date);
}

std::unique_ptr<ledra::Stock> contract(const char* code, ledra::Date delivery) {
    auto s = std::make_unique<ledra::Stock>(0, ledra::Stock::Days);
    ledra::StockProperty property;
    property.code = ledra::StockCode(code);
    property.delivery = delivery;
    if (!s->select(property) || !s->read(0, ledra::Stock::Days)) return nullptr;
    return s;
}

} // namespace market
