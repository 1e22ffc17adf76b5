#pragma once
// The over-reaction scan by trading day: every listed stock loaded in turn and its over-reactions
// counted on the reference calendar of stock "1301" (ScanBins 1..ReferenceDayCount). Codes up to
// "1300" (compared as texts) and "1319" are passed over.
#include "engine/all_stock_scan.h"
#include "engine/reference_calendar.h"

namespace swellmark {

class OverReactionScan : public AllStockScan {
public:
    OverReactionScan(SwellState& state, DbIo& db, ScanHooks hooks = {});

    // The window's button. Every press clears the counts; a press while the scan runs only asks
    // it to stop (StopAsked). Otherwise the reference calendar is loaded first (NoReferenceData
    // when "1301" has no data: nothing is scanned), then the list, "1301" counted in its turn; an
    // over-reaction after the last reference day is not counted. Completed or Stopped.
    ScanOutcome press();
    const ReferenceCalendar& reference() const { return reference_; }

private:
    ScanOutcome run() override;

    ReferenceCalendar reference_;
    DayFloats rates_{};
};

} // namespace swellmark
