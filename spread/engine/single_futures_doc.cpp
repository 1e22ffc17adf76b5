#include "engine/single_futures_doc.h"

#include <sstream>

namespace corspr {

using ledra::Stock;

std::unique_ptr<Stock> SingleFuturesDoc::open_contract(const ledra::StockCode& code, ledra::Date delivery) {
    auto stock = std::make_unique<Stock>(ContractWindowFirst, Stock::Days);
    ledra::StockProperty property;
    property.code = code;
    property.market = 0;
    property.delivery = delivery;
    property.strike = 0;
    if (!stock->select(property)) return nullptr;
    if (!stock->read(0, Stock::Days)) return nullptr;
    return stock;
}

std::string SingleFuturesDoc::contract_title(const Stock& stock) {
    std::ostringstream os;
    os << stock.name();
    if (stock.delivery()) os << ' ' << ledra::Month(stock.delivery());
    return os.str();
}

bool SingleFuturesDoc::OnNewDocument(const PendingSelection& pending) {
    code = pending.code1;
    delivery = pending.date1;
    strike = 0;
    stock = open_contract(code, delivery);
    if (!stock) return false;
    title_ = contract_title(*stock);
    return true;
}

void SingleFuturesDoc::OnCloseDocument() {
    stock.reset();
}

void SingleFuturesDoc::update_all_views() {
    if (views_) views_->UpdateAllViews(nullptr, 0);
}

} // namespace corspr
