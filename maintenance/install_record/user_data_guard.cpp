/*
 * Builds the list of folders that belong to the user and tells how a given path meets them.
 * guarded_folders and conflict_with both pass paths through resolved, so that is_or_lies_below can
 * compare them as plain text. The order in which folders are added matters, because a path already
 * in the list keeps its first label.
 */
#include "user_data_guard.h"

#include <platform/paths.h>

#include <filesystem>
#include <sys/stat.h>

namespace install_record {

namespace fs = std::filesystem;

std::string resolved(const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec).lexically_normal();
    if (ec) return {};
    std::string text = absolute.string();
    // A trailing slash would make filename() empty and lstat follow a last link, so it is removed
    // first.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    // The longest part that exists, resolved; the rest appended as written.
    fs::path existing = text;
    fs::path rest;
    struct stat st {};
    while (::lstat(existing.c_str(), &st) != 0 && existing.has_parent_path() && existing != existing.parent_path()) {
        // With only /u present, /u/x/y gives rest y/ and then x/y/; the end slash comes from
        // joining an empty path and is stripped from the result.
        rest = existing.filename() / rest;
        existing = existing.parent_path();
    }
    const auto real = platform::paths::real_path(existing);
    if (!real) return text;
    fs::path out = *real;
    if (!rest.empty()) out /= rest;
    std::string result = out.lexically_normal().string();
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

bool is_or_lies_below(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    // The next character must be a slash, so /home/ab does not lie below /home/a. The root already
    // ends in one, hence its own case.
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

std::vector<GuardedFolder> guarded_folders(const UserPlaces& places) {
    std::vector<GuardedFolder> folders;
    const std::string home = resolved(places.home);
    auto add = [&](const std::string& path, const std::string& what) {
        const std::string folder = resolved(path);
        if (folder.empty()) return;
        for (const auto& known : folders)
            if (known.path == folder) return;
        // With home /home/u, both /home/u and /home get whole_tree false, while
        // /home/u/.local/share gets true. Without a known home every folder counts as a whole
        // tree.
        folders.push_back({folder, what, home.empty() || !is_or_lies_below(home, folder)});
    };
    add(places.home, "the home folder");
    for (const std::string& database : places.databases)
        if (!database.empty()) add(fs::path(resolved(database)).parent_path().string(), "the database's folder");
    for (const std::string& data :
         {places.data_home, places.home.empty() ? std::string() : places.home + "/.local/share"}) {
        if (data.empty()) continue;
        add(data, "the desktop's data folder");
        add(data + "/corvane", "the database's folder");
        add(data + "/applications", "the desktop menu's folder");
        add(data + "/desktop-directories", "the desktop menu's folder");
        add(data + "/mime", "the file types' folder");
    }
    for (const std::string& config :
         {places.config_home, places.home.empty() ? std::string() : places.home + "/.config"}) {
        if (config.empty()) continue;
        add(config, "the desktop's settings folder");
        add(config + "/corvane", "the suite's settings folder");
        add(config + "/menus", "the desktop menu's folder");
        add(config + "/autostart", "the start-up entries' folder");
    }
    if (!places.desktop.empty()) add(places.desktop, "the desktop folder");
    // The usual desktop folder stays the user's when user-dirs.dirs names another one (the
    // desktop's language changed since).
    if (!places.home.empty()) add(places.home + "/Desktop", "the desktop folder");
    return folders;
}

// Three passes set the rank: being a guarded folder beats lying inside one, which beats holding
// one. With home /home/u, a path such as /home/u/apps usually meets none, because the home
// folder's whole_tree is false.
Conflict conflict_with(const std::string& path, const std::vector<GuardedFolder>& folders) {
    const std::string target = resolved(path);
    Conflict found;
    for (const auto& folder : folders)
        if (target == folder.path) return {Clash::Is, folder};
    for (const auto& folder : folders)
        if (folder.whole_tree && is_or_lies_below(target, folder.path) &&
            (found.clash == Clash::None || folder.path.size() > found.folder.path.size()))
            found = {Clash::LiesInside, folder};
    if (found.clash != Clash::None) return found;
    // The held folder nearest to `path` names the clash best (~/.local holds ~/.local/share).
    for (const auto& folder : folders)
        if (is_or_lies_below(folder.path, target) &&
            (found.clash == Clash::None || folder.path.size() < found.folder.path.size()))
            found = {Clash::Holds, folder};
    return found;
}

} // namespace install_record
