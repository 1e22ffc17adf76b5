/*
 * Lets a COM plug-in write the day's price text, settles the day it belongs to, and feeds the text
 * to the inherited line import. The worker marks the object as running before it initializes it
 * and releases it before any date question, registration or import. A cancel reads that shared
 * state under the mutex from another thread, and the value left in the cancel slot decides how the
 * plug-in is told to stop.
 */
#include "engine/users_updater.h"

#include "engine/plugin_list.h"

#include <ledra/stock.h>
#include <ledra/stock_modify.h>

#include <platform/com/ref.h>
#include <platform/paths.h>

#include <atomic>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace datamanager {

using ledra::Date;

namespace {

constexpr const char* cannot_call = "変換オブジェクトを呼び出せませんでした。";

// The file as it is now, opened without following a link.
bool read_work_file(const std::string& path, std::string& contents) {
    int fd = platform::paths::open_private(path, O_RDONLY);
    if (fd < 0) return false;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // On a read error the string may already hold part of the file, so only the return value
        // tells whether it can be used.
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

} // namespace

void show_plugin_progress(BackgroundProgressDialog& dialog, std::uintptr_t wparam) {
    // Only the low 32 bits count, read as signed: 0xFFFFFFFF becomes -1 and fails the range check.
    const auto percent = static_cast<std::int32_t>(static_cast<std::uint32_t>(wparam));
    if (percent < 0 || percent > 100) return;
    dialog.show_progress(nullptr, percent);
}

// With 2025/12/30 as the newest day, (0, 0, 4) gives 2026/1/4: day 4 lies before 30, so the month
// rolls to 13, becomes 1 and takes the year along. (2025, 0, 4) gives 2025/1/4, because a year
// that was named stays.
Date complete_partial_date(int year, int month, int day, Date newest) {
    int y = year ? year : newest.year();
    int m = month;
    if (!month) {
        m = newest.month();
    } else if (!year && month < newest.month()) {
        ++y;
    }
    if (!day) return Date(y, m, newest.day());
    if (!month && day < newest.day()) {
        if (++m > 12) {
            m = 1;
            if (!year) ++y;
        }
    }
    return Date(y, m, day);
}

UsersUpdater::UsersUpdater(ProgressSink& sink, PluginHost& host, int index)
    : TextUpdater(sink), host_(host), plugin_(PluginList::prog_id(index)) {}


void UsersUpdater::fail_to_call(const char* method, HRESULT hr) {
    log_line(std::string("calling ") + method + " " + plugin_.prog_id() + ": " + hresult_text(hr));
    show_progress(cannot_call, -1);
}

unsigned UsersUpdater::run() {
    CoInitialize(nullptr);
    HRESULT hr = plugin_.create();
    if (FAILED(hr)) {
        log_line("creating " + plugin_.prog_id() + ": " + hresult_text(hr));
        show_progress(cannot_call, -1);
        CoUninitialize();
        return plugin_failed;
    }
    {
        std::lock_guard<std::mutex> lock(plugin_mutex_);
        // Auto-reset, not set; the plug-in watches it when it chooses -1.
        event_ = platform::create_event(false, false);
        // The slot starts as the event's own handle, which lets on_cancel recognise a plug-in that
        // never wrote a choice.
        cancel_slot_ = static_cast<LONG>(event_);
        plugin_running_ = true;
    }
    // Flag, event and object go together under the lock, so a cancel arriving later finds the flag
    // clear and touches none of them.
    auto end_plugin = [this] {
        std::lock_guard<std::mutex> lock(plugin_mutex_);
        plugin_running_ = false;
        platform::close_event(event_);
        event_ = 0;
        plugin_.release();
    };
    hr = plugin_.initialize(host_.progress_window(), static_cast<LONG>(plugin_progress_message), &cancel_slot_);
    if (FAILED(hr)) {
        fail_to_call("CDMInitialize", hr);
        end_plugin();
        CoUninitialize();
        return plugin_failed;
    }
    bool folder_ready = false;
    const std::string path = work_file_path(&folder_ready);
    // A text left by an earlier run must not pass for this one's if the plug-in writes nothing.
    if (folder_ready) ::unlink(path.c_str());
    // A part still at -1 after the call counts as a failed conversion, while 0 means the part was
    // not named and leads to the date question.
    LONG year = -1, month = -1, day = -1;
    hr = plugin_.convert(path, &year, &month, &day);
    end_plugin();
    CoUninitialize();
    if (FAILED(hr)) {
        fail_to_call("CDMConvert", hr);
        return plugin_failed;
    }
    // Stopped by the user: nothing of what it left is registered.
    if (is_cancelling()) return cancelled;
    if (year < 0 || month < 0 || day < 0) {
        log_and_show("変換オブジェクト内でデータの変換に失敗しました。");
        return conversion_failed;
    }
    const Date newest = ledra::Stock::latest_date();
    Date date;
    if (year > 0 && month > 0 && day > 0) {
        date = Date(year, month, day);
    } else {
        std::optional<Date> answer = host_.ask_date(
            complete_partial_date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), newest));
        if (!answer) {
            log_and_show("取り込む日付を決定できないため、中断しました。");
            return date_cancelled;
        }
        date = *answer;
    }
    // The text is read before the calendar is touched, so an unreadable file adds no day.
    std::string contents;
    if (!folder_ready || !read_work_file(path, contents)) {
        log_and_show("作業用のファイル " + path + " が読めません。");
        return conversion_failed;
    }
    // Only a day after the newest is added. An older one must already be in the calendar, else its
    // position is negative and the run ends without importing.
    if (date > newest) {
        std::ostringstream text;
        text << "新しい日付 " << date << " を登録しています。";
        log_line(text.str());
        show_progress(text, 0);
        if (ledra::StockModify::new_date(date, nullptr, nullptr) < 0) {
            log_and_show("新しい日付を登録できませんでした。");
            return date_refused;
        }
    } else if (ledra::Stock::datepos(date) < 0) {
        std::ostringstream text;
        text << date << " は登録されていません。すでに登録されている日付のデータか、" << newest
             << " より後のデータを更新できます。";
        log_line(text.str());
        show_progress(text, 0);
        return date_refused;
    }
    std::istringstream input(contents);
    set_source(&input, date, false);
    unsigned result = TextUpdater::run();
    // The stream is a local, so the base class must not keep its pointer past this call.
    set_source(nullptr, date, false);
    return result;
}

