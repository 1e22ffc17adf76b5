#pragma once
// Where the installer and the uninstaller find the desktop's tools (update-desktop-database,
// update-mime-database): in the system's folders only, never through the user's PATH, so both
// run the same program whatever the environment they were started in.
#include <string>

namespace install_record {

// The tool's path, or empty when no system folder holds it as a program.
std::string desktop_tool(const std::string& name);

} // namespace install_record
