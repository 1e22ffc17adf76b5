/*
 * Loads the contracts of one futures code for a chosen date and owns the spread read from them.
 * Opening remembers the request, load does the work, and reread repeats it with the same request.
 * A failed open or reread leaves no spread loaded.
 */
#include "editors/multi_futures_doc.h"

namespace datamanager {

using ledra::Date;
using ledra::Stock;

bool MultiFuturesDoc::open(const ledra::StockCode& code, unsigned char market, Date date) {
    code_ = code;
    market_ = market;
    date_ = date;
    if (!load()) {
        close();
        return false;
    }
    title_ = std::string(spread_->get_futures(0).name()) + " ";
    return true;
}

bool MultiFuturesDoc::load() {
    auto deliveries = std::make_unique<Date[]>(max_contracts);
    Date latest_first, next_first;
    const int n =
        Stock::collect_delivery_dates(deliveries.get(), max_contracts, latest_first, next_first, code_, 0, date_);
    if (n <= 0) return false;
    const int first = Stock::datepos_eq_or_next(latest_first);
    if (first < 0) return false;
    int end = Stock::Days;
    // The range runs on to Stock::Days when next_first is unset or has no position.
    if (next_first) {
        end = Stock::datepos(next_first);
        if (end < 0) end = Stock::Days;
    }
    auto spread = std::make_unique<ledra::FuturesSpread>(first, end);
    if (spread->read(code_, deliveries.get(), n) < 0) return false;
    // Kept only once the read has succeeded. Moving the pointer leaves the array at its address,
    // which the spread still uses.
    deliveries_ = std::move(deliveries);
    spread_ = std::move(spread);
    chosen_position_ = Stock::datepos_eq_or_prev(date_);
    return true;
}

bool MultiFuturesDoc::reread() {
    // The old table points into the old delivery array: both go together.
    spread_.reset();
    deliveries_.reset();
    return load();
}

void MultiFuturesDoc::close() {
    spread_.reset();
    deliveries_.reset();
}

} // namespace datamanager
