// Driven by the environment (every variable optional):
//   FAKE_SIEVESCAN_RECORD   file that receives the arguments, one a line, then the program's text;
//                           the process id goes to the same name + ".pid" first
//   FAKE_SIEVESCAN_OUT      text for standard output
//   FAKE_SIEVESCAN_ERR      text for standard error
//   FAKE_SIEVESCAN_PROGRESS percentage stored in the progress mapping of the program path
//   FAKE_SIEVESCAN_SLEEP_MS how long to wait before exiting
//   FAKE_SIEVESCAN_EXIT     exit code
#include <search_progress.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[argc - 1] : "";
    if (const std::string record = env("FAKE_SIEVESCAN_RECORD"); !record.empty()) {
        std::ofstream(record + ".pid") << ::getpid() << '\n';
        std::ofstream out(record, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        std::ifstream in(program, std::ios::binary);
        out << "--program--\n" << in.rdbuf();
    }
    std::cout << env("FAKE_SIEVESCAN_OUT") << std::flush;
    std::cerr << env("FAKE_SIEVESCAN_ERR") << std::flush;
    sievescan::SearchProgressMapping progress(std::cerr);
    if (const std::string percent = env("FAKE_SIEVESCAN_PROGRESS"); !percent.empty() && progress.create(program))
        progress.report(std::atoi(percent.c_str()));
    if (const std::string sleep = env("FAKE_SIEVESCAN_SLEEP_MS"); !sleep.empty())
        ::usleep(static_cast<useconds_t>(std::atoi(sleep.c_str())) * 1000);
    return std::atoi(env("FAKE_SIEVESCAN_EXIT").c_str());
}
