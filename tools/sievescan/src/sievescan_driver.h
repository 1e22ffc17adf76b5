#pragma once
// The search tool's run: command line, evaluation of the condition program, the walk over the
// instruments and the output, ending with one of the exit codes below.
#include <iosfwd>

namespace sievescan {

enum SievescanExitCode {
    exit_done = 0,
    exit_command_line = 1,
    exit_list_file = 2,
    exit_program_file = 3,
    exit_program_errors = 4,
    exit_unsuitable_result = 5,
    exit_output = 6,
};

// out: results (and PRINT output), err: every message. in: the list when it is read from standard
// input. threads: how many threads walk the instruments at most; 0, one per online processor.
// The output is the same whatever the number.
[[nodiscard]] int run_sievescan(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err, int threads = 0);

} // namespace sievescan
