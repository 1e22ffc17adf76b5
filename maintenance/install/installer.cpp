#include "installer.h"

#include "desktop_files.h"

#include <engine/launcher_strings.h>
#include <engine/startup_entry.h>
#include <install_record/desktop_tool.h>
#include <install_record/install_record.h>
#include <install_record/outside_record.h>
#include <install_record/user_data_guard.h>
#include <platform/environment.h>
#include <platform/file_io.h>
#include <platform/hive_file.h>
#include <platform/paths.h>
#include <platform/process.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>
#include <platform/user_folders.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane_install {

namespace fs = std::filesystem;

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool has_control_characters(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Desktop entries and the record are UTF-8: a folder name that is not cannot be written into them.
bool is_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80             ? 1
                                   : (c & 0xE0) == 0xC0 ? 2
                                   : (c & 0xF0) == 0xE0 ? 3
                                   : (c & 0xF8) == 0xF0 ? 4
                                                        : 0;
        if (length == 0 || (length == 2 && c < 0xC2) || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Everything below the folder that is not a folder (files, links), as full paths, sorted.
std::vector<std::string> files_below(const std::string& folder, std::string& error) {
    std::vector<std::string> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->symlink_status(ec).type() != fs::file_type::directory) files.push_back(it->path().string());
    }
    if (ec) error = folder + ": " + ec.message();
    std::sort(files.begin(), files.end());
    return files;
}

std::string record_file(const std::string& prefix) {
    return prefix + "/" + install_record::ManifestFile;
}

