#include "engine/over_reaction_scan.h"

#include "engine/code_order.h"
#include "engine/over_reaction.h"

#include <algorithm>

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

    for (int n = 1; n <= s.listed_count(); ++n) {
        const std::string& code = s.ListCodes[n];
        if (!scan_takes_code(code, OverReactionScansPassOver) || stop_asked()) continue;
        yield();
        s.ChosenCode = code;
        db_.LoadPrices(s);
        if (s.ChosenCode == ReferenceCode) reference_.take_loaded(s);
        FindOverReactions(s, ScanStartThreshold, rates_, [&](int day) {
            int k = reference_.day_on_or_after(s.DayDate[day]);
            if (k > 0) ++s.ScanBins[k];
        });
        progress(n);
    }
    return stop_asked() ? ScanOutcome::Stopped : ScanOutcome::Completed;
}

} // namespace swellmark
