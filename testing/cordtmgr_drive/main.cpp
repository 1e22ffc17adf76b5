// Runs the data manager's bulk updates from the command line, without windows:
//   cordtmgr-drive [--today yy/mm/dd] register D | purge D | import FILE D [--register-first]
//                  | import-dated FILE | download | plugin INDEX [--answer-date D | --answer-cancel]
//                  | plugins | plugin-settings INDEX
// [--cancel-wait MS] sets how long a cancel waits for the worker. A plug-in run prints its date
// question as "question: yy/mm/dd" and answers it as told (no answer: cancelled); its handle's
// thread, where plug-in dialogs run, is printed as "ui thread: ID".
// It prints "status: TEXT" and "progress: N" as the run shows them, "posted percent: N" for each
// progress message a plug-in posts to its window, then "result: N", or
// "cancelled" / "cancel failed" when SIGINT cancelled the run. Exit 0 for result 0, 1 otherwise,
// 2 for a wrong command line.
#include "engine/command_ids.h"
#include "engine/corhp_updater.h"
#include "engine/day_purger.h"
#include "engine/day_registerer.h"
#include "engine/engine_clock.h"
#include "engine/plugin_list.h"
#include "engine/text_updater.h"
#include "engine/users_updater.h"
#include <platform/standard_descriptors.h>

#include <ledra/db_lock.h>

#include <platform/handles.h>
#include <platform/text_encoding.h>

#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace datamanager;

class ConsoleSink : public ProgressSink {
public:
    void show_status(const std::string& text) override { line("status: " + text); }
    void show_percent(int percent) override { line("progress: " + std::to_string(percent)); }
    void enable_cancel(bool) override {}
    void finished() override {}
    void line(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        platform::text::write_console(1, text + "\n");
    }

private:
    std::mutex mutex_;
};

int usage() {
    std::cerr << "usage: cordtmgr-drive [--today yy/mm/dd] [--cancel-wait MS] register D | purge D"
                 " | import FILE D [--register-first] | import-dated FILE | download"
                 " | plugin INDEX [--answer-date D | --answer-cancel] | plugins | plugin-settings INDEX\n";
    return 2;
}

// The driver's window: a thread that runs what is posted to its handle, as a UI thread would.
class HandleThread {
public:
    explicit HandleThread(platform::MessageHandler handler) {
        std::mutex started;
        std::unique_lock<std::mutex> lock(started);
        std::condition_variable ready;
        thread_ = std::thread([&, handler = std::move(handler)] {
            {
                std::lock_guard<std::mutex> inner(started);
                handle_ =
                    platform::register_window([this](std::function<void()> call) { post(std::move(call)); }, handler);
                id_ = ::syscall(SYS_gettid);
            }
            ready.notify_all();
            loop();
        });
        ready.wait(lock, [this] { return handle_ != 0 || id_ != 0; });
    }
    ~HandleThread() {
        platform::unregister_window(handle_);
        post({});
        thread_.join();
    }
    platform::Handle handle() const { return handle_; }
    long id() const { return id_; }

private:
    void post(std::function<void()> call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
        changed_.notify_one();
    }
    void loop() {
        for (;;) {
            std::function<void()> call;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return !calls_.empty(); });
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            if (!call) return;
            call();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> calls_;
    platform::Handle handle_ = 0;
    long id_ = 0;
    std::thread thread_;
};

class ConsoleHost : public PluginHost {
public:
    ConsoleHost(ConsoleSink& sink, std::optional<ledra::Date> answer) : sink_(sink), answer_(answer) {}
    void set_window(platform::Handle window) { window_ = window; }
    platform::Handle progress_window() override { return window_; }
    std::optional<ledra::Date> ask_date(ledra::Date preset) override {
        std::ostringstream text;
        text << "question: " << preset;
        sink_.line(text.str());
        return answer_;
    }

private:
    ConsoleSink& sink_;
    std::optional<ledra::Date> answer_;
    platform::Handle window_ = 0;
};

