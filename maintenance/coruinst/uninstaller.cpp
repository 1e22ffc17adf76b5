#include "uninstaller.h"

#include "desktop_entry.h"
#include "install_tree.h"
#include "uninstall_strings.h"

#include <engine/launcher_strings.h>
#include <install_record/desktop_tool.h>
#include <install_record/install_record.h>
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
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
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

std::string reason() { return std::strerror(errno); }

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
        const int status = failures_ == 0 ? 6 : 7;
        sink_.status(status);
        return status;
    }

private:
    void fail(const std::string& text) {
        ++failures_;
        sink_.problem(text);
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
                fail(module + ": not a module of the installation; not loaded");
                continue;
            }
            int result = UnregisterComponent(places_.regsvr, module, false);
            if (result == -4 || result == -5) fail(module + ": unregistration failed (" + std::to_string(result) + ")");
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
                fail(file + ": a shared file outside " + lib_ + "; left in place");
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
            if (unlink(path.c_str()) != 0 && errno != ENOENT) fail(path + ": " + reason());
        }
    }

    // Deletes the shortcuts of `folder` that start a program of Path/bin; returns how many
    // shortcuts stay.
    int delete_shortcuts_in(const std::string& folder) {
        int left = 0;
        DIR* d = opendir(folder.c_str());
        if (!d) return 0;
        std::vector<std::string> names;
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) names.push_back(name);
        }
        closedir(d);
        std::sort(names.begin(), names.end());
        const std::string bin_real = platform::paths::real_path(bin_).value_or(bin_);
        for (const std::string& name : names) {
            const std::string path = platform::paths::join(folder, name);
            struct stat st {};
            if (lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
            Shortcut shortcut;
            if (ReadShortcut(path, shortcut) == 0 && target_lies_directly_in(shortcut.target, bin_real)) {
                if (unlink(path.c_str()) != 0) {
                    fail(path + ": " + reason());
                    ++left;
                }
            } else {
                ++left;
            }
        }
        return left;
    }

    void remove_file(const std::string& path) {
        if (unlink(path.c_str()) != 0 && errno != ENOENT) fail(path + ": " + reason());
    }

    void delete_shortcuts() {
        if (!record_.icon_folder.empty()) {
            if (!is_plain_name(record_.icon_folder)) {
                fail("IconFolder \"" + record_.icon_folder + "\" is not a folder name; the program group stays");
            } else {
                const std::string group = platform::paths::join(
                    platform::paths::join(places_.data_home, kApplicationsFolder), record_.icon_folder);
                struct stat st {};
                const bool present = lstat(group.c_str(), &st) == 0;
                if (present && !S_ISDIR(st.st_mode)) {
                    fail(group + ": not a folder; left in place");
                } else if (!present || delete_shortcuts_in(group) == 0) {
                    remove_file(platform::paths::join(platform::paths::join(places_.config_home, kMergedMenusFolder),
                                                      record_.icon_folder + ".menu"));
                    remove_file(platform::paths::join(
                        platform::paths::join(places_.data_home, kDesktopDirectoriesFolder),
                        record_.icon_folder + ".directory"));
                    if (present && rmdir(group.c_str()) != 0) fail(group + ": " + reason());
                }
            }
        }
        for (const std::string& folder : places_.autostart_folders)
            delete_shortcuts_in(folder);
        if (!places_.desktop_folder.empty()) delete_shortcuts_in(places_.desktop_folder);
        const std::string applications = platform::paths::join(places_.data_home, kApplicationsFolder);
        if (places_.refresh_caches) run_desktop_tool("update-desktop-database", applications);
        remove_own_cache(applications, {"mimeinfo.cache"});
    }

    bool made_by_install(const std::string& folder) const {
        return std::find(record_.made_folders.begin(), record_.made_folders.end(), folder) !=
               record_.made_folders.end();
    }

    // A folder the install made that holds nothing but the caches the desktop's tools derived
    // from the install's files (and empty folders): the caches go with those files. Nothing
    // happens to a folder that holds anything else.
    void remove_own_cache(const std::string& folder, const std::vector<std::string>& caches) {
        if (!made_by_install(folder)) return;
        std::vector<std::string> files, folders;
        DIR* d = opendir(folder.c_str());
        if (!d) return;
        bool only_caches = true;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = platform::paths::join(folder, name);
            struct stat st {};
            if (lstat(path.c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode) && leftovers(path) == std::vector<std::string>{path})
                folders.push_back(path);
            else if (S_ISREG(st.st_mode) && std::find(caches.begin(), caches.end(), name) != caches.end())
                files.push_back(path);
            else
                only_caches = false;
        }
        closedir(d);
        if (!only_caches) return;
        for (const std::string& file : files)
            remove_file(file);
        for (const std::string& empty : folders)
            rmdir(empty.c_str());
    }

    // The folders the install made and the uninstall left empty, deepest first; one that holds
    // anything stays. Only folders of the desktop's data and settings folders and the install
    // folder's own parents, never the home folder.
    void remove_made_folders() {
        std::vector<std::string> folders;
        for (const std::string& folder : record_.made_folders) {
            if (folder.empty() || folder[0] != '/' || std::filesystem::path(folder).lexically_normal() != folder)
                continue;
            const bool desktop = install_record::is_or_lies_below(folder, places_.data_home) ||
                                 install_record::is_or_lies_below(folder, places_.config_home);
            const bool above_install = install_record::is_or_lies_below(record_.path, folder);
            if ((desktop || above_install) && !install_record::is_or_lies_below(places_.home, folder))
                folders.push_back(folder);
        }
        std::stable_sort(folders.begin(), folders.end(),
                         [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const std::string& folder : folders)
            rmdir(folder.c_str());
    }

    // Only the manifest's files go, then the folders they leave empty, deepest first, then Path.
    void delete_files() {
        std::vector<std::string> folders;
        for (const std::string& file : record_.manifest) {
            const std::string relative = relative_below(record_.path, file);
            if (relative.empty()) {
                fail(file + ": outside " + record_.path + "; left in place");
                continue;
            }
            if (remove_below(record_.path, relative, false) == Removal::Failed) fail(file + ": " + reason());
            for (auto slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1))
                folders.push_back(relative.substr(0, slash));
        }
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        std::stable_sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
            return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
        });
        for (const std::string& folder : folders)
            remove_below(record_.path, folder, true); // one still holding something stays
        if (rmdir(record_.path.c_str()) == 0 || errno == ENOENT) return;
        for (const std::string& left : leftovers(record_.path))
            fail(left + ": left in place");
    }

    void delete_settings() {
        const char* classes[] = {".lqg", ".lqn", ".lqs", ".lqi"};
        for (const std::string& file : {places_.machine_hive, places_.user_hive}) {
            platform::HiveFile hive(file);
            if (!hive.exists()) continue; // a hive gone with the install folder stays gone
            hive.delete_tree("Software\\Corvane");
            for (const char* extension : classes)
                hive.delete_tree(std::string("Software\\Classes\\") + extension);
            if (file == places_.machine_hive) hive.delete_tree(kUninstallKey);
        }
        const std::string packages = platform::paths::join(places_.data_home, kMimePackagesFolder);
        const std::string package = platform::paths::join(packages, MimePackageFile);
        if (unlink(package.c_str()) != 0 && errno != ENOENT) sink_.problem(package + ": " + reason());
        const std::string mime = platform::paths::join(places_.data_home, "mime");
        const bool no_other_types = leftovers(packages) == std::vector<std::string>{packages};
        // What update-mime-database derives from the packages.
        static const std::vector<std::string> mime_caches = {
            "XMLnamespaces", "aliases",  "generic-icons", "globs", "globs2",  "icons",
            "magic",         "mime.cache", "subclasses",  "treemagic", "types", "version"};
        if (places_.refresh_caches) run_desktop_tool("update-mime-database", mime);
        if (no_other_types) remove_own_cache(mime, mime_caches);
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
    check.message = uninstall_string(id, path1, path2);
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
    if (auto folders = read_manifest(platform::paths::join(*path, MadeFoldersFile)))
        check.record.made_folders = std::move(*folders);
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
