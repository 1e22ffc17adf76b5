// Runs the data manager's bulk updates from the command line, without windows:
//   cordtmgr-drive [--today yy/mm/dd] register D | purge D | import FILE D [--register-first]
//                  | import-dated FILE | download
// It prints "status: TEXT" and "progress: N" as the run shows them, then "result: N", or
// "cancelled" / "cancel failed" when SIGINT cancelled the run. Exit 0 for result 0, 1 otherwise,
// 2 for a wrong command line.
#include <platform/standard_descriptors.h>
#include "engine/corhp_updater.h"
#include "engine/day_purger.h"
#include "engine/day_registerer.h"
#include "engine/engine_clock.h"
#include "engine/text_updater.h"

#include <ledra/db_lock.h>

#include <platform/text_encoding.h>

#include <csignal>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <string>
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
    std::cerr << "usage: cordtmgr-drive [--today yy/mm/dd] register D | purge D | import FILE D [--register-first]"
                 " | import-dated FILE | download\n";
    return 2;
}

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
    if (args.empty()) return usage();
    const std::string& command = args[0];
    ledra::Date date;
    std::string file;
    bool register_first = false;
    if ((command == "register" || command == "purge") && args.size() == 2) {
        if (!read_date(args[1], date)) return usage();
    } else if (command == "import" && (args.size() == 3 || (args.size() == 4 && args[3] == "--register-first"))) {
        file = args[1];
        if (!read_date(args[2], date)) return usage();
        register_first = args.size() == 4;
    } else if (command == "import-dated" && args.size() == 2) {
        file = args[1];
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
    std::unique_ptr<BackgroundProgressDialog> run;
    if (command == "register") {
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
            outcome = run->cancel();
            if (outcome != BackgroundProgressDialog::CancelOutcome::not_running) break;
        }
    }
    // Nothing may end the process while the worker still writes.
    run->wait_worker();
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
