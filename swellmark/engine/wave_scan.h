#pragma once
// The all-stock wave scan: every listed stock loaded in turn, its turning points found at the
// wave rate, and the change rate from each turning point to the next counted into the public
// histogram of −150..150 % (ScanBins, ScanCount, ScanMean, ScanDeviation, ScanMin, ScanMax,
// ScanBinPeak). Codes up to "1300" (compared as texts) and "1306" are passed over.
#include "engine/all_stock_scan.h"

namespace swellmark {

class WaveScan : public AllStockScan {
public:
    WaveScan(SwellState& state, DbIo& db, ScanHooks hooks = {});

    // The window's button: starts the scan when none runs and returns when it has gone through
    // the list (Completed: the results are final and ListCount is the number of stocks scanned)
    // or was stopped (Stopped); a press while it runs only asks it to stop (StopAsked). A
    // ServerError other than no-data ends the scan by throwing.
    ScanOutcome press() { return start_or_stop(); }
    int scanned() const { return scanned_; }

private:
    ScanOutcome run() override;

    int scanned_ = 0;
};

} // namespace swellmark
