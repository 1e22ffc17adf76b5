#include "uninstaller.h"

#include "desktop_entry.h"
#include "install_tree.h"
#include "uninstall_strings.h"

#include <engine/launcher_strings.h>
#include <install_record/desktop_tool.h>
#include <install_record/install_record.h>
#include <install_record/outside_record.h>
#include <install_record/user_data_guard.h>

#include <platform/message_box.h>
#include <platform/paths.h>
#include <platform/process.h>
#include <platform/hive_file.h>
#include <platform/settings_store.h>
#include <platform/user_folders.h>
#include <platform/text_encoding.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form

namespace coruinst {

namespace {

using namespace install_record;

constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Cor";
// Below the install folder: the programs and the modules.
constexpr const char* kProgramsFolder = "bin";
constexpr const char* kModulesFolder = "lib";
// Below ${XDG_DATA_HOME}: the program groups, the groups' menu folders, the file types' packages;
// below ${XDG_CONFIG_HOME}: the submenus.
constexpr const char* kApplicationsFolder = "applications";
constexpr const char* kDesktopDirectoriesFolder = "desktop-directories";
constexpr const char* kMimePackagesFolder = "mime/packages";
constexpr const char* kMergedMenusFolder = "menus/applications-merged";

std::string installed_files_value(int n) {
    char name[48];
    std::snprintf(name, sizeof name, InstalledFilesFormat, n);
    return name;
}

std::string folder_of(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool is_plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void refuse(int id) {
    platform::message_box(uninstall_string(id), kAppTitle, platform::MbButtons::Ok, platform::MbIcon::Error);
}

// The manifest, read without following a link; nothing when it is not a regular file.
std::optional<std::vector<std::string>> read_manifest(const std::string& file) {
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[8192];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        if (n < 0) text.clear();
    }
    close(fd);
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return install_record::record_lines(text);
}

// Runs a desktop tool, when there is one, and waits for it.
void run_desktop_tool(const char* name, const std::string& argument) {
    const std::string tool = install_record::desktop_tool(name);
    if (tool.empty()) return;
    platform::SpawnOptions options;
    options.stdout_path = "/dev/null";
    options.stderr_path = "/dev/null";
    if (auto child = platform::Process::start(tool, {name, argument}, options))
        if (child->wait_for(60000) != platform::WaitResult::Ended) child->kill();
}

class Run {
public:
    Run(const Places& places, const InstallRecord& record, Sink& sink)
        : places_(places), record_(record), sink_(sink), bin_(platform::paths::join(record.path, kProgramsFolder)),
          lib_(platform::paths::join(record.path, kModulesFolder)) {}

    int operator()() {
        sink_.status(1);
        unregister_components();
        sink_.status(2);
        release_shared_files();
        sink_.status(3);
        delete_shortcuts();
        sink_.status(4);
        delete_files();
        sink_.status(5);
        delete_settings();
        for (const auto& entry : record_.outside)
            if (entry.how == Placed::Kept && exists(entry.path)) sink_.kept(item_line(kUsersData, entry.path));
        const int status = failures_ == 0 ? 6 : 7;
        sink_.status(status);
        return status;
    }

private:
    // Something placed by the install stays.
    void fail(int id, const std::string& path, const std::string& why = {}) {
        ++failures_;
        sink_.problem(item_line(id, path, why));
    }
    void not_removed(const std::string& path, int error) { fail(kNotRemoved, path, error_text(error)); }

    static bool exists(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0;
    }

    // A file counts as the install's module only when its real path lies in Path/lib itself.
    bool lies_in_lib(const std::string& file) const {
        auto real = platform::paths::real_path(file);
        return real && folder_of(*real) == lib_;
    }

    void unregister_components() {
        for (auto it = std::rbegin(kComponentModules); it != std::rend(kComponentModules); ++it) {
            const std::string module = platform::paths::join(lib_, *it);
            struct stat st {};
            if (lstat(module.c_str(), &st) != 0) continue; // -1: not installed
            if (!lies_in_lib(module)) {
                fail(kNotTheInstalls, module);
                continue;
            }
            int result = UnregisterComponent(places_.regsvr, module, false);
            if (result == -4 || result == -5) fail(kNotUnregistered, module, std::to_string(result));
        }
    }

