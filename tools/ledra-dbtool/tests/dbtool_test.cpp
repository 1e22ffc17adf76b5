// ledra-dbtool run as a program, the way scripts and test fixtures use it.
#include "db_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using dbtest::Child;
using dbtest::DbFixtureBuilder;
using ledra::Date;

namespace {

// Starts the program as a separate process for each command and compares its exit code and printed
// text with exact expectations. The fixture's run method does this for all tests, with a settings
// folder that lasts for one test, so a path configured in one cannot reach another. Databases to
// be shown are written by a builder in the test, except the empty ones, which come from the
// program's own mkdb.
std::string dbtool() { return std::string(std::getenv("CORVANE_BIN_DIR")) + "/ledra-dbtool"; }

class DbtoolTest : public ::testing::Test {
protected:
    // googletest makes a new fixture object for each test, so every test starts with no setting
    // stored, as the first check on "where" requires.
    void SetUp() override
    {
        settings = dir.file("settings");
        std::filesystem::create_directory(settings);
    }
    // Runs the tool; returns its exit code, standard output in out.
    int run(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr)
    {
        std::vector<std::string> argv{dbtool()};
        argv.insert(argv.end(), args.begin(), args.end());
        Child child(argv, dir.file("unused.dat"), settings);
        std::string text = child.read_all();
        int code = child.wait();
        // A null out or err means the caller does not want that text. A string passed in is
        // replaced, not appended to, so one variable can serve several runs.
        if (out) *out = text;
        if (err) *err = child.stderr_text();
        return code;
    }
    dbtest::TempDir dir;
    std::string settings;
};

TEST_F(DbtoolTest, MkdbWritesAnEmptyDatabaseOnce)
{
    std::string path = dir.file("empty.dat");
    ASSERT_EQ(run({"mkdb", path}), 0);
    auto bytes = dbtest::read_bytes(path);
    // The three regions added up: 0x4000 + 0x600000 + 0xC0000 = 16384 + 6291456 + 786432. Asserted
    // because the checks below index up to that size.
    ASSERT_EQ(bytes.size(), 7094272u);
    // The end is exclusive, so each region's end is the next one's start.
    auto all = [&](long from, long to, unsigned char v) {
        return std::all_of(bytes.begin() + from, bytes.begin() + to, [v](unsigned char c) { return c == v; });
    };
    EXPECT_TRUE(all(0, 0x4000, 0));
    EXPECT_TRUE(all(0x4000, 0x604000, 0xFF));
    EXPECT_TRUE(all(0x604000, 0x6C4000, 0));
    // Never over an existing file.
    std::string err;
    // The exclusive open refuses the second run, and the system's own error text reaches standard
    // error.
    EXPECT_EQ(run({"mkdb", path}, nullptr, &err), 1);
    EXPECT_NE(err.find("File exists"), std::string::npos);
    EXPECT_EQ(run({"mkdb"}), 2);
}

TEST_F(DbtoolTest, ShowPrintsCalendarInstrumentsAndPrices)
{
    DbFixtureBuilder b;
    b.append_day(Date(2005, 3, 8).value());
    b.append_day(Date(2005, 3, 9).value());
    b.append_day(Date(2005, 3, 10).value());
    b.add_name("8301", "option");
    b.add_name("7203", "toyota");
    b.add_record({.code = "7203", .market = 't', .first = Date(2005, 3, 8).value(), .unit = 100});
    b.add_record({.code = "8301", .market = 'o', .delivery = Date(2005, 3, 11).value(),
                  .first = Date(2005, 3, 8).value(), .strike = -15000});
    // Days fill the calendar from its end: the three dates stand at 8189, 8190 and 8191. Position
    // 8189 is left unset on purpose, to show a day without a record.
    b.set_day(0, 8190, DbFixtureBuilder::untraded(50));
    b.set_day(0, 8191, DbFixtureBuilder::traded(100, 105, 99, 104, 12));
    std::string path = dir.file("show.dat");
    b.write(path);

    std::string out;
    ASSERT_EQ(run({"show", path}, &out), 0);
    EXPECT_EQ(out, "Days: 3  05/03/08 .. 05/03/10\n"
                   "Instruments: 2\n"
                   "Code    Delivery Strike First    Last      Unit PE VE Name\n"
                   "7203.t  00/00/00      0 05/03/08 00/00/00   100  0  0 toyota\n"
                   "8301.o  05/03/11 -15000 05/03/08 00/00/00     1  0  0 option\n");
    // The limit shortens the list but not the count above it, which stays 2.
    ASSERT_EQ(run({"show", path, "-n", "1"}, &out), 0);
    EXPECT_EQ(out, "Days: 3  05/03/08 .. 05/03/10\n"
                   "Instruments: 2\n"
                   "Code    Delivery Strike First    Last      Unit PE VE Name\n"
                   "7203.t  00/00/00      0 05/03/08 00/00/00   100  0  0 toyota\n");
    ASSERT_EQ(run({"show", path, "calendar"}, &out), 0);
    EXPECT_EQ(out, "8189 05/03/08\n8190 05/03/09\n8191 05/03/10\n");
    // The market letter may be left out: "7203" finds 7203.t. The rows show the three kinds of
    // day: dashes for no record, stars with the ex-rights value 50 for a day without trade, and
    // figures for a traded one.
    ASSERT_EQ(run({"show", path, "prices", "7203"}, &out), 0);
    EXPECT_EQ(out, "7203.t\t\t\ttoyota\n"
                   " Pos   Date     Open   High    Low  Close  Volume      OI Ex\n"
                   "8189 05/03/08      -      -      -      -       -       -  -\n"
                   "8190 05/03/09      *      *      *      *       *       * 50\n"
                   "8191 05/03/10    100    105     99    104      12       0  0\n");
    // The month alone, 05/03, finds the delivery of 05/03/11. The negative strike marks a call and
    // is printed as 15000C. With -n 1 only the last position, 8191, remains.
    ASSERT_EQ(run({"show", path, "prices", "8301.o", "05/03", "-15000", "-n", "1"}, &out), 0);
    EXPECT_EQ(out, "8301.o\t05/03/11\t15000C\toption\n"
                   " Pos   Date     Open   High    Low  Close  Volume      OI Ex\n"
                   "8191 05/03/10      -      -      -      -       -       -  -\n");
    std::string err;
    EXPECT_EQ(run({"show", path, "prices", "9999"}, &out, &err), 1);
    // Compared whole, so any further output on standard error would also fail the test.
    EXPECT_EQ(err, "ledra-dbtool: no such instrument: 9999\n");
}

TEST_F(DbtoolTest, ConfigureAndWhereUseTheMachineSettingButShowIgnoresIt)
{
    std::string out;
    EXPECT_EQ(run({"where"}, &out), 1);
    EXPECT_EQ(out, "");
    std::string configured = dir.file("configured.dat");
    // One day is enough to tell this database from the empty one shown at the end.
    DbFixtureBuilder one;
    one.append_day(Date(2005, 3, 8).value());
    one.write(configured);
    ASSERT_EQ(run({"configure", configured}), 0);
    ASSERT_EQ(run({"where"}, &out), 0);
    EXPECT_EQ(out, configured + "\n");
    // show reads the file it is given, whatever the settings say.
    std::string empty = dir.file("empty.dat");
    ASSERT_EQ(run({"mkdb", empty}), 0);
    ASSERT_EQ(run({"show", empty}, &out), 0);
    // Exactly the eight characters of "Days: 0" and its line end; had the configured file been
    // read, the count would be 1.
    EXPECT_EQ(out.substr(0, 8), "Days: 0\n");
}

} // namespace
