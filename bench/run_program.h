#pragma once
// Runs another program of the suite (a tool that builds a benchmark's database, the benchmark
// itself over that database, or the tool a benchmark measures) and waits for it, with what it used.
//
// Children start with posix_spawn, as the charting program starts the search tool: a fork of a
// benchmark that holds a large set of prices would copy their page tables, which the child would
// then tear down at its exec, in its own processor time and in the wall time.
//
// A child's ru_maxrss is not its own peak when it starts in a large process: posix_spawn's child
// runs in its parent's memory until its exec, and the exec keeps that memory's high-water mark as
// the process's starting peak. A benchmark that reports its children's peak calls start_spawner()
// first thing in main(), while it is small: a process forked there then starts every child on
// request, so a child's peak starts from the spawner's few megabytes, below any tool's own.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// What a child used: its exit code (-1 when it did not start or did not exit), its processor
// time (user and system) in seconds and its largest resident size.
struct ProgramRun {
    int code = -1;
    double cpu_s = 0;
    double peak_mb = 0;
};

// How to start a child. environment: its whole environment (none given: this process's);
// cores: the child may run on this program's first `cores` processors only (0: on all);
// quiet: its standard input, output and error are /dev/null.
struct ProgramStart {
    std::vector<std::string> words;
    std::vector<std::string> environment;
    int cores = 0;
    bool quiet = false;
};

namespace spawning {

// The first `cores` processors this process may run on: a child started held to them runs there.
inline cpu_set_t first_processors(int cores) {
    cpu_set_t set, chosen;
    CPU_ZERO(&chosen);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&chosen) < cores; ++cpu)
            if (CPU_ISSET(cpu, &set)) CPU_SET(cpu, &chosen);
    if (CPU_COUNT(&chosen) == 0) CPU_SET(0, &chosen);
    return chosen;
}

// Starts the child from this process and waits for it.
inline ProgramRun spawn_and_wait(ProgramStart start) {
    std::vector<char*> argv, envp;
    for (std::string& w : start.words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : start.environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (start.quiet)
        for (int fd = 0; fd <= 2; ++fd)
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    // The child takes the processors of the thread that starts it.
    cpu_set_t own;
    const bool held = start.cores > 0 && sched_getaffinity(0, sizeof own, &own) == 0;
    if (held) {
        const cpu_set_t set = first_processors(start.cores);
        if (sched_setaffinity(0, sizeof set, &set) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return {};
        }
    }
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (held) sched_setaffinity(0, sizeof own, &own);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage use{};
    ProgramRun run;
    if (spawned != 0 || wait4(pid, &status, 0, &use) != pid) return run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpu_s = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    run.peak_mb = static_cast<double>(use.ru_maxrss) / 1024.0;
    return run;
}

// Sends on the spawner's socket; a peer gone is a failure, not a signal that ends this process.
inline bool send_all(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

inline bool receive_all(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A request on the pipe: its length, then cores, quiet and the two lists, each a count and
// its texts, each text a length and its bytes.
inline void put_number(std::string& out, std::uint32_t n) {
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
}

inline void put_texts(std::string& out, const std::vector<std::string>& texts) {
    put_number(out, static_cast<std::uint32_t>(texts.size()));
    for (const std::string& t : texts) {
        put_number(out, static_cast<std::uint32_t>(t.size()));
        out += t;
    }
}

inline std::string request(const ProgramStart& start) {
    std::string body;
    put_number(body, static_cast<std::uint32_t>(start.cores));
    put_number(body, start.quiet ? 1 : 0);
    put_texts(body, start.words);
    put_texts(body, start.environment);
    std::string message;
    put_number(message, static_cast<std::uint32_t>(body.size()));
    return message + body;
}

// Takes the next number, or the next list of texts, of a request's body from `at`: false past its end.
inline bool take_number(const std::string& body, std::size_t& at, std::uint32_t& n) {
    if (body.size() - at < sizeof n) return false;
    std::memcpy(&n, body.data() + at, sizeof n);
    at += sizeof n;
    return true;
}

inline bool take_texts(const std::string& body, std::size_t& at, std::vector<std::string>& out) {
    std::uint32_t count = 0, size = 0;
    if (!take_number(body, at, count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!take_number(body, at, size) || body.size() - at < size) return false;
        out.emplace_back(body, at, size);
        at += size;
    }
    return true;
}

// The spawner's side: runs each request it receives and sends back what the child used, until the
// benchmark closes its end.
[[noreturn]] inline void serve(int socket) {
    for (;;) {
        std::uint32_t size = 0;
        if (!receive_all(socket, &size, sizeof size)) _exit(0);
        std::string body(size, '\0');
        if (!receive_all(socket, body.data(), size)) _exit(0);
        ProgramStart start;
        std::uint32_t cores = 0, quiet = 0;
        std::size_t at = 0;
        ProgramRun run;
        if (take_number(body, at, cores) && take_number(body, at, quiet) && take_texts(body, at, start.words) &&
            take_texts(body, at, start.environment) && !start.words.empty()) {
            start.cores = static_cast<int>(cores);
            start.quiet = quiet != 0;
            run = spawn_and_wait(std::move(start));
        }
        if (!send_all(socket, &run, sizeof run)) _exit(0);
    }
}

// The benchmark's side: the spawner and its socket, closed (and the spawner reaped) when the
// program ends.
struct Spawner {
    pid_t pid = -1;
    int socket = -1;
    ~Spawner() {
        if (pid <= 0) return;
        close(socket);
        waitpid(pid, nullptr, 0);
    }
};

inline Spawner& spawner() {
    static Spawner one;
    return one;
}

} // namespace spawning

// Forks the spawner: to be called first thing in main(), while this process is small and has one
// thread. Children started afterwards start from it, on the processors this process had then;
// without it (or when it failed), from this process.
inline void start_spawner() {
    spawning::Spawner& s = spawning::spawner();
    if (s.pid > 0) return;
    int ends[2]; // the benchmark's, the spawner's; neither passes to the children
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        // Ends with the benchmark, even one killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);
        spawning::serve(ends[1]);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return;
    }
    s.pid = pid;
    s.socket = ends[0];
}

// Runs the child (through the spawner when there is one) and waits for it; one thread at a time.
inline ProgramRun run_measured(ProgramStart start) {
    if (start.environment.empty())
        for (char** e = environ; *e; ++e)
            start.environment.emplace_back(*e);
    const spawning::Spawner& s = spawning::spawner();
    if (s.pid <= 0) return spawning::spawn_and_wait(std::move(start));
    ProgramRun run;
    const std::string message = spawning::request(start);
    if (!spawning::send_all(s.socket, message.data(), message.size()) ||
        !spawning::receive_all(s.socket, &run, sizeof run))
        return {};
    return run;
}

// True when the program exited with 0.
inline bool run_program(const std::vector<std::string>& words) {
    return run_measured({words, {}, 0, false}).code == 0;
}

} // namespace bench
