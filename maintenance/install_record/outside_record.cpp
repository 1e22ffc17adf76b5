/*
 * Reads and writes the text records of what an installation put outside its folder, and judges
 * whether a recorded path may be removed. record_lines feeds both parsers, and the format
 * functions write lines those parsers read back. The judgement runs from outside_refusal through
 * has_placed_form, which tests the path's shape against the whole record, then to links and file
 * type on disk, and last to the guarded folders. Nothing is deleted here.
 */
#include "outside_record.h"

#include "install_record.h"

#include <platform/paths.h>
#include <platform/text_encoding.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace install_record {

namespace {

// The path must equal its own normal form: /a/../b fails because it normalizes to /b. The root
// alone fails by the length test.
bool is_normal_absolute(const std::string& path) {
    return path.size() > 1 && path[0] == '/' && std::filesystem::path(path).lexically_normal().string() == path;
}

// The folder of /a is / and not an empty text, which lets the upward walk in outside_refusal end.
std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool listed(const std::vector<OutsideEntry>& entries, const std::string& path) {
    return std::any_of(entries.begin(), entries.end(), [&](const OutsideEntry& e) { return e.path == path; });
}

// Goes two levels up from each entry: /d/applications/corvane/x.desktop belongs to
// /d/applications. Kept entries don't count.
bool lists_group_entry_in(const std::vector<OutsideEntry>& entries, const std::string& folder) {
    return std::any_of(entries.begin(), entries.end(), [&](const OutsideEntry& e) {
        return e.how != Placed::Kept && folder_of(folder_of(e.path)) == folder && ends_with(e.path, ".desktop");
    });
}

} // namespace

std::vector<std::string> record_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// One bad line rejects the whole record, so no caller gets a part of it. An empty text is no error
// and gives an empty list.
std::optional<std::vector<OutsideEntry>> parse_outside(const std::string& text) {
    std::vector<OutsideEntry> entries;
    for (const std::string& line : record_lines(text)) {
        const auto blank = line.find(' ');
        if (blank == std::string::npos) return std::nullopt;
        const std::string kind = line.substr(0, blank);
        OutsideEntry entry;
        entry.path = line.substr(blank + 1);
        if (kind == "made")
            entry.how = Placed::Made;
        else if (kind == "found")
            entry.how = Placed::Found;
        else if (kind == "kept")
            entry.how = Placed::Kept;
        else
            return std::nullopt;
        if (!is_normal_absolute(entry.path)) return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

std::string format_outside(const std::vector<OutsideEntry>& entries) {
    std::string text;
    for (const auto& e : entries)
        text += std::string(e.how == Placed::Made    ? "made "
                            : e.how == Placed::Found ? "found "
                                                     : "kept ") +
                e.path + "\n";
    return text;
}

std::vector<MadeFolder> parse_made_folders(const std::string& text) {
    std::vector<MadeFolder> folders;
    for (const std::string& line : record_lines(text)) {
        // This test comes first because a path without identity may hold blanks: "/home/a b" would
        // otherwise split into identity /home/a and path b. line[0] exists, as record_lines drops
        // empty lines.
        if (line[0] == '/') {
            folders.push_back({line, {}});
            continue;
        }
        const auto blank = line.find(' ');
        // Unlike in parse_outside, a line that fits neither form is passed over and the rest still
        // counts.
        if (blank == std::string::npos) continue;
        folders.push_back({line.substr(blank + 1), line.substr(0, blank)});
    }
    return folders;
}

std::string format_made_folders(const std::vector<MadeFolder>& folders) {
    std::string text;
    for (const auto& f : folders)
        text += (f.identity.empty() ? "" : f.identity + " ") + f.path + "\n";
    return text;
}

std::string folder_identity(const std::string& path) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 ||
        !S_ISDIR(st.stx_mode))
        return {};
    // An inode number is given again to the next folder made; with the time the folder was born
    // (where the file system keeps it) a folder made again is told from the one made before.
    std::string identity =
        std::to_string(makedev(st.stx_dev_major, st.stx_dev_minor)) + ":" + std::to_string(st.stx_ino);
    // stx_mask says whether the file system supplied a birth time; without one the identity ends
    // after the inode.
    if (st.stx_mask & STATX_BTIME) {
        // Appended piece by piece: GCC 12 takes "x" + std::string&& for an overlapping copy.
        identity += ':';
        identity += std::to_string(st.stx_btime.tv_sec);
        identity += '.';
        identity += std::to_string(st.stx_btime.tv_nsec);
    }
    return identity;
}

