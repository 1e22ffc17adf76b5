#pragma once
// Two contracts with a trade ratio each and the spread between them; a pair of the signal code
// whose delivery months lie 3 to 5 months apart (the first later) also gets a signal positioning.
#include "engine/close_sequence.h"
#include "engine/single_futures_doc.h"
#include "engine/vaskos13b_positioning.h"

namespace corspr {

class DualFuturesDoc : public SingleFuturesDoc {
public:
    DualFuturesDoc() = default;
    ~DualFuturesDoc() override;

    // False when either contract is missing or empty, or the two never traded together.
    bool OnNewDocument(const PendingSelection& pending) override;
    void OnCloseDocument() override;

    // spread = ratio1 x close1 - ratio2 x close2; recomputes the positioning of a signal pair.
    void SetTradeRatios(int r1, int r2);
    // Exchanges the contracts, each keeping its ratio, then updates every view.
    void SwapContracts();
    void UpdateTitle();

    // Declared before the series built on them, so they are destroyed after them.
    std::unique_ptr<ledra::Stock> stock2;
    ledra::StockCode code2 = empty_code();
    ledra::Date delivery2;
    std::uint16_t strike2 = 0;
    int ratio1 = 1;
    int ratio2 = 1;
    int begin = 0;
    int end = 0;
    std::unique_ptr<CloseSequence> spread;
    std::unique_ptr<Vaskos13bPositioning> positioning;
};

} // namespace corspr
