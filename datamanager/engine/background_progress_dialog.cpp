#include "engine/background_progress_dialog.h"

#include <ledra/stock_modify.h>

#include <platform/paths.h>

#include <condition_variable> // std::chrono without <chrono>, which has no CP932 form
#include <fcntl.h>
#include <unistd.h>

#ifndef CORVANE_SUPPORT_ADDRESS
#define CORVANE_SUPPORT_ADDRESS "support@example.invalid"
#endif

namespace datamanager {

BackgroundProgressDialog::BackgroundProgressDialog(ProgressSink& sink) : sink_(sink) {}

BackgroundProgressDialog::~BackgroundProgressDialog() {
    if (thread_.joinable()) thread_.join();
    if (log_) std::fclose(log_);
}

std::string BackgroundProgressDialog::log_path() {
    std::string dir = platform::paths::temp_dir();
    return dir.empty() ? std::string() : platform::paths::join(dir, "inclog.txt");
}

const char* BackgroundProgressDialog::support_address() {
    return CORVANE_SUPPORT_ADDRESS;
}

void BackgroundProgressDialog::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_.load() != RunState::idle) return;
    std::string path = log_path();
    int fd = path.empty() ? -1 : platform::paths::open_private(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd >= 0) {
        log_ = ::fdopen(fd, "w");
        if (!log_) ::close(fd);
    }
    cancel_flag_.store(false);
    state_.store(RunState::running);
    thread_ = std::thread([this] { worker(); });
}

void BackgroundProgressDialog::worker() {
    unsigned result = run();
    // Whatever the run did, the tables it changed reach the file before anyone looks. What cannot
    // reach it is taken back, so that no later flush stores what this run reported as failed.
    if (ledra::StockModify::commit() < 0) {
        ledra::StockModify::roll_back();
        if (result == ok) result = write_failed;
    }
    result_.store(result);

    std::lock_guard<std::mutex> lock(mutex_);
    worker_ended_ = true;
    if (state_.load() == RunState::running) {
        if (result != ok) {
            write_locked("* 更新失敗: " + std::to_string(result) + "\n");
            write_locked(std::string("* 「ファイル」メニューの「メールで送信」コマンドから ") + support_address() +
                         " にお送りください。\n");
        } else {
            write_locked("* 正常終了\n");
            sink_.show_status("データの更新を終了しました。");
            sink_.show_percent(100);
        }
        state_.store(RunState::done);
        finish_locked();
    }
    changed_.notify_all();
}

BackgroundProgressDialog::CancelOutcome BackgroundProgressDialog::cancel(int wait_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_.load() != RunState::running) return CancelOutcome::not_running;
    sink_.show_status("停止中...");
    state_.store(RunState::cancelling);
    cancel_flag_.store(true);
    // The subclass's own way of stopping its worker, outside the log's lock (the worker may
    // log meanwhile); the run is already marked cancelled, so a worker that ends now counts
    // as stopped.
    lock.unlock();
    on_cancel();
    lock.lock();
    bool ended = changed_.wait_for(lock, std::chrono::milliseconds(wait_ms), [this] { return worker_ended_; });
    // Written once the worker has stopped (or the wait is over), so that what it said on its way
    // out (where an import stopped) comes first and the cancel closes the log.
    write_locked("* 利用者による中断\n");
    if (ended) {
        sink_.show_status("取り込みを中断しました。");
    } else {
        write_locked("* 中断の失敗\n");
        sink_.show_status("取り込みを正常に停止できませんでした。システムが不安定になっている可能性があります。"
                          "一旦終了し、最後の操作を再度実行してください。");
    }
    state_.store(RunState::done);
    finish_locked();
    changed_.notify_all();
    return ended ? CancelOutcome::stopped : CancelOutcome::failed;
}

bool BackgroundProgressDialog::wait_finished(int timeout_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return finished_; });
}

bool BackgroundProgressDialog::worker_ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return worker_ended_ || state_.load() == RunState::idle;
}

void BackgroundProgressDialog::wait_worker() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundProgressDialog::finish_locked() {
    if (log_) {
        std::fclose(log_);
        log_ = nullptr;
    }
    finished_ = true;
    sink_.finished();
}

void BackgroundProgressDialog::write_locked(const std::string& text) {
    if (!log_) return;
    std::fwrite(text.data(), 1, text.size(), log_);
    std::fflush(log_);
}

void BackgroundProgressDialog::log_text(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_.load() == RunState::done) return;
    write_locked(text);
}

void BackgroundProgressDialog::log_line(const std::string& text) {
    log_text(text + "\n");
}

void BackgroundProgressDialog::show_progress(const char* text, int percent) {
    // Muted from the moment of a cancel: the user sees the cancel's own texts.
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_.load() != RunState::running) return;
    if (text) sink_.show_status(text);
    if (percent >= 0) sink_.show_percent(percent);
}

void BackgroundProgressDialog::show_progress(std::ostringstream& text, int percent) {
    std::string s = text.str();
    show_progress(s.c_str(), percent);
}

void BackgroundProgressDialog::log_and_show(const std::string& text) {
    log_line(text);
    show_progress(text.c_str(), -1);
}

void BackgroundProgressDialog::progress_callback(int percent, void* context) {
    static_cast<BackgroundProgressDialog*>(context)->show_progress(nullptr, percent);
}

void BackgroundProgressDialog::enable_cancel(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_.load() != RunState::running) return;
    sink_.enable_cancel(enabled);
}

} // namespace datamanager