    void release_shared_files() {
        platform::HiveFile machine(places_.machine_hive);
        std::vector<std::string> files;
        for (int n = 0;; ++n) {
            auto file = machine.get_string(SuiteKey, installed_files_value(n));
            if (!file || file->empty()) break;
            files.push_back(*file);
        }
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            const std::string& file = *it;
            auto folder = file.empty() || file[0] != '/' ? std::nullopt : platform::paths::real_path(folder_of(file));
            if (!folder || *folder != lib_ || !is_plain_name(name_of(file))) {
                fail(kNotTheInstalls, file);
                continue;
            }
            const std::string name =
                platform::paths::real_path(file).value_or(platform::paths::join(lib_, name_of(file)));
            if (auto count = machine.get_number(kSharedFilesKey, name)) {
                const std::int64_t left = static_cast<std::int32_t>(*count) - std::int64_t{1};
                if (left > 0) {
                    machine.set_number(kSharedFilesKey, name, static_cast<std::uint32_t>(left));
                    continue;
                }
                machine.delete_value(kSharedFilesKey, name);
            }
            // Released: deleted without loading it, its unregistration counted as done.
            const std::string path = platform::paths::join(lib_, name_of(file));
            if (unlink(path.c_str()) != 0 && errno != ENOENT) not_removed(path, errno);
        }
    }

    // Whether a desktop entry starts a program of Path/bin.
    bool starts_installed_program(const std::string& path) const {
        Shortcut shortcut;
        return ReadShortcut(path, shortcut) == 0 &&
               target_lies_directly_in(shortcut.target, platform::paths::real_path(bin_).value_or(bin_));
    }

