#include "engine/dual_futures_doc.h"

#include "engine/signal_network.h"
#include "engine/vasko_searcher.h"

#include <algorithm>
#include <utility>

namespace corspr {

DualFuturesDoc::~DualFuturesDoc() {
    OnCloseDocument();
}

bool DualFuturesDoc::OnNewDocument(const PendingSelection& pending) {
    if (!SingleFuturesDoc::OnNewDocument(pending)) return false;
    code2 = pending.code2;
    delivery2 = pending.date2;
    strike2 = 0;
    stock2 = open_contract(code2, delivery2);
    if (!stock2) return false;
    begin = std::max(stock->begin(), stock2->begin());
    end = std::min(stock->end(), stock2->end());
    // An empty common period would open an empty chart: the two never traded together.
    if (end <= begin) return false;
    SetTradeRatios(pending.ratio1, pending.ratio2);
    if (!spread) return false;
    UpdateTitle();
    return true;
}

void DualFuturesDoc::OnCloseDocument() {
    // The positioning goes before the spread it was built on.
    positioning.reset();
    spread.reset();
    stock2.reset();
    SingleFuturesDoc::OnCloseDocument();
}

void DualFuturesDoc::SetTradeRatios(int r1, int r2) {
    ratio1 = r1;
    ratio2 = r2;
    auto first = make_scaled_closes(*stock, r1);
    auto second = make_scaled_closes(*stock2, r2);
    if (first && second) first->subtract(*second);
    // A positioning left from before a swap may still name the old spread: it goes first.
    const bool signal_pair = is_signal_contract(*stock) && is_signal_contract(*stock2) &&
                             is_signal_distance(ledra::Month(delivery) - ledra::Month(delivery2));
    if (signal_pair) positioning.reset();
    spread = first && second ? std::move(first) : nullptr;
    if (signal_pair && spread) positioning = make_signal_positioning(*spread, *second, stock2->delivery());
}

void DualFuturesDoc::SwapContracts() {
    std::swap(stock, stock2);
    std::swap(code, code2);
    std::swap(delivery, delivery2);
    std::swap(strike, strike2);
    SetTradeRatios(ratio2, ratio1);
    UpdateTitle();
    update_all_views();
}

void DualFuturesDoc::UpdateTitle() {
    title_ = contract_title(*stock) + " : " + contract_title(*stock2);
}

} // namespace corspr
