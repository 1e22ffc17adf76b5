// Stands in for a window program: registers its titles through the program links and waits.
//   corvane-stub-window [--title T]... [--name N] [--ignore-quit] [--log FILE] [--exit-after MS]
//                       [--single-instance] [--answer N=V]... [--end-after-1]
// It ends by itself after --exit-after milliseconds (default two minutes).
// Request n is answered with n unless --answer n=v scripts v; --end-after-1 ends the stub once it
// has answered a request with 1 (as the launcher closes itself). --single-instance takes the
// name's single-instance lock first and ends at once when another holds it (as the launcher).
// Without --title the title comes from CORVANE_STUB_TITLE_<program name> (so a copy of the
// stub under a suite program's name registers that program's title). Each request it answers
// is appended to the log file as a line "raise", "quit", "open <file>" or "message <n>".
#include <platform/program_link.h>
#include <platform/standard_descriptors.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <thread>
#include <vector>

namespace {

std::atomic<bool> quit{false};
std::mutex log_mutex;

void log_line(const std::string& file, const std::string& line) {
    if (file.empty()) return;
    std::lock_guard lock(log_mutex);
    std::ofstream(file, std::ios::app) << line << '\n';
}

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    std::vector<std::string> titles;
    std::string name, log;
    bool ignore_quit = false, single_instance = false, end_after_1 = false;
    std::map<std::int64_t, std::int64_t> answers;
    // A stub never outlives a failed test by long: test runners wait for its output to close.
    long exit_after = 120000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--title" && i + 1 < argc)
            titles.push_back(argv[++i]);
        else if (a == "--name" && i + 1 < argc)
            name = argv[++i];
        else if (a == "--log" && i + 1 < argc)
            log = argv[++i];
        else if (a == "--exit-after" && i + 1 < argc)
            exit_after = std::atol(argv[++i]);
        else if (a == "--ignore-quit")
            ignore_quit = true;
        else if (a == "--single-instance")
            single_instance = true;
        else if (a == "--end-after-1")
            end_after_1 = true;
        else if (a == "--answer" && i + 1 < argc) {
            std::string rule = argv[++i];
            std::string::size_type eq = rule.find('=');
            if (eq != std::string::npos) answers[std::atoll(rule.substr(0, eq).c_str())] = std::atoll(rule.c_str() + eq + 1);
        }
    }
    std::string program = argv[0];
    program = program.substr(program.rfind('/') + 1);
    if (titles.empty()) {
        if (const char* t = std::getenv(("CORVANE_STUB_TITLE_" + program).c_str())) titles.push_back(t);
    }
    if (log.empty()) {
        if (const char* l = std::getenv("CORVANE_STUB_LOG")) log = std::string(l) + "." + program;
    }
    if (std::getenv(("CORVANE_STUB_IGNORE_QUIT_" + program).c_str())) ignore_quit = true;

    std::unique_ptr<platform::InstanceLock> instance;
    if (single_instance) {
        instance = platform::InstanceLock::acquire(name);
        if (!instance) {
            log_line(log, "already running");
            return 0;
        }
    }
    auto link = platform::ProgramLink::open(name, titles, [&](const platform::LinkRequest& r) {
        switch (r.kind) {
        case platform::LinkRequestKind::Raise:
            log_line(log, "raise");
            break;
        case platform::LinkRequestKind::Quit:
            log_line(log, "quit");
            if (!ignore_quit) quit = true;
            break;
        case platform::LinkRequestKind::OpenFile:
            log_line(log, "open " + r.text);
            break;
        case platform::LinkRequestKind::Message: {
            log_line(log, "message " + std::to_string(r.number));
            auto scripted = answers.find(r.number);
            const std::int64_t value = scripted == answers.end() ? r.number : scripted->second;
            if (value == 1 && end_after_1) quit = true;
            return platform::LinkAnswer{value, r.text};
        }
        }
        return platform::LinkAnswer{r.number, r.text};
    });
    if (!link) {
        std::fprintf(stderr, "stub: cannot register\n");
        return 3;
    }
    auto start = std::chrono::steady_clock::now();
    while (!quit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(exit_after)) break;
    }
    return 0;
}
