// `ledra-dbtool build` goes through the library's writer; the byte-level builder works the
// same description out from the file format alone. The two files must be the same.
#include "db_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using dbtest::Child;
using dbtest::DbFixtureBuilder;

namespace {

// Runs the real program on text descriptions and judges it by exit code, error text and the file
// it leaves. The good description is also turned into bytes by a second builder that does not use
// the program, so a mistake would have to be made in both to pass. The bad ones must fail with the
// right line number and leave nothing under the target name. Each test has its own temporary
// folder with an empty settings folder in it.
std::string dbtool() { return std::string(std::getenv("CORVANE_BIN_DIR")) + "/ledra-dbtool"; }

// Several spans meet without overlapping: OLD ends on Friday 03-04 and NEW starts on Monday 03-07,
// F1 ends the day before F2 starts, and C1 the day before C2. F3 overlaps both F1 and F2. The
// calendar skips Monday 03-21, so trading days and weekdays differ as well.
const char Description[] = R"(# spot, futures sharing a slot, options, days without trade or record
days 2005-02-28 2005-03-18
day 2005-03-22
name 7203 トヨタ自動車
name 1001 指数先物
name 8301 指数オプション
instrument T 7203.t 0 0 2005-02-28 0 100
instrument OLD 9999.o 0 0 2005-02-28 2005-03-04
instrument NEW 6758.t 0 0 2005-03-07 0
instrument F1 1001 2005-03-10 0 2005-02-28 2005-03-09
instrument F2 1001 2005-06-09 0 2005-03-10 0
instrument F3 1001 2005-09-08 0 2005-03-01 0
instrument C1 8301.o 2005-03-11 -11500 2005-02-28 2005-03-10
instrument P1 8301.o 2005-03-11 11500 2005-02-28 2005-03-10
instrument C2 8301.o 2005-04-08 -11500 2005-03-11 0
price T 2005-02-28 4000 4050 3990 4020 1234000
notrade T 2005-03-01 50
norecord T 2005-03-02
price T 2005-03-03 4000.5 4050 3990 4020 1234000 0 0
price T 2005-03-04 2010 2030 1990 2000 2500000 0 100
price T 2005-03-22 70001 70001 70001 70001 12345678
price OLD 2005-03-04 12.5 12.5 12.5 12.5 300
price NEW 2005-03-07 1.234 1.25 1.2 1.23 1000
price F1 2005-03-09 11500 11600 11450 11550 55000 120000
price F2 2005-03-10 11500 11600 11450 11550 55000 120000
price F3 2005-03-10 11510 11610 11460 11560 0 10
price C1 2005-03-01 95 100 90 97.5 120 3000
price P1 2005-03-01 5 6 4.5 5.5 120 3000
price C2 2005-03-11 120 125 110 115 12 30
notrade C2 2005-03-14
)";

TEST(DbtoolBuildTest, WriterAndByteLevelBuilderAgree)
{
    dbtest::TempDir dir;
    std::string settings = dir.file("settings");
    std::filesystem::create_directory(settings);
    std::string desc = dir.file("test.desc"), path = dir.file("built.dat");
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before the child opens it.
    std::ofstream(desc) << Description;

    // Nothing is created at "unused.dat"; the tool takes its database from the command line.
    Child child({dbtool(), "build", desc, path}, dir.file("unused.dat"), settings);
    child.read_all();
    ASSERT_EQ(child.wait(), 0) << child.stderr_text();

    std::string error;
    // Takes the text itself, not the file, and reports a refusal through error, which must be
    // checked before the bytes mean anything.
    DbFixtureBuilder want = DbFixtureBuilder::from_description(Description, &error);
    ASSERT_EQ(error, "");
    auto expected = want.bytes();
    auto got = dbtest::read_bytes(path);
    // Must stop the test on a difference: the comparison below runs to the end of got and would
    // read past a shorter expected.
    ASSERT_EQ(got.size(), expected.size());
    auto diff = std::mismatch(got.begin(), got.end(), expected.begin());
    // The offset tells the region at fault: below 0x4000 the calendar, below 0x604000 the index,
    // below 0x6C4000 the names.
    EXPECT_TRUE(diff.first == got.end()) << "first difference at offset 0x" << std::hex << (diff.first - got.begin());

    // The description reads back through the library's own text forms.
    Child show({dbtool(), "show", path}, dir.file("unused.dat"), settings);
    std::string listing = show.read_all();
    EXPECT_EQ(show.wait(), 0);
    // 02-28 to 03-18 is three full weeks, 15 weekdays, and 03-22 makes 16. The nine instruments
    // are T, OLD, NEW, F1 to F3, C1, P1 and C2.
    EXPECT_NE(listing.find("Days: 16  05/02/28 .. 05/03/22\nInstruments: 9\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("7203.t  00/00/00      0 05/02/28 00/00/00   100  1  1 "), std::string::npos) << listing;
}

TEST(DbtoolBuildTest, BadDescriptionsAreRefusedWithTheirLine)
{
    dbtest::TempDir dir;
    std::string settings = dir.file("settings");
    std::filesystem::create_directory(settings);
    // Each message starts with the line number, which pins the error to its line whatever the
    // temporary folder is called. The two ex-rights values are chosen to look good when cut to 16
    // bits: 65586 - 65536 and -65486 + 65536 are both 50, so the range must be checked before
    // narrowing.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"day 2005-03-01\nday 2005-03-01\n", ":2: a day must be later than the newest"},
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-02 0\n", ":2: cannot insert A"},
        {"day 2005-03-01\nprice A 2005-03-01 1 1 1 1 1\n", ":2: unknown instrument A"},
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-01 0\nprice A 2005-03-02 1 1 1 1 1\n",
         ":3: not a trading day"},
        {"frobnicate\n", ":1: unknown item: frobnicate"},
        {"day 2005-02-30\n", ":1: not a date: 2005-02-30"},
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-01 0\nprice A 2005-03-01 1 1 1 1 1 0 65586\n",
         ":3: bad ex-rights value"},
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-01 0\nnotrade A 2005-03-01 -65486\n",
         ":3: bad ex-rights value"},
        // Values no day record holds, and a day whose high is below its low.
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-01 0\nprice A 2005-03-01 1 70000000 1 1 1\n",
         ":3: a value does not fit a day record"},
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-01 0\nprice A 2005-03-01 1 1 1 1 2e10\n",
         ":3: a value does not fit a day record"},
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-01 0\nprice A 2005-03-01 1 1 1 1e30 1\n",
         ":3: a value does not fit a day record"},
        {"day 2005-03-01\ninstrument A 7203 0 0 2005-03-01 0\nprice A 2005-03-01 100 90 95 92 1\n",
         ":3: the high is below the low"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The declarations are evaluated in order, so the increment in the second comes after the
        // first has used n: case 0 gets bad0.desc and bad0.dat.
        std::string desc = dir.file("bad" + std::to_string(n) + ".desc"), path = dir.file("bad" + std::to_string(n++) + ".dat");
        std::ofstream(desc) << c.text;
        Child child({dbtool(), "build", desc, path}, dir.file("unused.dat"), settings);
        child.read_all();
        // 1 and not 2: the command line is right and only the description is wrong.
        EXPECT_EQ(child.wait(), 1) << c.text;
        EXPECT_NE(child.stderr_text().find(c.message), std::string::npos) << child.stderr_text();
        // Looks for the final name only, not for a leftover under the temporary one.
        EXPECT_FALSE(std::filesystem::exists(path)) << "a failed build leaves no file";
    }
}

} // namespace
