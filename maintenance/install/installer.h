#pragma once
// corvane-install: turns a suite copied into an install folder (PREFIX, by `cmake --install`)
// into a working per-user installation: the install record in PREFIX's machine hive, the
// database and its sample documents, the COM modules' registrations, the program group and
// document file types of the desktop, the launcher's start-up entry when asked for, and the
// list of every file placed in PREFIX for the uninstaller.
#include <string>

namespace corvane_install {

struct Options {
    std::string prefix;
    bool autostart = false; // start the launcher at login
    bool demo = false;      // a new database is the demo database
};

// The desktop's per-user folders (XDG_DATA_HOME, XDG_CONFIG_HOME, or their defaults below HOME).
struct UserFolders {
    std::string data_home;
    std::string config_home;
};
// Empty folders when HOME is not set.
UserFolders user_folders();

// Before anything is copied: PREFIX must not exist, be empty, or hold only the files of a
// previous installation's record; it must be a folder that can be written, and the desktop's
// folders must be writable. It must not be, hold or lie inside one of the user's folders (home,
// the desktop's data and settings folders, the desktop folder, the database's folder), nor be a
// system folder. Empty when the install may go on, else the message (naming PREFIX and the
// folder at fault).
std::string check_prefix(const std::string& prefix);

// After the copy, run from PREFIX/bin. Messages go to standard error; 0 when installed,
// 1 when a step failed (the record is written all the same, listing what was copied: the copy's
// own list of files and the installer's files, never a file merely found in PREFIX).
int install(const Options& options);

} // namespace corvane_install
