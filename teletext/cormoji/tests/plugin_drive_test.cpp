// CorMoji as the data manager uses it: registered with regsvr, called by cordtmgr-drive (no
// toolkit: its dialogs go to standard error) against simulated tuners and saved captures; the
// database is checked from the file. The test itself never loads the library.
#include "moji_settings.h"
#include "moji_texts.h"

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/private_profile.h>
#include <platform/settings_store.h>
#include <testing/db_file_reader.h>
#include <testing/moji_page_encoder.h>
#include <testing/screen_builder.h>
#include <testing/simulated_tuner.h>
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
using testing_support::MojiPageEncoder;
using testing_support::ProgramRun;
using testing_support::run_suite_program;
using testing_support::ScreenBuilder;
using testing_support::SimulatedTuner;

// What the import leaves in the work file for the row of glass_screen: the name has become its
// code 1301, and the five numbers follow in screen order, with 12.05 kept as printed. The date
// field stays 00/00/00 even when the page is dated, so the day has to be checked in the database.
constexpr const char* GlassLine = "1301\t00/00/00\t0\t1010\t1030\t1000\t1020\t12.05\t0\r\n";
// Must equal the class id that the library registers: the registration test expects it as the
// ProgID's CLSID value and builds the class key's path from it.
const std::string clsid = "{EE79E1F0-8C5C-11D1-B8FE-52544C010619}";
const std::string plugin_key = "Software\\Corvane\\Cor Data Manager\\DailyInc\\CorMoji";

std::string module_path() {
    return testing_support::suite_bin_dir() + "/../lib/CorMoji.so";
}

std::string temp_file(const char* name) {
    return platform::paths::join(platform::paths::temp_dir(), name);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The row's name is the one SetUp registers as 1301, so importing this screen raises no name
// question. The layout is station 1's, which is also the default station of settings().
std::string glass_screen(bool dated = true) {
    ScreenBuilder screen;
    if (dated) screen.station1_date("25", "03", "06");
    screen.station1_two_line(4, "ガラス", {"1010", "1030", "1000", "1020", "12.05"});
    return screen.str();
}

// Encodes a screen as the blocks a simulated tuner sends; a saved capture takes the screen text
// itself.
std::vector<std::uint8_t> page_of(const std::string& screen) {
    MojiPageEncoder page;
    page.screen(screen);
    return page.blocks();
}

// The programs under test run as separate processes, so a test can reach them only through files,
// the registered keys and the environment they inherit. The library is registered once for the
// whole suite, and a test that removes the registration has to put it back.
class CorMojiPlugin : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(run_suite_program("regsvr", {module_path()}).exit_code, 0); }
    // Settings, capture and work file are removed so that nothing left by an earlier test can pass
    // for this one's result, and "no capture" really has none. The variables are cleared because
    // setenv lasts for the whole test process and would pass one test's script or short waits on
    // to the next test's programs.
    void SetUp() override {
        std::remove(ini().c_str());
        std::remove(capture().c_str());
        std::remove(work_file().c_str());
        ASSERT_TRUE(platform::private_profile::write(ini(), "1300", "1301", "ガラス"));
        ::unsetenv("CORVANE_MOJI_UI_SCRIPT");
        ::unsetenv("CORVANE_MOJI_TRIES");
        ::unsetenv("CORVANE_MOJI_WAIT_MS");
    }
    static std::string ini() { return platform::private_profile::settings_file("CorMoji.ini"); }
    static std::string capture() { return platform::private_profile::settings_file("moji.txt"); }
    static std::string work_file() { return temp_file("stktmp.txt"); }
    // The station has to match the layout of the screen being imported: 1 for station1 screens, 0
    // for station0 ones. Hardware 2 reads the capture file, so its callers leave port and programs
    // empty.
    static void settings(int hardware, const std::string& port, const std::string& programs, int station = 1) {
        cormoji::Properties p{hardware, port, station, 5, programs};
        ASSERT_TRUE(cormoji::MojiSettings(ini()).write_properties(p));
    }
    static ProgramRun drive(std::vector<std::string> args) { return run_suite_program("cordtmgr-drive", args, 60000); }
    // Failures wait 3 x 20 ms instead of 50 x 200 ms (the test build reads these).
    static void short_waits() {
        ::setenv("CORVANE_MOJI_TRIES", "3", 1);
        ::setenv("CORVANE_MOJI_WAIT_MS", "20", 1);
    }
    // The page's 25/03/06 must be stored as 6 March 2025. The expected prices go through the same
    // encoding as the stored ones, so the raw fields can be compared without decoding. A failed
    // ASSERT leaves only this function, not the calling test, which is why the tests call it last.
    static void expect_imported() {
        testing_support::DbFileReader db;
        ASSERT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
        EXPECT_TRUE(db.has_day(DbFixtureBuilder::date(2025, 3, 6)));
        auto record = db.day("1301", 0, DbFixtureBuilder::date(2025, 3, 6));
        ASSERT_TRUE(record);
        const auto expected = DbFixtureBuilder::encode(1010, 1030, 1000, 1020, 12050, 0, 0);
        EXPECT_EQ(record->open, expected.open);
        EXPECT_EQ(record->close, expected.close);
    }
};

