// Import plug-in runs through the driver against the scripted test plug-in, registered with
// regsvr; the database is checked from the file.
#include "engine/command_ids.h"

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/settings_store.h>

#include <testing/db_file_reader.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using platform::Hive;
using testing_support::DbFixtureBuilder;
using testing_support::ProgramRun;
using testing_support::run_suite_program;

// Each subkey of this key describes one import plug-in. The tests number the plug-ins by slot: A
// is slot 0 and B is slot 1.
constexpr const char* daily_inc = "Software\\Corvane\\Cor Data Manager\\DailyInc";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string temp_file(const char* name) {
    return platform::paths::join(platform::paths::temp_dir(), name);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PluginDrive : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registration happens once, before the first test, since the program ID
        // TestPlug.Converter has to resolve in the driver processes started later.
        ASSERT_EQ(
            run_suite_program("regsvr", {testing_support::suite_bin_dir() + "/../lib/test_import_plugin.so"}).exit_code,
            0);
    }
    void SetUp() override {
        // Each test starts from these two entries. A is complete; B has no ProgID and spells its
        // value "menuCommand", which the listing still has to find. The tree is deleted first
        // because tests add entries and change values.
        platform::settings::delete_tree(Hive::Machine, daily_inc);
        platform::settings::set_string(Hive::Machine, std::string(daily_inc) + "\\A", "MenuCommand", "テストA");
        platform::settings::set_string(Hive::Machine, std::string(daily_inc) + "\\A", "ProgID", "TestPlug.Converter");
        platform::settings::set_string(Hive::Machine, std::string(daily_inc) + "\\B", "menuCommand", "テストB");
        // An old log would already contain "CDMConvert", and cancelled_run would then send its
        // signal before the new conversion had begun.
        std::remove(log_path().c_str());
    }
    static std::string log_path() { return temp_file("plugin.log"); }
    // The plug-in's script, with its log.
    static void script(const std::string& lines) {
        const std::string path = temp_file("plugin.script");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a driver can read it. The log path goes last, after the lines of the
        // test.
        std::ofstream(path) << lines << "log=" << log_path() << "\n";
        // The variable is set in the test's own process and reaches the plug-in because the driver
        // inherits the environment.
        setenv("CORVANE_TESTPLUG_SCRIPT", path.c_str(), 1);
    }
    static ProgramRun drive(std::vector<std::string> args) { return run_suite_program("cordtmgr-drive", args, 30000); }
    // A run cancelled by SIGINT once the plug-in converts.
    static std::string cancelled_run(const std::vector<std::string>& options) {
        platform::SpawnOptions spawn;
        spawn.stdout_path = temp_file("drive.out");
        // The program is started directly here instead of through run_suite_program, because the
        // test needs its pid while it runs. The argument list therefore includes the program name
        // itself.
        std::vector<std::string> args{"cordtmgr-drive"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"plugin", "0"});
        auto process = platform::Process::start(testing_support::suite_bin_dir() + "/cordtmgr-drive", args, spawn);
        EXPECT_TRUE(process);
        if (!process) return {};
        // The log is polled for up to 1000 rounds of 10 ms, about ten seconds, so that the signal
        // arrives during the conversion and not while the driver is still starting.
        for (int i = 0; i < 1000 && !has(read_file(log_path()), "CDMConvert"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(process->pid(), SIGINT);
        // Waiting for the end before reading makes sure the output file holds the last line, which
        // the cancel test compares.
        EXPECT_EQ(process->wait_for(20000), platform::WaitResult::Ended);
        return read_file(spawn.stdout_path);
    }
};

// The driver's line for a plug-in's menu items: its import and settings commands, its text.
std::string menu_items(int slot, const std::string& text) {
    using namespace datamanager::commands;
    return std::to_string(plugin_import(slot)) + " " + std::to_string(plugin_settings(slot)) + " " + text + "\n";
}

