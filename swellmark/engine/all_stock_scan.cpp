#include "engine/all_stock_scan.h"

namespace swellmark {

AllStockScan::AllStockScan(SwellState& state, DbIo& db, ScanHooks hooks)
    : state_(state), db_(db), hooks_(std::move(hooks)) {}

ScanOutcome AllStockScan::start_or_stop() {
    ScanOutcome outcome = ScanOutcome::StopAsked;
    if (!running()) {
        running_ = -1;
        try {
            outcome = run();
        } catch (...) {
            running_ = 0;
            throw;
        }
    }
    running_ = 0;
    return outcome;
}

void AllStockScan::yield() const {
    if (hooks_.yield) hooks_.yield();
}

void AllStockScan::progress(int index) const {
    if (hooks_.progress) hooks_.progress(index);
}

} // namespace swellmark
