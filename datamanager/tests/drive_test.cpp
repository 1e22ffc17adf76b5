// The driver and the fake download server as programs, the database checked byte by byte.
#include <platform/process.h>
#include <platform/settings_store.h>

#include <testing/db_file_reader.h>
#include <testing/fake_download_program.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using testing_support::DbFixtureBuilder;

// The fake server and the driver are separate programs, so the address and timeout reach the
// driver through the stored profile. The port is known only once the server is up, so call this
// after checking port() and before starting the driver.
void configure(int port, int timeout) {
    platform::Profile profile("Cor Data Manager");
    profile.write_string("CorhpData", "Host", "127.0.0.1:" + std::to_string(port));
    profile.write_int("CorhpData", "DownloadStock", 1);
    profile.write_int("CorhpData", "Timeout", timeout);
}

TEST(Drive, DownloadWritesTheNewDay) {
    testing_support::FakeDownloadProgram server("block h 25/03/06\n7203 00/00/00 0 2560 2600 2550 2590 41000 0\nend\n");
    ASSERT_NE(server.port(), 0);
    configure(server.port(), 5);
    // The pinned today is one day after the served block, so the outcome does not depend on the
    // clock.
    auto run = testing_support::run_suite_program("cordtmgr-drive", {"--today", "25/03/07", "download"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // Both lines are searched as one string, so the 100 must come directly after the closing
    // status.
    EXPECT_NE(run.out.find("status: データの更新を終了しました。\nprogress: 100\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(run.out.size() - 10), "result: 0\n");
    EXPECT_NE(server.output().find("query: GQMFaAMCAhIAAAAAAAAAAA\n"), std::string::npos);

    testing_support::DbFileReader db;
    ASSERT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
    const auto day = DbFixtureBuilder::date(2025, 3, 6);
    EXPECT_TRUE(db.has_day(day));
    auto record = db.day("7203", 0, day);
    ASSERT_TRUE(record);
    // Encoded from the same numbers the server sent, so the stored fields are compared in their
    // encoded form.
    auto expected = DbFixtureBuilder::encode(2560, 2600, 2550, 2590, 41000, 0, 0);
    EXPECT_EQ(record->close, expected.close);
    EXPECT_EQ(record->pcode, expected.pcode);
}

TEST(Drive, ResultsAndExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        std::string tail;
    };
    // In this table a well-formed command that fails exits with 1, while a bad command line exits
    // with 2: no command, a missing date, an unknown option or an impossible date. An empty tail
    // means that just the exit code is checked.
    const Case cases[] = {
        {{"register", "25/03/05"}, 1, "result: 1\n"},
        {{"purge", "25/03/04"}, 1, "result: 1\n"},
        {{"import", "missing.txt", "25/03/05"}, 1, ""},
        {{}, 2, ""},
        {{"register"}, 2, ""},
        {{"import", "x", "25/03/05", "--later"}, 2, ""},
        {{"--today", "99/99/99", "download"}, 2, ""},
    };
    for (const Case& c : cases) {
        auto run = testing_support::run_suite_program("cordtmgr-drive", c.args);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
        if (!c.tail.empty()) {
            // Sizes are unsigned, so this has to stop the test before the subtraction below could
            // wrap.
            ASSERT_GE(run.out.size(), c.tail.size());
            EXPECT_EQ(run.out.substr(run.out.size() - c.tail.size()), c.tail);
        }
    }
}

TEST(Drive, InterruptCancelsTheRun) {
    testing_support::FakeDownloadProgram server("block h 25/03/06 stall\n7203 00/00/00 0 1 1 1 1 1 0\nend\n");
    ASSERT_NE(server.port(), 0);
    configure(server.port(), 1);
    // Started directly because the test needs the pid while the driver is still running; its
    // output goes to a file for reading afterwards.
    platform::SpawnOptions options;
    options.stdout_path = "drive.out";
    auto drive = platform::Process::start(testing_support::suite_bin_dir() + "/cordtmgr-drive",
                                          {"cordtmgr-drive", "--today", "25/03/07", "download"}, options);
    ASSERT_TRUE(drive);
    // Waits up to 1000 x 10 ms, about 10 seconds, for the query to reach the server, so that the
    // signal lands in a running download and not in the start-up.
    for (int i = 0; i < 1000 && server.output().find("query:") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(drive->pid(), SIGINT);
    // Must come before the exit code and drive.out are read, as both are final only once the
    // process has ended.
    ASSERT_EQ(drive->wait_for(20000), platform::WaitResult::Ended);
    EXPECT_EQ(drive->exit_code(), 1);
    std::string out = testing_support::read_whole_file("drive.out");
    EXPECT_NE(out.find("status: 取り込みを中断しました。\n"), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 10), "cancelled\n");
}

} // namespace
