// The README's way to try the teletext import by hand, as written there: its corvane-sim-tuner
// command serves the shipped capture, the data manager's import (through cordtmgr-drive, with
// the settings and the name answers the README gives) stores the page into a copy of the demo
// database, and the stored prices are the page's. The test itself never loads the library.
#include "readme_capture.h"

#include "moji_settings.h"

#include <platform/paths.h>
#include <platform/private_profile.h>
#include <platform/process.h>
#include <platform/text_encoding.h>
#include <testing/db_file_reader.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using testing_support::DbFixtureBuilder;
using testing_support::read_whole_file;

using namespace cormoji_readme;

TEST(DemoCapture, TheReadmesTeletextCommandImportsTheShippedPage) {
    const std::vector<std::string> command = readme_tuner_command();
    ASSERT_GE(command.size(), 4u) << "README names no corvane-sim-tuner command";
    EXPECT_EQ(command[2], "testing/teletext/demo_capture.txt");
    const std::string readme = read_whole_file(platform::paths::join(source_dir(), "README.md"));

    // The tuner as the README starts it, from the top of the tree.
    const std::string port_file = platform::paths::join(platform::paths::temp_dir(), "tuner.out");
    std::vector<std::string> args = {"corvane-sim-tuner", command[1],
                                     platform::paths::join(source_dir(), command[2])};
    args.insert(args.end(), command.begin() + 3, command.end());
    platform::SpawnOptions options;
    options.stdout_path = port_file;
    options.stderr_path = platform::paths::join(platform::paths::temp_dir(), "tuner.err");
    auto tuner = platform::Process::start(testing_support::suite_bin_dir() + "/corvane-sim-tuner", args, options);
    ASSERT_TRUE(tuner);
    std::string port;
    for (int waited = 0; port.find('\n') == std::string::npos && waited < 15000 && tuner->running(); waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port = read_whole_file(port_file);
    }
    ASSERT_NE(port.find('\n'), std::string::npos) << read_whole_file(options.stderr_path);
    port.erase(port.find('\n'));

    // The settings the README has the user choose, and its answers to the name questions.
    ASSERT_EQ(testing_support::run_suite_program("regsvr", {testing_support::suite_bin_dir() + "/../lib/CorMoji.so"})
                  .exit_code,
              0);
    const std::string ini = platform::private_profile::settings_file("CorMoji.ini");
    EXPECT_EQ(command[1], "txr");
    EXPECT_NE(readme.find("SYSTEC TXR-301"), std::string::npos);
    // The README is UTF-8; the program's literals are code page 932.
    auto in_readme = [&readme](const std::string& text) {
        return readme.find(platform::text::cp932_to_utf8(text)) != std::string::npos;
    };
    EXPECT_TRUE(in_readme("日経ﾃﾚﾌﾟﾚｽ系"));
    // The program as the settings dialog's list offers it: the broadcaster's whole list, every
    // program of which the tuner serves.
    const std::string programs = "801-827,830-833 (日経ﾃﾚﾌﾟﾚｽ系)";
    EXPECT_TRUE(in_readme(programs));
    EXPECT_EQ(command[3], "801-827,830-833");
    ASSERT_TRUE(cormoji::MojiSettings(ini).write_properties({0, port, 1, 5, programs}));
    cormoji::MojiSettings names(ini);
    for (const PageRecord& record : kPage) {
        EXPECT_TRUE(in_readme(std::string(record.name) + " " + record.code)) << record.code;
        ASSERT_TRUE(names.register_name(std::atoi(record.code), record.name));
    }

    const auto run = testing_support::run_suite_program("cordtmgr-drive", {"plugin", "0"}, 60000);
    EXPECT_NE(run.out.find("result: 0\n"), std::string::npos) << run.out << run.err;
    tuner->terminate();
    tuner->wait_for(5000);

    testing_support::DbFileReader db;
    ASSERT_TRUE(db.load(std::getenv("STOCKDATAPATH")));
    const std::uint16_t day = DbFixtureBuilder::date(2006, 1, 4);
    ASSERT_TRUE(db.has_day(day));
    for (const PageRecord& record : kPage) {
        auto stored = db.day(record.code, 0, day);
        ASSERT_TRUE(stored) << record.code;
        EXPECT_EQ(decoded(stored->open, stored->pcode), record.open) << record.code;
        EXPECT_EQ(decoded(stored->high, stored->pcode), record.high) << record.code;
        EXPECT_EQ(decoded(stored->low, stored->pcode), record.low) << record.code;
        EXPECT_EQ(decoded(stored->close, stored->pcode), record.close) << record.code;
        EXPECT_DOUBLE_EQ(decoded(stored->volume, stored->vcode), record.volume) << record.code;
    }
}

} // namespace
