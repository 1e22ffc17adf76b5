/*
 * Finds out whether a desktop entry starts the launcher at logon, and takes that entry out of
 * effect. The constructor settles the folders once, from the environment or from its arguments,
 * while the files are looked up anew on each call. exists() lets the user's file decide before any
 * system one, and remove() relies on the same precedence to mask an entry it cannot delete.
 */
#include "startup_entry.h"

#include <platform/paths.h>
#include <platform/text_encoding.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {
namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Hidden=true in the [Desktop Entry] group disables an entry.
bool hidden(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    bool in_group = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[')
            in_group = line == "[Desktop Entry]";
        else if (in_group && line.rfind("Hidden", 0) == 0) {
            auto eq = line.find('=');
            // The first non-blank after the six letters of "Hidden" must be the equals sign:
            // "Hidden = true" is taken, while "HiddenX=true" and "Hidden[ja]=true" are passed
            // over.
            if (eq == std::string::npos || line.find_first_not_of(' ', 6) != eq) continue;
            std::string value = line.substr(eq + 1);
            while (!value.empty() && value.front() == ' ')
                value.erase(0, 1);
            while (!value.empty() && value.back() == ' ')
                value.pop_back();
            // The first Hidden line of the group decides; later ones are not read.
            return value == "true";
        }
    }
    return false;
}

} // namespace

StartupEntry::StartupEntry() {
    std::string dirs = env("XDG_CONFIG_DIRS");
    if (dirs.empty()) dirs = "/etc/xdg";
    std::size_t start = 0;
    // Splits at the colons: "/a::b:/c" gives /a/autostart and /c/autostart, since empty and
    // relative pieces are dropped.
    while (start <= dirs.size()) {
        auto colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty() && dir.front() == '/') system_dirs_.push_back(platform::paths::join(dir, "autostart"));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    std::string home = env("XDG_CONFIG_HOME");
    if (home.empty() || home.front() != '/') home = platform::paths::join(env("HOME"), ".config");
    user_dir_ = platform::paths::join(home, "autostart");
}

StartupEntry::StartupEntry(std::vector<std::string> system_dirs, std::string user_dir)
    : system_dirs_(std::move(system_dirs)), user_dir_(std::move(user_dir)) {}

std::string StartupEntry::file_name() {
    return platform::text::cp932_to_utf8("相場アプリケーション メニュー") + ".desktop";
}

std::string StartupEntry::system_entry() const {
    for (const auto& dir : system_dirs_) {
        std::string path = platform::paths::join(dir, file_name());
        if (is_file(path)) return path;
    }
    return {};
}

std::string StartupEntry::user_entry() const {
    return platform::paths::join(user_dir_, file_name());
}

bool StartupEntry::exists() const {
    std::string system = system_entry();
    std::string user = user_entry();
    // A user file settles the answer alone: one that is not hidden counts even when the system
    // entry is hidden.
    if (is_file(user)) return !hidden(user);
    return !system.empty() && !hidden(system);
}

bool StartupEntry::remove() const {
    std::string user = user_entry();
    // With no system entry, deleting the user's file is enough; if there is no such file either,
    // unlink fails and the result is false.
    if (system_entry().empty()) return ::unlink(user.c_str()) == 0;
    // A system entry cannot be deleted by the user: a user entry of the same name hides it.
    ::mkdir(user_dir_.c_str(), 0700);
    // Written under another name in the same folder, so that the old user entry stays in place
    // until the rename replaces it.
    std::string temp = user + ".new";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "[Desktop Entry]\nType=Application\nName=CorMenu\nHidden=true\n";
        if (!out) return false;
    }
    return ::rename(temp.c_str(), user.c_str()) == 0;
}

} // namespace launcher