// The state is copied under the lock and acted on outside it: run_on_ui waits for its call, and
// holding the mutex meanwhile would block the worker in end_plugin.
void UsersUpdater::on_cancel() {
    platform::com::Ref<IDispatch> object;
    LONG value = 0;
    platform::Handle event = 0;
    {
        std::lock_guard<std::mutex> lock(plugin_mutex_);
        if (!plugin_running_) return;
        // The plug-in may write the value from its own thread at any time.
        value = std::atomic_ref<LONG>(cancel_slot_).load();
        event = event_;
        if (value == cancel_by_terminate) object = platform::com::Ref<IDispatch>::share(plugin_.dispatch());
    }
    if (value == cancel_by_event || static_cast<platform::Handle>(value) == event) {
        // The value still being the event's own handle means the plug-in chose nothing: the
        // event is the one safe way to tell it.
        platform::set_event(event);
    } else if (value == cancel_by_terminate) {
        if (!object) return;
        host_.run_on_ui([this, object] {
            // COM is initialized per thread, so the worker's own call does not cover the thread
            // this runs on.
            CoInitialize(nullptr);
            HRESULT hr = invoke_method(object.get(), "CDMTerminate", nullptr, 0);
            if (FAILED(hr)) fail_to_call("CDMTerminate", hr);
            CoUninitialize();
        });
    } else if (value == cancel_by_killing) {
        // A thread is never killed: the usual wait decides.
    } else if (value > 0 && platform::is_window(static_cast<platform::Handle>(value))) {
        // A positive value other than the event's handle is taken as a window. Posting does not
        // wait for it to react, and a number that is no window has no effect.
        platform::PostMessage(static_cast<platform::Handle>(value), platform::WM_CLOSE, 0, 0);
    }
}

} // namespace datamanager