    // Deletes the shortcuts of `folder` that start a program of Path/bin (those a user made from
    // the install's own, too).
    void delete_shortcuts_in(const std::string& folder) {
        DIR* d = opendir(folder.c_str());
        if (!d) return;
        std::vector<std::string> names;
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) names.push_back(name);
        }
        closedir(d);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string path = platform::paths::join(folder, name);
            struct stat st {};
            if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
            if (starts_installed_program(path) && unlink(path.c_str()) != 0) not_removed(path, errno);
        }
    }

    void remove_file(const std::string& path) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT) not_removed(path, errno);
    }

    static bool is_group_entry(const std::string& path, const std::string& group) {
        const std::string folder = folder_of(path);
        return name_of(folder) == group && name_of(folder_of(folder)) == kApplicationsFolder && path.size() > 8 &&
               path.compare(path.size() - 8, 8, ".desktop") == 0;
    }

    // The menu entries, the start-up entry, the group's menu folder and submenu, wherever the
    // record says the install wrote them. An entry that no longer starts a program of the install
    // stays (the user changed it), and so do the group's menu files with it.
    void delete_shortcuts() {
        const std::string group = record_.icon_folder;
        const bool group_named = group.empty() || is_plain_name(group);
        if (!group_named) fail(kGroupNameWrong, group);
        std::set<std::string> group_folders, entry_folders;
        bool group_entry_left = false;
        for (const auto& entry : record_.outside) {
            if (entry.how == Placed::Kept) continue;
            const std::string& path = entry.path;
            const bool group_entry = group_named && !group.empty() && is_group_entry(path, group);
            if (group_entry) group_folders.insert(folder_of(path));
            if (path.size() < 8 || path.compare(path.size() - 8, 8, ".desktop") != 0) continue;
            entry_folders.insert(folder_of(path));
            if (!exists(path)) continue;
            if (!starts_installed_program(path)) {
                fail(kChangedByUser, path);
                group_entry_left = group_entry_left || group_entry;
            } else if (unlink(path.c_str()) != 0) {
                not_removed(path, errno);
                group_entry_left = group_entry_left || group_entry;
            }
        }
        // A group folder that keeps an entry (one the user changed or put there) stays, and so
        // do the group's menu files, which show it.
        for (const std::string& folder : group_folders) {
            std::vector<std::string> left = leftovers(folder);
            std::erase(left, folder);
            for (const std::string& path : left) {
                if (path.size() > 8 && path.compare(path.size() - 8, 8, ".desktop") == 0) group_entry_left = true;
                if (!std::any_of(record_.outside.begin(), record_.outside.end(),
                                 [&](const OutsideEntry& e) { return e.path == path; }))
                    sink_.kept(item_line(kAddedByUser, path));
            }
            if (left.empty() && rmdir(folder.c_str()) != 0 && errno != ENOENT) not_removed(folder, errno);
        }
        for (const auto& entry : record_.outside) {
            if (entry.how == Placed::Kept || !group_named || group.empty()) continue;
            const std::string name = name_of(entry.path);
            if (name != group + ".menu" && name != group + ".directory") continue;
            if (!exists(entry.path)) continue;
            if (group_entry_left)
                fail(kGroupKept, entry.path);
            else
                remove_file(entry.path);
        }
        // The shortcuts a user made of the install's programs, in the start-up folders the record
        // names and the desktop folder.
        for (const std::string& folder : entry_folders)
            if (name_of(folder) == "autostart") delete_shortcuts_in(folder);
        for (const std::string& folder : places_.autostart_folders)
            delete_shortcuts_in(folder);
        if (!places_.desktop_folder.empty()) delete_shortcuts_in(places_.desktop_folder);
        // The desktop's cache of the applications folders the group was in.
        for (const std::string& folder : group_folders) {
            const std::string applications = folder_of(folder);
            if (places_.refresh_caches) run_desktop_tool("update-desktop-database", applications);
            const std::string cache = platform::paths::join(applications, "mimeinfo.cache");
            if (made_by_install_outside(cache) && cache_is_empty(cache)) remove_file(cache);
        }
    }

    bool made_by_install_outside(const std::string& path) const {
        return std::any_of(record_.outside.begin(), record_.outside.end(),
                           [&](const OutsideEntry& e) { return e.how == Placed::Made && e.path == path; });
    }

    // A "mimeinfo.cache" that lists no type.
    static bool cache_is_empty(const std::string& file) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '[' && line[0] != '#') return false;
        return true;
    }

    // Whether the folder the install made is still the folder it made.
    std::optional<bool> same_made_folder(const std::string& folder) const {
        for (const auto& made : record_.made_folders)
            if (made.path == folder) return install_record::folder_identity(folder) == made.identity;
        return std::nullopt;
    }

    // The folders the install made and the uninstall left empty, deepest first; one that holds
    // anything stays, and so does one made again since. Never the home folder or one above it.
    void remove_made_folders() {
        std::vector<install_record::MadeFolder> folders = record_.made_folders;
        std::stable_sort(folders.begin(), folders.end(),
                         [](const auto& a, const auto& b) { return a.path.size() > b.path.size(); });
        for (const auto& folder : folders) {
            if (folder.path == record_.path || install_record::is_or_lies_below(record_.path, folder.path)) continue;
            if (install_record::is_or_lies_below(places_.home, folder.path)) continue;
            if (!exists(folder.path)) continue;
            if (install_record::folder_identity(folder.path) != folder.identity) {
                sink_.kept(item_line(kFolderRemade, folder.path));
                continue;
            }
            rmdir(folder.path.c_str()); // one holding the user's files stays theirs
        }
        // The install folder's parents the copy made, once the install folder is gone.
        for (const auto& folder : folders) {
            if (folder.path == record_.path || !install_record::is_or_lies_below(record_.path, folder.path)) continue;
            if (install_record::is_or_lies_below(places_.home, folder.path) || exists(record_.path)) continue;
            if (install_record::folder_identity(folder.path) == folder.identity) rmdir(folder.path.c_str());
        }
    }

    // Only the manifest's files go, then the folders they leave empty, deepest first, then Path
    // when the install made it.
    void delete_files() {
        std::vector<std::string> folders;
        for (const std::string& file : record_.manifest) {
            const std::string relative = relative_below(record_.path, file);
            if (relative.empty()) {
                fail(kNotTheInstalls, file);
                continue;
            }
            if (remove_below(record_.path, relative, false) == Removal::Failed) not_removed(file, errno);
            for (auto slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
                folders.push_back(relative.substr(0, slash));
        }
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
            return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
        });
        std::vector<std::string> folders_left;
        for (const std::string& folder : folders)
            if (remove_below(record_.path, folder, true) == Removal::Failed) folders_left.push_back(folder);
        // What the user added stays, and with it the folders that hold it.
        for (const std::string& left : leftovers(record_.path))
            if (left != record_.path) sink_.kept(item_line(kAddedByUser, left));
        for (const std::string& folder : folders_left)
            fail(kFolderNotEmpty, platform::paths::join(record_.path, folder));
        const auto made = same_made_folder(record_.path);
        if (!made || !*made) {
            if (exists(record_.path)) sink_.kept(item_line(made ? kFolderRemade : kFolderFromBefore, record_.path));
            return;
        }
        if (rmdir(record_.path.c_str()) == 0 || errno == ENOENT) return;
        if (errno == ENOTEMPTY || errno == EEXIST)
            fail(kFolderNotEmpty, record_.path);
        else
            not_removed(record_.path, errno);
    }

    void delete_settings() {
        const char* classes[] = {".lqg", ".lqn", ".lqs", ".lqi"};
        for (const std::string& file : {places_.machine_hive, places_.user_hive}) {
            platform::HiveFile hive(file);
            if (!hive.exists()) continue; // a hive gone with the install folder stays gone
            // The settings store locks a hive through a file beside it: one made for this run goes.
            const std::string lock = file + ".lock";
            const bool locked_before = exists(lock);
            hive.delete_tree("Software\\Corvane");
            for (const char* extension : classes)
                hive.delete_tree(std::string("Software\\Classes\\") + extension);
            if (file == places_.machine_hive) hive.delete_tree(kUninstallKey);
            if (!locked_before) unlink(lock.c_str());
        }
        // The file types' packages the record names; the caches of their folder go with them
        // when no other package is left there, else they are the other types' now.
        for (const auto& entry : record_.outside) {
            if (entry.how == Placed::Kept || name_of(entry.path) != MimePackageFile) continue;
            remove_file(entry.path);
            const std::string packages = folder_of(entry.path);
            const std::string mime = folder_of(packages);
            if (places_.refresh_caches) run_desktop_tool("update-mime-database", mime);
            const auto left = leftovers(packages);
            if (!left.empty() && left != std::vector<std::string>{packages}) continue;
            for (const auto& cache : record_.outside)
                if (cache.how == Placed::Made && cache.path != entry.path &&
                    install_record::is_or_lies_below(cache.path, mime))
                    remove_file(cache.path);
            // The empty folders the tool made there go with the made folders below.
        }
        remove_made_folders();
    }

    const Places& places_;
    const InstallRecord& record_;
    Sink& sink_;
    const std::string bin_;
    const std::string lib_;
    int failures_ = 0;
};

} // namespace

