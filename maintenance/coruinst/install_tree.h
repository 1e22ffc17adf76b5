#pragma once
// Removing what the install made inside its folder, never following a symbolic link on the way:
// a link inside the folder is removed as a link, whatever it points to stays untouched.
#include <string>
#include <vector>

namespace coruinst {

enum class Removal { Removed, Missing, Failed };

// Removes `root`/`relative` ('/'-separated, no "." or ".." parts). A file or link is unlinked; with
// `folder` an empty folder is removed, and a link or file standing where the folder was stays
// (Failed). A link or non-folder on the way gives Failed; errno tells why.
Removal remove_below(const std::string& root, const std::string& relative, bool folder);

// `path` below `root` as a relative path of plain parts; empty when it is not strictly below.
std::string relative_below(const std::string& root, const std::string& path);

// What stays below `root`, links not followed: files, links and empty folders, as full paths.
std::vector<std::string> leftovers(const std::string& root);

} // namespace coruinst
