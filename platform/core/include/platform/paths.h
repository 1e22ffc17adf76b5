#pragma once
// Where things are: the program, the suite's root, private temporary and runtime folders,
// the user's settings and documents folders.
#include <optional>
#include <string>
#include <string_view>

namespace platform::paths {

// The running program (from /proc/self/exe) and its folder.
std::string program_path();
std::string program_dir();
// The folder that holds the suite's programs: CORVANE_BIN_DIR when set (tests), else program_dir().
std::string suite_bin_dir();
// The folder above bin/ (holds etc/ and share/).
std::string suite_root();

// The private per-user temporary folder ($TMPDIR/corvane-<uid>, mode 0700, owner checked);
// created when missing. Empty when it cannot be made safe.
std::string temp_dir();
// Where that folder is, whether or not it exists or could be made: for a message that names it.
std::string temp_dir_path();
// The private runtime folder ($XDG_RUNTIME_DIR/corvane, mode 0700; the temporary folder when
// XDG_RUNTIME_DIR is unset); created when missing.
std::string runtime_dir();
// The user's settings folder (the one holding user.reg; CORVANE_SETTINGS_DIR when set),
// created with mode 0700 when missing.
std::string settings_dir();
// Where that folder is, without making it: for a reader that must leave the user's folders as
// they are when there is nothing to read.
std::string settings_dir_path();
// The user's document folder (xdg-user-dir DOCUMENTS, else $HOME).
std::string documents_dir();

// Opens a file inside one of the private folders without following links
// (O_NOFOLLOW | O_CLOEXEC added to flags). Returns the descriptor or -1.
int open_private(const std::string& path, int flags, int mode = 0600);

// The absolute path with every link, "." and ".." resolved; none when the path is empty or it
// (or a folder on the way) does not exist or cannot be searched.
std::optional<std::string> real_path(const std::string& path);

// Joins two path parts with one '/'.
std::string join(std::string_view a, std::string_view b);

} // namespace platform::paths
