#include "engine/multi_futures_doc.h"

namespace corspr {

using ledra::Date;
using ledra::Stock;

MultiFuturesDoc::~MultiFuturesDoc() {
    OnCloseDocument();
}

bool MultiFuturesDoc::LoadFuturesSpread(std::unique_ptr<Date[]>& deliveries,
                                        std::unique_ptr<ledra::FuturesSpread>& spread, const ledra::StockCode& code,
                                        Date date) {
    spread.reset();
    deliveries = std::make_unique<Date[]>(MaxContracts);
    Date first, next_first;
    int n = Stock::collect_delivery_dates(deliveries.get(), MaxContracts, first, next_first, code, 0, date);
    if (n <= 0) return false;
    int b = Stock::datepos_eq_or_next(first);
    if (b < 0) return false;
    int e = Stock::Days;
    if (next_first) {
        e = Stock::datepos(next_first);
        if (e < 0) e = Stock::Days;
    }
    spread = std::make_unique<ledra::FuturesSpread>(b, e);
    if (spread->read(code, deliveries.get(), n) < 0) {
        spread.reset();
        return false;
    }
    return true;
}

std::string MultiFuturesDoc::first_contract_name(const ledra::FuturesSpread& spread) {
    return std::string(spread.get_futures(0).name()) + " ";
}

bool MultiFuturesDoc::OnNewDocument(const PendingSelection& pending) {
    code = pending.code1;
    date = pending.date1;
    if (!LoadFuturesSpread(deliveries, futuresSpread, code, date)) return false;
    title_ = first_contract_name(*futuresSpread);
    currentIndex = 0;
    currentPosition = Stock::datepos_eq_or_prev(date);
    return true;
}

void MultiFuturesDoc::OnCloseDocument() {
    futuresSpread.reset();
    deliveries.reset();
}

void MultiFuturesDoc::SetCurrent(int index, int position, const void* sender) {
    currentIndex = index;
    currentPosition = position;
    if (views_) views_->UpdateAllViews(sender, 0);
}

void MultiFuturesDoc::update_all_views() {
    if (views_) views_->UpdateAllViews(nullptr, 0);
}

} // namespace corspr
