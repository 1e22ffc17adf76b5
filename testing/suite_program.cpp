/*
 * Runs a program with its output sent to two files and returns the exit code and both texts.
 * run_suite_program puts the suite's folder before the name and hands over to run_program, which
 * starts the process, waits for it to end within the timeout, and only then has read_whole_file
 * load the files before deleting them.
 */
#include <testing/suite_program.h>

#include <platform/file_io.h>
#include <platform/process.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace testing_support {

std::string read_whole_file(const std::string& path) {
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    platform::read_all(fd, text);
    ::close(fd);
    return text;
}

std::string suite_bin_dir() {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return bin ? bin : ".";
}

ProgramRun run_program(const std::string& path, const std::vector<std::string>& args, int timeout_ms,
                       const std::string& stdin_path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
    const std::string program = path.substr(path.rfind('/') + 1);
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs running side by side apart: without TMPDIR, "foo" run
    // from process 42 writes /tmp/foo-run-42.out and .err.
    const std::string stem = std::string(tmp ? tmp : "/tmp") + "/" + program + "-run-" + std::to_string(::getpid());
    platform::SpawnOptions options;
    options.stdout_path = stem + ".out";
    options.stderr_path = stem + ".err";
    options.stdin_path = stdin_path;
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramRun result;
    auto process = platform::Process::start(path, argv, options);
    if (!process || process->wait_for(timeout_ms) != platform::WaitResult::Ended) return result;
    result.exit_code = process->exit_code().value_or(-1);
    result.out = read_whole_file(options.stdout_path);
    result.err = read_whole_file(options.stderr_path);
    ::unlink(options.stdout_path.c_str());
    ::unlink(options.stderr_path.c_str());
    return result;
}

ProgramRun run_suite_program(const std::string& program, const std::vector<std::string>& args, int timeout_ms,
                             const std::string& stdin_path) {
    return run_program(suite_bin_dir() + "/" + program, args, timeout_ms, stdin_path);
}

} // namespace testing_support