TEST_F(PluginDrive, ListGivesTheMenuItemsAndReportsBrokenEntries) {
    ProgramRun run = drive({"plugins"});
    // B is listed although it has no program ID: the missing value is reported on stderr, but the
    // menu item stays.
    EXPECT_EQ(run.out, menu_items(0, "テストA") + menu_items(1, "テストB"));
    EXPECT_EQ(run.err,
              "Optional Updater: データ変換プログラムの実行に失敗しました。\nB: getting program ID\ncode = 2, 0x2\n");

    // A number where text is expected drops A from the menu. B still appears with the commands of
    // slot 1, so an unusable entry keeps its slot and the others don't move up.
    platform::settings::set_number(Hive::Machine, std::string(daily_inc) + "\\A", "MenuCommand", 5);
    run = drive({"plugins"});
    EXPECT_EQ(run.out, menu_items(1, "テストB"));
    EXPECT_TRUE(has(run.err, "A: getting menu command\ncode = 0, 0x0\n")) << run.err;

    platform::settings::delete_tree(Hive::Machine, daily_inc);
    run = drive({"plugins"});
    EXPECT_EQ(run.out + run.err, "");

    // One plug-in more than there are slots: the last has no menu items.
    constexpr int slots = datamanager::commands::PluginSlots;
    for (int i = 0; i < slots + 1; ++i) {
        // Adding 10 gives the key names two digits from the start, so their text order is also
        // their number order. Without it "P10" would sort before "P2".
        const std::string key = std::string(daily_inc) + "\\P" + std::to_string(i + 10);
        platform::settings::set_string(Hive::Machine, key, "MenuCommand", 'P' + std::to_string(i));
        platform::settings::set_string(Hive::Machine, key, "ProgID", "TestPlug.Converter");
    }
    run = drive({"plugins"});
    EXPECT_TRUE(has(run.out, menu_items(slots - 1, 'P' + std::to_string(slots - 1)))) << run.out;
    EXPECT_FALSE(has(run.out, 'P' + std::to_string(slots))) << run.out;
    // The extra plug-in can't be run by number either: the slots go from 0 to slots - 1, so the
    // number equal to the slot count is refused.
    EXPECT_EQ(drive({"plugin", std::to_string(slots)}).err,
              "cordtmgr-drive: no import plug-in " + std::to_string(slots) + "\n");
}

