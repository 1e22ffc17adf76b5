/*
 * Holds one instrument's stock for the four-price editor: open stores the selection, and load,
 * shared with reread, selects and reads from it.
 */
#include "editors/single_futures_doc.h"

#include <sstream>

namespace datamanager {

bool SingleFuturesDoc::open(const ledra::StockCode& code, unsigned char market, ledra::Date delivery, float strike) {
    code_ = code;
    market_ = market;
    delivery_ = delivery;
    strike_ = strike;
    if (!load()) {
        stock_.reset();
        return false;
    }
    std::ostringstream title;
    title << stock_->name();
    // An instrument with no delivery is titled by its name alone.
    if (stock_->delivery()) title << ' ' << ledra::Month(stock_->delivery());
    title_ = title.str();
    return true;
}

bool SingleFuturesDoc::load() {
    // Built apart and moved into stock_ only when selecting and reading have succeeded, so a
    // half-read stock is never exposed.
    auto stock = std::make_unique<ledra::Stock>(0, ledra::Stock::Days);
    ledra::StockProperty property;
    property.code = code_;
    property.market = market_;
    property.delivery = delivery_;
    property.strike = strike_;
    if (!stock->select(property) || !stock->index_rec()) return false;
    if (!stock->read(0, ledra::Stock::Days)) return false;
    stock_ = std::move(stock);
    return true;
}

bool SingleFuturesDoc::reread() {
    if (!load()) {
        // Dropping the old stock makes is_open false, and references obtained from stock() are
        // then invalid.
        stock_.reset();
        return false;
    }
    return true;
}

} // namespace datamanager
