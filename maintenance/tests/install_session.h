#pragma once
// The suite installed as a user installs it, for the install tests: copied from this build into a
// folder of its own by `cmake --install`, then completed there by the installed corvane-install,
// with HOME and the desktop's folders in a home of the test's own. The test's own environment
// (its private settings folder, CORVANE_BIN_DIR) never reaches the installed programs.
#include <testing/suite_program.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace install_test {

struct Home {
    std::string root;   // everything of one installation lies below it
    std::string prefix; // the install folder
    std::string home, data, config;
    std::string install_error; // of installed_suite(): empty when it installed
};

// A new, empty home below the test's temporary folder; the install folder is not made.
Home make_home(const std::string& name,
               const std::string& prefix_name = reinterpret_cast<const char*>(u8"Corvane 相場"));

// A program started with that home and without the test's settings folder and program folder;
// the desktop's folders are the home's (XDG_DATA_HOME, XDG_CONFIG_HOME), or with `xdg` false
// the defaults below the home (neither variable set).
testing_support::ProgramRun run_in(const Home& home, const std::string& program, const std::vector<std::string>& args,
                                   bool xdg = true);
// `cmake --install` of this build into the home's install folder.
testing_support::ProgramRun copy_suite(const Home& home);
// PREFIX/bin/corvane-install PREFIX ARGS...
testing_support::ProgramRun complete(const Home& home, const std::vector<std::string>& args = {});
// Copied and completed once per test program, with the launcher at login.
const Home& installed_suite();

// A value of the install folder's machine hive.
std::optional<std::string> machine_value(const Home& home, const std::string& key, const std::string& name);

// Everything below a folder that is not a folder, as full paths, sorted (what `find ! -type d` lists).
std::vector<std::string> files_below(const std::string& folder);
// Every path below a folder, folders included, with each file's content and each link's target:
// what must stay byte for byte the same.
std::map<std::string, std::string> listing(const std::string& folder);
std::vector<std::string> lines_of(const std::string& text);

} // namespace install_test
