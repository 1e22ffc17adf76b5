/*
 * Runs the fake download server as a child process, from writing its script to ending it. The port
 * is learned by polling the output file.
 */
#include <testing/fake_download_program.h>
#include <testing/suite_program.h>

#include <condition_variable> // std::chrono without <chrono>, which has no CP932 form
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

FakeDownloadProgram::FakeDownloadProgram(const std::string& script) {
    {
        // The inner block closes the file, so the script is fully written before the program
        // starts.
        std::ofstream("server.script") << script;
    }
    platform::SpawnOptions options;
    options.stdout_path = "server.out";
    process_ = platform::Process::start(suite_bin_dir() + "/corvane-fake-download",
                                        {"corvane-fake-download", "server.script"}, options);
    // Up to 1000 rounds of 10 ms, about ten seconds; afterwards port_ is still 0.
    for (int i = 0; process_ && i < 1000 && port_ == 0; ++i) {
        std::istringstream out(output());
        std::string word;
        if (!(out >> word >> port_)) port_ = 0;
        if (!port_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

FakeDownloadProgram::~FakeDownloadProgram() {
    if (process_) {
        process_->terminate();
        process_->wait_for(5000);
    }
}

std::string FakeDownloadProgram::output() const {
    return read_whole_file("server.out");
}

} // namespace testing_support
