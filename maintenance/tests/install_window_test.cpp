// The installed launcher, started from the install folder, shows its main dialog as stored; and
// the whole round as a user makes it: scripts/install.sh into a folder of the test's own, then
// the installed uninstaller driven through its dialog with the real regsvr on the real modules,
// started from a session whose desktop folders are not the install's.
#include "install_session.h"

#include <coruinst/uninstall_strings.h>
#include <coruinst/uninstaller.h>
#include <engine/launcher_strings.h>
#include <engine/startup_entry.h>
#include <install_record/install_record.h>
#include <install_record/outside_record.h>
#include <platform/text_encoding.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(InstalledLauncher, StartsFromTheInstallFolderWithItsMainDialog) {
    const install_test::Home& suite = install_test::installed_suite();
    ASSERT_EQ(suite.install_error, "");
    testing_support::WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(0, 0); // no hover highlight, no tool tip
    testing_support::WindowProgram& menu = session.start(suite.prefix + "/bin/CorMenu");
    auto main = menu.wait_for_window(launcher::kDialogCaption);
    ASSERT_TRUE(main);
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    ASSERT_TRUE(source);
    const std::string reference = std::string(source) + "/launcher/tests/references/cormenu_main.png";
    // The texts are in place once the launcher's first timer tick has run.
    std::string difference;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        difference = testing_support::compare_with_reference(session.capture(main->rect), reference);
        if (difference.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    EXPECT_EQ(difference, "");
}

// The test's environment as the installed programs see it: the home of the test's own, and no
// settings folder or program folder of the test; the desktop's folders are the home's, or with
// `xdg` false the defaults below it (a session that sets neither variable).
class InstalledEnvironment {
public:
    explicit InstalledEnvironment(const install_test::Home& home, bool xdg = true) {
        set("HOME", home.home);
        set("XDG_DATA_HOME", xdg ? std::optional<std::string>(home.data) : std::nullopt);
        set("XDG_CONFIG_HOME", xdg ? std::optional<std::string>(home.config) : std::nullopt);
        set("CORVANE_SETTINGS_DIR", std::nullopt);
        set("CORVANE_BIN_DIR", std::nullopt);
    }
    ~InstalledEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    void set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Waits for the uninstaller's box showing `text` and clicks its button.
bool answer_box(testing_support::WindowSession& session, testing_support::WindowProgram& program,
                const std::string& text, const std::string& button) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        // Message boxes wrap long lines, a long path too: the text is looked for as one line.
        std::string shown = program.wait_for_window(coruinst::kAppTitle, 100) ? program.text(coruinst::kAppTitle) : "";
        std::erase(shown, '\n');
        if (shown.find(text) != std::string::npos) return session.click_button(program, coruinst::kAppTitle, button);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "no box shows " << text << "\n" << program.errors();
    return false;
}

// The dialog's texts as one line (the status and the list wrap theirs).
std::string dialog_text(testing_support::WindowProgram& program) {
    std::string text = program.text(coruinst::kCaption);
    std::erase(text, '\n');
    return text;
}