void StderrSink::problem(const std::string& text) {
    platform::text::write_console(STDERR_FILENO, "CORUINST: " + text + "\n");
}

void StderrSink::kept(const std::string& text) {
    platform::text::write_console(STDERR_FILENO, "CORUINST: " + text + "\n");
}

Places Places::of_this_program() {
    Places p;
    p.own_program = platform::paths::program_path();
    p.root = platform::paths::real_path(platform::paths::suite_root()).value_or(platform::paths::suite_root());
    p.machine_hive = platform::paths::join(p.root, MachineHiveFile);
    p.user_hive = platform::settings::hive_file(platform::Hive::User);
    p.home = platform::paths::home_dir();
    p.data_home = platform::paths::data_home();
    p.config_home = platform::paths::config_home();
    p.autostart_folders = {platform::paths::join(p.config_home, "autostart"), "/etc/xdg/autostart"};
    p.desktop_folder = platform::paths::desktop_dir();
    if (const char* database = std::getenv("STOCKDATAPATH")) p.databases.push_back(database);
    p.regsvr = platform::suite_program("regsvr");
    p.launcher_channel = launcher::kChannelName;
    return p;
}

namespace {

RecordCheck refusal(int id, const std::string& path1 = {}, const std::string& path2 = {}) {
    RecordCheck check;
    check.refusal = id;
    // The repair command, as it is typed into a shell (a folder's name may hold blanks).
    const std::string repair =
        id == kMovedInstall ? shell_quoted(path2 + "/bin/corvane-install") + " " + shell_quoted(path2) : std::string();
    check.message = uninstall_string(id, path1, path2, repair);
    return check;
}

std::vector<install_record::GuardedFolder> users_folders(const Places& places, const platform::HiveFile& machine) {
    install_record::UserPlaces user;
    user.home = places.home;
    user.data_home = places.data_home;
    user.config_home = places.config_home;
    user.desktop = places.desktop_folder;
    user.databases = places.databases;
    user.databases.push_back(machine.get_string(DatabaseKey, DatabasePathValue).value_or(""));
    return install_record::guarded_folders(user);
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// An install made before the record named what it placed outside its folder placed it in the
// desktop's folders of the environment it ran in, which are taken to be the uninstaller's.
std::vector<OutsideEntry> outside_of_an_older_install(const Places& places, const std::string& icon_folder) {
    std::vector<OutsideEntry> entries;
    auto add = [&](const std::string& path) {
        if (exists(path)) entries.push_back({Placed::Found, path});
    };
    if (is_plain_name(icon_folder)) {
        const std::string group =
            platform::paths::join(platform::paths::join(places.data_home, kApplicationsFolder), icon_folder);
        if (DIR* d = opendir(group.c_str())) {
            std::vector<std::string> names;
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) names.push_back(name);
            }
            closedir(d);
            std::sort(names.begin(), names.end());
            for (const std::string& name : names)
                add(platform::paths::join(group, name));
        }
        add(platform::paths::join(platform::paths::join(places.data_home, kDesktopDirectoriesFolder),
                                  icon_folder + ".directory"));
        add(platform::paths::join(platform::paths::join(places.config_home, kMergedMenusFolder),
                                  icon_folder + ".menu"));
    }
    add(platform::paths::join(platform::paths::join(places.data_home, kMimePackagesFolder), MimePackageFile));
    return entries;
}

