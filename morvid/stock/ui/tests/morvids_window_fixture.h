#pragma once
// The fixture of morvids' window tests: the program started on a screen of the test's own with
// its own settings, driven by menus, clicks and keys as a user drives it.
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <thread>

namespace morvids_window {

using testing_support::MenuItemState;
using testing_support::WindowProgram;
using testing_support::WindowSession;
using testing_support::WindowState;

const std::string MAIN = "Morvid株式版";
const std::string SPLASH = "Morvid Splash";
inline constexpr const char* PROFILE_KEY = "Software\\Corvane\\morvid";
const std::string BOX = "morvid";
const std::string SETTINGS = "Morvid  キザミ設定";
constexpr int OK = 1, CANCEL = 2;

template <typename Check> bool Eventually(Check check, int timeout_ms = 15000) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (check()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class MorvidsAsAUser : public ::testing::Test {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        // A lettered code first: the favourites are code texts.
        platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes",
                                       "7203,130");
        ::setenv("CORVANE_TEST_SPLASH_MS", "300", 1);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_TEST_SPLASH_MS");
        for (const auto& peer : platform::list_programs())
            if (peer.pid != ::getpid() && peer.name != "corvane-window-probe") ::kill(peer.pid, SIGKILL);
    }

    // The main window whose title starts with `prefix`, once shown.
    static std::optional<WindowState> MainWindow(WindowProgram& program, const std::string& prefix = MAIN) {
        std::optional<WindowState> found;
        Eventually([&] {
            for (const WindowState& w : program.windows())
                if (w.shown && w.title.rfind(prefix, 0) == 0 && w.title != SPLASH) found = w;
            return found.has_value();
        });
        return found;
    }

    static void RunFromMenu(WindowSession& session, WindowProgram& program, const std::string& key, int command) {
        auto main = MainWindow(program);
        ASSERT_TRUE(main);
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        session.press_keys("alt+" + key);
        const std::vector<MenuItemState> items = program.wait_for_menu();
        std::string keys;
        bool found = false;
        for (const MenuItemState& item : items) {
            if (item.separator || !item.enabled) continue;
            if (item.command == command) {
                found = true;
                break;
            }
            keys += "Down ";
        }
        ASSERT_TRUE(found) << key << " " << command;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        session.press_keys(keys + "Return");
    }

    // Whether a control is on the screen (a hidden one may not be listed at all) or enabled.
    static bool Shown(WindowProgram& program, const std::string& title, int id) {
        const auto control = program.control(title, id);
        return control && control->shown;
    }
    static bool Enabled(WindowProgram& program, const std::string& title, int id) {
        const auto control = program.control(title, id);
        return control && control->enabled;
    }

    // Answers a box with OK after checking its text.
    static void Answer(WindowSession& session, WindowProgram& program, const std::string& text) {
        ASSERT_TRUE(program.wait_for_window(BOX));
        EXPECT_NE(program.text(BOX).find(text), std::string::npos) << program.text(BOX);
        ASSERT_TRUE(session.click_control(program, BOX, OK));
        EXPECT_TRUE(program.wait_until_gone(BOX));
    }

    static void NoAutoOpen() {
        platform::settings::set_number(platform::Hive::User, std::string(PROFILE_KEY) + "\\General", "AutoOpen", 0);
    }

    static void Exit(WindowSession& session, WindowProgram& program) {
        auto main = MainWindow(program);
        ASSERT_TRUE(main);
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        session.press_keys("ctrl+q");
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    }
};

} // namespace morvids_window
