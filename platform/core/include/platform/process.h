#pragma once
// Child processes started from an argument list (never through a shell), with standard
// output and error optionally redirected to files; polled, waited for with a time-out, ended
// and always reaped, so no zombie is left behind while the parent lives. Also a watch on a
// process that is not our child (waiting for another program to end).
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SpawnOptions {
    // Empty: inherit the parent's standard input. Otherwise the file is opened for reading.
    std::string stdin_path;
    // Empty: inherit the parent's stream. Otherwise the file is created or truncated (mode 0600).
    std::string stdout_path;
    std::string stderr_path;
    // A new session without a controlling terminal: the child outlives a closed terminal.
    bool detached = false;
};

enum class WaitResult { Ended, TimedOut, Failed };

class Process {
public:
    // Starts `path` (an absolute path; PATH is never searched) with argv = args (args[0] is
    // the program's name as it sees it; empty args give argv = {path}). The child keeps our
    // environment and current directory. Returns nothing on failure, with errno in *error.
    static std::optional<Process> start(const std::string& path, const std::vector<std::string>& args = {},
                                        const SpawnOptions& options = {}, int* error = nullptr);

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    // A child still running is handed to a process-wide list and reaped once it ends.
    ~Process();

    pid_t pid() const { return pid_; }
    // Polls without blocking; reaps the child when it has ended.
    bool running();
    // The exit status once ended: the exit code, or 128 + signal number when a signal ended it.
    std::optional<int> exit_code() const { return exit_code_; }
    // True once ended when a signal ended it (exit_code() cannot tell that from an exit code).
    bool signaled() const { return signaled_; }
    // Waits up to timeout_ms (negative: without limit) for the child to end.
    WaitResult wait_for(int timeout_ms);
    // Asks the child to end (SIGTERM) or ends it (SIGKILL); false when it has already ended.
    bool terminate();
    bool kill();

private:
    Process(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    bool reap(bool block);
    void release();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> exit_code_;
    bool signaled_ = false;
};

// Waits for a process that may not be our child (another program of the suite), through a
// process file descriptor where the kernel offers one, else by polling its id.
class ProcessWatch {
public:
    explicit ProcessWatch(pid_t pid);
    ~ProcessWatch();
    ProcessWatch(const ProcessWatch&) = delete;
    ProcessWatch& operator=(const ProcessWatch&) = delete;

    // False when the process did not exist (or could not be watched) when the watch opened.
    bool valid() const { return valid_; }
    WaitResult wait_for(int timeout_ms);

private:
    pid_t pid_;
    int pidfd_ = -1;
    bool valid_ = false;
};

// Reaps the children of Process objects that were destroyed while they still ran.
void reap_released_children();

// The absolute path of a program of the suite: the suite's program folder (CORVANE_BIN_DIR
// overrides it for tests) joined with the name, a final ".exe" (any case) dropped. Never the
// current directory or PATH.
std::string suite_program(std::string_view name);

} // namespace platform
