// CorMenu driven as a user drives it: real clicks and keys on a screen of the test's own, its
// menus, tray menu, dialogs and message boxes; what it shows is read back through the window
// probe of the test build. Any wx assertion in the launcher fails the test.
#include "cormenu_buttons.h"
#include "engine/launcher_ids.h"
#include "engine/launcher_rules.h"
#include "engine/launcher_strings.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = launcher::kDialogCaption;
const std::string kProperties = "CorMenuのプロパティ";
const std::string kVersions = "Corvane 相場アプリケーション バージョン情報";
const std::string kHelpGap = "ヘルプの不備";
// The system and tray menus' items as the user reads them (the version item's text as the menus give it).
const std::string kVersionItem = "パージョン情報", kIntoTray = "タスクトレイアイコンに入れる";
// The system menu's Minimize and Close (platform::ui's kScMinimize and kScClose; this test
// does not link the toolkit).
constexpr int kScMinimize = 0xF020;
constexpr int kScClose = 0xF060;
using namespace launcher::control_ids;
using namespace launcher::command_ids;
using launcher::program_ids::system_item;
using launcher::program_ids::tray_item;

using testing_support::eventually;

std::vector<int> commands(const std::vector<testing_support::MenuItemState>& items) {
    std::vector<int> result;
    for (const auto& item : items)
        result.push_back(item.separator ? -1 : item.command);
    return result;
}

std::optional<launcher::WindowPos> saved_pos() {
    auto text = platform::settings::get_string(platform::Hive::User, launcher::kSettingsKey, "WindowPos");
    if (!text) return std::nullopt;
    return launcher::WindowPos::parse(*text);
}

class CorMenuAsAUser : public ::testing::Test {
protected:
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, launcher::kSettingsKey); }

    // Opens the main dialog's context menu (the system menu's stand-in).
    std::vector<testing_support::MenuItemState> open_context_menu(WindowSession& session, WindowProgram& menu) {
        auto main = menu.wait_for_window(kMain);
        if (!main) return {};
        session.right_click(main->rect.x + 3, main->rect.y + main->rect.height - 3);
        return menu.wait_for_menu();
    }
};

TEST_F(CorMenuAsAUser, MenusAndDialogsOpenAndClose) {
    WindowSession session({1280, 1024, true});
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = session.start("CorMenu");
    auto main = menu.wait_for_window(kMain);
    ASSERT_TRUE(main);

    auto items = open_context_menu(session, menu);
    EXPECT_EQ(commands(items), (std::vector<int>{system_item(0), system_item(1), system_item(2), system_item(3),
                                                 system_item(4), system_item(5), -1, kScMinimize, -1, SystemProperties,
                                                 -1, SystemVersion, SystemHelp, -1, kScClose}));
    ASSERT_TRUE(session.choose_menu_item(menu, kVersionItem));
    ASSERT_TRUE(menu.wait_for_window(kVersions));
    EXPECT_NE(menu.text(kVersions).find("libLedra"), std::string::npos);
    testing_support::expect_texts_fit(menu, kVersions);
    // No help book beside the program: the gap is reported in a real box.
    ASSERT_TRUE(session.click_button(menu, kVersions, "ヘルプ"));
    ASSERT_TRUE(menu.wait_for_window(kHelpGap));
    EXPECT_NE(menu.text(kHelpGap).find("その項目にはヘルプがありません。"), std::string::npos);
    testing_support::expect_texts_fit(menu, kHelpGap);
    ASSERT_TRUE(session.click_button(menu, kHelpGap, "OK"));
    EXPECT_TRUE(menu.wait_until_gone(kHelpGap));
    ASSERT_TRUE(session.click_button(menu, kVersions, "OK"));
    EXPECT_TRUE(menu.wait_until_gone(kVersions));

    // The properties dialog from its button: "always the tray" kept by OK.
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kPropertiesButton));
    ASSERT_TRUE(menu.wait_for_window(kProperties));
    testing_support::expect_texts_fit(menu, kProperties);
    ASSERT_TRUE(session.click_button(menu, kProperties, "常にタスクトレイアイコン"));
    ASSERT_TRUE(session.click_button(menu, kProperties, "OK"));
    EXPECT_TRUE(menu.wait_until_gone(kProperties));
    ASSERT_TRUE(saved_pos());
    EXPECT_EQ(saved_pos()->start_mode, launcher::AlwaysTray);

    // Into the tray, then the tray icon's menu.
    ASSERT_TRUE(session.tray_ready()) << "trayer draws the tray";
    ASSERT_FALSE(open_context_menu(session, menu).empty());
    ASSERT_TRUE(session.choose_menu_item(menu, kIntoTray));
    ASSERT_TRUE(menu.wait_until_gone(kMain));
    testing_support::Rect tray;
    ASSERT_TRUE(eventually([&] { return (tray = session.tray_area()).width > 0; }));
    session.click(tray.centre_x(), tray.centre_y());
    items = menu.wait_for_menu();
    EXPECT_EQ(commands(items),
              (std::vector<int>{tray_item(0), tray_item(1), tray_item(2), tray_item(3), tray_item(4), tray_item(5), -1,
                                TrayToggle, -1, TrayProperties, -1, TrayVersion, TrayHelp, -1, TrayExit}));
    // The click did not bring the hidden window out of the tray by the back door.
    EXPECT_TRUE(menu.wait_until_gone(kMain, 300));
    ASSERT_TRUE(session.choose_menu_item(menu, kVersionItem));
    ASSERT_TRUE(menu.wait_for_window(kVersions));
    ASSERT_TRUE(session.click_button(menu, kVersions, "OK"));
    EXPECT_TRUE(menu.wait_until_gone(kVersions));

    session.click(tray.centre_x(), tray.centre_y());
    ASSERT_TRUE(session.choose_menu_item(menu, "通常のウィンドウに戻す"));
    ASSERT_TRUE(menu.wait_for_window(kMain));

    // Ended from the tray menu while in the tray: the tray state is what is saved.
    ASSERT_FALSE(open_context_menu(session, menu).empty());
    ASSERT_TRUE(session.choose_menu_item(menu, kIntoTray));
    ASSERT_TRUE(menu.wait_until_gone(kMain));
    session.click(tray.centre_x(), tray.centre_y());
    ASSERT_TRUE(session.choose_menu_item(menu, "CorMenuの終了"));
    EXPECT_EQ(menu.wait_exit(), 0);
    ASSERT_TRUE(saved_pos());
    EXPECT_EQ(saved_pos()->tray, 1);
}

