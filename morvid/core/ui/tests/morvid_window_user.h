#pragma once
// What the window tests of both editions do as a user: wait for the main window past the splash,
// choose from the menu bar with the keys (testing/user_actions.h), answer boxes and end the program. Each edition's
// fixture derives from MorvidUser with its main window's title.
#include <platform/program_link.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace morvid_window {

using testing_support::MenuItemState;
using testing_support::WindowProgram;
using testing_support::WindowSession;
using testing_support::WindowState;

inline const std::string SPLASH = "Morvid Splash";
inline constexpr int OK = 1, CANCEL = 2;

using testing_support::eventually;

template <const std::string& Main> class MorvidUser : public ::testing::Test {
protected:
    void TearDown() override {
        ::unsetenv("CORVANE_TEST_SPLASH_MS");
        testing_support::end_other_programs();
    }

    // The main window whose title starts with `prefix`, once shown.
    static std::optional<WindowState> MainWindow(WindowProgram& program, const std::string& prefix = Main) {
        std::optional<WindowState> found;
        eventually([&] {
            for (const WindowState& w : program.windows())
                if (w.shown && w.title.rfind(prefix, 0) == 0 && w.title != SPLASH) found = w;
            return found.has_value();
        });
        return found;
    }

    // Opens a menu of the main window's menu bar with its mnemonic; its items as shown.
    static std::vector<MenuItemState> OpenMenu(WindowSession& session, WindowProgram& program, const std::string& key) {
        auto main = MainWindow(program);
        if (!main) return {};
        return testing_support::open_menu(session, program, *main, key);
    }

    // Chooses an item of a menu of the main window's menu bar with the keys.
    static void RunFromMenu(WindowSession& session, WindowProgram& program, const std::string& key, int command) {
        auto main = MainWindow(program);
        ASSERT_TRUE(main);
        testing_support::choose_from_menu(session, program, *main, key, command);
    }

    // Answers a box with OK after checking its text.
    static void Answer(WindowSession& session, WindowProgram& program, const std::string& caption,
                       const std::string& text) {
        ASSERT_TRUE(program.wait_for_window(caption)) << caption;
        EXPECT_NE(program.text(caption).find(text), std::string::npos) << program.text(caption);
        ASSERT_TRUE(session.click_control(program, caption, OK));
        EXPECT_TRUE(program.wait_until_gone(caption));
    }

    static void Exit(WindowSession& session, WindowProgram& program) {
        auto main = MainWindow(program);
        ASSERT_TRUE(main);
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        session.press_keys("ctrl+q");
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    }
};

} // namespace morvid_window
