#include "engine/multi_futures_doc2.h"

#include <utility>

namespace corspr {

MultiFuturesDoc2::~MultiFuturesDoc2() {
    OnCloseDocument();
}

bool MultiFuturesDoc2::OnNewDocument(const PendingSelection& pending) {
    if (!MultiFuturesDoc::OnNewDocument(pending)) return false;
    code2 = pending.code2;
    if (!LoadFuturesSpread(deliveries2, futuresSpread2, code2, date)) return false;
    ratio1 = pending.ratio1;
    ratio2 = pending.ratio2;
    UpdateTitle();
    return true;
}

void MultiFuturesDoc2::OnCloseDocument() {
    futuresSpread2.reset();
    deliveries2.reset();
    MultiFuturesDoc::OnCloseDocument();
}

void MultiFuturesDoc2::SetTradeRatios(int r1, int r2) {
    ratio1 = r1;
    ratio2 = r2;
    update_all_views();
}

void MultiFuturesDoc2::SwapCommodities() {
    std::swap(futuresSpread, futuresSpread2);
    std::swap(code, code2);
    std::swap(deliveries, deliveries2);
    std::swap(ratio1, ratio2);
    UpdateTitle();
    update_all_views();
}

void MultiFuturesDoc2::UpdateTitle() {
    title_ = first_contract_name(*futuresSpread) + first_contract_name(*futuresSpread2);
}

} // namespace corspr
