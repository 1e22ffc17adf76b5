#pragma once
// The part of the install record that names what an installation placed outside its folder,
// by absolute path, and the folders it made: read by the uninstaller and by a reinstall or a
// repair, so that both remove what was placed wherever it was placed, whatever their own
// environment (XDG folders, desktop folder) says now.
//
// PREFIX/share/corvane/outside-files.txt, one entry a line, "KIND PATH":
//   made  PATH  a file the installation wrote where there was none (menu entries, the group's
//               menu folder and submenu, the file types' package, the start-up entry, and the
//               caches the desktop's tools made from them)
//   found PATH  a file that was there before and that the installation wrote over or a desktop
//               tool changed
//   kept  PATH  the user's data the installation made or found (the database, the samples):
//               never removed, only named when an uninstall ends
// PREFIX/share/corvane/made-folders.txt, one folder a line, "IDENTITY PATH": the folder the
// installation made, with the identity it had then; a folder of that path that is no longer the
// same folder is not the installation's. A line without the identity was not written by the
// installer (the copy's own list is merged in by corvane-install and carries none).
#include "user_data_guard.h"

#include <optional>
#include <string>
#include <vector>

namespace install_record {

inline constexpr const char* OutsideFile = "share/corvane/outside-files.txt";
// Written by `cmake --install`: the folders the copy made, full paths, no identity.
inline constexpr const char* CopyMadeFoldersFile = "share/corvane/copy-made-folders.txt";

enum class Placed { Made, Found, Kept };

struct OutsideEntry {
    Placed how = Placed::Made;
    std::string path;
    bool operator==(const OutsideEntry&) const = default;
};

// The lines of a record file: LF or CR LF ends, blank lines left out.
std::vector<std::string> record_lines(const std::string& text);

// Nothing when a line is not "made|found|kept /absolute/path".
std::optional<std::vector<OutsideEntry>> parse_outside(const std::string& text);
std::string format_outside(const std::vector<OutsideEntry>& entries);

struct MadeFolder {
    std::string path;
    std::string identity; // "DEVICE:INODE[:BIRTH]"; empty when the line had none
};
std::vector<MadeFolder> parse_made_folders(const std::string& text);
std::string format_made_folders(const std::vector<MadeFolder>& folders);

// "DEVICE:INODE[:BIRTH]" of the folder at `path` (not followed when it is a link); empty when it is no
// folder.
std::string folder_identity(const std::string& path);

// Whether `path` (absolute, normal) has the form of something an installation of the program
// group `group` places outside its folder; `entries` is the whole outside record, in which a
// desktop tool's cache must sit beside the install's own file (a cache below ".../mime" only with
// ".../mime/packages/<package>", "mimeinfo.cache" only beside the group's folder).
bool has_placed_form(const std::string& path, const std::string& group, const std::vector<OutsideEntry>& entries);

// Why the outside entry may not be removed: empty when it may. It must have a placed form, be a
// file (or be gone), have no link on the way to it (its folder's real path is its folder), and
// keep clear of the user's folders: be none of them, and lie in neither the database's folder
// nor the suite's settings folder. `link` gets the link on the way when that is the reason.
enum class OutsideRefusal { None, UsersData, Link };
OutsideRefusal outside_refusal(const OutsideEntry& entry, const std::string& group,
                               const std::vector<OutsideEntry>& entries, const std::vector<GuardedFolder>& guarded,
                               std::string& link);

// The shell's reading of `text` as one word: quoted with single quotes when it holds anything but
// letters, digits and "/._-+,:@%=" (a single quote written as '\'').
std::string shell_quoted(const std::string& text);

} // namespace install_record
