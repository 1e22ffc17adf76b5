#pragma once
// What the engine tests share: a sink that records what a run shows, and the run's log.
#include "engine/background_progress_dialog.h"
#include "engine/progress_sink.h"

#include <mutex>
#include <string>
#include <vector>

namespace datamanager::testing {

class RecordingSink : public ProgressSink {
public:
    void show_status(const std::string& text) override;
    void show_percent(int percent) override;
    void enable_cancel(bool enabled) override;
    void finished() override;

    std::vector<std::string> statuses() const;
    std::vector<int> percents() const;
    std::vector<bool> cancel_states() const;
    int finished_count() const;
    std::string last_status() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> statuses_;
    std::vector<int> percents_;
    std::vector<bool> cancel_states_;
    int finished_ = 0;
};

// The lines of the newest log, without their newlines.
std::vector<std::string> log_lines();
// Whether the log holds the line.
bool log_has(const std::string& line);
// Starts the run and waits until it is over for the window; its result.
unsigned run_to_end(BackgroundProgressDialog& run);

} // namespace datamanager::testing
