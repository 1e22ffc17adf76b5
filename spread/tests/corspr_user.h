#pragma once
// What corspr's window tests share: a fresh profile, the program's menus chosen with the keys as
// a user chooses them, typing into a dialog's control, whether a window is open in the main
// window, the reference pictures, and no other program left running afterwards.
#include "rules/dialog_ids.h"
#include "views/spread_commands.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/suite_program.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

namespace corspr_user {

using testing_support::WindowProgram;
using testing_support::WindowSession;

inline const std::string kMain = "Cor Spread";
inline const std::string kActionList = "ｱｸｼｮﾝﾘｽﾄ";
inline const char* kProfileKey = "Software\\Corvane\\Cor Spread";
// Menu items as the user reads them.
inline const std::string kFileClose = "閉じる", kExit = "ｱﾌﾟﾘｹｰｼｮﾝの終了";

using testing_support::eventually;
using testing_support::pause;
using testing_support::type_into;

using testing_support::read_whole_file;

inline std::string reference(const std::string& name) {
    return platform::paths::join(std::getenv("CORVANE_SOURCE_DIR"), "spread/tests/references/" + name + ".png");
}

class CorsprUser : public ::testing::Test {
protected:
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, kProfileKey); }
    void TearDown() override { testing_support::end_other_programs(); }

    // Chooses the item of a menu of the main window's menu bar that reads `label`, with the keys.
    static void choose_from_menu(WindowSession& session, WindowProgram& program, const std::string& key,
                                 const std::string& label) {
        testing_support::choose_from_menu(session, program, kMain, key, label);
    }

    // Whether the file menu offers 閉じる: a window is open in the main window.
    bool window_open(WindowSession& session, WindowProgram& program) {
        const auto items = testing_support::open_menu(session, program, kMain, "f");
        const bool found = testing_support::item_reading(items, kFileClose).has_value();
        session.press_keys("Escape");
        EXPECT_TRUE(program.wait_until_idle());
        return found;
    }

    // Started with the action list switched off.
    WindowProgram& start_quietly(WindowSession& session) {
        platform::Profile("Cor Spread").write_string("ActionList", "ShowOnBoot", "no");
        WindowProgram& program = session.start("corspr");
        EXPECT_TRUE(program.wait_for_window(kMain)) << program.errors().substr(0, 3000);
        EXPECT_TRUE(program.wait_until_idle());
        return program;
    }

    void exit_through_menu(WindowSession& session, WindowProgram& program) {
        choose_from_menu(session, program, "f", kExit);
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    }

    void no_faults(WindowSession& session) {
        EXPECT_TRUE(session.wx_assertions().empty());
        EXPECT_TRUE(session.toolkit_criticals().empty());
    }
};

} // namespace corspr_user
