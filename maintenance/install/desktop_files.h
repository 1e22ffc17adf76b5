#pragma once
// The texts an installation places in the desktop's folders: desktop entries (the program group,
// the start-up entry), the group's menu folder and submenu, and the document file types. All
// UTF-8; paths are absolute, as installed.
#include <string>
#include <string_view>
#include <vector>

namespace corvane_install {

// A value of a desktop entry: backslashes and control characters escaped.
std::string desktop_value(std::string_view text);
// One argument of an Exec line, always quoted (reserved characters escaped inside the quotes and
// '%' doubled), before the line as a whole becomes a value.
std::string exec_argument(std::string_view argument);

struct ApplicationEntry {
    std::string name;                    // UTF-8
    std::string program;                 // absolute path
    std::string icon;                    // absolute path, or empty
    bool takes_file = false;             // Exec ends with %f
    std::vector<std::string> categories; // each without ';'
    std::vector<std::string> mime_types;
};
std::string application_entry(const ApplicationEntry& entry);
// The menu folder of the program group, and the submenu that gathers the group's entries by
// their category below the desktop's applications menu.
std::string directory_entry(std::string_view name, std::string_view icon);
std::string group_menu(std::string_view menu_name, std::string_view directory_file, std::string_view category);

struct FileType {
    const char* mime_type;
    const char* glob;
    const char* comment;
};
// The document file types of the charting program.
const std::vector<FileType>& document_file_types();
std::string mime_package(const std::vector<FileType>& types);

} // namespace corvane_install
