#pragma once
// What the all-stock scans ask of their window. They run on the window's thread, inside the
// button's handler: once per stock taken they let pending events run, where a second press of
// the button (or closing the window) stops the scan by re-entrance.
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

} // namespace swellmark
