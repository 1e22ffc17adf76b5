// morvid-drive's document commands over the described market, run as a program.
#include "docs_fixture.h"

#include <testing/suite_program.h>

namespace {

using morvid::test::DocsTest;
using testing_support::run_suite_program;

TEST_F(DocsTest, DriveDocumentCommands) {
    auto run = run_suite_program("morvid-drive", {"report", "101", "--days", "60"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("title: 101  甲先物 標準モード 標準キザミ (1円/分)\n"
                            "report: 101  甲先物 標準モード 標準キザミ (1円/分)  法示一覧\nfile: C0101\nlines: ",
                            0),
              0u)
        << run.out;

    run = run_suite_program("morvid-drive", {"scan", "05/03/01", "--mode", "581=1"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("file: bc050301\nlines: 4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("result: 1\n"), std::string::npos);

    run = run_suite_program("morvid-drive", {"months", "103", "05/03/16", "--sheet"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("header: 年月日\t05③\t05⑥\t05⑨\nlines: 4\n"), std::string::npos) << run.out;

    run = run_suite_program("morvid-drive",
                            {"optimise", "--from", "55", "--to", "95", "--years", "1", "--abort-after", "8"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("lines: 0\nresult: 2\n"), std::string::npos) << run.out;

    run = run_suite_program("morvid-drive", {"daily", "05/12/30"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("box: この日に値がついた銘柄が存在しません。\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("result: 2\n"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        int exit_code;
    } cases[] = {
        {{"report"}, 2},
        {{"report", "102"}, 1},
        {{"sheet", "101", "--days", "-1"}, 2},
        {{"scan", "05/02/30"}, 2},
        {{"scan", "99/12/31"}, 1},
        {{"scan", "05/03/01", "--answer", "no"}, 1},
        {{"optimise", "--interval", "0"}, 2},
        {{"daily", "05/03/01", "--abort-after", "0"}, 2},
        {{"months", "103"}, 0},
    };
    for (const auto& c : cases) {
        run = run_suite_program("morvid-drive", c.args, 60000);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
}

} // namespace
