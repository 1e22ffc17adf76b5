#include "engine/over_reaction_scan.h"

#include "engine/code_order.h"
#include "engine/over_reaction.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace swellmark {

namespace {

// The scan by trading day leaves out stocks never quoted above 10.
constexpr float ScanStartThreshold = 10;

} // namespace

OverReactionScan::OverReactionScan(SwellState& state, DbIo& db, ScanHooks hooks)
    : AllStockScan(state, db, std::move(hooks)) {}

ScanOutcome OverReactionScan::press() {
    std::fill(state_.ScanBins.begin(), state_.ScanBins.end(), 0);
    return start_or_stop();
}

ScanOutcome OverReactionScan::run() {
    SwellState& s = state_;
    s.ChosenCode = ReferenceCode;
    db_.LoadPrices(s);
    reference_.take_loaded(s);
    if (reference_.count() == 0) return ScanOutcome::NoReferenceData;

    // The stocks the scan takes; on several workers all but the last and the reference stock are
    // loaded and searched ahead of it, each giving the dates of its over-reactions, which the scan
    // counts on the reference calendar in list order. The others it does itself, the last, the
    // reference and a stock it stops at with every day array loaded, so that the state holds the
    // last stock as one stock after the other leaves it; of the rest only the closes are read.
    std::vector<int> stocks;
    for (int n = 1; n <= s.listed_count(); ++n)
        if (scan_takes_code(s.ListCodes[n], OverReactionScansPassOver)) stocks.push_back(n);
    std::unique_ptr<StockPipeline> ahead;
    std::vector<int> ahead_stocks;
    if (workers() > 1 && stocks.size() > 2) {
        for (std::size_t i = 0; i + 1 < stocks.size(); ++i)
            if (s.ListCodes[stocks[i]] != ReferenceCode) ahead_stocks.push_back(stocks[i]);
        // The list stays as it is while the scan runs; the workers read their codes from it.
        const std::vector<std::string>* codes = &s.ListCodes;
        ahead = std::make_unique<StockPipeline>(
            db_, workers(), ahead_stocks,
            [codes, analysis = s.AnalysisType, reaction = s.ReactionRatePercent,
             rate = s.WaveRate](SwellState& own, ScanReader& reader, int n, std::vector<double>& dates) {
                own.AnalysisType = analysis;
                own.ReactionRatePercent = reaction;
                own.WaveRate = rate;
                own.ChosenCode = (*codes)[static_cast<std::size_t>(n)];
                reader.LoadAdjustedCloses(own);
                FindOverReactionsOfAdjusted(own, ScanStartThreshold, nullptr,
                                            [&](int day) { dates.push_back(own.DayDate[day]); });
            });
    }
    auto count = [&](double date) {
        int k = reference_.day_on_or_after(date);
        if (k > 0) ++s.ScanBins[k];
    };
    std::size_t taken = 0, i = 0;
    std::vector<double> dates;
    ScanReader reader(db_);
    for (int n = 1; n <= s.listed_count(); ++n) {
        const std::string& code = s.ListCodes[n];
        if (!scan_takes_code(code, OverReactionScansPassOver) || stop_asked()) continue;
        yield();
        const bool ahead_stock = ahead && taken < ahead_stocks.size() && ahead_stocks[taken] == n;
        if (ahead_stock) ++taken;
        const bool kept = ++i >= stocks.size() || stop_asked() || code == ReferenceCode;
        if (ahead_stock && !stop_asked() && take(*ahead, taken - 1, dates)) {
            for (double date : dates)
                count(date);
        } else if (!kept) {
            s.ChosenCode = code;
            reader.LoadAdjustedCloses(s);
            FindOverReactionsOfAdjusted(s, ScanStartThreshold, nullptr, [&](int day) { count(s.DayDate[day]); });
        } else {
            s.ChosenCode = code;
            db_.LoadPrices(s);
            if (s.ChosenCode == ReferenceCode) reference_.take_loaded(s);
            FindOverReactions(s, ScanStartThreshold, rates_, [&](int day) { count(s.DayDate[day]); });
        }
        progress(n);
    }
    return stop_asked() ? ScanOutcome::Stopped : ScanOutcome::Completed;
}

} // namespace swellmark