TEST_F(CorMenuAsAUser, MainDialogLooksAsStored) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(0, 0); // no hover highlight, no tool tip
    WindowProgram& menu = session.start("CorMenu");
    auto main = menu.wait_for_window(kMain);
    ASSERT_TRUE(main);
    // The texts are in place once the first timer tick has run: the picture is compared until then.
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    ASSERT_TRUE(source);
    const std::string reference = std::string(source) + "/launcher/tests/references/cormenu_main.png";
    std::string difference;
    eventually([&] {
        difference = testing_support::compare_with_reference(session.capture(main->rect), reference);
        return difference.empty();
    });
    EXPECT_EQ(difference, "");
    testing_support::expect_texts_fit(menu, kMain);
}

// The help window's title names the page it shows (the book's topicN.htm).
std::optional<testing_support::WindowState> help_window(WindowProgram& menu, const std::string& page) {
    std::optional<testing_support::WindowState> found;
    eventually([&] {
        for (auto& w : menu.windows())
            if (w.shown && w.title.find(page) != std::string::npos) found = w;
        return found.has_value();
    });
    return found;
}

TEST_F(CorMenuAsAUser, HelpBookBesideTheProgramOpensAtTheTopicAsked) {
    // A copy of the launcher in a folder of its own, with its book beside it.
    std::string root = platform::paths::temp_dir() + "/suite";
    std::string bin = root + "/bin";
    std::string built = platform::paths::suite_bin_dir();
    std::system(("mkdir -p '" + bin + "' && cp '" + built + "/CorMenu' '" + bin + "/' && ln -sfn '" + built +
                 "/../lib' '" + root + "/lib'")
                    .c_str());
    ASSERT_TRUE(testing_support::write_help_book(
        bin + "/CorMenu.htb",
        {{1, "Using CorMenu", "How to start the programs."},
         {launcher::dialog_ids::PropertiesTopic, "Start-up window", "Choose how CorMenu starts."}}));

    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = session.start(bin + "/CorMenu");
    ASSERT_TRUE(menu.wait_for_window(kMain));
    // The help button: the book's contents.
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kHelpButton));
    auto help = help_window(menu, "Using CorMenu");
    ASSERT_TRUE(help);
    EXPECT_NE(menu.text(help->title).find("How to start the programs."), std::string::npos);

    // The properties dialog's Help button: its topic.
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kPropertiesButton));
    ASSERT_TRUE(menu.wait_for_window(kProperties));
    ASSERT_TRUE(session.click_button(menu, kProperties, "ヘルプ"));
    help = help_window(menu, "Start-up window");
    ASSERT_TRUE(help);
    EXPECT_NE(menu.text(help->title).find("Choose how CorMenu starts."), std::string::npos);
    // A client ends the launcher with the dialog and its help window open (help opened over a
    // modal dialog is modal too, until the user closes it).
    auto peer = platform::find_program_by_name(launcher::kChannelName);
    ASSERT_TRUE(peer);
    EXPECT_EQ(platform::send_request(*peer, {platform::LinkRequestKind::Message, launcher::CloseIfIdle, {}})
                  .value_or(platform::LinkAnswer{})
                  .value,
              1);
    EXPECT_EQ(menu.wait_exit(), 0) << menu.errors().substr(0, 3000);

    // The version dialog's topic is not in the book.
    WindowProgram& again = session.start(bin + "/CorMenu");
    ASSERT_TRUE(again.wait_for_window(kMain));
    ASSERT_TRUE(session.click_button(again, kMain, cormenu_test::kVersionButton));
    ASSERT_TRUE(again.wait_for_window(kVersions));
    ASSERT_TRUE(session.click_button(again, kVersions, "ヘルプ"));
    ASSERT_TRUE(again.wait_for_window(kHelpGap));
    EXPECT_NE(again.text(kHelpGap).find("CorMenu.htb: 1, 0x200b4"), std::string::npos) << again.text(kHelpGap);
    ASSERT_TRUE(session.click_button(again, kHelpGap, "OK"));
    ASSERT_TRUE(session.click_button(again, kVersions, "OK"));
    EXPECT_TRUE(again.wait_until_gone(kVersions));

    peer = platform::find_program_by_name(launcher::kChannelName);
    ASSERT_TRUE(peer);
    EXPECT_EQ(platform::send_request(*peer, {platform::LinkRequestKind::Message, launcher::CloseIfIdle, {}})
                  .value_or(platform::LinkAnswer{})
                  .value,
              1);
    EXPECT_EQ(again.wait_exit(), 0);
}

