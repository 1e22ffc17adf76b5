#pragma once
// The frame of every bulk update: one worker thread runs the subclass's `run`, the run's log
// "inclog.txt" in the private temporary folder is rewritten, and a ProgressSink shows status,
// percent and the Cancel state. The window only forwards its buttons here.
#include "engine/progress_sink.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace datamanager {

class BackgroundProgressDialog {
public:
    // Who writes the closing lines is decided by one move of this state under the log's lock:
    // the worker ending (running -> done) or the user cancelling (running -> cancelling).
    enum class RunState { idle, running, cancelling, done };
    enum class CancelOutcome {
        stopped,    // the worker ended within the wait
        failed,     // it did not; it is left to finish and logs nothing more
        not_running // the run was already over (or never started)
    };
    static constexpr int default_cancel_wait_ms = 30000;
    // Results every run shares: success, and the tables that could not reach the file after the
    // run. Each update adds results of its own.
    static constexpr unsigned ok = 0, write_failed = 5;

    explicit BackgroundProgressDialog(ProgressSink& sink);
    BackgroundProgressDialog(const BackgroundProgressDialog&) = delete;
    BackgroundProgressDialog& operator=(const BackgroundProgressDialog&) = delete;
    // Waits for a worker that is still running: nothing may touch the database before it ends.
    // Every concrete updater's destructor calls wait_worker() as well, since its `run` must not
    // outlive the part of the object it belongs to.
    virtual ~BackgroundProgressDialog();

    // What the dialog's initialisation does: truncate the log (a log that cannot be opened
    // only goes unwritten) and start the worker.
    void start();
    // Cancel button, Esc or the close box.
    CancelOutcome cancel(int wait_ms = default_cancel_wait_ms);
    // Waits until the run is over for the window (finished or cancelled); false on time-out.
    bool wait_finished(int timeout_ms) const;
    // Waits until the worker thread itself has returned.
    void wait_worker();
    // Whether the worker's run is over (a failed cancel leaves it running).
    bool worker_ended() const;

    RunState state() const { return state_.load(); }
    // The worker's result; meaningful once the worker has ended.
    unsigned result() const { return result_.load(); }
    // The cancel flag the updaters poll between their steps.
    bool is_cancelling() const { return cancel_flag_.load(); }

    void show_progress(const char* text, int percent);
    void show_progress(std::ostringstream& text, int percent);
    // The library's progress-callback type; the context is the dialog.
    static void progress_callback(int percent, void* context);
    void enable_cancel(bool enabled);

    // One line of the log (a newline is added); dropped once the run is closed.
    void log_line(const std::string& text);
    // Text as it is, for lines built in pieces.
    void log_text(const std::string& text);
    // Writes the text as a line of the log and shows it as the status, bar unmoved.
    void log_and_show(const std::string& text);

    // The log's path in the private temporary folder (empty when that folder is unusable).
    static std::string log_path();
    // The support address named in the failure line of the log.
    static const char* support_address();

protected:
    // The update itself, on the worker thread; ok on success.
    [[nodiscard]] virtual unsigned run() = 0;
    // What a subclass does when the user cancels a running update, once the run is marked
    // cancelled and before the wait, outside the log's lock: the worker may need this to come
    // back at all.
    virtual void on_cancel() {}
    ProgressSink& sink() { return sink_; }

private:
    void worker();
    // Closes the log and tells the window the run is over; the caller holds the log's lock.
    void finish_locked();
    void write_locked(const std::string& text);

    ProgressSink& sink_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::FILE* log_ = nullptr;
    std::atomic<RunState> state_{RunState::idle};
    std::atomic<bool> cancel_flag_{false};
    std::atomic<unsigned> result_{0};
    bool worker_ended_ = false;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace datamanager