TEST_F(PluginDrive, RunEndsAsThePluginReturns) {
    struct Case {
        std::string script;
        std::vector<std::string> extra;
        std::string result;
        std::vector<std::string> out, log;
    };
    // This is the path the driver reads the converted lines from, and one expected status message
    // quotes it.
    const std::string work = temp_file("stktmp.txt");
    const std::string line = "line=7203 00/00/00 0 2600 2650 2590 2620 42 0\n";
    // Zero parts of a date are filled in before the question is asked: 0,0,20 becomes 25/03/20,
    // 0,0,3 becomes 25/04/03 and 2025,1,0 becomes 25/01/05. A two-digit year works as well, as
    // 25,3,4 in the last case shows. That case is the one that ends with result 0, so the database
    // check after the loop reads what it wrote.
    const Case cases[] = {
        {"date=-1,-1,-1\n", {}, "result: 2", {"status: 変換オブジェクト内でデータの変換に失敗しました。"}, {}},
        {"date=2025,3,1\n" + line,
         {},
         "result: 3",
         {"status: 25/03/01 は登録されていません。すでに登録されている日付のデータか、25/03/05 "
          "より後のデータを更新できます。\nprogress: 0"},
         {}},
        {"date=0,0,20\n",
         {"--answer-cancel"},
         "result: 257",
         {"question: 25/03/20", "status: 取り込む日付を決定できないため、中断しました。"},
         {}},
        {"date=0,0,3\n", {}, "result: 257", {"question: 25/04/03"}, {}},
        {"date=0,4,1\n", {}, "result: 257", {"question: 25/04/01"}, {}},
        {"date=2025,1,0\n", {}, "result: 257", {"question: 25/01/05"}, {}},
        {"date=2025,3,4\nfail=CDMConvert\n",
         {},
         "result: 1",
         {"status: 変換オブジェクトを呼び出せませんでした。"},
         {"calling CDMConvert TestPlug.Converter: 0x80004005"}},
        {"date=2025,3,4\nfail=CDMInitialize\n",
         {},
         "result: 1",
         {},
         {"calling CDMInitialize TestPlug.Converter: 0x80004005"}},
        {"date=2025,3,4\n", {}, "result: 2", {"status: 作業用のファイル " + work + " が読めません。"}, {}},
        {"date=25,3,4\nprogress=40,-5,101\nduration=500\n" + line,
         {},
         "result: 0",
         {"progress: 40\n", "status: 25/03/04 のデータを更新しています。"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A stale work file never passes for the plug-in's.
        std::ofstream(work) << "7203 00/00/00 0 1 1 1 1 1 0\n";
        // The case that scripts the date 2025,3,4 and no line shows that the stale file is not
        // used: it has to end with result 2 and an unreadable work file, where the old line would
        // have imported a close of 1.
        script(c.script);
        std::vector<std::string> args{"plugin", "0"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ProgramRun run = drive(args);
        EXPECT_TRUE(has(run.out, c.result + "\n")) << run.out << run.err;
        for (const std::string& part : c.out)
            EXPECT_TRUE(has(run.out, part)) << run.out;
        // The last case reports 40, -5 and 101, and only 40 may be shown. In the other cases the
        // check holds trivially.
        EXPECT_FALSE(has(run.out, "progress: -5") || has(run.out, "progress: 101")) << run.out;
        const std::string inclog = read_file(temp_file("inclog.txt"));
        for (const std::string& part : c.log)
            EXPECT_TRUE(has(inclog, part)) << inclog;
    }
    // The result is read from the database file itself, so this check doesn't depend on the code
    // that wrote it.
    testing_support::DbFileReader db;
    ASSERT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
    auto record = db.day("7203", 0, DbFixtureBuilder::date(2025, 3, 4));
    ASSERT_TRUE(record);
    // The record holds encoded prices, so the expected values are made with the same encoder and
    // not compared as plain 2620 and 2650.
    auto expected = DbFixtureBuilder::encode(2600, 2650, 2590, 2620, 42000, 0, 0);
    EXPECT_EQ(record->close, expected.close);
    EXPECT_EQ(record->high, expected.high);
}

TEST_F(PluginDrive, PluginWithoutProgramIdFailsAtCreation) {
    // Slot 1 is B, which has no ProgID. It can be chosen and run, and the failure comes only when
    // the object is created.
    ProgramRun run = drive({"plugin", "1"});
    EXPECT_TRUE(has(run.out, "status: 変換オブジェクトを呼び出せませんでした。\n")) << run.out;
    EXPECT_TRUE(has(run.out, "result: 1\n")) << run.out;
    // The program ID would stand between "creating " and the colon. Here it is empty, so the two
    // meet.
    EXPECT_TRUE(has(read_file(temp_file("inclog.txt")), "creating : 0x800401f3\n"));
}

TEST_F(PluginDrive, CancelActsOnTheValueThePluginLeft) {
    struct Case {
        std::string script;
        std::vector<std::string> options;
        std::string ending;
        std::string log; // what the plug-in saw, "" when nothing
    };
    // The script sets the value that decides how the cancel reaches the plug-in: -1 or an
    // untouched value gives an event, -2 a call of CDMTerminate, and "window" a message. With -3
    // or 123456 nothing is sent and the cancel fails. The last case gets the event but ignores it.
    // The durations matter: 10000 is long enough that the cancel, not the normal end, stops the
    // run, while 1500 outlasts the cancel wait of 200 and still lets the process finish.
    const Case cases[] = {
        {"cancel=-1\nduration=10000\n", {}, "cancelled\n", "event "},
        {"cancel=untouched\nduration=10000\n", {}, "cancelled\n", "event "},
        {"cancel=-2\nduration=10000\n", {}, "cancelled\n", "CDMTerminate "},
        {"cancel=window\nduration=10000\n", {}, "cancelled\n", "message 16 "},
        {"cancel=-3\nduration=1500\n", {"--cancel-wait", "200"}, "cancel failed\n", ""},
        {"cancel=123456\nduration=1500\n", {"--cancel-wait", "200"}, "cancel failed\n", ""},
        {"cancel=-1\nignore=1\nduration=1500\n", {"--cancel-wait", "200"}, "cancel failed\n", "event "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::remove(log_path().c_str());
        // The date -1,-1,-1 makes a conversion that runs to its end count as failed, so a cancel
        // that doesn't work still imports nothing.
        script("date=-1,-1,-1\n" + c.script);
        std::string out = cancelled_run(c.options);
        // The sizes are unsigned: with output shorter than the ending, the subtraction below would
        // wrap and substr would throw instead of reporting a failure.
        ASSERT_GE(out.size(), c.ending.size());
        EXPECT_EQ(out.substr(out.size() - c.ending.size()), c.ending) << out;
        const std::string log = read_file(log_path());
        if (!c.log.empty()) {
            // The leading line break ties the match to the start of a log line, so the word can't
            // be found in the middle of another entry.
            EXPECT_TRUE(has(log, "\n" + c.log)) << log;
        } else {
            EXPECT_FALSE(has(log, "event") || has(log, "message") || has(log, "CDMTerminate")) << log;
        }
        const std::string inclog = read_file(temp_file("inclog.txt"));
        if (c.ending == "cancelled\n") {
            EXPECT_TRUE(has(out, "status: 取り込みを中断しました。\n")) << out;
        } else {
            EXPECT_TRUE(has(inclog, "* 中断の失敗\n")) << inclog;
        }
    }
}

TEST_F(PluginDrive, PluginDialogRunsOnTheWindowThread) {
    script("date=-1,-1,-1\ndialog=1\n");
    ProgramRun run = drive({"plugin", "0"});
    const std::string log = read_file(log_path());
    const std::size_t at = run.out.find("ui thread: ");
    ASSERT_NE(at, std::string::npos) << run.out;
    // "ui thread: " is 11 characters long. For "ui thread: 140" at position 0 the line break is at
    // 14, so the length is 14 - 0 - 11 = 3 and the result is "140".
    const std::string ui = run.out.substr(at + 11, run.out.find('\n', at) - at - 11);
    // The line break after the number keeps thread 14 from matching 140. Together the two checks
    // require the dialog on the window's thread and the conversion on a different one.
    EXPECT_TRUE(has(log, "dialog " + ui + "\n")) << log << run.out;
    EXPECT_FALSE(has(log, "CDMConvert " + ui + "\n")) << log;
}

TEST_F(PluginDrive, SettingsGoThroughTheSetupMethod) {
    // B gets a program ID here because its missing one would be reported on stderr, which this
    // test expects to be empty.
    platform::settings::set_string(Hive::Machine, std::string(daily_inc) + "\\B", "ProgID", "TestPlug.Converter");
    script("");
    ProgramRun run = drive({"plugin-settings", "0"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string handle = run.out.substr(std::string("main window: ").size());
    // The text after the prefix still ends with a line break, which is cut off before the
    // comparison: "42\n" becomes "42". The space after the handle keeps a longer number from
    // matching.
    EXPECT_TRUE(has(read_file(log_path()), "CDMSetup " + handle.substr(0, handle.size() - 1) + " "));
    EXPECT_EQ(run.err, "");

    script("fail=CDMSetup\n");
    EXPECT_EQ(drive({"plugin-settings", "0"}).err, "取り込みの設定: 設定する項目はありません。\n");

    platform::settings::set_string(Hive::Machine, std::string(daily_inc) + "\\A", "ProgID", "TestPlug.Missing");
    // Both numbers are the same 32 bits: 0x800401f3 read as a signed value is -2147221005. A
    // failed creation is reported as an error of the plug-in, unlike the failing CDMSetup above,
    // which is taken to mean that there is nothing to set.
    EXPECT_EQ(drive({"plugin-settings", "0"}).err,
              "Optional Updater: データ変換プログラムの実行に失敗しました。\nTestPlug.Missing: creating\ncode = "
              "-2147221005, 0x800401f3\n");
}

// Last: it adds a day to the calendar the other tests rely on.
TEST_F(PluginDrive, NewerDateIsRegisteredThenImported) {
    // The newest day so far is 25/03/05, so the 6th has to be registered before the line can be
    // written to it.
    script("date=2025,3,6\nline=7203 00/00/00 0 2600 2650 2590 2620 42 0\n");
    ProgramRun run = drive({"plugin", "0"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_TRUE(has(run.out, "status: 新しい日付 25/03/06 を登録しています。\nprogress: 0\n")) << run.out;
    testing_support::DbFileReader db;
    ASSERT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
    EXPECT_TRUE(db.has_day(DbFixtureBuilder::date(2025, 3, 6)));
    EXPECT_TRUE(db.day("7203", 0, DbFixtureBuilder::date(2025, 3, 6)));
}

} // namespace
