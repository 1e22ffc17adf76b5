#pragma once
// Runs one of the suite's programs (from CORVANE_BIN_DIR) as a child process and keeps what it
// wrote, byte for byte (code page 932 as written to a file).
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    int exit_code = -1; // -1: could not be started, or did not end within the time-out
    std::string out;
    std::string err;
};

// The folder of the suite's programs (CORVANE_BIN_DIR, else ".").
std::string suite_bin_dir();

// A file's whole content; empty when it cannot be read.
std::string read_whole_file(const std::string& path);

// Runs any program by its absolute path (PATH is never searched); stdin_path as below.
ProgramRun run_program(const std::string& path, const std::vector<std::string>& args, int timeout_ms = 120000,
                       const std::string& stdin_path = {});

// stdin_path: a file the program reads as standard input (empty: ours).
ProgramRun run_suite_program(const std::string& program, const std::vector<std::string>& args, int timeout_ms = 120000,
                             const std::string& stdin_path = {});

} // namespace testing_support
