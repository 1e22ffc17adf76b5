#pragma once
// An update run by an import plug-in: the plug-in writes the day's price text into the
// temporary folder and names its date, and the text import takes it from there.
#include "engine/converter_plugin.h"
#include "engine/text_updater.h"

#include <platform/handles.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace datamanager {

// What the run needs of the window that shows it.
class PluginHost {
public:
    virtual ~PluginHost() = default;
    // The progress dialog's handle: the plug-in reports progress to it.
    virtual platform::Handle progress_window() = 0;
    // The date question, asked from the worker thread; nullopt when the user cancels.
    virtual std::optional<ledra::Date> ask_date(ledra::Date preset) = 0;
    // Runs a call on the UI thread and waits for it (the cancel may come on another thread).
    virtual void run_on_ui(std::function<void()> call) { call(); }
};

// The message a plug-in sends the progress dialog: the percent in wParam.
inline constexpr unsigned plugin_progress_message = 1124;
// The date question's prompt.
inline constexpr const char* plugin_date_prompt = "取り込むデータの日付を入力してください。";
// What the dialog does with it: 0 to 100 moves the bar, anything else changes nothing.
void show_plugin_progress(BackgroundProgressDialog& dialog, std::uintptr_t wparam);

// The date a plug-in named only in part (a 0 among year, month, day), completed from the
// newest calendar day: a missing part comes from that day, and only a missing part rolls over.
ledra::Date complete_partial_date(int year, int month, int day, ledra::Date newest);

class UsersUpdater : public TextUpdater {
public:
    // Throws std::invalid_argument for an index outside the plug-in list.
    UsersUpdater(ProgressSink& sink, PluginHost& host, int index);
    ~UsersUpdater() override { wait_worker(); }

    static constexpr unsigned plugin_failed = 1, conversion_failed = 2, date_refused = 3, date_cancelled = 257;
    // The cancel values a plug-in may leave.
    static constexpr LONG cancel_by_event = -1, cancel_by_terminate = -2, cancel_by_killing = -3;

    unsigned run() override;

protected:
    void on_cancel() override;

private:
    void fail_to_call(const char* method, HRESULT hr);

    PluginHost& host_;
    ConverterPlugin plugin_;
    std::mutex plugin_mutex_; // the running flag and the object, between worker and Cancel
    LONG cancel_slot_ = 0;    // what the plug-in writes through
    platform::Handle event_ = 0;
    bool plugin_running_ = false;
};

} // namespace datamanager
