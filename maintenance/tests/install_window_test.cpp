// The installed launcher, started from the install folder, shows its main dialog as stored; and
// the whole round as a user makes it: scripts/install.sh into a folder of the test's own, then
// the installed uninstaller driven through its dialog with the real regsvr on the real modules.
#include "install_session.h"

#include <coruinst/uninstall_strings.h>
#include <coruinst/uninstaller.h>
#include <engine/launcher_strings.h>
#include <install_record/install_record.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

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
// settings folder or program folder of the test.
class InstalledEnvironment {
public:
    explicit InstalledEnvironment(const install_test::Home& home) {
        set("HOME", home.home);
        set("XDG_DATA_HOME", home.data);
        set("XDG_CONFIG_HOME", home.config);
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
                const std::string& text, int button) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        // Message boxes wrap long lines, a long path too: the text is looked for as one line.
        std::string shown = program.wait_for_window(coruinst::kAppTitle, 100) ? program.text(coruinst::kAppTitle) : "";
        std::erase(shown, '\n');
        if (shown.find(text) != std::string::npos)
            return session.click_control(program, coruinst::kAppTitle, button);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "no box shows " << text << "\n" << program.errors();
    return false;
}

bool dialog_shows(testing_support::WindowProgram& program, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until) {
        if (program.text(coruinst::kCaption).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(InstallRound, ScriptInstallsAndTheUninstallerRemovesOnlyWhatTheInstallPlaced) {
    install_test::Home home = install_test::make_home("round", "home/.local/opt/corvane");
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    ASSERT_TRUE(source);
    // The user's database and samples, there before the suite is installed, and other settings.
    const std::string documents = home.data + "/corvane";
    fs::create_directories(documents);
    const auto made =
        install_test::run_in(home, CORVANE_BUILD_BIN_DIR "/ledra-dbtool", {"mkdb", documents + "/ledra72.dat"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    std::ofstream(documents + "/" + reinterpret_cast<const char*>(u8"お気に入り.lqn")) << "the user's names";
    std::ofstream(documents + "/" + reinterpret_cast<const char*>(u8"移動平均.lqg")) << "the user's chart";
    fs::create_directories(home.config + "/gtk-3.0");
    std::ofstream(home.config + "/gtk-3.0/settings.ini") << "[Settings]\n";
    const auto before_install = install_test::listing(home.home);

    const auto install = install_test::run_in(
        home, "/bin/bash",
        {std::string(source) + "/scripts/install.sh", home.prefix, "--autostart", "--build-dir", CORVANE_BUILD_DIR});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
    const std::string uninstaller = home.prefix + "/bin/CORUINST";
    ASSERT_TRUE(fs::is_regular_file(home.data + "/applications/corvane/CORUINST.desktop"));
    const std::string notes = home.prefix + "/share/corvane/my-notes.txt";
    std::ofstream(notes) << "the user's own file";
    const auto installed = install_test::listing(home.home);

    InstalledEnvironment environment(home);
    testing_support::WindowSession session;
    ASSERT_TRUE(session.ready());
    {
        // Moved as a whole: refused, naming the repair, and nothing changes anywhere.
        const std::string moved = home.home + "/.local/opt/moved";
        fs::rename(home.prefix, moved);
        const auto before = install_test::listing(home.home);
        auto& program = session.start(moved + "/bin/CORUINST");
        ASSERT_TRUE(answer_box(session, program, "/bin/corvane-install " + moved, 1));
        EXPECT_EQ(program.wait_exit(), coruinst::kExitRefused);
        EXPECT_EQ(install_test::listing(home.home), before);
        fs::rename(moved, home.prefix);
    }
    {
        // Cancelled: nothing changes anywhere.
        auto& program = session.start(uninstaller);
        ASSERT_TRUE(program.wait_for_window(coruinst::kCaption)) << program.errors();
        ASSERT_TRUE(session.click_control(program, coruinst::kCaption, 2));
        ASSERT_TRUE(answer_box(session, program, coruinst::uninstall_string(coruinst::kCancelled).substr(0, 24), 1));
        EXPECT_EQ(program.wait_exit(), coruinst::kExitCancelled);
        EXPECT_EQ(install_test::listing(home.home), installed);
    }
    // Confirmed: everything the install placed goes; the user's file stays and is named.
    auto& program = session.start(uninstaller);
    ASSERT_TRUE(program.wait_for_window(coruinst::kCaption)) << program.errors();
    ASSERT_TRUE(session.click_control(program, coruinst::kCaption, 1));
    ASSERT_TRUE(answer_box(session, program, coruinst::uninstall_string(coruinst::kConfirm).substr(0, 24), 6));
    // Statuses 6 and 7 begin alike; the exit code below tells them apart.
    ASSERT_TRUE(dialog_shows(program, coruinst::uninstall_string(coruinst::kStatusStringBase + 7).substr(0, 40)))
        << program.text(coruinst::kCaption) << program.errors();
    EXPECT_NE(program.text(coruinst::kCaption).find(notes), std::string::npos) << program.text(coruinst::kCaption);
    auto list = program.control(coruinst::kCaption, 1001);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->shown);
    ASSERT_TRUE(session.click_control(program, coruinst::kCaption, 1));
    EXPECT_EQ(program.wait_exit(), coruinst::kExitItemsLeft);

    // What is left is what was there before, and the user's file with the folders that hold it.
    auto expected = before_install;
    for (const std::string& folder : {home.home + "/.local", home.home + "/.local/opt", home.prefix,
                                      home.prefix + "/share", home.prefix + "/share/corvane"})
        expected[folder] = "<folder>";
    expected[notes] = "the user's own file";
    const auto after = install_test::listing(home.home);
    for (const auto& [path, content] : after)
        EXPECT_TRUE(expected.count(path)) << "left behind: " << path;
    for (const auto& [path, content] : expected) {
        auto found = after.find(path);
        ASSERT_NE(found, after.end()) << "gone: " << path;
        EXPECT_TRUE(found->second == content) << "changed: " << path;
    }
    fs::remove_all(home.root);
}

} // namespace