std::set<std::string> read_lines(const std::string& file) {
    std::set<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

std::set<std::string> read_record(const std::string& prefix) {
    return read_lines(record_file(prefix));
}

// Folders a program of the suite must never be installed into or over: the file system's root
// and the system's own folders; nothing at all inside the kernel's and devices' folders.
std::string system_folder_refusal(const std::string& prefix) {
    static const char* const system_folders[] = {
        "/",        "/bin",      "/boot",     "/dev",      "/etc",       "/home",     "/lib",
        "/lib32",   "/lib64",    "/media",    "/mnt",      "/opt",       "/proc",     "/root",
        "/run",     "/sbin",     "/srv",      "/sys",      "/tmp",       "/usr",      "/usr/bin",
        "/usr/lib", "/usr/local", "/usr/local/bin", "/usr/share", "/usr/sbin", "/var"};
    for (const char* folder : system_folders)
        if (prefix == folder) return prefix + " is a system folder";
    for (const char* folder : {"/proc", "/sys", "/dev"})
        if (install_record::is_or_lies_below(prefix, folder))
            return prefix + " lies inside the system folder " + folder;
    return {};
}

// The databases whose folders are the user's: the one the checking program is configured with,
// the one named by STOCKDATAPATH, the one an earlier installation in PREFIX configured, and the
// default one the installer makes.
install_record::UserPlaces user_places(const UserFolders& folders, const std::string& prefix) {
    install_record::UserPlaces places;
    places.home = platform::env_value("HOME");
    places.data_home = folders.data_home;
    places.config_home = folders.config_home;
    places.desktop = platform::paths::desktop_dir();
    auto configured = platform::settings::get_string(platform::Hive::Machine, install_record::DatabaseKey,
                                                     install_record::DatabasePathValue);
    if (configured) places.databases.push_back(*configured);
    places.databases.push_back(platform::env_value("STOCKDATAPATH"));
    const std::string previous_hive = prefix + "/" + install_record::MachineHiveFile;
    if (is_regular_file(previous_hive))
        places.databases.push_back(platform::HiveFile(previous_hive)
                                       .get_string(install_record::DatabaseKey, install_record::DatabasePathValue)
                                       .value_or(""));
    places.databases.push_back(folders.data_home + "/corvane/ledra72.dat");
    return places;
}

// Empty when PREFIX keeps clear of the user's folders, else the message naming the folder.
std::string user_folder_refusal(const std::string& prefix, const UserFolders& folders) {
    using install_record::Clash;
    const auto conflict =
        install_record::conflict_with(prefix, install_record::guarded_folders(user_places(folders, prefix)));
    const std::string& folder = conflict.folder.path;
    const std::string& what = conflict.folder.what;
    const std::string why = ": the suite keeps the user's data and desktop files there and an uninstall would "
                            "remove them; choose a folder of the suite's own, such as ~/.local/opt/corvane";
    switch (conflict.clash) {
    case Clash::None: return {};
    case Clash::Is: return prefix + " is " + what + why;
    case Clash::LiesInside: return prefix + " lies inside " + what + " " + folder + why;
    case Clash::Holds: return prefix + " holds " + what + " " + folder + why;
    }
    return {};
}

// A folder that may not exist yet can be made when its nearest existing parent is a folder we
// may write. Empty when it can, else the message.
std::string can_make(const std::string& folder) {
    fs::path path = fs::path(folder).lexically_normal();
    while (!exists(path.string()) && path.has_parent_path() && path != path.parent_path())
        path = path.parent_path();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return path.string() + " is not a folder";
    if (::access(path.c_str(), W_OK | X_OK) != 0) return path.string() + " cannot be written";
    return {};
}

std::string make_folder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    struct stat st {};
    if (ec || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "cannot make the folder " + folder + (ec ? ": " + ec.message() : std::string());
    return {};
}

// Writes a file of ours outside PREFIX (replaced when there), making its folder.
std::string write_text(const std::string& file, const std::string& text) {
    if (auto error = make_folder(fs::path(file).parent_path().string()); !error.empty()) return error;
    if (!platform::replace_file(file, text, 0644)) return "cannot write " + file + ": " + std::strerror(errno);
    return {};
}

// Runs a program with our standard streams; its exit code, or -1 when it could not start.
int run(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    auto process = platform::Process::start(program, argv);
    if (!process) return -1;
    process->wait_for(-1);
    return process->exit_code().value_or(-1);
}

// What a folder holds before a desktop tool runs over it, to tell the files the tool made or
// changed.
using Stamps = std::map<std::string, std::string>;
Stamps stamps_below(const std::string& folder) {
    Stamps out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        out[it->path().string()] = std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
                                   std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    return out;
}

std::string read_text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Installation {
    std::string prefix; // real path
    UserFolders folders;
    Options options;
    // The desktop's folders (and their parents) that were not there before the steps ran.
    std::vector<std::string> missing_before;
    // What the steps placed outside PREFIX, in the order placed.
    std::vector<install_record::OutsideEntry> placed;
    // The record of an earlier installation here (PREFIX where it was then, when it was moved
    // since), and what it had placed outside.
    std::string earlier_prefix;
    std::vector<install_record::OutsideEntry> earlier_outside;
    // For the last lines: the database and whether it was made, the start-up entry written or
    // removed.
    std::string database;
    bool database_made = false;
    std::string startup_written;
    std::vector<std::string> startup_removed;

    // Noted by its real path: the record's paths are checked for links on the way when used.
    void note_placed(install_record::Placed how, const std::string& given) {
        const std::string path = install_record::resolved(given);
        for (auto& entry : placed)
            if (entry.path == path) {
                if (entry.how == install_record::Placed::Found && how == install_record::Placed::Made) entry.how = how;
                return;
            }
        placed.push_back({how, path});
    }

    // Writes a file of ours outside PREFIX and notes it, made or found.
    std::string place(const std::string& file, const std::string& text) {
        const bool there = exists(file);
        std::string error = write_text(file, text);
        if (error.empty()) note_placed(there ? install_record::Placed::Found : install_record::Placed::Made, file);
        return error;
    }

    // Runs a desktop tool over `folder` and notes what it made or changed there.
    int run_tool(const std::string& tool, const std::vector<std::string>& args, const std::string& folder) {
        const Stamps before = stamps_below(folder);
        const int result = run(tool, args);
        for (const auto& [file, stamp] : stamps_below(folder)) {
            auto was = before.find(file);
            if (was == before.end())
                note_placed(install_record::Placed::Made, file);
            else if (was->second != stamp)
                note_placed(install_record::Placed::Found, file);
        }
        return result;
    }

    // Every folder the steps may make in the user's folders, directly or through the desktop's
    // tools, with the parents that are missing.
    void note_missing_folders() {
        const std::string group = install_record::ProgramGroup;
        for (const std::string& folder :
             {folders.data_home + "/corvane", folders.data_home + "/applications/" + group,
              folders.data_home + "/desktop-directories", folders.data_home + "/mime/packages",
              folders.data_home + "/mime/application", folders.config_home + "/menus/applications-merged",
              folders.config_home + "/autostart"}) {
            for (fs::path path = folder; !exists(path.string()) && path != path.parent_path();
                 path = path.parent_path())
                missing_before.push_back(path.string());
        }
    }

    std::string bin(const std::string& program) const { return prefix + "/bin/" + program; }
    std::string icon(const std::string& program) const {
        std::string file = prefix + "/" + install_record::IconsFolder + "/" + program + ".svg";
        return exists(file) ? file : std::string();
    }

    // "Software\Corvane": where the suite is and its program group; no shared system files.
    std::string record_in_hive() const {
        const std::string hive = platform::settings::hive_file(platform::Hive::Machine);
        if (hive != prefix + "/" + install_record::MachineHiveFile)
            return "the machine settings are not the install folder's (" + hive + ")";
        using platform::settings::set_string;
        if (!set_string(platform::Hive::Machine, install_record::SuiteKey, install_record::PathValue, prefix) ||
            !set_string(platform::Hive::Machine, install_record::SuiteKey, install_record::IconFolderValue,
                        install_record::ProgramGroup))
            return "cannot write " + hive;
        for (int n = 0;; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, install_record::InstalledFilesFormat, n);
            if (!platform::settings::delete_value(platform::Hive::Machine, install_record::SuiteKey, name)) break;
        }
        return {};
    }

    // The configured database when it is there; else the user's, found again or made, and
    // configured. The samples go beside it unless files of their names are there.
    std::string place_database() {
        auto configured = platform::settings::get_string(platform::Hive::Machine, install_record::DatabaseKey,
                                                         install_record::DatabasePathValue);
        if (configured && !configured->empty() && is_regular_file(*configured)) {
            database = *configured;
        } else {
            const std::string folder = folders.data_home + "/corvane";
            database = folder + "/ledra72.dat";
            if (exists(database)) {
                if (!is_regular_file(database)) return database + " is not a database file";
            } else {
                if (auto error = make_folder(folder); !error.empty()) return error;
                if (run(bin("ledra-dbtool"), {options.demo ? "demo" : "mkdb", database}) != 0)
                    return "the database " + database + " could not be made";
                database_made = true;
            }
            if (run(bin("ledra-dbtool"), {"configure", database}) != 0)
                return "the database " + database + " could not be configured";
        }
        // The user's data from now on: an uninstall keeps them and names them.
        note_placed(install_record::Placed::Kept, database);
        const std::string beside = fs::path(database).parent_path().string();
        for (const char8_t* name : {u8"お気に入り.lqn", u8"移動平均.lqg"}) {
            const std::string file_name = reinterpret_cast<const char*>(name);
            std::ifstream in(prefix + "/share/corvane/" + file_name, std::ios::binary);
            if (!in) continue;
            std::stringstream content;
            content << in.rdbuf();
            const int error = platform::create_file(beside + "/" + file_name, content.str(), platform::DocumentMode);
            if (error != 0 && error != EEXIST)
                return "cannot write " + beside + "/" + file_name + ": " + std::strerror(error);
            note_placed(install_record::Placed::Kept, beside + "/" + file_name);
        }
        return {};
    }

    // Each installed module registers its classes with its installed path.
    std::string register_modules() const {
        for (const char* module : {"qterra.so", "KZCalendar.so", "CorMoji.so"}) {
            const std::string file = prefix + "/lib/" + module;
            if (!exists(file)) continue;
            if (run(bin("regsvr"), {file}) != 0) return "the registration of " + file + " failed";
        }
        return {};
    }

    std::string group_folder() const { return folders.data_home + "/applications/" + install_record::ProgramGroup; }

    // One entry a window program in the group's folder, the menu folder and the submenu.
    std::string make_program_group() {
        struct GroupProgram {
            const char* program;
            int launcher_string; // the name is the second line of the launcher's entry
            const char* name;
        };
        static const GroupProgram programs[] = {
            {"cordtmgr", 30000, nullptr},
            {"morvids", 30001, nullptr},
            {"morvidf", 30002, nullptr},
            {"swellmark", 30003, nullptr},
            {"lumet", 30004, nullptr},
            {"corspr", 30005, nullptr},
            {"tallybook", 0, "Cor玉帳"},
            {"CorMenu", 0, "相場アプリケーション メニュー"},
            {"CORUINST", 0, "Corvane 相場アプリケーションの全削除"},
        };
        std::vector<std::string> types;
        for (const auto& type : document_file_types())
            types.push_back(type.mime_type);
        for (const auto& p : programs) {
            if (!is_regular_file(bin(p.program))) continue;
            std::string name = p.name ? p.name : launcher::launcher_string(p.launcher_string);
            name = name.substr(name.find('\n') + 1);
            ApplicationEntry entry;
            entry.name = platform::text::cp932_to_utf8(name);
            entry.program = bin(p.program);
            entry.icon = icon(p.program);
            entry.categories = {install_record::MenuCategory};
            if (std::string_view(p.program) == "lumet") {
                entry.takes_file = true;
                entry.mime_types = types;
            }
            std::string error = place(group_folder() + "/" + p.program + ".desktop", application_entry(entry));
            if (!error.empty()) return error;
        }
        const std::string group = install_record::ProgramGroup;
        std::string error =
            place(folders.data_home + "/desktop-directories/" + group + ".directory",
                  directory_entry(platform::text::cp932_to_utf8("Corvane 相場アプリケーション"), icon("CorMenu")));
        if (error.empty())
            error = place(folders.config_home + "/menus/applications-merged/" + group + ".menu",
                          group_menu("Corvane", group + ".directory", install_record::MenuCategory));
        if (!error.empty()) return error;
        if (std::string tool = install_record::desktop_tool("update-desktop-database"); !tool.empty())
            // A cache only: the entries work without it.
            run_tool(tool, {"-q", folders.data_home + "/applications"}, folders.data_home + "/applications");
        return {};
    }

    std::string register_file_types() {
        std::string error = place(folders.data_home + "/mime/packages/" + install_record::MimePackageFile,
                                  mime_package(document_file_types()));
        if (!error.empty()) return error;
        if (std::string tool = install_record::desktop_tool("update-mime-database"); !tool.empty())
            if (run_tool(tool, {folders.data_home + "/mime"}, folders.data_home + "/mime") != 0)
                return "update-mime-database could not update " + folders.data_home + "/mime";
        return {};
    }

    std::string startup_file() const {
        return folders.config_home + "/autostart/" + launcher::StartupEntry::file_name();
    }
    // The entry as an installation in `root` writes it (the icon as it would be found there).
    std::string startup_entry(const std::string& root) const {
        ApplicationEntry entry;
        entry.name = platform::text::cp932_to_utf8("相場アプリケーション メニュー");
        entry.program = root + "/bin/CorMenu";
        // The icon moved with the installation: it was there when it is here.
        std::string icon_file = "/";
        icon_file += install_record::IconsFolder;
        icon_file += "/CorMenu.svg";
        entry.icon = exists(prefix + icon_file) ? root + icon_file : std::string();
        return application_entry(entry);
    }

    // The entry the launcher's start-up question looks for.
    std::string make_startup_entry() {
        if (!is_regular_file(bin("CorMenu"))) return "the launcher " + bin("CorMenu") + " is not installed";
        std::string error = place(startup_file(), startup_entry(prefix));
        if (error.empty()) startup_written = startup_file();
        return error;
    }

    // The start-up entries an earlier installation made (here, or where PREFIX was before it was
    // moved, in whatever autostart folder it wrote them) go, but for the one just written; an
    // entry the user wrote or changed stays.
    std::string remove_own_startup_entries() {
        std::vector<std::string> files{startup_file()};
        for (const auto& entry : earlier_outside)
            if (entry.how != install_record::Placed::Kept &&
                fs::path(entry.path).filename() == launcher::StartupEntry::file_name() &&
                std::find(files.begin(), files.end(), entry.path) == files.end())
                files.push_back(entry.path);
        for (const std::string& file : files) {
            if (file == startup_written || !is_regular_file(file)) continue;
            const std::string text = read_text(file);
            if (text != startup_entry(prefix) && (earlier_prefix.empty() || text != startup_entry(earlier_prefix)))
                continue;
            if (::unlink(file.c_str()) != 0 && errno != ENOENT)
                return "cannot remove " + file + ": " + std::strerror(errno);
            startup_removed.push_back(file);
        }
        return {};
    }

    bool placed_now(const std::string& path) const {
        return std::any_of(placed.begin(), placed.end(),
                           [&](const install_record::OutsideEntry& e) { return e.path == path; });
    }

    // Whether a desktop entry starts the program of its name from this installation, here or
    // where it was before it was moved.
    bool starts_own_program(const std::string& file) const {
        const std::string text = read_text(file);
        const std::string program = fs::path(file).stem().string();
        for (const std::string& root : {prefix, earlier_prefix})
            if (!root.empty() &&
                text.find("\nExec=" + desktop_value(exec_argument(root + "/bin/" + program))) != std::string::npos)
                return true;
        return false;
    }

    // What an earlier installation placed outside PREFIX and this one did not place again (it
    // was written for other desktop folders, or PREFIX was moved since): its menu entries,
    // menu files and file types go, so that the desktop shows no entry of the old place; the
    // caches the desktop's tools made stay recorded for the uninstaller (write_outside), and so
    // do the files removed here, which tell the uninstaller which caches are the install's.
    std::set<std::string> stale_removed;
    std::string remove_stale_entries() {
        const auto guarded = install_record::guarded_folders(user_places(folders, prefix));
        std::set<std::string> applications, mime;
        for (const auto& entry : earlier_outside) {
            if (entry.how == install_record::Placed::Kept || placed_now(entry.path) || !exists(entry.path)) continue;
            std::string link;
            if (install_record::outside_refusal(entry, install_record::ProgramGroup, earlier_outside, guarded, link) !=
                install_record::OutsideRefusal::None)
                continue;
            const fs::path path = entry.path;
            const std::string folder = path.parent_path().string();
            const std::string name = path.filename().string();
            const bool group_entry = path.extension() == ".desktop" &&
                                     path.parent_path().filename() == install_record::ProgramGroup &&
                                     path.parent_path().parent_path().filename() == "applications";
            const bool own_file = name == std::string(install_record::ProgramGroup) + ".directory" ||
                                  name == std::string(install_record::ProgramGroup) + ".menu" ||
                                  name == install_record::MimePackageFile;
            if (name == launcher::StartupEntry::file_name()) continue; // removed with the others above
            if ((group_entry && !starts_own_program(entry.path)) || (!group_entry && !own_file)) continue;
            if (::unlink(entry.path.c_str()) != 0 && errno != ENOENT)
                return "cannot remove " + entry.path + ": " + std::strerror(errno);
            stale_removed.insert(entry.path);
            if (group_entry) {
                ::rmdir(folder.c_str()); // when it is left empty
                applications.insert(path.parent_path().parent_path().string());
            }
            if (name == install_record::MimePackageFile) mime.insert(path.parent_path().parent_path().string());
        }
        // The caches of the folders left follow what was removed from them.
        if (std::string tool = install_record::desktop_tool("update-desktop-database"); !tool.empty())
            for (const std::string& folder : applications)
                if (folder != folders.data_home + "/applications") run_tool(tool, {"-q", folder}, folder);
        if (std::string tool = install_record::desktop_tool("update-mime-database"); !tool.empty())
            for (const std::string& folder : mime)
                if (folder != folders.data_home + "/mime") run_tool(tool, {folder}, folder);
        return {};
    }

    std::string run_steps() {
        std::string error = record_in_hive();
        if (error.empty()) error = place_database();
        if (error.empty()) error = register_modules();
        if (error.empty()) error = make_program_group();
        if (error.empty()) error = register_file_types();
        if (error.empty() && options.autostart) error = make_startup_entry();
        if (error.empty()) error = remove_own_startup_entries();
        if (error.empty()) error = remove_stale_entries();
        return error;
    }

    // The files of the installation, one full path a line, the record itself included; written
    // last: what `cmake --install` copied (its own list), the installer's files in PREFIX, and
    // what an earlier installation here recorded and is still there (a file dropped from the
    // suite since). Never a file merely found in PREFIX.
    std::string write_record(const std::set<std::string>& earlier) const {
        using namespace install_record;
        const std::string record = record_file(prefix);
        if (auto error = make_folder(fs::path(record).parent_path().string()); !error.empty()) return error;
        std::set<std::string> files{record};
        auto add = [&](const std::string& file) {
            if (exists(file)) files.insert(file);
        };
        const std::string copied = prefix + "/" + CopiedFilesFile;
        if (!exists(copied))
            return "the list of copied files " + copied + " is missing: copy the suite with cmake --install";
        for (const std::string& relative : read_lines(copied)) {
            const fs::path normal = fs::path(relative).lexically_normal();
            if (normal.is_absolute() || normal.empty() || *normal.begin() == "..") continue;
            add(prefix + "/" + normal.string());
        }
        for (const std::string& file : earlier)
            add(file);
        for (const char* own : {CopiedFilesFile, MadeFoldersFile, MachineHiveFile, OutsideFile})
            add(prefix + "/" + own);
        add(prefix + "/" + MachineHiveFile + ".lock");
        std::string text;
        for (const auto& file : files)
            text += file + "\n";
        if (!platform::replace_file(record, text, 0644)) return "cannot write " + record + ": " + std::strerror(errno);
        return {};
    }

    // The folders the installation made, each with its identity: those an earlier installation
    // here recorded (moved onto PREFIX with it), those the copy made, and the desktop's folders
    // the steps made. A line an installer did not write (no identity) is not taken over.
    std::string write_made_folders() const {
        using namespace install_record;
        const std::string file = prefix + "/" + MadeFoldersFile;
        const std::string copy_list = prefix + "/" + CopyMadeFoldersFile;
        std::vector<MadeFolder> made;
        auto add = [&](std::string folder, std::string identity) {
            if (identity.empty()) identity = folder_identity(folder);
            if (identity.empty()) return;
            for (const auto& known : made)
                if (known.path == folder) return;
            made.push_back({std::move(folder), std::move(identity)});
        };
        for (const MadeFolder& folder : parse_made_folders(read_text(file))) {
            if (folder.identity.empty()) continue;
            const std::string moved = moved_here(folder.path);
            // A folder of PREFIX that moved with it keeps its identity when it was renamed, not
            // when it was copied: it is taken as it is now.
            add(moved, moved == folder.path ? folder.identity : std::string());
        }
        for (const MadeFolder& folder : parse_made_folders(read_text(copy_list)))
            add(folder.path, {});
        for (const std::string& folder : missing_before)
            add(folder, {});
        std::sort(made.begin(), made.end(), [](const MadeFolder& a, const MadeFolder& b) { return a.path < b.path; });
        if (made.empty()) {
            ::unlink(file.c_str());
        } else if (!platform::replace_file(file, format_made_folders(made), 0644)) {
            return "cannot write " + file + ": " + std::strerror(errno);
        }
        ::unlink(copy_list.c_str());
        return {};
    }

    // What was placed outside PREFIX: what this installation placed, and what an earlier one
    // placed that is still there (a cache, an entry the user changed since, everything when a
    // step failed before the stale entries went) or that went as stale; a file made by the
    // earlier one stays "made".
    // What an installation does not place leaves the record.
    std::string write_outside() const {
        using namespace install_record;
        std::vector<OutsideEntry> entries = placed;
        const auto guarded = guarded_folders(user_places(folders, prefix));
        for (const auto& entry : earlier_outside) {
            std::string link;
            if (entry.how != Placed::Kept && (exists(entry.path) || stale_removed.count(entry.path)) &&
                !placed_now(entry.path) &&
                outside_refusal(entry, ProgramGroup, earlier_outside, guarded, link) == OutsideRefusal::None)
                entries.push_back(entry);
        }
        for (auto& entry : entries)
            for (const auto& earlier : earlier_outside)
                if (earlier.path == entry.path && earlier.how == Placed::Made && entry.how == Placed::Found)
                    entry.how = Placed::Made;
        const std::string file = prefix + "/" + OutsideFile;
        if (!platform::replace_file(file, format_outside(entries), 0644))
            return "cannot write " + file + ": " + std::strerror(errno);
        return {};
    }

    // A path of the earlier installation's PREFIX as it is now, when PREFIX was moved since.
    std::string moved_here(const std::string& path) const {
        if (earlier_prefix.empty() || earlier_prefix == prefix) return path;
        if (path == earlier_prefix) return prefix;
        if (install_record::is_or_lies_below(path, earlier_prefix)) return prefix + path.substr(earlier_prefix.size());
        return path;
    }

    // What an earlier installation recorded, moved onto PREFIX when PREFIX was moved since.
    std::set<std::string> earlier_record() {
        earlier_prefix = platform::HiveFile(prefix + "/" + install_record::MachineHiveFile)
                             .get_string(install_record::SuiteKey, install_record::PathValue)
                             .value_or("");
        earlier_outside = install_record::parse_outside(read_text(prefix + "/" + install_record::OutsideFile))
                              .value_or(std::vector<install_record::OutsideEntry>{});
        std::set<std::string> files;
        const std::string before = earlier_prefix.empty() ? prefix : earlier_prefix;
        for (const std::string& file : read_record(prefix)) {
            if (file.size() > before.size() && file.compare(0, before.size(), before) == 0 &&
                file[before.size()] == '/')
                files.insert(prefix + file.substr(before.size()));
        }
        return files;
    }
};

