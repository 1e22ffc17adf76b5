#pragma once
// The user's home, the XDG base folders and the desktop folder: where a tool that works on the
// user's desktop integration (menus, autostart entries, file types) looks.
#include <string>

namespace platform::paths {

// $HOME (else the password database's home folder).
std::string home_dir();
// ${XDG_CONFIG_HOME:-~/.config} and ${XDG_DATA_HOME:-~/.local/share}; a relative value is ignored.
std::string config_home();
std::string data_home();
// The user's desktop folder (xdg-user-dir DESKTOP, else $HOME/Desktop when it exists); empty
// when there is none.
std::string desktop_dir();

} // namespace platform::paths
