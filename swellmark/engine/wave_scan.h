#pragma once
// The all-stock wave scan: every listed stock loaded in turn, its turning points found at the
// wave rate, and the change rate from each turning point to the next counted into the public
// histogram of −150..150 % (ScanBins, ScanCount, ScanMean, ScanDeviation, ScanMin, ScanMax,
// ScanBinPeak). Codes up to "1300" (compared as texts) and "1306" are passed over.
#include "engine/db_io.h"
#include "engine/scan_hooks.h"
#include "engine/swell_state.h"

namespace swellmark {

class WaveScan {
public:
    WaveScan(SwellState& state, DbIo& db, ScanHooks hooks = {});

    // The window's button: starts the scan when none runs and returns when it has gone through
    // the list (Completed: the results are final and ListCount is the number of stocks scanned)
    // or was stopped (Stopped); a press while it runs only asks it to stop (StopAsked). The
    // running flag is cleared last. A ServerError other than no-data ends the scan by throwing.
    ScanOutcome press();
    bool running() const { return running_ == -1; }
    int scanned() const { return scanned_; }

private:
    ScanOutcome run();

    SwellState& state_;
    DbIo& db_;
    ScanHooks hooks_;
    std::int16_t running_ = 0; // −1 while a scan runs
    int scanned_ = 0;
};

} // namespace swellmark