bool dialog_shows(testing_support::WindowProgram& program, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until) {
        if (dialog_text(program).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The user's database and samples, there before the suite is installed, and other settings.
void make_users_home(const install_test::Home& home) {
    const std::string documents = home.data + "/corvane";
    fs::create_directories(documents);
    const auto made =
        install_test::run_in(home, CORVANE_BUILD_BIN_DIR "/ledra-dbtool", {"mkdb", documents + "/ledra72.dat"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    std::ofstream(documents + "/" + reinterpret_cast<const char*>(u8"お気に入り.lqn")) << "the user's names";
    std::ofstream(documents + "/" + reinterpret_cast<const char*>(u8"移動平均.lqg")) << "the user's chart";
    fs::create_directories(home.config + "/gtk-3.0");
    std::ofstream(home.config + "/gtk-3.0/settings.ini") << "[Settings]\n";
}

testing_support::ProgramRun install_with_script(const install_test::Home& home, const std::vector<std::string>& args) {
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    std::vector<std::string> all{std::string(source ? source : "") + "/scripts/install.sh", home.prefix};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--build-dir", CORVANE_BUILD_DIR});
    return install_test::run_in(home, "/bin/bash", all);
}

// What the record says the installation placed outside PREFIX (the user's data it keeps aside).
std::vector<std::string> placed_outside(const std::string& prefix) {
    std::vector<std::string> placed;
    std::ifstream in(prefix + "/" + install_record::OutsideFile);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("kept ", 0) != 0 && line.find(' ') != std::string::npos)
            placed.push_back(line.substr(line.find(' ') + 1));
    return placed;
}

// Confirms the uninstaller's dialog and waits for its end; the dialog's text then.
std::string confirm_uninstall(testing_support::WindowSession& session, testing_support::WindowProgram& program) {
    if (!program.wait_for_window(coruinst::kCaption)) return "no dialog: " + program.errors();
    if (!session.click_button(program, coruinst::kCaption, "OK")) return "no OK";
    if (!answer_box(session, program, coruinst::uninstall_string(coruinst::kConfirm).substr(0, 24), "はい")) return "";
    // Statuses 6 and 7 begin alike; the exit code tells them apart.
    if (!dialog_shows(program, coruinst::uninstall_string(coruinst::kStatusStringBase + 6).substr(0, 40)))
        return "no end: " + program.errors();
    return dialog_text(program);
}

// Everything below the home but what was there before the install: none of it may stay.
void expect_home_as_before(const std::map<std::string, std::string>& before, const std::string& home) {
    const auto after = install_test::listing(home);
    for (const auto& [path, content] : after)
        EXPECT_TRUE(before.count(path)) << "left behind: " << path;
    for (const auto& [path, content] : before) {
        auto found = after.find(path);
        ASSERT_NE(found, after.end()) << "gone: " << path;
        EXPECT_TRUE(found->second == content) << "changed: " << path;
    }
}

// Installed with the desktop's folders set, uninstalled from a session without them: the
// uninstaller removes what the record names, wherever that is, and the home is as it was.
TEST(InstallRound, ScriptInstallsAndTheUninstallerRemovesOnlyWhatTheInstallPlaced) {
    install_test::Home home = install_test::make_home("round", "home/.local/opt/corvane");
    ASSERT_NO_FATAL_FAILURE(make_users_home(home));
    const auto before_install = install_test::listing(home.home);

    const auto install = install_with_script(home, {"--autostart"});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
    const std::string uninstaller = home.prefix + "/bin/CORUINST";
    ASSERT_TRUE(fs::is_regular_file(home.data + "/applications/corvane/CORUINST.desktop"));
    const std::string startup = home.config + "/autostart/" + launcher::StartupEntry::file_name();
    ASSERT_TRUE(fs::is_regular_file(startup));
    const std::vector<std::string> placed = placed_outside(home.prefix);
    for (const std::string& file :
         {home.data + "/applications/corvane/lumet.desktop", home.data + "/desktop-directories/corvane.directory",
          home.config + "/menus/applications-merged/corvane.menu", home.data + "/mime/packages/corvane-lumetra.xml",
          startup})
        EXPECT_NE(std::find(placed.begin(), placed.end(), file), placed.end()) << file;
    const auto installed = install_test::listing(home.home);

    InstalledEnvironment environment(home, false);
    testing_support::WindowSession session;
    ASSERT_TRUE(session.ready());
    {
        // Moved as a whole: refused, naming the repair, and nothing changes anywhere.
        const std::string moved = home.home + "/.local/opt/moved";
        fs::rename(home.prefix, moved);
        const auto before = install_test::listing(home.home);
        auto& program = session.start(moved + "/bin/CORUINST");
        ASSERT_TRUE(answer_box(session, program, "/bin/corvane-install " + moved, "OK"));
        EXPECT_EQ(program.wait_exit(), coruinst::kExitRefused);
        EXPECT_EQ(install_test::listing(home.home), before);
        fs::rename(moved, home.prefix);
    }
    {
        // Cancelled: nothing changes anywhere.
        auto& program = session.start(uninstaller);
        ASSERT_TRUE(program.wait_for_window(coruinst::kCaption))
            << program.errors() << program.text(coruinst::kAppTitle);
        ASSERT_TRUE(session.click_button(program, coruinst::kCaption, "ｷｬﾝｾﾙ"));
        ASSERT_TRUE(answer_box(session, program, coruinst::uninstall_string(coruinst::kCancelled).substr(0, 24), "OK"));
        EXPECT_EQ(program.wait_exit(), coruinst::kExitCancelled);
        EXPECT_EQ(install_test::listing(home.home), installed);
    }
    // Confirmed: everything the install placed goes; the database and the samples stay, named.
    auto& program = session.start(uninstaller);
    const std::string shown = confirm_uninstall(session, program);
    for (const char8_t* name : {u8"ledra72.dat", u8"お気に入り.lqn", u8"移動平均.lqg"})
        EXPECT_NE(shown.find(coruinst::item_line(coruinst::kUsersData,
                                                 home.data + "/corvane/" + reinterpret_cast<const char*>(name))),
                  std::string::npos)
            << shown;
    EXPECT_TRUE(testing_support::expect_texts_fit(program, coruinst::kCaption));
    ASSERT_TRUE(session.click_button(program, coruinst::kCaption, "OK"));
    EXPECT_EQ(program.wait_exit(), coruinst::kExitDone) << program.errors();

    for (const std::string& file : placed)
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "left: " << file;
    expect_home_as_before(before_install, home.home);
    fs::remove_all(home.root);
}

// Installed with the launcher at login, moved, repaired with the command the uninstaller names
// (from a session without the desktop's folders set), then uninstalled there: the repair moved
// the menu entries and removed the start-up entry of the old place, and the uninstall leaves the
// home as it was.
TEST(InstallRound, MovedAndRepairedInstallLeavesNoStartUpEntry) {
    install_test::Home home = install_test::make_home("moved", "home/.local/opt/corvane");
    ASSERT_NO_FATAL_FAILURE(make_users_home(home));
    const auto before_install = install_test::listing(home.home);
    const auto install = install_with_script(home, {"--autostart"});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
    const std::string old_startup = home.config + "/autostart/" + launcher::StartupEntry::file_name();
    ASSERT_TRUE(fs::is_regular_file(old_startup));

    install_test::Home moved = home;
    moved.prefix = home.home + "/.local/opt/moved";
    fs::rename(home.prefix, moved.prefix);
    const auto repair = install_test::run_in(moved, moved.prefix + "/bin/corvane-install", {moved.prefix}, false);
    ASSERT_EQ(repair.exit_code, 0) << repair.err;
    EXPECT_FALSE(fs::exists(old_startup)) << "the old place's start-up entry goes";
    EXPECT_NE(repair.out.find(platform::text::utf8_to_cp932(old_startup)), std::string::npos)
        << "and is named: " << repair.out;
    EXPECT_FALSE(fs::exists(home.data + "/applications/corvane/lumet.desktop")) << "no menu entry of the old place";
    const std::string bin = fs::canonical(moved.prefix).string() + "/bin/";
    const std::string entry =
        testing_support::read_whole_file(home.home + "/.local/share/applications/corvane/lumet.desktop");
    EXPECT_NE(entry.find("\nExec=\"" + bin + "lumet\" %f\n"), std::string::npos) << entry;
    const std::vector<std::string> placed = placed_outside(moved.prefix);

    InstalledEnvironment environment(moved, false);
    testing_support::WindowSession session;
    ASSERT_TRUE(session.ready());
    auto& program = session.start(moved.prefix + "/bin/CORUINST");
    const std::string shown = confirm_uninstall(session, program);
    EXPECT_NE(shown.find(coruinst::item_line(coruinst::kUsersData, home.data + "/corvane/ledra72.dat")),
              std::string::npos)
        << shown;
    ASSERT_TRUE(session.click_button(program, coruinst::kCaption, "OK"));
    EXPECT_EQ(program.wait_exit(), coruinst::kExitDone) << shown;

    for (const std::string& file : placed)
        EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "left: " << file;
    for (const std::string& folder : {home.config + "/autostart", home.home + "/.config/autostart"})
        EXPECT_FALSE(fs::exists(folder + "/" + launcher::StartupEntry::file_name())) << folder;
    expect_home_as_before(before_install, home.home);
    fs::remove_all(home.root);
}

} // namespace
