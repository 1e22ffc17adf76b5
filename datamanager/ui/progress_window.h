#pragma once
// Dialog 140 "ﾃﾞｰﾀ更新": the window of one update run. The engine's worker reports through a
// ProgressPoster, which carries each report to the UI thread and drops it once the window is
// gone. Cancel (also Esc and the close box) waits for the worker off the UI thread, so boxes
// the worker raises meanwhile still show.
#include "rules/control_ids.h"

#include <engine/background_progress_dialog.h>
#include <engine/progress_sink.h>

#include <platform/handles.h>

#include <atomic>

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class wxGauge;
class wxStaticText;
class wxButton;

namespace cordtmgr {

class ProgressDialog;

class ProgressPoster : public datamanager::ProgressSink, public std::enable_shared_from_this<ProgressPoster> {
public:
    void show_status(const std::string& text) override;
    void show_percent(int percent) override;
    void enable_cancel(bool enabled) override;
    void finished() override;

    void attach(ProgressDialog* dialog);

private:
    void post(std::function<void(ProgressDialog&)> job);

    std::mutex mutex_;
    ProgressDialog* dialog_ = nullptr;
};

class ProgressDialog : public wxDialog {
public:
    static constexpr int ShowResults = run_ids::ShowResults;

    ProgressDialog(wxWindow* parent, std::shared_ptr<ProgressPoster> poster,
                   datamanager::BackgroundProgressDialog& run);
    ~ProgressDialog() override;

    int ShowModal() override;
    // A request to end (the program ending) cancels a run still going and ends once it is over.
    void EndModal(int code) override;

    // What the poster carries over.
    void set_status(const std::string& text);
    void set_percent(int percent);
    void set_cancel_enabled(bool enabled);
    void on_finished();

    // The handle of the dialog showing now (0 for none): a plug-in reports its progress to it.
    static platform::Handle showing_handle() { return showing_.load(); }

private:
    void cancel();

    std::shared_ptr<ProgressPoster> poster_;
    datamanager::BackgroundProgressDialog& run_;
    wxStaticText* status_;
    wxGauge* bar_;
    wxStaticText* percent_;
    wxButton* close_;
    wxButton* results_;
    wxButton* cancel_;
    bool finished_ = false;
    bool cancelling_ = false;
    bool busy_ = false;
    int end_code_ = 0;
    std::thread canceller_;
    platform::Handle handle_ = 0;
    static inline std::atomic<platform::Handle> showing_{0};
};

} // namespace cordtmgr
