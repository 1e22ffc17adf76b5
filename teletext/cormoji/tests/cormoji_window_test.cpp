// The teletext import in the data manager, driven as a user drives it: its settings dialog from
// the settings menu, and the name registration dialog of an import answered from the keyboard.
// Any wx assertion fails the test.
#include "moji_settings.h"
#include "moji_texts.h"

#include <platform/paths.h>
#include <platform/private_profile.h>
#include <platform/settings_store.h>
#include <testing/screen_builder.h>
#include <testing/suite_program.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = "Corﾃﾞｰﾀ管理";
const std::string kSettings = cormoji::texts::SettingsCaption;
const std::string kName = cormoji::texts::NameCaption;
const std::string kBox = cormoji::texts::Caption;
const std::string kRun = "ﾃﾞｰﾀ更新";
constexpr int kHardware = 204, kPort = 203, kChannel = 206, kPrograms = 207;

using testing_support::eventually;

std::string ini() {
    return platform::private_profile::settings_file("CorMoji.ini");
}

std::optional<std::string> property(const char* key) {
    return platform::private_profile::read(ini(), "Properties", key);
}

class CorMojiWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ::setenv("CORVANE_TODAY", "25/03/07", 1);
        platform::settings::delete_tree(platform::Hive::Machine, "Software\\Corvane\\Cor Data Manager\\DailyInc");
        ASSERT_EQ(
            testing_support::run_suite_program("regsvr", {testing_support::suite_bin_dir() + "/../lib/CorMoji.so"})
                .exit_code,
            0);
    }
    void SetUp() override {
        std::remove(ini().c_str());
        ASSERT_TRUE(session_.ready());
        session_.move_pointer(0, 0);
        program_ = &session_.start("cordtmgr");
        main_ = program_->wait_for_window(kMain);
        ASSERT_TRUE(main_);
    }
    void TearDown() override {
        if (!main_) return;
        session_.focus_at(main_->rect.x + 40, main_->rect.y + 40);
        session_.press_keys("alt+f x");
        EXPECT_TRUE(program_->wait_exit());
    }
    // The data menu's submenu (its mnemonic), then the plug-in's item after the download's.
    void choose_plugin_item(const char* submenu) {
        session_.focus_at(main_->rect.x + 40, main_->rect.y + 40);
        session_.press_keys(std::string("alt+d ") + submenu);
        ASSERT_TRUE(program_->wait_until_idle());
        session_.press_keys("Down Return");
    }
    std::optional<testing_support::WindowState> open_settings() {
        choose_plugin_item("p");
        return program_->wait_for_window(kSettings);
    }
    bool enabled(int control) {
        auto state = program_->control(kSettings, control);
        return state && state->enabled;
    }

    WindowSession session_;
    WindowProgram* program_ = nullptr;
    std::optional<testing_support::WindowState> main_;
};

TEST_F(CorMojiWindows, SettingsDialogShowsWritesAndCancels) {
    ASSERT_TRUE(platform::private_profile::write(ini(), "Properties", "Channel", "0"));
    auto dialog = open_settings();
    ASSERT_TRUE(dialog);
    for (int control : {kPort, kChannel, kPrograms})
        EXPECT_TRUE(enabled(control)) << control;
    // Channel 0 names no entry: the first, "01", shows; an empty program list shows the
    // broadcaster's programs.
    ASSERT_TRUE(program_->wait_until_idle());
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    ASSERT_TRUE(source);
    EXPECT_EQ(testing_support::compare_with_reference(session_.capture(dialog->rect),
                                                      std::string(source) +
                                                          "/teletext/cormoji/tests/references/settings_dialog.png"),
              "");

    // The saved capture needs no line: its controls go grey.
    // The choice's list opens in a window of the toolkit's own, which takes the keys.
    const auto before = session_.screen_windows();
    // A drop-down list, whose text is its choice: clicked by its id.
    ASSERT_TRUE(session_.click_control(*program_, kSettings, kHardware));
    ASSERT_TRUE(session_.wait_for_new_window(before));
    ASSERT_TRUE(program_->wait_until_idle());
    session_.press_keys("Down Down Return");
    ASSERT_TRUE(eventually([&] { return !enabled(kPort); }));
    EXPECT_FALSE(enabled(kChannel));
    EXPECT_FALSE(enabled(kPrograms));
    ASSERT_TRUE(session_.click_button(*program_, kSettings, "OK"));
    ASSERT_TRUE(program_->wait_until_gone(kSettings));
    EXPECT_EQ(property("Hardware"), "2");
    EXPECT_EQ(property("Channel"), "1");
    EXPECT_EQ(property("Port"), "/dev/ttyS0");
    EXPECT_EQ(property("Programs"), "101-107 (ﾃﾚﾓ日本系)");

    // Cancel writes nothing.
    ASSERT_TRUE(platform::private_profile::write(ini(), "Properties", "Channel", "7"));
    ASSERT_TRUE(open_settings());
    EXPECT_FALSE(enabled(kPort));
    ASSERT_TRUE(session_.click_button(*program_, kSettings, "ｷｬﾝｾﾙ"));
    ASSERT_TRUE(program_->wait_until_gone(kSettings));
    EXPECT_EQ(property("Channel"), "7");
    EXPECT_EQ(property("Hardware"), "2");
}

