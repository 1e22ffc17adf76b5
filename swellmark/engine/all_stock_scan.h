#pragma once
// What the all-stock scans share. They run on the window's thread, inside the button's handler:
// once per stock taken they let pending events run, where a second press of the button (or
// closing the window) stops the scan by re-entrance.
#include "engine/db_io.h"
#include "engine/swell_state.h"

#include <cstdint>
#include <functional>

namespace swellmark {

struct ScanHooks {
    // Let pending window events run (once per stock taken, before it is loaded).
    std::function<void()> yield;
    // The progress bar's value: the list index of the stock just done.
    std::function<void(int index)> progress;
};

// What a press of a scan's button came to.
enum class ScanOutcome {
    Completed,       // the scan went through the whole list
    Stopped,         // the scan was stopped; the remaining stocks were passed over
    StopAsked,       // a press while the scan ran: it stops at its next stock
    NoReferenceData, // the over-reaction scan: stock "1301" has no data, nothing was scanned
};

class AllStockScan {
public:
    virtual ~AllStockScan() = default;
    AllStockScan(const AllStockScan&) = delete;
    AllStockScan& operator=(const AllStockScan&) = delete;

    bool running() const { return running_ == -1; }

protected:
    AllStockScan(SwellState& state, DbIo& db, ScanHooks hooks);

    // The button: runs the scan when none runs, else only asks the running one to stop
    // (StopAsked). The running flag is cleared last, also when the server fails.
    ScanOutcome start_or_stop();
    // The scan itself, with the running flag set.
    virtual ScanOutcome run() = 0;
    // Whether a press asked the scan to stop: every stock from then on is passed over.
    bool stop_asked() const { return running_ != -1; }
    void yield() const;
    void progress(int index) const;

    SwellState& state_;
    DbIo& db_;

private:
    ScanHooks hooks_;
    std::int16_t running_ = 0; // −1 while a scan runs
};

} // namespace swellmark
