#pragma once
// The user's own folders, which an installation must never take as its folder and an uninstall
// must never remove from: the home folder, the desktop's data and settings folders (with the
// menus, file types and start-up entries the suite writes there), the desktop folder and the
// database's folder. The installer refuses an install folder that is, holds or lies inside one
// of them; the uninstaller refuses a record that names anything in them.
#include <string>
#include <vector>

namespace install_record {

struct UserPlaces {
    std::string home;
    std::string data_home;              // ${XDG_DATA_HOME:-~/.local/share}
    std::string config_home;            // ${XDG_CONFIG_HOME:-~/.config}
    std::string desktop;                // empty: none
    std::vector<std::string> databases; // database files the suite is configured with or would make
};

struct GuardedFolder {
    std::string path; // resolved (links followed as far as the path exists)
    std::string what; // for a message: "the home folder"
    // Everything inside it is the user's too. Never for the home folder or a folder above it:
    // the install folder usually lies below home.
    bool whole_tree = true;
};

// The folders of `places`, each once. Both the XDG folders and their defaults below home are
// guarded: the desktop session may see other XDG values than the shell that installs.
std::vector<GuardedFolder> guarded_folders(const UserPlaces& places);

enum class Clash { None, Is, LiesInside, Holds };

struct Conflict {
    Clash clash = Clash::None;
    GuardedFolder folder;
};

// How `path` meets the guarded folders: first a folder it is, then the deepest one it lies inside
// (of those whose whole tree is guarded), then the nearest one it holds; None when it meets none.
Conflict conflict_with(const std::string& path, const std::vector<GuardedFolder>& folders);

// `path` made absolute and normal, with links resolved in the part that exists.
std::string resolved(const std::string& path);

// Whether `path` is `folder` or lies below it (both normal absolute paths).
bool is_or_lies_below(const std::string& path, const std::string& folder);

} // namespace install_record