TEST_F(CorMojiPlugin, RegistrationKeysAndTheirRemoval) {
    using platform::settings::get_string;
    using platform::settings::key_exists;
    const std::string classes = "Software\\Classes\\";
    EXPECT_EQ(get_string(Hive::Machine, plugin_key, "menuCommand"), "文字放送");
    EXPECT_EQ(get_string(Hive::Machine, plugin_key, "menuPrompt"), "文字放送から取り込み");
    EXPECT_EQ(get_string(Hive::Machine, plugin_key, "ProgID"), "CorMoji.CorMoji.1");
    EXPECT_EQ(get_string(Hive::Machine, classes + "CorMoji.CorMoji.1", ""), "CorMoji Class");
    EXPECT_EQ(get_string(Hive::Machine, classes + "CorMoji.CorMoji.1\\CLSID", ""), clsid);
    EXPECT_EQ(get_string(Hive::Machine, classes + "CorMoji.CorMoji", ""), "CorMoji Class");
    EXPECT_EQ(get_string(Hive::Machine, classes + "CorMoji.CorMoji\\CurVer", ""), "CorMoji.CorMoji.1");
    const std::string key = classes + "CLSID\\" + clsid;
    EXPECT_EQ(get_string(Hive::Machine, key, ""), "CorMoji Class");
    EXPECT_EQ(get_string(Hive::Machine, key + "\\ProgID", ""), "CorMoji.CorMoji.1");
    EXPECT_EQ(get_string(Hive::Machine, key + "\\VersionIndependentProgID", ""), "CorMoji.CorMoji");
    EXPECT_TRUE(key_exists(Hive::Machine, key + "\\Programmable"));
    EXPECT_TRUE(has(get_string(Hive::Machine, key + "\\InprocServer32", "").value_or(""), "CorMoji.so"));
    EXPECT_EQ(get_string(Hive::Machine, key + "\\InprocServer32", "ThreadingModel"), "Free");
    const std::string library = classes + "TypeLib\\{EE79E1E0-8C5C-11D1-B8FE-52544C010619}";
    EXPECT_EQ(get_string(Hive::Machine, library + "\\1.0", ""), "CorMoji 1.0 Type Library");

    // The data manager lists it; the object tells it to cancel through the event.
    EXPECT_EQ(drive({"plugins"}).out, "32844 32854 文字放送\n");
    const ProgramRun call = run_suite_program("comcall", {"CorMoji.CorMoji.1", "CDMInitialize", "0", "1124", "7"});
    EXPECT_EQ(call.exit_code, 0) << call.err;
    EXPECT_TRUE(has(call.out, "CDMInitialize.hwnd_close = -1")) << call.out;

    // Removal must take the keys of this class, its type library and the plug-in entry, after
    // which the data manager lists nothing.
    ASSERT_EQ(run_suite_program("regsvr", {"-u", module_path()}).exit_code, 0);
    for (const std::string& gone : {plugin_key, classes + "CorMoji.CorMoji.1", classes + "CorMoji.CorMoji", key, library})
        EXPECT_FALSE(key_exists(Hive::Machine, gone)) << gone;
    // The CLSID key is shared with other classes, so removal may delete only this class's key
    // beneath it.
    EXPECT_TRUE(key_exists(Hive::Machine, classes + "CLSID"));
    EXPECT_EQ(drive({"plugins"}).out, "");
    // The suite's setup does not run again, so without this the tests that follow would find no
    // plug-in to drive.
    ASSERT_EQ(run_suite_program("regsvr", {module_path()}).exit_code, 0);
}

