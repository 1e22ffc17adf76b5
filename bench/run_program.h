#pragma once
// Runs another program of the suite (a tool that builds a benchmark's database, or the benchmark
// itself over that database) and waits for it: true when it exited with 0.
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

inline bool run_program(const std::vector<std::string>& words) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& w : words)
            args.push_back(const_cast<char*>(w.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace bench