std::string staging_refusal() {
    return platform::env_value("DESTDIR").empty()
               ? std::string()
               : "DESTDIR is set: an installation records its absolute paths and is not staged";
}

void report(const std::string& message) {
    platform::text::write_console(STDERR_FILENO, "corvane-install: " + message + "\n");
}

// What the user is to know when the installation ends: where the database is and whether it was
// made or kept, and the start-up entry written or removed. Paths are UTF-8 file names, the
// console's text code page 932.
void tell(const std::string& line) {
    platform::text::write_console(STDOUT_FILENO, "corvane-install: " + platform::text::utf8_to_cp932(line) + "\n");
}

} // namespace

UserFolders user_folders() {
    // Without a home folder the user's folders, which an install must keep clear of, are not known
    // (the password database's home is not necessarily the desktop's).
    if (platform::env_value("HOME").empty()) return {};
    return {platform::paths::data_home(), platform::paths::config_home()};
}

std::string check_prefix(const std::string& given) {
    if (given.empty()) return "no install folder given";
    if (auto refusal = staging_refusal(); !refusal.empty()) return refusal;
    std::string prefix = fs::absolute(given).lexically_normal().string();
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    if (has_control_characters(prefix) || !is_utf8(prefix))
        return "the install folder's name cannot be written into desktop entries (control characters or not UTF-8): " +
               prefix;
    for (const std::string& spelling : {prefix, install_record::resolved(prefix)})
        if (auto refusal = system_folder_refusal(spelling); !refusal.empty()) return refusal;
    const UserFolders folders = user_folders();
    if (folders.data_home.empty()) return "HOME is not set: the desktop's folders are not known";
    if (auto refusal = user_folder_refusal(prefix, folders); !refusal.empty()) return refusal;
    for (const std::string& folder :
         {folders.data_home + "/applications", folders.data_home + "/desktop-directories", folders.data_home + "/mime",
          folders.config_home + "/menus", folders.config_home + "/autostart"})
        if (auto error = can_make(folder); !error.empty()) return error;

    if (!exists(prefix)) {
        if (auto error = can_make(prefix); !error.empty()) return prefix + " cannot be made: " + error;
        return {};
    }
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return prefix + " is not a folder";
    if (::access(prefix.c_str(), W_OK | X_OK) != 0) return prefix + " cannot be written";
    const std::string real = platform::paths::real_path(prefix).value_or("");
    std::string error;
    const std::vector<std::string> files = files_below(real, error);
    if (!error.empty()) return error;
    if (files.empty()) return {};
    const std::set<std::string> record = read_record(real);
    if (record.empty()) return prefix + " is not empty and holds no installation of the suite";
    for (const auto& file : files)
        if (!record.count(file)) return prefix + " holds a file that is not of the installation: " + file;
    return {};
}

