/*
 * Starts child programs with posix_spawn and keeps track of them until waitpid has collected their
 * status. A Process learns that its child has ended through reap, which stores the exit code so
 * that the same pid is not waited for twice. A child still running when its Process goes away
 * moves to a list under a mutex, and a later start or reap_released_children collects it.
 * ProcessWatch only observes a pid and never collects it, so it also works for processes that are
 * not children. Both waits poll a process descriptor where one could be opened, and otherwise
 * check again after short sleeps.
 */
#include <platform/paths.h>
#include <platform/process.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Returns -1 when the call is missing or fails; callers take that as the sign to check by pid at
// intervals instead.
int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
#else
    (void)pid;
    return -1;
#endif
}

// Milliseconds left until a deadline; negative timeout means no deadline (-1 for poll).
int remaining_ms(std::chrono::steady_clock::time_point deadline, bool unlimited) {
    if (unlimited) return -1;
    // Rounded up, so a wait never ends before its deadline.
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    // With 1500 µs left this gives 2499 / 1000 = 2 ms. Zero comes out only once the deadline has
    // passed, which the wait loops use as their timeout test.
    return left.count() <= 0 ? 0 : static_cast<int>((left.count() + 999) / 1000);
}

std::mutex released_mutex;
// Callers must hold released_mutex while they use the returned list.
std::vector<pid_t>& released_children() {
    static std::vector<pid_t> pids;
    return pids;
}

int status_to_code(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by SIGKILL (9) gives 137, as in a shell. A child may also exit with 137 by
    // itself, so signaled_ is what tells the two apart.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

std::optional<Process> Process::start(const std::string& path, const std::vector<std::string>& args,
                                      const SpawnOptions& options, int* error) {
    reap_released_children();
    auto fail = [&](int code) {
        if (error) *error = code;
        return std::optional<Process>{};
    };
    // posix_spawn does not search PATH, so only absolute paths are accepted.
    if (path.empty() || path.front() != '/') return fail(ENOENT);

    // Non-empty args are the whole argv, program name included. The copy gives posix_spawn
    // writable strings, and it must not change after argv has taken pointers into it.
    std::vector<std::string> argv_text = args.empty() ? std::vector<std::string>{path} : args;
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // A stream whose path is empty stays the one inherited from the parent.
    if (!options.stdin_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.stdin_path.c_str(), O_RDONLY, 0);
    if (!options.stdout_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdout_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!options.stderr_path.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.stderr_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child starts with default signal handling and an empty mask, whatever the parent set.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
#ifdef POSIX_SPAWN_SETSID
    // In a session of its own, the child is not reached by the signals of the parent's terminal.
    if (options.detached) flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns its error code rather than setting errno.
    if (rc != 0) return fail(rc);
    return Process(pid, open_pidfd(pid));
}

Process::Process(Process&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), exit_code_(other.exit_code_), signaled_(other.signaled_) {
    // The emptied source then releases nothing; otherwise both objects would close the same
    // descriptor and wait for the same child.
    other.pid_ = -1;
    other.pidfd_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        pidfd_ = other.pidfd_;
        exit_code_ = other.exit_code_;
        signaled_ = other.signaled_;
        other.pid_ = -1;
        other.pidfd_ = -1;
    }
    return *this;
}

Process::~Process() {
    release();
}

void Process::release() {
    // One last look without blocking: a child that has already ended is collected here, and only
    // one still running goes to the list.
    if (pid_ > 0 && !exit_code_ && !reap(false)) {
        std::lock_guard lock(released_mutex);
        released_children().push_back(pid_);
    }
    if (pidfd_ >= 0) ::close(pidfd_);
    pid_ = -1;
    pidfd_ = -1;
}

bool Process::reap(bool block) {
    if (exit_code_) return true;
    // Without this test, waitpid(-1) would collect any child of the program.
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        exit_code_ = status_to_code(status);
        signaled_ = WIFSIGNALED(status);
        return true;
    }
    if (r < 0) {
        // Reaped elsewhere (or not our child any more): it has ended, its status is lost.
        exit_code_ = -1;
        return true;
    }
    return false;
}

bool Process::running() {
    return pid_ > 0 && !reap(false);
}

WaitResult Process::wait_for(int timeout_ms) {
    // A negative timeout waits without limit; zero checks and returns at once.
    if (pid_ <= 0) return WaitResult::Failed;
    if (reap(false)) return WaitResult::Ended;
    bool unlimited = timeout_ms < 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(unlimited ? 0 : timeout_ms);
    for (;;) {
        int left = remaining_ms(deadline, unlimited);
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            int r = ::poll(&p, 1, left);
            // After EINTR the loop goes on with the time that is left, since the deadline is
            // fixed.
            if (r < 0 && errno != EINTR) return WaitResult::Failed;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 0 || left > 10 ? 10 : left));
        }
        // Checked before the deadline, so a child that ends at the last moment counts as Ended,
        // not TimedOut.
        if (reap(false)) return WaitResult::Ended;
        if (!unlimited && remaining_ms(deadline, false) == 0) return WaitResult::TimedOut;
    }
}

bool Process::terminate() {
    // running() collects a child that has ended, so no signal goes to a pid that was given up and
    // may belong to another process by now.
    return running() && ::kill(pid_, SIGTERM) == 0;
}
bool Process::kill() {
    return running() && ::kill(pid_, SIGKILL) == 0;
}

void reap_released_children() {
    std::lock_guard lock(released_mutex);
    auto& pids = released_children();
    std::erase_if(pids, [](pid_t pid) {
        int status;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        // Zero means still running and keeps the pid in the list. An error means there is nothing
        // left to wait for.
        return r == pid || r < 0;
    });
}

ProcessWatch::ProcessWatch(pid_t pid) : pid_(pid) {
    if (pid <= 0) return;
    pidfd_ = open_pidfd(pid);
    // Signal 0 only tests for existence. EPERM also proves that the process exists, under another
    // user.
    valid_ = pidfd_ >= 0 || ::kill(pid, 0) == 0 || errno == EPERM;
}

ProcessWatch::~ProcessWatch() {
    if (pidfd_ >= 0) ::close(pidfd_);
}

WaitResult ProcessWatch::wait_for(int timeout_ms) {
    if (!valid_) return WaitResult::Failed;
    bool unlimited = timeout_ms < 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(unlimited ? 0 : timeout_ms);
    for (;;) {
        int left = remaining_ms(deadline, unlimited);
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            int r = ::poll(&p, 1, left);
            // The descriptor becomes readable when the process ends, and polling it leaves the
            // exit status to the parent.
            if (r > 0) return WaitResult::Ended;
            if (r < 0 && errno != EINTR) return WaitResult::Failed;
        } else {
            // Without a process descriptor: a zombie child of someone else still counts as
            // ended once it no longer accepts signals.
            if (::kill(pid_, 0) != 0 && errno == ESRCH) return WaitResult::Ended;
            std::this_thread::sleep_for(std::chrono::milliseconds(left < 0 || left > 10 ? 10 : left));
        }
        if (!unlimited && remaining_ms(deadline, false) == 0) return WaitResult::TimedOut;
    }
}

std::string suite_program(std::string_view name) {
    std::string file(name);
    // "Tool.EXE" becomes "Tool". The extension is lowered only for the comparison, and a name that
    // is just ".exe" stays as it is.
    if (file.size() > 4) {
        std::string ext = file.substr(file.size() - 4);
        for (char& c : ext)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext == ".exe") file.resize(file.size() - 4);
    }
    return paths::join(paths::suite_bin_dir(), file);
}

} // namespace platform
