/*
 * Works out the folders a program uses, from environment variables first and from the system or
 * fixed defaults after. Functions named with _path only compute a name, while temp_dir,
 * runtime_dir and settings_dir also create the folder. Temporary and runtime folders must pass the
 * ownership and mode checks of make_private_dir, and an empty string tells the caller there is
 * none. The results are built with join, and nothing is cached, so a changed environment shows at
 * the next call.
 */
#include <platform/environment.h>
#include <platform/paths.h>
#include <platform/user_folders.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::paths {

// Never empty: when neither HOME nor the password database names a folder, the answer is the root.
std::string home_dir() {
    std::string home = env_value("HOME");
    if (!home.empty()) return home;
    // getpwuid_r puts the entry's strings in this buffer, so pw_dir is copied into the result
    // before the buffer goes.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return "/";
}

std::string config_home() {
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    std::string config = env_value("XDG_CONFIG_HOME");
    if (!config.empty() && config[0] == '/') return config;
    return join(home_dir(), ".config");
}

std::string data_home() {
    std::string data = env_value("XDG_DATA_HOME");
    if (!data.empty() && data[0] == '/') return data;
    return join(home_dir(), ".local/share");
}

namespace {

// Works on the text alone, without resolving links or "..": "/a/b/" gives "/a", "/a" gives "/",
// "a" gives ".". Trailing and doubled slashes are skipped, so "a//b" gives "a".
std::string parent_of(const std::string& path) {
    std::string::size_type end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end;
    std::string::size_type slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) return ".";
    while (slash > 0 && path[slash - 1] == '/')
        --slash;
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes `dir` a private folder of this user: created with mode 0700 when missing; when it
// exists it must be a real directory (not a link) owned by us, and its mode is forced to
// 0700. Checked through a descriptor, so nothing can be swapped in between the checks.
bool make_private_dir(const std::string& dir) {
    if (dir.empty()) return false;
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    // The umask or a set-group-ID parent can leave a new folder with other bits than asked, so the
    // special bits are compared too.
    if (ok && (st.st_mode & 07777) != 0700) ok = fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

// Creates `dir` and any missing parents with `mode`; true when it is a directory afterwards.
bool make_dirs(const std::string& dir, mode_t mode) {
    struct stat st {};
    // stat follows links, so a link to a directory is accepted here, unlike in make_private_dir.
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = parent_of(dir);
    // The parent's result is not needed: if it could not be made, the mkdir below fails as well.
    // The recursion ends at "/" or ".".
    if (parent != dir && parent != "." && parent != "/") make_dirs(parent, mode);
    // EEXIST means another process made it since the first look; the second stat makes sure that
    // it is a directory.
    if (mkdir(dir.c_str(), mode) == 0 || errno == EEXIST) return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return false;
}

} // namespace

// Empty when the link cannot be read.
std::string program_path() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        // readlink cuts a long path without an error and adds no NUL, so a completely filled
        // buffer may hold only part of it: it is doubled and read again.
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string program_dir() {
    std::string path = program_path();
    return path.empty() ? std::string() : parent_of(path);
}

// CORVANE_BIN_DIR takes precedence over the folder of the running program.
std::string suite_bin_dir() {
    std::string dir = env_value("CORVANE_BIN_DIR");
    return dir.empty() ? program_dir() : dir;
}

// Goes by the running program alone, not by CORVANE_BIN_DIR: a program at /opt/suite/bin/tool
// gives /opt/suite.
std::string suite_root() {
    std::string dir = program_dir();
    return dir.empty() ? std::string() : parent_of(dir);
}

// Without TMPDIR, user 1000 gets /tmp/corvane-1000. The effective user is used here because
// make_private_dir checks the owner against the same id.
std::string temp_dir_path() {
    std::string base = env_value("TMPDIR");
    if (base.empty()) base = "/tmp";
    return join(base, "corvane-" + std::to_string(geteuid()));
}

std::string temp_dir() {
    std::string dir = temp_dir_path();
    return make_private_dir(dir) ? dir : std::string();
}

// A runtime folder that fails the checks is passed over for the temporary one; empty when that
// fails too.
std::string runtime_dir() {
    std::string base = env_value("XDG_RUNTIME_DIR");
    if (!base.empty()) {
        std::string dir = join(base, "corvane");
        if (make_private_dir(dir)) return dir;
    }
    return temp_dir();
}

std::string settings_dir_path() {
    std::string dir = env_value("CORVANE_SETTINGS_DIR");
    return dir.empty() ? join(config_home(), "corvane") : dir;
}

// The path comes back even when the folder could not be made; the error then shows when a file in
// it is opened.
std::string settings_dir() {
    std::string dir = settings_dir_path();
    make_dirs(dir, 0700);
    return dir;
}

namespace {

// The same answer as `xdg-user-dir NAME`, read from its file rather than by running a program:
// XDG_<NAME>_DIR="$HOME/..." or an absolute path; empty when the file names none.
std::string user_dir(const std::string& name) {
    const std::string home = home_dir();
    const std::string prefix = "XDG_" + name + "_DIR=";
    std::ifstream in(join(config_home(), "user-dirs.dirs"));
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string::size_type start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0) continue;
        std::string value = line.substr(start + prefix.size());
        if (value.size() < 2 || value.front() != '"') continue;
        std::string::size_type close = value.find('"', 1);
        if (close == std::string::npos) continue;
        value = value.substr(1, close - 1);
        // Only $HOME as a whole component is replaced: with home /home/u, "$HOME/Desk" gives
        // /home/u/Desk, while "$HOMEX/Desk" is ignored. No break follows, so the last valid line
        // wins.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            found = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            found = value;
    }
    // "$HOME/" becomes the plain home folder; a lone "/" stays.
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    return found;
}

} // namespace

std::string documents_dir() {
    std::string found = user_dir("DOCUMENTS");
    return found.empty() ? home_dir() : found;
}

// A folder named in user-dirs.dirs is returned without a look at the disk; only the fallback must
// exist.
std::string desktop_dir() {
    std::string found = user_dir("DESKTOP");
    if (!found.empty()) return found;
    struct stat st {};
    std::string fallback = join(home_dir(), "Desktop");
    return stat(fallback.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? fallback : std::string();
}

// Fails when the last component is a symbolic link; links in the folders above it are still
// followed. The mode matters only when the flags create the file. On failure it returns -1 with
// errno set.
int open_private(const std::string& path, int flags, int mode) {
    for (;;) {
        int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

// Nothing when a component is missing or cannot be reached, since realpath resolves the whole path
// on disk.
std::optional<std::string> real_path(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // With a null buffer realpath allocates the result, which is therefore freed here.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string out = resolved;
    std::free(resolved);
    return out;
}

// Puts exactly one slash between the parts: "a/" and "/b" give "a/b", "/" and "b" give "/b". An
// absolute second part does not replace the first, but an empty part leaves the other unchanged.
std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    while (a.size() > 1 && a.back() == '/')
        a.remove_suffix(1);
    while (!b.empty() && b.front() == '/')
        b.remove_prefix(1);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

} // namespace platform::paths
