// cordtmgr with import plug-ins, driven as a user drives it: the start-up box of a broken
// entry, the plug-in's item in the import menu, and a run of the test plug-in whose dialog
// comes on the UI thread. Any wx assertion fails the test.
#include "editors/price_edit_ids.h"
#include "ui/rules/control_ids.h"

#include <platform/paths.h>
#include <platform/settings_store.h>
#include <testing/suite_program.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>

namespace {

using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = "Corﾃﾞｰﾀ管理";
const std::string kPluginBox = "Optional Updater";
const std::string kRun = "ﾃﾞｰﾀ更新";
using datamanager::price_edit_ids::IdOpen;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using testing_support::eventually;

TEST(CordtmgrPlugins, MenusRunAndDialogOnTheUiThread) {
    ::setenv("CORVANE_TODAY", "25/03/07", 1);
    ASSERT_EQ(testing_support::run_suite_program("regsvr",
                                                 {testing_support::suite_bin_dir() + "/../lib/test_import_plugin.so"})
                  .exit_code,
              0);
    const std::string key = "Software\\Corvane\\Cor Data Manager\\DailyInc";
    platform::settings::set_string(platform::Hive::Machine, key + "\\A", "MenuCommand", "テストA");
    platform::settings::set_string(platform::Hive::Machine, key + "\\A", "ProgID", "TestPlug.Converter");
    platform::settings::set_string(platform::Hive::Machine, key + "\\B", "menuCommand", "テストB");
    const std::string log = platform::paths::join(platform::paths::temp_dir(), "plugin.log");
    const std::string script = platform::paths::join(platform::paths::temp_dir(), "plugin.script");
    std::ofstream(script) << "date=2025,3,4\nline=7203 00/00/00 0 2600 2650 2590 2620 42 0\nprogress=40\n"
                             "dialog=1\nduration=300\nlog="
                          << log << "\n";
    ::setenv("CORVANE_TESTPLUG_SCRIPT", script.c_str(), 1);

    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = session.start("cordtmgr");
    // The broken entry is told while the menus are built, before the main window shows.
    ASSERT_TRUE(program.wait_for_window(kPluginBox));
    EXPECT_EQ(program.text(kPluginBox)
                  .find("データ変換プログラムの実行に失敗しました。\nB: getting program ID\ncode = 2, 0x2"),
              0u)
        << program.text(kPluginBox);
    ASSERT_TRUE(session.click_button(program, kPluginBox, "OK"));
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);

    session.focus_at(main->rect.x + 40, main->rect.y + 40);
    // The import submenu opens on its first item, "&Corvane"; the plug-in's item follows.
    session.press_keys("alt+d i");
    ASSERT_TRUE(program.wait_until_idle());
    session.press_keys("Down Return");
    ASSERT_TRUE(program.wait_for_window(kRun));
    ASSERT_TRUE(eventually([&] { return contains(program.text(kRun), "データの更新を終了しました。"); }))
        << program.text(kRun);
    // The plug-in's dialog ran on the program's UI thread, its conversion elsewhere.
    const std::string calls = testing_support::read_whole_file(log);
    EXPECT_TRUE(contains(calls, "dialog " + std::to_string(program.pid()) + "\n")) << calls;
    EXPECT_FALSE(contains(calls, "CDMConvert " + std::to_string(program.pid()) + "\n")) << calls;
    ASSERT_TRUE(session.click_button(program, kRun, "閉じる"));
    EXPECT_TRUE(program.wait_until_gone(kRun));

    session.focus_at(main->rect.x + 40, main->rect.y + 40);
    session.press_keys("alt+f x");
    EXPECT_TRUE(program.wait_exit());
    EXPECT_TRUE(session.toolkit_criticals().empty()) << session.toolkit_criticals().front();
}

TEST(CordtmgrPlugins, FourPriceEditorOpensFromTheMenuAndEditsADay) {
    platform::settings::delete_tree(platform::Hive::Machine, "Software\\Corvane\\Cor Data Manager\\DailyInc");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = session.start("cordtmgr");
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    session.focus_at(main->rect.x + 40, main->rect.y + 40);
    session.press_keys("alt+d e f");
    const std::string names = "銘柄選択";
    ASSERT_TRUE(program.wait_for_window(names));
    auto code = program.control(names, cordtmgr::name_ids::Code);
    ASSERT_TRUE(code);
    session.click(code->rect.centre_x(), code->rect.centre_y());
    session.press_keys("ctrl+a 7 2 0 3");
    ASSERT_TRUE(session.click_button(program, names, "OK"));
    EXPECT_TRUE(program.wait_until_gone(names));

    // A click below the rows gives the editor the keys; Enter on its selected cell (the last
    // day's open) opens the day's dialog.
    const std::string prices = "四本値編集";
    ASSERT_TRUE(eventually([&] { return contains(program.text(kMain), "トヨタ自動車"); }));
    ASSERT_TRUE(program.wait_until_idle());
    session.click(main->rect.centre_x(), main->rect.y + main->rect.height * 3 / 4);
    ASSERT_TRUE(program.wait_until_idle());
    session.press_keys("Return");
    auto dialog = program.wait_for_window(prices);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(contains(program.text(prices), "25/03/05")) << program.text(prices);
    // Centred on the editor, which fills the main window below its menus and tool bar.
    EXPECT_NEAR(dialog->rect.centre_x(), main->rect.centre_x(), 20);
    EXPECT_GT(dialog->rect.centre_y(), main->rect.centre_y());
    EXPECT_LT(dialog->rect.centre_y(), main->rect.centre_y() + 60);
    auto open = program.control(prices, IdOpen);
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->enabled);
    ASSERT_TRUE(session.click_button(program, prices, "休場日"));
    ASSERT_TRUE(eventually([&] {
        auto edit = program.control(prices, IdOpen);
        return edit && !edit->enabled;
    }));
    ASSERT_TRUE(session.click_button(program, prices, "キャンセル"));
    EXPECT_TRUE(program.wait_until_gone(prices));
    session.focus_at(main->rect.x + 40, main->rect.y + 40);
    session.press_keys("alt+f x");
    EXPECT_TRUE(program.wait_exit());
    EXPECT_TRUE(session.toolkit_criticals().empty()) << session.toolkit_criticals().front();
}

} // namespace
