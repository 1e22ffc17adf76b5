#pragma once
// What an update run shows: the engine calls it from its worker thread, so a window adapter
// posts each call to its own thread and never blocks the worker on it.
#include <string>

namespace datamanager {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // The status line (code page 932).
    virtual void show_status(const std::string& text) = 0;
    // 0 to 100: the bar and its percentage text.
    virtual void show_percent(int percent) = 0;
    // Cancel is disabled while the writer runs; the window shows the wait cursor meanwhile.
    virtual void enable_cancel(bool enabled) = 0;
    // The run is over: Close and Show-results become usable, Cancel does not.
    virtual void finished() = 0;
};

} // namespace datamanager