bool read_date(const std::string& text, ledra::Date& date) {
    date = ledra::Date(text.c_str());
    return static_cast<bool>(date);
}

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--today") {
        ledra::Date today;
        if (!read_date(args[1], today)) return usage();
        EngineClock::set_today(today);
        args.erase(args.begin(), args.begin() + 2);
    }
    int cancel_wait_ms = BackgroundProgressDialog::default_cancel_wait_ms;
    if (args.size() >= 2 && args[0] == "--cancel-wait") {
        char* end = nullptr;
        long ms = std::strtol(args[1].c_str(), &end, 10);
        if (args[1].empty() || *end || ms < 0 || ms > 600000) return usage();
        cancel_wait_ms = static_cast<int>(ms);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return usage();
    const std::string& command = args[0];
    if (command == "plugins" && args.size() == 1) {
        // The menu items the list gives: import and settings command, then the text.
        const std::vector<PluginEntry>& list = PluginList::load();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int slot = static_cast<int>(i);
            if (list[i].has_menu_items)
                platform::text::write_console(1, std::to_string(commands::plugin_import(slot)) + " " +
                                                     std::to_string(commands::plugin_settings(slot)) + " " +
                                                     list[i].menu_text + "\n");
        }
        return 0;
    }
    if (command == "plugin-settings" && args.size() == 2) {
        char* end = nullptr;
        long index = std::strtol(args[1].c_str(), &end, 10);
        if (args[1].empty() || *end || index < 0 || index > 1000) return usage();
        HandleThread main_window([](unsigned, std::uintptr_t, std::intptr_t) {});
        platform::text::write_console(1, "main window: " + std::to_string(main_window.handle()) + "\n");
        try {
            show_plugin_settings(static_cast<int>(index), main_window.handle());
        } catch (const std::invalid_argument&) {
            platform::text::write_console(2, "cordtmgr-drive: no import plug-in " + std::to_string(index) + "\n");
            return 1;
        }
        return 0;
    }
    ledra::Date date;
    std::string file;
    bool register_first = false;
    int plugin_index = -1;
    std::optional<ledra::Date> answer;
    if ((command == "register" || command == "purge") && args.size() == 2) {
        if (!read_date(args[1], date)) return usage();
    } else if (command == "import" && (args.size() == 3 || (args.size() == 4 && args[3] == "--register-first"))) {
        file = args[1];
        if (!read_date(args[2], date)) return usage();
        register_first = args.size() == 4;
    } else if (command == "import-dated" && args.size() == 2) {
        file = args[1];
    } else if (command == "plugin" && args.size() >= 2) {
        char* end = nullptr;
        long index = std::strtol(args[1].c_str(), &end, 10);
        if (args[1].empty() || *end || index < 0 || index > 1000) return usage();
        plugin_index = static_cast<int>(index);
        if (args.size() == 4 && args[2] == "--answer-date") {
            if (!read_date(args[3], date)) return usage();
            answer = date;
        } else if (!(args.size() == 2 || (args.size() == 3 && args[2] == "--answer-cancel"))) {
            return usage();
        }
    } else if (command != "download" || args.size() != 1) {
        return usage();
    }

    std::ifstream input;
    if (!file.empty()) {
        input.open(file, std::ios::binary);
        if (!input) {
            platform::text::write_console(2, "cordtmgr-drive: " + file + ": ファイルを開けません。\n");
            return 1;
        }
    }

    // SIGINT is taken by the loop below only; blocked before the worker starts, so it inherits that.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);

    ledra::DBWriteLock write_lock;
    ConsoleSink sink;
    ConsoleHost host(sink, answer);
    std::unique_ptr<BackgroundProgressDialog> run;
    // Before the run, gone after it: messages that arrive late find no window.
    std::unique_ptr<HandleThread> window;
    if (command == "plugin") {
        try {
            run = std::make_unique<UsersUpdater>(sink, host, plugin_index);
        } catch (const std::invalid_argument&) {
            platform::text::write_console(2,
                                          "cordtmgr-drive: no import plug-in " + std::to_string(plugin_index) + "\n");
            return 1;
        }
        BackgroundProgressDialog* dialog = run.get();
        window =
            std::make_unique<HandleThread>([dialog, &sink](unsigned message, std::uintptr_t wparam, std::intptr_t) {
                if (message != plugin_progress_message) return;
                // What the plug-in posted, as its window receives it. The run shows it only while it
                // runs, and a message posted just before the end may be taken after it.
                sink.line("posted percent: " +
                          std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(wparam))));
                show_plugin_progress(*dialog, wparam);
            });
        host.set_window(window->handle());
        sink.line("ui thread: " + std::to_string(window->id()));
    } else if (command == "register") {
        auto r = std::make_unique<DayRegisterer>(sink);
        r->set_date(date);
        run = std::move(r);
    } else if (command == "purge") {
        auto r = std::make_unique<DayPurger>(sink);
        r->set_date(date);
        run = std::move(r);
    } else if (command == "download") {
        run = std::make_unique<CorhpUpdater>(sink);
    } else {
        auto r = std::make_unique<TextUpdater>(sink);
        r->set_source(&input, date, register_first);
        run = std::move(r);
    }

    run->start();
    BackgroundProgressDialog::CancelOutcome outcome = BackgroundProgressDialog::CancelOutcome::not_running;
    while (!run->wait_finished(0)) {
        timespec pause{0, 50 * 1000 * 1000};
        if (sigtimedwait(&interrupt, nullptr, &pause) == SIGINT) {
            outcome = run->cancel(cancel_wait_ms);
            if (outcome != BackgroundProgressDialog::CancelOutcome::not_running) break;
        }
    }
    // Nothing may end the process while the worker still writes.
    run->wait_worker();
    window.reset();
    switch (outcome) {
    case BackgroundProgressDialog::CancelOutcome::stopped:
        sink.line("cancelled");
        return 1;
    case BackgroundProgressDialog::CancelOutcome::failed:
        sink.line("cancel failed");
        return 1;
    case BackgroundProgressDialog::CancelOutcome::not_running:
        break;
    }
    sink.line("result: " + std::to_string(run->result()));
    return run->result() == 0 ? 0 : 1;
}
