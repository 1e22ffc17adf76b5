/*
 * Builds an installation of the suite below a temporary folder and reads back what it left there.
 * A Home holds the paths: the copy step fills its prefix, and the completion step runs a program
 * that the copy put there, so the copy has to succeed first. Both steps start under /usr/bin/env
 * with the home's variables. One finished Home is kept for the whole process, so a test that
 * changes it changes it for the tests after it. The other helpers turn a folder, a text or the
 * machine hive into values to compare.
 */
#include "install_session.h"

#include <platform/paths.h>
#include <platform/settings_store.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace install_test {

namespace fs = std::filesystem;
using testing_support::ProgramRun;

Home make_home(const std::string& name, const std::string& prefix_name) {
    Home home;
    home.root = platform::paths::temp_dir() + "/install-" + name;
    // Clears what an earlier run left under this name. Two homes made with the same name share one
    // folder, and the second call wipes the first.
    fs::remove_all(home.root);
    home.prefix = home.root + "/" + prefix_name;
    home.home = home.root + "/home";
    home.data = home.home + "/data";
    home.config = home.home + "/config";
    fs::create_directories(home.home);
    return home;
}

ProgramRun run_in(const Home& home, const std::string& program, const std::vector<std::string>& args, bool xdg) {
    // env takes its options before the assignments.
    std::vector<std::string> env_args{"-u", "CORVANE_SETTINGS_DIR", "-u", "CORVANE_BIN_DIR",
                                      "-u", "LD_LIBRARY_PATH",      "-u", "DESTDIR"};
    // Unset rather than left alone: values from the session that runs the tests would otherwise
    // reach the program.
    if (!xdg) env_args.insert(env_args.end(), {"-u", "XDG_DATA_HOME", "-u", "XDG_CONFIG_HOME"});
    env_args.push_back("HOME=" + home.home);
    if (xdg) {
        env_args.push_back("XDG_DATA_HOME=" + home.data);
        env_args.push_back("XDG_CONFIG_HOME=" + home.config);
    }
    env_args.push_back(program);
    env_args.insert(env_args.end(), args.begin(), args.end());
    return testing_support::run_program("/usr/bin/env", env_args, 600000);
}

ProgramRun copy_suite(const Home& home) {
    return run_in(home, CORVANE_CMAKE_COMMAND, {"--install", CORVANE_BUILD_DIR, "--prefix", home.prefix});
}

ProgramRun complete(const Home& home, const std::vector<std::string>& args) {
    std::vector<std::string> all{home.prefix};
    all.insert(all.end(), args.begin(), args.end());
    return run_in(home, home.prefix + "/bin/corvane-install", all);
}

const Home& installed_suite() {
    static const Home home = [] {
        Home made = make_home("suite");
        const ProgramRun copy = copy_suite(made);
        // After a failed copy there is no program to complete with, so an empty run stands in and
        // the copy's error is the one kept.
        const ProgramRun completion = copy.exit_code == 0 ? complete(made, {"--autostart"}) : ProgramRun{};
        if (copy.exit_code != 0)
            made.install_error = "cmake --install: " + copy.out + copy.err;
        else if (completion.exit_code != 0)
            made.install_error = "corvane-install: " + completion.err;
        return made;
    }();
    return home;
}

std::optional<std::string> machine_value(const Home& home, const std::string& key, const std::string& name) {
    // The settings store reads the hive of the folder CORVANE_SETTINGS_DIR names.
    const char* own = std::getenv("CORVANE_SETTINGS_DIR");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string saved = own ? own : "";
    ::setenv("CORVANE_SETTINGS_DIR", (home.prefix + "/etc").c_str(), 1);
    auto value = platform::settings::get_string(platform::Hive::Machine, key, name);
    if (own)
        ::setenv("CORVANE_SETTINGS_DIR", saved.c_str(), 1);
    else
        ::unsetenv("CORVANE_SETTINGS_DIR");
    return value;
}

std::vector<std::string> files_below(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // With an error code a missing folder gives an empty list instead of an exception.
    // symlink_status does not follow links, so a link to a folder is listed like a file.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status().type() != fs::file_type::directory) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::map<std::string, std::string> listing(const std::string& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string path = it->path().string();
        const auto type = it->symlink_status().type();
        if (type == fs::file_type::symlink)
            out[path] = "-> " + fs::read_symlink(it->path()).string();
        else if (type == fs::file_type::directory)
            out[path] = "<folder>";
        else
            out[path] = testing_support::read_whole_file(path);
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\nb\n" and "a\nb" both give two lines, and an empty text gives none.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace install_test
