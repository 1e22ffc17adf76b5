#include "installer.h"

#include "desktop_files.h"

#include <engine/launcher_strings.h>
#include <engine/startup_entry.h>
#include <install_record/desktop_tool.h>
#include <install_record/install_record.h>
#include <install_record/user_data_guard.h>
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
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvane_install {

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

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
    places.home = env("HOME");
    places.data_home = folders.data_home;
    places.config_home = folders.config_home;
    places.desktop = platform::paths::desktop_dir();
    auto configured = platform::settings::get_string(platform::Hive::Machine, install_record::DatabaseKey,
                                                     install_record::DatabasePathValue);
    if (configured) places.databases.push_back(*configured);
    places.databases.push_back(env("STOCKDATAPATH"));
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

struct Installation {
    std::string prefix; // real path
    UserFolders folders;
    Options options;
    // The desktop's folders (and their parents) that were not there before the steps ran.
    std::vector<std::string> missing_before;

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
    std::string place_database() const {
        std::string database;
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
            }
            if (run(bin("ledra-dbtool"), {"configure", database}) != 0)
                return "the database " + database + " could not be configured";
        }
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
    std::string make_program_group() const {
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
            std::string error = write_text(group_folder() + "/" + p.program + ".desktop", application_entry(entry));
            if (!error.empty()) return error;
        }
        const std::string group = install_record::ProgramGroup;
        std::string error =
            write_text(folders.data_home + "/desktop-directories/" + group + ".directory",
                       directory_entry(platform::text::cp932_to_utf8("Corvane 相場アプリケーション"), icon("CorMenu")));
        if (error.empty())
            error = write_text(folders.config_home + "/menus/applications-merged/" + group + ".menu",
                               group_menu("Corvane", group + ".directory", install_record::MenuCategory));
        if (!error.empty()) return error;
        if (std::string tool = install_record::desktop_tool("update-desktop-database"); !tool.empty())
            run(tool, {"-q", folders.data_home + "/applications"}); // a cache only: the entries work without it
        return {};
    }

    std::string register_file_types() const {
        std::string error = write_text(folders.data_home + "/mime/packages/" + install_record::MimePackageFile,
                                       mime_package(document_file_types()));
        if (!error.empty()) return error;
        if (std::string tool = install_record::desktop_tool("update-mime-database"); !tool.empty())
            if (run(tool, {folders.data_home + "/mime"}) != 0)
                return "update-mime-database could not update " + folders.data_home + "/mime";
        return {};
    }

    std::string startup_file() const {
        return folders.config_home + "/autostart/" + launcher::StartupEntry::file_name();
    }
    std::string startup_entry() const {
        ApplicationEntry entry;
        entry.name = platform::text::cp932_to_utf8("相場アプリケーション メニュー");
        entry.program = bin("CorMenu");
        entry.icon = icon("CorMenu");
        return application_entry(entry);
    }

    // The entry the launcher's start-up question looks for.
    std::string make_startup_entry() const {
        if (!is_regular_file(bin("CorMenu"))) return "the launcher " + bin("CorMenu") + " is not installed";
        return write_text(startup_file(), startup_entry());
    }

    // Without --autostart, an entry an earlier installation into PREFIX made goes; one the user
    // wrote or changed stays.
    std::string remove_own_startup_entry() const {
        const std::string file = startup_file();
        if (!is_regular_file(file)) return {};
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str() != startup_entry()) return {};
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            return "cannot remove " + file + ": " + std::strerror(errno);
        return {};
    }

    std::string run_steps() const {
        std::string error = record_in_hive();
        if (error.empty()) error = place_database();
        if (error.empty()) error = register_modules();
        if (error.empty()) error = make_program_group();
        if (error.empty()) error = register_file_types();
        if (error.empty()) error = options.autostart ? make_startup_entry() : remove_own_startup_entry();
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
        for (const char* own : {CopiedFilesFile, MadeFoldersFile, MachineHiveFile})
            add(prefix + "/" + own);
        add(prefix + "/" + MachineHiveFile + ".lock");
        std::string text;
        for (const auto& file : files)
            text += file + "\n";
        if (!platform::replace_file(record, text, 0644)) return "cannot write " + record + ": " + std::strerror(errno);
        return {};
    }

    // The desktop's folders the steps made join those the copy made (kept from an earlier
    // installation too).
    std::string write_made_folders() const {
        const std::string file = prefix + "/" + install_record::MadeFoldersFile;
        std::set<std::string> folders_made = read_lines(file);
        for (const std::string& folder : missing_before) {
            struct stat st {};
            if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) folders_made.insert(folder);
        }
        if (folders_made.empty()) return {};
        std::string text;
        for (const auto& folder : folders_made)
            text += folder + "\n";
        if (!platform::replace_file(file, text, 0644)) return "cannot write " + file + ": " + std::strerror(errno);
        return {};
    }

    // What an earlier installation recorded, moved onto PREFIX when PREFIX was moved since.
    std::set<std::string> earlier_record() const {
        std::set<std::string> files;
        const std::string before =
            platform::HiveFile(prefix + "/" + install_record::MachineHiveFile)
                .get_string(install_record::SuiteKey, install_record::PathValue)
                .value_or(prefix);
        for (const std::string& file : read_record(prefix)) {
            if (file.size() > before.size() && file.compare(0, before.size(), before) == 0 &&
                file[before.size()] == '/')
                files.insert(prefix + file.substr(before.size()));
        }
        return files;
    }
};

std::string staging_refusal() {
    return env("DESTDIR").empty() ? std::string()
                                  : "DESTDIR is set: an installation records its absolute paths and is not staged";
}

void report(const std::string& message) {
    platform::text::write_console(STDERR_FILENO, "corvane-install: " + message + "\n");
}

} // namespace

UserFolders user_folders() {
    // Without a home folder the user's folders, which an install must keep clear of, are not known
    // (the password database's home is not necessarily the desktop's).
    if (env("HOME").empty()) return {};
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
    // Written whatever happened, so the uninstaller finds everything that was copied.
    std::string record_error = installation.write_made_folders();
    if (record_error.empty()) record_error = installation.write_record(earlier);
    if (!record_error.empty()) report(record_error);
    return error.empty() && record_error.empty() ? 0 : 1;
}

} // namespace corvane_install