TEST_F(CorMojiPlugin, ImportsFromEitherTuner) {
    // Hardware 0 is matched with the Txr301 model and 1 with the Kc20w; the same page must give
    // the same work file and record from both.
    for (int hardware : {0, 1}) {
        SCOPED_TRACE(hardware);
        SimulatedTuner tuner(hardware == 0 ? SimulatedTuner::Model::Txr301 : SimulatedTuner::Model::Kc20w);
        ASSERT_TRUE(tuner.ready());
        // The page is served under 801, the one program the settings ask for.
        tuner.add_page(801, 1, page_of(glass_screen()));
        settings(hardware, tuner.port(), "801");
        const ProgramRun run = drive({"plugin", "0"});
        EXPECT_TRUE(has(run.out, "result: 0\n")) << run.out << run.err;
        EXPECT_TRUE(has(run.out, "posted percent: 85\n")) << run.out;
        // Without a toolkit the dialogs go to standard error, so empty output there means that no
        // question and no error was shown.
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(testing_support::read_whole_file(work_file()), GlassLine);
        expect_imported();
    }
}

TEST_F(CorMojiPlugin, DayOnlyPagesAskForTheDate) {
    // The first broadcaster's pages print the day alone.
    ScreenBuilder screen;
    // Only the day "06" is on the page. The year and month have to come from the driver's answer,
    // 25/03/06, and the row must then give the same work line as a fully dated page.
    screen.station0_day("06").station0_column(1, "ガラス", {"1010", "1030", "1000", "1020", "12.05"});
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before the driver starts and reads it.
    std::ofstream(capture(), std::ios::binary) << screen.str();
    settings(2, "", "", 0);
    const ProgramRun run = drive({"plugin", "0", "--answer-date", "25/03/06"});
    EXPECT_TRUE(has(run.out, "question: 25/03/06\n")) << run.out;
    EXPECT_TRUE(has(run.out, "result: 0\n")) << run.out << run.err;
    EXPECT_EQ(testing_support::read_whole_file(work_file()), GlassLine);
}

TEST_F(CorMojiPlugin, ImportsASavedCapture) {
    // A screen with nothing put on it follows the real one: it must neither fail the import nor
    // disturb the record taken from the first.
    std::ofstream(capture(), std::ios::binary) << glass_screen() << ScreenBuilder().str();
    settings(2, "", "");
    const ProgramRun run = drive({"plugin", "0"});
    EXPECT_TRUE(has(run.out, "posted percent: 2\n")) << run.out;
    EXPECT_TRUE(has(run.out, "result: 0\n")) << run.out << run.err;
    expect_imported();
}

TEST_F(CorMojiPlugin, FailuresAreShownAndImportNothing) {
    struct Case {
        const char* what;
        int hardware;
        std::string programs;
        bool silent;
        std::string shown;
    };
    const std::string time_out = std::string("文字放送受信  ｴﾗｰ: ") + cormoji::texts::TimeOut + "\n";
    // Each text is the whole of standard error, compared exactly, so a second message would fail
    // the case. An empty program list ends in the same time-out as a tuner that never answers. The
    // missing capture names the path it looked for, and unknown hardware shows its message without
    // the receiver's prefix.
    const Case cases[] = {
        {"silent tuner", 0, "801", true, time_out},
        {"no programs", 1, "", false, time_out},
        {"no capture", 2, "", false,
         std::string("文字放送受信  ｴﾗｰ: ") + cormoji::texts::NoCapture + "\r\n   " + capture() + "\n"},
        {"unknown hardware", 5, "801", false, std::string(cormoji::texts::InternalError) + "\n"},
    };
    // Must come before the driver starts, since a child process gets its environment at that
    // moment. The next SetUp undoes it.
    short_waits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedTuner::Knobs knobs;
        knobs.silent = c.silent;
        // Made for every case, even those that never talk to it, so that the settings always hold
        // a real port and only the case's own cause can fail.
        SimulatedTuner tuner(SimulatedTuner::Model::Txr301, knobs);
        settings(c.hardware, tuner.port(), c.programs);
        const ProgramRun run = drive({"plugin", "0"});
        EXPECT_EQ(run.err, c.shown);
        EXPECT_TRUE(has(run.out, "status: 変換オブジェクト内でデータの変換に失敗しました。\n")) << run.out;
        // A failed conversion ends with result 2, where a finished import gives 0.
        EXPECT_TRUE(has(run.out, "result: 2\n")) << run.out;
    }
}

