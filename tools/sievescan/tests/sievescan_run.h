/*
 * Forks a child, points its three standard streams at files, waits for it to end and reads the
 * files back into an Outcome. With files there is no pipe that could fill up and block the child.
 * The capture files have fixed names in the current directory, so each run overwrites the last and
 * two runs must not overlap there.
 */
#pragma once
// Runs the real sievescan as a child process and keeps what it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sievescan::test {

struct Outcome {
    std::string out;
    std::string err;
    int code = -1;
};

// The variable must be set, since a std::string can't be built from a null pointer.
inline std::string bin_dir() {
    return std::getenv("CORVANE_BIN_DIR");
}
inline std::string source_dir() {
    return std::getenv("CORVANE_SOURCE_DIR");
}
inline std::string fixture(const std::string& name) {
    return source_dir() + "/tools/sievescan/tests/fixtures/" + name;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // child reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// program: the executable's path; args after argv[0] (which is "sievescan"). stdin_path: a file for
// standard input (none: /dev/null); stdout_path: where standard output goes (none: a file read back).
// env: variables set in the child.
inline Outcome run_program(const std::string& program, const std::vector<std::string>& args,
                           const std::string& stdin_path = "/dev/null", const std::string& stdout_path = "",
                           const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const std::string out_path = stdout_path.empty() ? "sievescan.out" : stdout_path;
    const std::string err_path = "sievescan.err";
    std::vector<std::string> words{"sievescan"};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers refer into words, which must not change until execv.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        int in = open(stdin_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(program.c_str(), argv.data());
        // Reached only if execv fails; _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    Outcome o;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by signal 11 gives 139.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // With a caller's stdout_path, out stays empty.
    if (stdout_path.empty()) o.out = read_file(out_path);
    o.err = read_file(err_path);
    return o;
}

inline Outcome run_sievescan(const std::vector<std::string>& args, const std::string& stdin_path = "/dev/null",
                             const std::string& stdout_path = "",
                             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return run_program(bin_dir() + "/sievescan", args, stdin_path, stdout_path, env);
}

} // namespace sievescan::test
