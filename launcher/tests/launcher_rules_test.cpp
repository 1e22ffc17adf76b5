#include "engine/file_version.h"
#include "engine/launcher_ids.h"
#include "engine/launcher_rules.h"
#include "engine/launcher_strings.h"
#include "engine/startup_entry.h"

#include <platform/paths.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using namespace launcher;

TEST(WindowPos, ParsesStartModeAndTrayState) {
    struct Case {
        const char* text;
        int left, top, mode, tray;
        bool in_tray;
    } cases[] = {
        {"100,100,2,1", 100, 100, 2, 1, true},  {"100,100,1,0", 100, 100, 1, 0, true},
        {"100,100,0,1", 100, 100, 0, 1, false}, {"100,100,2,0", 100, 100, 2, 0, false},
        {"-5,7,3,1", -5, 7, 3, 1, true},        {"", -32768, -32768, 0, 0, false},
        {"10,20", 10, 20, 0, 0, false},         {"x,1,1,1", -32768, -32768, 0, 0, false},
    };
    for (const auto& c : cases) {
        WindowPos p = WindowPos::parse(c.text);
        EXPECT_EQ(p.left, c.left) << c.text;
        EXPECT_EQ(p.top, c.top) << c.text;
        EXPECT_EQ(p.start_mode, c.mode) << c.text;
        EXPECT_EQ(p.tray, c.tray) << c.text;
        EXPECT_EQ(p.starts_in_tray(), c.in_tray) << c.text;
    }
    EXPECT_EQ((WindowPos{3, -4, 2, 1}.format()), "3,-4,2,1");
}

TEST(WindowPos, StoredPlaceOnlyWhenWhollyOnTheScreen) {
    struct Case {
        int left, top;
        bool fits;
    } cases[] = {{100, 100, true},  {0, 0, true},     {-1, 100, false},  {100, -1, false},       {880, 100, true},
                 {881, 100, false}, {100, 724, true}, {100, 725, false}, {-32768, -32768, false}};
    for (const auto& c : cases)
        EXPECT_EQ(placement_fits(c.left, c.top, 400, 300, 1280, 1024), c.fits) << c.left << "," << c.top;
}

TEST(WindowPos, StartModeChangeKeepsTheOtherNumbers) {
    ASSERT_TRUE(save_window_pos({12, 34, 0, 1}));
    ASSERT_TRUE(save_start_mode(2));
    EXPECT_EQ(platform::settings::get_string(platform::Hive::User, "Software\\Corvane\\CorMenu", "WindowPos"),
              "12,34,2,1");
}

// Running states written as a string: "100000" = only the data manager runs.
std::vector<bool> states(const char* s) {
    std::vector<bool> v;
    for (; *s; ++s)
        v.push_back(*s == '1');
    return v;
}

TEST(ControlStates, FollowWhatRuns) {
    struct Case {
        const char* running;
        const char* enabled;     // program buttons 0..5
        const char* label_shown; // running labels 1..5 (index 0 unused)
        bool data_manager_runs_notice, others_run_notice;
    } cases[] = {
        {"000000", "111111", "000000", false, false}, {"100000", "100000", "000000", true, false},
        {"010010", "011111", "010010", false, true},  {"110000", "100000", "000000", true, false},
        {"000001", "011111", "000001", false, true},
    };
    for (const auto& c : cases) {
        ControlStates s = control_states(states(c.running));
        EXPECT_EQ(s.checked, states(c.running)) << c.running;
        EXPECT_EQ(s.enabled, states(c.enabled)) << c.running;
        EXPECT_EQ(s.label_shown, states(c.label_shown)) << c.running;
        EXPECT_EQ(s.data_manager_runs_notice, c.data_manager_runs_notice) << c.running;
        EXPECT_EQ(s.others_run_notice, c.others_run_notice) << c.running;
    }
}

TEST(ToolTips, StringChosenByState) {
    using namespace control_ids;
    using namespace string_ids;
    using program_ids::button;
    struct Case {
        int control;
        const char* running;
        int string;
    } cases[] = {
        {DataManagerButton, "000000", DataManagerButton},
        {DataManagerButton, "100000", FirstRunningTip},
        {DataManagerButton, "000100", OthersRunTip},
        {button(3), "000100", FirstRunningTip + 3},
        {button(3), "100000", DataManagerRunsTip},
        {SpreadButton, "000000", SpreadButton},
        {SpreadButton, "000001", FirstRunningTip + 5},
        {button(2), "010000", button(2)},
        {ExitButton, "100000", ExitButton},
        {PropertiesButton, "000000", PropertiesButton},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tooltip_string(c.control, states(c.running)), c.string) << c.control;
    EXPECT_EQ(launcher_string(DataManagerRunsTip), "データ管理起動中のため、各アプリケーションは起動できません。");
    EXPECT_EQ(launcher_string(FirstRunningTip + 4),
              "Lumetraは既に起動しています。このボタンを押すと、最前面に表示されます。");
    EXPECT_EQ(launcher_string(SpreadButton), "このボタンを押すと、サヤ取りツール コルスプレッドが起動します。");
}