#ifdef CORVANE_TEST_HOOKS
TEST_F(CorMojiPlugin, UnknownNamesAreAskedInTurn) {
    ScreenBuilder screen;
    screen.station1_date("25", "03", "06");
    // Neither name is in the settings file, as SetUp registers only the name for 1301, so both
    // rows have to be asked about.
    screen.station1_two_line(4, "パン", {"200", "210", "190", "205", "3"});
    screen.station1_two_line(8, "ケーキ", {"300", "310", "290", "305", "4"});
    std::ofstream(capture(), std::ios::binary) << screen.str();
    settings(2, "", "");
    const std::string script = temp_file("ui.script"), log = temp_file("ui.log");
    // The answers are used in order: 2201 goes to the first name, and "none" refuses the second.
    std::ofstream(script) << "code=2201\ncode=none\n";
    // The log is compared whole, so it may hold only this run's questions.
    std::remove(log.c_str());
    ::setenv("CORVANE_MOJI_UI_SCRIPT", script.c_str(), 1);
    ::setenv("CORVANE_MOJI_UI_LOG", log.c_str(), 1);
    const ProgramRun run = drive({"plugin", "0"});
    EXPECT_TRUE(has(run.out, "result: 0\n")) << run.out << run.err;
    EXPECT_EQ(testing_support::read_whole_file(log), "name パン\nname ケーキ\n");
    // The refused name's row is left out while the import still succeeds, so one line remains of
    // the two rows. The accepted name is also registered, under 2200 as the hundred of 2201, so a
    // later import need not ask again.
    EXPECT_EQ(testing_support::read_whole_file(work_file()), "2201\t00/00/00\t0\t200\t210\t190\t205\t3\t0\r\n");
    EXPECT_EQ(platform::private_profile::read(ini(), "2200", "2201"), "パン");
}

TEST_F(CorMojiPlugin, CancelWhileReceivingEndsWithoutADialog) {
    SimulatedTuner::Knobs knobs;
    // A tuner that never answers keeps the receiver retrying. The short waits are left off here,
    // because 3 tries of 20 ms could run out in a time-out before the signal arrives.
    knobs.silent = true;
    SimulatedTuner tuner(SimulatedTuner::Model::Txr301, knobs);
    settings(0, tuner.port(), "801");
    platform::SpawnOptions spawn;
    spawn.stdout_path = temp_file("drive.out");
    spawn.stderr_path = temp_file("drive.err");
    // Started directly because run_suite_program returns a finished run, and this one has to be
    // interrupted midway. The argument list therefore includes the program's own name first.
    auto process = platform::Process::start(testing_support::suite_bin_dir() + "/cordtmgr-drive",
                                            {"cordtmgr-drive", "plugin", "0"}, spawn);
    ASSERT_TRUE(process);
    // The first command at the tuner shows that receiving has begun; a signal sent sooner could
    // end the driver before there was an import to cancel. The loop gives up after 1000 waits of
    // 10 ms, about 10 seconds.
    for (int i = 0; i < 1000 && tuner.commands().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(tuner.commands().empty());
    ::kill(process->pid(), SIGINT);
    // The driver has to end by itself after the signal, within 20 seconds.
    ASSERT_EQ(process->wait_for(20000), platform::WaitResult::Ended);
    const std::string out = testing_support::read_whole_file(spawn.stdout_path);
    EXPECT_TRUE(has(out, "cancelled\n")) << out;
    // A cancel is the user's own choice, so unlike the time-out of a silent tuner it must show no
    // error.
    EXPECT_EQ(testing_support::read_whole_file(spawn.stderr_path), "");
}
#endif

} // namespace