int install(const Options& options) {
    // The machine settings are PREFIX's and the helpers started are PREFIX's.
    ::unsetenv("CORVANE_SETTINGS_DIR");
    ::unsetenv("CORVANE_BIN_DIR");
    if (auto refusal = staging_refusal(); !refusal.empty()) return report(refusal), 1;
    Installation installation;
    installation.options = options;
    installation.prefix = platform::paths::real_path(options.prefix).value_or("");
    if (installation.prefix.empty()) return report(options.prefix + " does not exist"), 1;
    const auto installed_bin = platform::paths::real_path(installation.prefix + "/bin");
    if (!installed_bin || platform::paths::real_path(platform::paths::program_dir()) != installed_bin)
        return report("run the installed " + installation.prefix + "/bin/corvane-install"), 1;
    if (has_control_characters(installation.prefix) || !is_utf8(installation.prefix))
        return report("the install folder's name cannot be written into desktop entries (control characters or "
                      "not UTF-8): " +
                      installation.prefix),
               1;
    installation.folders = user_folders();
    if (installation.folders.data_home.empty())
        return report("HOME is not set: the desktop's folders are not known"), 1;

    if (auto refusal = user_folder_refusal(installation.prefix, installation.folders); !refusal.empty())
        return report(refusal), 1;

    const std::set<std::string> earlier = installation.earlier_record();
    installation.note_missing_folders();
    const std::string error = installation.run_steps();
    if (!error.empty()) report(error);
    if (!installation.database.empty()) {
        if (installation.database_made)
            tell("the database " + installation.database + " was made" +
                 (options.demo ? " with the demo prices" : " (empty)"));
        else
            tell("the database " + installation.database + " was there and is kept" +
                 (options.demo ? " (--demo makes a database only where there is none)" : ""));
    }
    if (!installation.startup_written.empty())
        tell("the launcher starts at login through " + installation.startup_written);
    for (const std::string& removed : installation.startup_removed)
        tell("the start-up entry " + removed + " was removed");
    // Written whatever happened, so the uninstaller finds everything that was copied.
    std::string record_error = installation.write_made_folders();
    if (record_error.empty()) record_error = installation.write_outside();
    if (record_error.empty()) record_error = installation.write_record(earlier);
    if (!record_error.empty()) report(record_error);
    return error.empty() && record_error.empty() ? 0 : 1;
}

} // namespace corvane_install
