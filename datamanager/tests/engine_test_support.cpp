/*
 * Records what a run reports and takes a run through to its result for the engine tests. One mutex
 * guards all the recorded values, so a run may report from another thread while a test reads, and
 * the readers return copies that later reports cannot change. The log is read afresh from its file
 * on every call, and a file that cannot be opened gives no lines.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace datamanager::testing {

void RecordingSink::show_status(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    statuses_.push_back(text);
}

void RecordingSink::show_percent(int percent) {
    std::lock_guard<std::mutex> lock(mutex_);
    percents_.push_back(percent);
}

void RecordingSink::enable_cancel(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    cancel_states_.push_back(enabled);
}

void RecordingSink::finished() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++finished_;
}

std::vector<std::string> RecordingSink::statuses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statuses_;
}

std::vector<int> RecordingSink::percents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return percents_;
}

std::vector<bool> RecordingSink::cancel_states() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancel_states_;
}

int RecordingSink::finished_count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

std::string RecordingSink::last_status() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return statuses_.empty() ? std::string() : statuses_.back();
}

std::vector<std::string> log_lines() {
    std::ifstream in(BackgroundProgressDialog::log_path(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool log_has(const std::string& line) {
    auto lines = log_lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Waits for the finish report, then for the worker, and only then reads the result. A timeout
// after 60000 ms fails the test but does not return early.
unsigned run_to_end(BackgroundProgressDialog& run) {
    run.start();
    EXPECT_TRUE(run.wait_finished(60000));
    run.wait_worker();
    return run.result();
}

} // namespace datamanager::testing
