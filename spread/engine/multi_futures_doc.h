#pragma once
// All contract months of one commodity that trade on a date, over the block of days during which
// that same set of months is listed: the all-months table, the spread block and their bar chart.
#include "engine/document_views.h"
#include "engine/pending_selection.h"

#include <ledra/futures_spread.h>

#include <memory>
#include <string>

namespace corspr {

class MultiFuturesDoc {
public:
    static constexpr int MaxContracts = 12;

    MultiFuturesDoc() = default;
    MultiFuturesDoc(const MultiFuturesDoc&) = delete;
    MultiFuturesDoc& operator=(const MultiFuturesDoc&) = delete;
    virtual ~MultiFuturesDoc();

    // False when no contract of the code trades on the date, the date lies before the calendar or
    // a contract cannot be read.
    virtual bool OnNewDocument(const PendingSelection& pending);
    virtual void OnCloseDocument();

    // The contracts of the code trading on the date, over [first position of the youngest one,
    // first position of the next contract to be listed, or the window's end).
    static bool LoadFuturesSpread(std::unique_ptr<ledra::Date[]>& deliveries,
                                  std::unique_ptr<ledra::FuturesSpread>& spread, const ledra::StockCode& code,
                                  ledra::Date date);

    // Stores the current contract and day and updates every view but the sender.
    void SetCurrent(int index, int position, const void* sender);

    // Updates every view but the sender with a hint (a day step: the new position).
    void UpdateViews(const void* sender, long hint) {
        if (views_) views_->UpdateAllViews(sender, hint);
    }

    void SetViews(DocumentViews* views) { views_ = views; }
    const std::string& GetTitle() const { return title_; }

    ledra::StockCode code = empty_code();
    ledra::Date date;
    // The table refers to the deliveries, so it is declared after them and destroyed first.
    std::unique_ptr<ledra::Date[]> deliveries;
    std::unique_ptr<ledra::FuturesSpread> futuresSpread;
    int currentIndex = 0;
    int currentPosition = -1;

protected:
    static std::string first_contract_name(const ledra::FuturesSpread& spread);
    void update_all_views();

    std::string title_;
    DocumentViews* views_ = nullptr;
};

} // namespace corspr