// The first folder on the way from `root` to `file` that is a link the manifest does not list;
// empty when there is none.
std::string unlisted_link_on_the_way(const std::string& root, const std::string& file,
                                     const std::vector<std::string>& sorted_manifest) {
    for (auto slash = file.find('/', root.size() + 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string part = file.substr(0, slash);
        struct stat st {};
        if (lstat(part.c_str(), &st) != 0) return {};
        if (S_ISLNK(st.st_mode) && !std::binary_search(sorted_manifest.begin(), sorted_manifest.end(), part))
            return part;
    }
    return {};
}

} // namespace

RecordCheck check_install(const Places& places) {
    platform::HiveFile machine(places.machine_hive);
    auto path = machine.get_string(SuiteKey, PathValue);
    if (!path || path->empty()) return refusal(kNotInstalled);
    const auto own_folder = platform::paths::real_path(folder_of(places.own_program));
    if (own_folder && own_folder == platform::paths::real_path(*path)) return refusal(kRunFromInstallFolder);

    // Neither the install folder nor anything the record names may be the user's.
    const auto guarded = users_folders(places, machine);
    if (*path == "/") return refusal(kUserDataInRecord, *path);
    if (install_record::conflict_with(*path, guarded).clash != install_record::Clash::None)
        return refusal(kUserDataInRecord, *path);
    // The record must describe this very installation: its real path is this root.
    const auto root = platform::paths::real_path(places.root);
    if (!root) return refusal(kNotInstalled);
    if (*path != *root) return refusal(kMovedInstall, *path, *root);
    auto manifest = read_manifest(platform::paths::join(*path, ManifestFile));
    if (!manifest) return refusal(kNotInstalled);
    std::vector<std::string> sorted = *manifest;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& file : *manifest) {
        const auto clash = install_record::conflict_with(file, guarded).clash;
        if (clash == install_record::Clash::Is || clash == install_record::Clash::LiesInside)
            return refusal(kUserDataInRecord, file);
        if (!relative_below(*path, file).empty())
            if (auto link = unlisted_link_on_the_way(*path, file, sorted); !link.empty())
                return refusal(kLinkInRecord, link);
    }
    RecordCheck check;
    check.record.path = *path;
    check.record.icon_folder = machine.get_string(SuiteKey, IconFolderValue).value_or("");
    check.record.manifest = std::move(*manifest);

    // What the install placed outside Path, as it recorded it.
    const std::string outside_file = platform::paths::join(*path, OutsideFile);
    if (auto lines = read_manifest(outside_file)) {
        std::string text;
        for (const std::string& line : *lines)
            text += line + "\n";
        auto entries = parse_outside(text);
        if (!entries) return refusal(kUnreadableRecord, outside_file);
        check.record.outside = std::move(*entries);
    } else if (exists(outside_file)) {
        return refusal(kUnreadableRecord, outside_file);
    } else {
        check.record.outside = outside_of_an_older_install(places, check.record.icon_folder);
    }
    const std::string group = check.record.icon_folder.empty() ? ProgramGroup : check.record.icon_folder;
    for (const auto& entry : check.record.outside) {
        if (entry.how == Placed::Kept) continue;
        std::string link;
        switch (outside_refusal(entry, group, check.record.outside, guarded, link)) {
        case OutsideRefusal::None:
            break;
        case OutsideRefusal::UsersData:
            return refusal(kUserDataInRecord, entry.path);
        case OutsideRefusal::Link:
            return refusal(kLinkInRecord, link);
        }
    }

    // The folders it made: only those the installer wrote with their identity.
    const std::string made_file = platform::paths::join(*path, MadeFoldersFile);
    if (auto lines = read_manifest(made_file)) {
        std::string text;
        for (const std::string& line : *lines)
            text += line + "\n";
        for (auto& folder : parse_made_folders(text)) {
            if (folder.identity.empty() || folder.path.empty() || folder.path[0] != '/' ||
                std::filesystem::path(folder.path).lexically_normal() != folder.path)
                return refusal(kFolderNotMade, folder.path);
            check.record.made_folders.push_back(std::move(folder));
        }
    } else if (exists(made_file)) {
        return refusal(kUnreadableRecord, made_file);
    }
    return check;
}