TEST_F(CorMenuAsAUser, AClientEndsTheLauncherWhateverDialogOrBoxIsOpen) {
    // The programs' folder is empty: a launch fails and says so in a box.
    std::string launcher_path = platform::paths::join(platform::paths::suite_bin_dir(), "CorMenu");
    std::string empty_bin = platform::paths::temp_dir() + "/no-programs";
    std::system(("mkdir -p '" + empty_bin + "'").c_str());
    std::string real_bin = platform::paths::suite_bin_dir();
    ::setenv("CORVANE_BIN_DIR", empty_bin.c_str(), 1);
    struct Case {
        std::string button;
        std::string window;
    } cases[] = {
        {cormenu_test::kPropertiesButton, kProperties},
        {cormenu_test::kVersionButton, kVersions},
        {cormenu_test::kHelpButton, kHelpGap},
        {cormenu_test::kDataManagerButton, launcher::kAppTitle},
    };
    for (const auto& c : cases) {
        platform::settings::delete_tree(platform::Hive::User, launcher::kSettingsKey);
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& menu = session.start(launcher_path);
        ASSERT_TRUE(menu.wait_for_window(kMain));
        ASSERT_TRUE(session.click_button(menu, kMain, c.button));
        ASSERT_TRUE(menu.wait_for_window(c.window)) << c.window;
        if (c.button == cormenu_test::kDataManagerButton) {
            EXPECT_NE(menu.text(c.window).find(launcher::kLaunchFailed), std::string::npos);
        }

        auto peer = platform::find_program_by_name(launcher::kChannelName);
        ASSERT_TRUE(peer);
        auto answer = platform::send_request(*peer, {platform::LinkRequestKind::Message, launcher::CloseIfIdle, {}});
        ASSERT_TRUE(answer) << c.window;
        EXPECT_EQ(answer->value, 1);
        EXPECT_EQ(menu.wait_exit(), 0) << c.window << "\n" << menu.errors();
        EXPECT_TRUE(saved_pos()) << c.window;
        EXPECT_TRUE(menu.errors().empty()) << menu.errors();
    }
    ::setenv("CORVANE_BIN_DIR", real_bin.c_str(), 1);
}

} // namespace
