#pragma once
// The launcher's start-up entry: an XDG autostart entry "相場アプリケーション メニュー.desktop",
// looked for in the system autostart folders first, then in the user's. A user entry of the
// same name overrides a system one (Hidden=true disables it).
#include <string>
#include <vector>

namespace launcher {

class StartupEntry {
public:
    // Folders from XDG_CONFIG_DIRS (default /etc/xdg) and XDG_CONFIG_HOME (default ~/.config).
    StartupEntry();
    StartupEntry(std::vector<std::string> system_dirs, std::string user_dir);

    static std::string file_name(); // UTF-8

    // True when the entry starts the launcher at logon.
    bool exists() const;
    // Deletes the user's entry; a system entry is disabled by a user entry with Hidden=true.
    bool remove() const;

private:
    std::string system_entry() const; // the first existing system entry, or empty
    std::string user_entry() const;
    std::vector<std::string> system_dirs_;
    std::string user_dir_;
};

} // namespace launcher
