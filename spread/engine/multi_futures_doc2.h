#pragma once
// The contract months of two commodities on one date, with a trade ratio each: the two-commodity
// spread block and its bar chart.
#include "engine/multi_futures_doc.h"

namespace corspr {

class MultiFuturesDoc2 : public MultiFuturesDoc {
public:
    MultiFuturesDoc2() = default;
    ~MultiFuturesDoc2() override;

    bool OnNewDocument(const PendingSelection& pending) override;
    void OnCloseDocument() override;

    // Stores the ratios and updates every view.
    void SetTradeRatios(int r1, int r2);
    // Exchanges the commodities (each keeping its ratio), then updates every view.
    void SwapCommodities();
    void UpdateTitle();

    ledra::StockCode code2 = empty_code();
    std::unique_ptr<ledra::Date[]> deliveries2;
    std::unique_ptr<ledra::FuturesSpread> futuresSpread2;
    int ratio1 = 1;
    int ratio2 = 1;
};

} // namespace corspr
