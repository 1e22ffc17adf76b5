#pragma once
// Reading a shortcut: an XDG desktop entry ("*.desktop"). Its target is the first word of "Exec"
// unquoted as the desktop entry rules say (field codes such as %f dropped), its arguments the
// words after it.
#include <string>

namespace coruinst {

struct Shortcut {
    std::string target;
    std::string arguments;      // the remaining words, joined by single blanks
    std::string working_folder; // "Path="
    std::string icon;           // "Icon="
    int show_command = 0;       // always 1 (a normal window) for a read entry
};

// 0 read; -1 the path is empty, or the file cannot be read or is empty; -2 it has no
// "[Desktop Entry]" group; -3 its "Exec" is missing, empty or badly quoted.
int ReadShortcut(const std::string& path, Shortcut& shortcut);

// Whether `target` lies directly in `folder_real` (a real path): an absolute path whose folder's
// real path is `folder_real`.
bool target_lies_directly_in(const std::string& target, const std::string& folder_real);

} // namespace coruinst