TEST_F(CorMojiWindows, UnknownNameIsAnsweredFromTheKeyboard) {
    testing_support::ScreenBuilder screen;
    screen.station1_date("25", "03", "06");
    screen.station1_two_line(4, "パン", {"200", "210", "190", "205", "3"});
    std::ofstream(platform::private_profile::settings_file("moji.txt"), std::ios::binary) << screen.str();
    ASSERT_TRUE(cormoji::MojiSettings(ini()).write_properties({2, "", 1, 5, ""}));

    choose_plugin_item("i");
    auto dialog = program_->wait_for_window(kName);
    ASSERT_TRUE(dialog);
    const std::string texts = program_->text(kName);
    EXPECT_NE(texts.find("パン"), std::string::npos) << texts;
    // The note names the settings file and where it is, and splits no word across its lines.
    for (const char* word : {"CorMoji.ini", "ﾌｧｲﾙを", "ﾜｰﾌﾟﾛ･ｴﾃﾞｨﾀ", "ください。"})
        EXPECT_NE(texts.find(word), std::string::npos) << word << "\n" << texts;
    std::string unwrapped = texts;
    std::erase(unwrapped, '\n');
    EXPECT_NE(unwrapped.find(ini()), std::string::npos) << texts;
    session_.focus_at(dialog->rect.centre_x(), dialog->rect.centre_y());
    // Three digits are refused with the range message.
    session_.press_keys("9 9 9 Return");
    auto box = program_->wait_for_window(kBox);
    ASSERT_TRUE(box);
    EXPECT_NE(program_->text(kBox).find(cormoji::texts::CodeRange), std::string::npos) << program_->text(kBox);
    session_.focus_at(box->rect.centre_x(), box->rect.centre_y());
    session_.press_keys("Return");
    ASSERT_TRUE(program_->wait_until_gone(kBox));
    // Escape asks whether to throw the name's data away; No (the default) keeps the dialog.
    session_.focus_at(dialog->rect.centre_x(), dialog->rect.centre_y());
    session_.press_keys("Escape");
    box = program_->wait_for_window(kBox);
    ASSERT_TRUE(box);
    EXPECT_NE(program_->text(kBox).find("よろしいですか？"), std::string::npos) << program_->text(kBox);
    session_.focus_at(box->rect.centre_x(), box->rect.centre_y());
    session_.press_keys("Return");
    ASSERT_TRUE(program_->wait_until_gone(kBox));
    ASSERT_TRUE(program_->wait_for_window(kName));
    EXPECT_TRUE(testing_support::read_as_screen_reader(*program_));

    session_.focus_at(dialog->rect.centre_x(), dialog->rect.centre_y());
    session_.press_keys("ctrl+a 2 2 0 1 Return");
    ASSERT_TRUE(program_->wait_until_gone(kName));
    ASSERT_TRUE(program_->wait_for_window(kRun));
    ASSERT_TRUE(eventually([&] {
        return program_->text(kRun).find("データの更新を終了しました。") != std::string::npos;
    })) << program_->text(kRun);
    EXPECT_EQ(platform::private_profile::read(ini(), "2200", "2201"), "パン");
    EXPECT_EQ(testing_support::read_whole_file(platform::paths::join(platform::paths::temp_dir(), "stktmp.txt")),
              "2201\t00/00/00\t0\t200\t210\t190\t205\t3\t0\r\n");
    ASSERT_TRUE(session_.click_button(*program_, kRun, "閉じる"));
    EXPECT_TRUE(program_->wait_until_gone(kRun));
}

} // namespace