std::unique_ptr<platform::InstanceLock> close_launcher(const std::string& channel, const LauncherWait& wait) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(wait.close_ms);
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    for (;;) {
        if (auto launcher = platform::find_program_by_name(channel)) {
            auto answer = platform::send_request(*launcher, {platform::LinkRequestKind::Message, 2, {}}, wait.request_ms);
            if (!answer || answer->value == 0) {
                refuse(kLauncherRunning);
                platform::post_request(*launcher, {platform::LinkRequestKind::Message, 3, {}});
                return nullptr;
            }
            // It closes itself: wait until it has gone and its lock is ours.
            while (clock::now() < deadline) {
                if (!platform::find_program_by_name(channel))
                    if (auto lock = platform::InstanceLock::acquire(channel)) return lock;
                pause();
            }
            refuse(kLauncherRunning);
            return nullptr;
        }
        if (auto lock = platform::InstanceLock::acquire(channel)) return lock;
        // A launcher is starting: locked, not registered yet.
        if (clock::now() >= deadline) {
            refuse(kLauncherRunning);
            return nullptr;
        }
        pause();
    }
}

int UnregisterComponent(const std::string& regsvr, const std::string& path, bool register_flag) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return -1;
    std::vector<std::string> args{"regsvr"};
    if (!register_flag) args.push_back("-u");
    args.push_back(path);
    auto child = platform::Process::start(regsvr, args);
    if (!child) return -5;
    if (child->wait_for(120000) != platform::WaitResult::Ended) {
        child->kill();
        child->wait_for(-1);
        return -5;
    }
    if (child->signaled()) return -5;
    switch (child->exit_code().value_or(-1)) {
    case 0: return 0;
    case 3: return -2;
    case 4: return -3;
    case 1: return -4;
    default: return -5;
    }
}

int run_uninstall(const Places& places, const InstallRecord& record, Sink& sink) {
    return Run(places, record, sink)();
}

} // namespace coruinst
