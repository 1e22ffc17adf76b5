#pragma once
// One futures contract: the four-price table and the candle chart.
#include "engine/document_views.h"
#include "engine/pending_selection.h"

#include <ledra/stock.h>

#include <cstdint>
#include <memory>
#include <string>

namespace corspr {

// The window of a contract's prices: at most the latest 2560 trading days.
constexpr int ContractWindowFirst = 5632;

class SingleFuturesDoc {
public:
    SingleFuturesDoc() = default;
    SingleFuturesDoc(const SingleFuturesDoc&) = delete;
    SingleFuturesDoc& operator=(const SingleFuturesDoc&) = delete;
    virtual ~SingleFuturesDoc() = default;

    // False when the contract is missing or holds no prices.
    virtual bool OnNewDocument(const PendingSelection& pending);
    virtual void OnCloseDocument();

    void SetViews(DocumentViews* views) { views_ = views; }
    const std::string& GetTitle() const { return title_; }

    std::unique_ptr<ledra::Stock> stock;
    ledra::StockCode code = empty_code();
    ledra::Date delivery;
    std::uint16_t strike = 0;

protected:
    // A new stock over the contract window, selected and read; null when either fails.
    static std::unique_ptr<ledra::Stock> open_contract(const ledra::StockCode& code, ledra::Date delivery);
    // The stock's name and, for a contract, a blank and its delivery month.
    static std::string contract_title(const ledra::Stock& stock);
    void update_all_views();

    std::string title_;
    DocumentViews* views_ = nullptr;
};

} // namespace corspr