// A launch comes from the entry's button, tray item or system item, and only for the table's
// entries; the commands beside them launch nothing.
TEST(Commands, LaunchesFindTheirEntry) {
    using namespace program_ids;
    using namespace command_ids;
    struct Case {
        int id;
        int entry; // of a table of six programs; -1: not a launch
    } cases[] = {
        {button(0), 0},           {button(5), 5},
        {button(6), -1},          {button(0) - 1, -1},
        {tray_item(0), 0},        {tray_item(5), 5},
        {tray_item(6), -1},       {tray_item(0) - 1, -1},
        {system_item(0), 0},      {system_item(5), 5},
        {system_item(6), -1},     {system_item(-1), -1},
        {system_item(0) + 1, -1}, {SystemHelp, -1},
        {SystemTrayToggle, -1},   {SystemProperties, -1},
        {SystemVersion, -1},      {TrayToggle, -1},
        {TrayProperties, -1},     {TrayHelp, -1},
        {TrayExit, -1},           {control_ids::ExitButton, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry_of_command(c.id, 6), c.entry) << c.id;
    EXPECT_EQ(entry_of_command(button(1), 1), -1) << "only the table's entries";
}

class TempFolders : public ::testing::Test {
protected:
    std::string root = platform::paths::temp_dir() + "/autostart-test";
    std::string system_dir = root + "/etc/xdg/autostart";
    std::string user_dir = root + "/home/.config/autostart";
    std::string name = StartupEntry::file_name();
    void SetUp() override {
        std::system(("rm -rf '" + root + "' && mkdir -p '" + system_dir + "' '" + user_dir + "'").c_str());
    }
    void write(const std::string& dir, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    bool present(const std::string& dir) {
        struct stat st {};
        return ::stat((dir + "/" + name).c_str(), &st) == 0;
    }
    StartupEntry entry() { return StartupEntry({root + "/nowhere/autostart", system_dir}, user_dir); }
};

const char* kEntry = "[Desktop Entry]\nType=Application\nExec=CorMenu\n";

TEST_F(TempFolders, StartupEntryFoundAndRemoved) {
    EXPECT_EQ(name, platform::text::cp932_to_utf8("相場アプリケーション メニュー") + ".desktop");
    EXPECT_FALSE(entry().exists());

    write(user_dir, kEntry);
    EXPECT_TRUE(entry().exists());
    EXPECT_TRUE(entry().remove());
    EXPECT_FALSE(present(user_dir)) << "the user's entry is deleted";
    EXPECT_FALSE(entry().exists());

    write(system_dir, kEntry);
    EXPECT_TRUE(entry().exists());
    EXPECT_TRUE(entry().remove());
    EXPECT_TRUE(present(system_dir)) << "a system entry stays";
    EXPECT_FALSE(entry().exists()) << "but is hidden by the user's";
    write(user_dir, "[Desktop Entry]\nHidden = false\n");
    EXPECT_TRUE(entry().exists());
}

struct FakeExitHost : ExitHost {
    bool answer_ok = true, remove = false, dont_ask = false;
    int asked = 0;
    int window_left() override { return 40; }
    int window_top() override { return 50; }
    bool in_tray() override { return true; }
    bool ask_startup(bool& r, bool& d) override {
        ++asked;
        r = remove;
        d = dont_ask;
        return answer_ok;
    }
};

TEST_F(TempFolders, ExitRulesAndTheStartupQuestion) {
    struct Case {
        const char* what;
        bool entry;
        int dont_ask_before;
        bool answer_ok, remove, dont_ask;
        bool ends;
        int asked;
        bool entry_after;
        int dont_ask_after;
    } cases[] = {
        {"no entry", false, 0, true, false, false, true, 0, false, 0},
        {"entry, already told", true, 1, true, true, false, true, 0, true, 1},
        {"cancel stays", true, 0, false, true, true, false, 1, true, 0},
        {"remove", true, 0, true, true, false, true, 1, false, 0},
        {"keep and do not ask", true, 0, true, false, true, true, 1, true, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.entry) write(user_dir, kEntry);
        save_dont_ask_startup(c.dont_ask_before);
        save_window_pos({1, 2, 2, 0});
        FakeExitHost host;
        host.answer_ok = c.answer_ok;
        host.remove = c.remove;
        host.dont_ask = c.dont_ask;
        ProgramTable table;
        StartupEntry startup = entry();
        testing_support::MessageBoxRecorder boxes;
        EXPECT_EQ(run_exit_rules(table, host, startup), c.ends) << c.what;
        EXPECT_EQ(host.asked, c.asked) << c.what;
        EXPECT_EQ(startup.exists(), c.entry_after) << c.what;
        EXPECT_EQ(load_dont_ask_startup(), c.dont_ask_after) << c.what;
        EXPECT_EQ(load_window_pos().format(), "40,50,2,1") << c.what;
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST(FileVersion, ReadFromTheFileWithoutRunningIt) {
    std::string bin = platform::paths::suite_bin_dir();
    EXPECT_EQ(file_version_text(bin + "/corvane-stub-window"), "1.2.3.4");
    EXPECT_EQ(file_version_text(bin + "/no-such-program"), "");
    EXPECT_EQ(file_version_text("/bin/sh"), "") << "no version section";
    EXPECT_EQ(file_version_text("/etc/passwd"), "") << "not a program";
}

} // namespace