bool has_placed_form(const std::string& path, const std::string& group, const std::vector<OutsideEntry>& entries) {
    // The group becomes part of the folder and file names compared below, so an empty one or one
    // with a slash is refused first.
    if (!is_normal_absolute(path) || group.empty() || group.find('/') != std::string::npos) return false;
    const std::string folder = folder_of(path);
    const std::string name = name_of(path);
    const std::string startup = platform::text::cp932_to_utf8("相場アプリケーション メニュー") + ".desktop";
    if (ends_with(folder, "/applications/" + group) && ends_with(name, ".desktop") && name != ".desktop") return true;
    if (ends_with(folder, "/desktop-directories") && name == group + ".directory") return true;
    if (ends_with(folder, "/menus/applications-merged") && name == group + ".menu") return true;
    // Returns either way: another package's file in this folder must not reach the cache test
    // below, which would accept it once the install's own package is listed.
    if (ends_with(folder, "/mime/packages")) return name == MimePackageFile;
    if (ends_with(folder, "/autostart") && name == startup) return true;
    // The caches the desktop's tools make from those files.
    if (ends_with(folder, "/applications") && name == "mimeinfo.cache") return lists_group_entry_in(entries, folder);
    // Each /mime/ in the path is tried as the root of the caches. For /d/mime/x/globs, at is 2 and
    // substr takes 7 characters, /d/mime; the path passes if /d/mime/packages/corvane-lumetra.xml
    // is listed.
    for (auto at = path.find("/mime/"); at != std::string::npos; at = path.find("/mime/", at + 1)) {
        const std::string mime = path.substr(0, at + 5);
        if (listed(entries, mime + "/packages/" + MimePackageFile)) return true;
    }
    return false;
}

OutsideRefusal outside_refusal(const OutsideEntry& entry, const std::string& group,
                               const std::vector<OutsideEntry>& entries, const std::vector<GuardedFolder>& guarded,
                               std::string& link) {
    link.clear();
    // Runs first, since it also proves the path absolute; without a leading slash the walk below
    // would never reach / and end.
    if (!has_placed_form(entry.path, group, entries)) return OutsideRefusal::UsersData;
    // The folders on the way are what they were when the installation wrote the path: it wrote
    // real paths.
    for (std::string part = folder_of(entry.path); part != "/"; part = folder_of(part)) {
        struct stat st {};
        // The walk goes on after a hit, so link ends as the topmost link on the way. Folders that
        // are gone are passed over.
        if (::lstat(part.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) link = part;
    }
    if (!link.empty()) return OutsideRefusal::Link;
    struct stat st {};
    if (::lstat(entry.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISLNK(st.st_mode)) {
            link = entry.path;
            return OutsideRefusal::Link;
        }
        return OutsideRefusal::UsersData;
    }
    const std::string target = resolved(entry.path);
    for (const auto& folder : guarded) {
        if (target == folder.path) return OutsideRefusal::UsersData;
        // (A folder that holds the home folder guards itself only: the home lies below it.)
        const bool users_own = folder.what == "the database's folder" || folder.what == "the suite's settings folder";
        if (users_own && folder.whole_tree && is_or_lies_below(target, folder.path)) return OutsideRefusal::UsersData;
    }
    return OutsideRefusal::None;
}

std::string shell_quoted(const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("/._-+,:@%=").find(c) != std::string_view::npos;
    });
    if (plain) return text;
    // The text it's becomes 'it'\''s': the quote closes, an escaped quote follows and a new quote
    // opens. An empty text becomes '' and so stays a word.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace install_record
