/*
 * Ties what a database test changes to the life of an object: destructors remove the folder, bring
 * back the former data file, and kill and reap a child not yet waited for. A Child is driven
 * through two pipes; closing its input, which wait and read_all do themselves, lets a program
 * reading to the end of input finish. Its standard error goes to a file, so it can be read after
 * the exit with no third pipe to drain.
 */
#include "db_test_support.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dbtest {

TempDir::TempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dbtest.XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    // mkdtemp replaces the X's in place, so it needs a writable, zero-ended copy; on failure path_
    // stays empty and the destructor removes nothing.
    if (mkdtemp(buf.data())) path_ = buf.data();
}

TempDir::~TempDir()
{
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

// saved_ is taken before the body replaces the global data file, so nested objects must end in
// reverse order.
UseDatabase::UseDatabase(const std::string& path) : file_(path), saved_(ledra::Stock::datafile)
{
    ledra::Stock::datafile = file_;
    ledra::Stock::reload();
}

UseDatabase::~UseDatabase()
{
    ledra::Stock::datafile = saved_;
    // Re-reading leaves the tables unmodified, so nothing is written at unload.
    ledra::Stock::reload();
}

std::vector<unsigned char> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

long file_size(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string probe_path()
{
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return std::string(bin ? bin : ".") + "/db_probe";
}

Child::Child(const std::vector<std::string>& argv, const std::string& database, const std::string& settings_dir)
{
    int in[2], out[2];
    // Close-on-exec keeps these ends out of every started program, while the dup2 copies on 0 and
    // 1 stay open. A child that inherited the write end of its own input would never see that
    // input end.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    static int serial = 0;
    err_path_ = settings_dir + "/stderr." + std::to_string(::getpid()) + "." + std::to_string(serial++);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        int err = ::open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err, 2);
        ::setenv("STOCKDATAPATH", database.c_str(), 1);
        ::setenv("CORVANE_SETTINGS_DIR", settings_dir.c_str(), 1);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
}

Child::~Child()
{
    if (pid_ > 0 && status_ < 0) {
        kill_now();
        wait();
    }
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
}

std::string Child::read_line()
{
    std::string line;
    char c;
    // One byte at a time, so that nothing after the newline is taken from a later read_line or
    // read_all.
    while (::read(out_, &c, 1) == 1) {
        if (c == '\n') break;
        line += c;
    }
    return line;
}

std::string Child::read_all()
{
    close_stdin();
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out_, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    return text;
}

void Child::close_stdin()
{
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

void Child::kill_now()
{
    if (pid_ > 0 && status_ < 0) ::kill(pid_, SIGKILL);
}

int Child::wait()
{
    close_stdin();
    if (pid_ <= 0) return -1;
    // The status is kept because a process can be reaped only once; later calls return the same
    // value, such as 137 after SIGKILL (128 + 9).
    if (status_ < 0) {
        int st = 0;
        while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
        }
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    }
    return status_;
}

std::string Child::stderr_text() const
{
    std::ifstream in(err_path_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace dbtest
