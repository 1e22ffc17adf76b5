// morvid-drive's stock-edition commands over the described market, run as a program.
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using testing_support::run_suite_program;

// The input as a file in the test's own temporary folder.
std::string input_file(const std::string& name, const std::string& content) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a program is started on it. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Exit codes used throughout: 0 for a run with a result, 1 for a run that has nothing to give, 2
// for arguments or input that are refused.
TEST(MorvidDriveStock, EngineProfitScanOptimiserAndDailyList) {
    const std::string series_a = "100\n100\n100\n105\n110\n104\n100\n110\n121\n125\n118\n112\n115\n110\n85\n95\n130\n";
    auto run = run_suite_program("morvid-drive", {"stock-engine"}, 60000, input_file("series-a.txt", series_a));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The expected text runs on into the result line, which pins it to the last row printed.
    EXPECT_NE(run.out.find("16\t16\t0x12\t0x11081\t2/3 買 普通転換 (再陽転)\nresult: 1\n"), std::string::npos);

    std::string days;
    // The same 17 closes as in series_a, now given with dates.
    const int closes[] = {100, 100, 100, 105, 110, 104, 100, 110, 121, 125, 118, 112, 115, 110, 85, 95, 130};
    // Each line holds a date and the close twice, such as "05/01/10 100 100". The days run from 10
    // to 26, so the month does not turn.
    for (int i = 0; i < 17; ++i)
        days += "05/01/" + std::to_string(10 + i) + " " + std::to_string(closes[i]) + " " + std::to_string(closes[i]) +
                "\n";
    run = run_suite_program("morvid-drive", {"stock-profit", "--tax", "2"}, 60000, input_file("days.txt", days));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "profit: -120.031650\nresult: 1\n");

    // A code's signal list with the standard step: the first day shown, then each signal; over
    // the last days only the days the chart shows.
    run = run_suite_program("morvid-drive", {"stock-report", "130"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // rfind with position 0 matches at the very start or not at all, so this is a test of how the
    // output begins; later lines are left open.
    EXPECT_EQ(run.out.rfind("title: 130  小型株  標準キザミ\nreport: 130  小型株  標準キザミ  法示一覧\nfile: C130\n"
                            "lines: 6\n0xF0000002\t05/01/04  0/3 -- \n0xF0000001\t05/03/01  1/3 買 普通転換 (陽転)\n",
                            0),
              0u)
        << run.out;
    run = run_suite_program("morvid-drive", {"stock-report", "130", "--days", "5"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The leading line break ties the match to the start of a line, and the one after the 1 rules
    // out counts such as 10.
    EXPECT_NE(run.out.find("\nlines: 1\n0xF0000001\t06/02/21  2/3 買 \n"), std::string::npos) << run.out;
    // A futures contract has no stock prices: the box says so and nothing is listed.
    run = run_suite_program("morvid-drive", {"stock-report", "101"}, 60000);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "result: 0\n");
    EXPECT_NE(run.err.find("銘柄[101]の株価がデータベースにありません。"), std::string::npos) << run.err;

    run = run_suite_program("morvid-drive", {"stock-scan", "05/03/01", "--favourites", "130,9991"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "全お気に入り銘柄について2005年3月1日の法示を表示");
    // The signal of 05/03/01 listed in the report above is what brings 130 into the scan. 9991 has
    // none that day and gets no line.
    EXPECT_NE(run.out.find("\nred\t130  "), std::string::npos);
    EXPECT_EQ(run.out.find("9991"), std::string::npos);

    // Tries the steps 100, 200 and 300 on a code without signals: its line is printed, but no best
    // step.
    run = run_suite_program("morvid-drive", {"stock-optimise", "100", "300", "100", "--code", "9990"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.find("red\t9990  "), 0u);
    EXPECT_EQ(run.out.find("best"), std::string::npos);

    run = run_suite_program("morvid-drive", {"stock-daily", "05/03/01"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Title, default file name and column heads come in this order.
    EXPECT_EQ(run.out.rfind("日足  2005/03/01\n20050301\n銘柄\t", 0), 0u);

    // Each row must be refused with 2: a kind or tax method out of range, a missing or overlong
    // code, month 13, a highest step below the lowest, a lowest step of 0.
    const struct {
        std::vector<std::string> args;
        int exit_code;
    } cases[] = {
        {{"stock-engine", "--kind", "3"}, 2},
        {{"stock-report"}, 2},
        {{"stock-report", "130", "--days", "-1"}, 2},
        {{"stock-report", "TOOLONGCODE"}, 2},
        {{"stock-engine", "--steps", "1,5"}, 2},
        {{"stock-scan"}, 2},
        {{"stock-scan", "05/13/01"}, 2},
        {{"stock-daily", "05/03/01", "--favourites", "TOOLONGCODE"}, 2},
        {{"stock-optimise", "100", "50", "10"}, 2},
        {{"stock-optimise", "0", "50", "10"}, 2},
        {{"stock-optimise", "50", "100", "10", "--tax", "7"}, 2},
        {{"stock-profit", "--tax", "-1"}, 2},
    };
    for (const auto& c : cases) {
        run = run_suite_program("morvid-drive", c.args, 60000);
        // Two rows hold the command alone, so the second argument is named only where there is
        // one.
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
    // Text that is no price is refused as bad input, while an empty file is accepted but yields no
    // result.
    run = run_suite_program("morvid-drive", {"stock-engine"}, 60000, input_file("bad.txt", "abc\n"));
    EXPECT_EQ(run.exit_code, 2);
    run = run_suite_program("morvid-drive", {"stock-engine"}, 60000, input_file("empty.txt", ""));
    EXPECT_EQ(run.exit_code, 1);
}

} // namespace
