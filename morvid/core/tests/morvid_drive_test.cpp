// The command-line driver of the engine, run as a program.
#include "method_run.h"
#include "roll_market.h"

#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using testing_support::run_suite_program;

// Binary mode keeps the \r\n in the callers' texts as written. The stream is a temporary that
// closes at the end of its statement, so the content is written out before the path is handed to
// the driver. Reusing a name replaces the earlier content.
std::string write_input(const std::string& name, const std::string& content) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A final newline yields no extra empty line, so the size equals the number of lines printed, the
// closing result line included. An empty line in between counts, and a \r would stay in its line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(MorvidDrive, PrintsEveryCallerBar) {
    std::string input;
    for (double price : morvid::test::SERIES_A)
        input += std::to_string(static_cast<int>(price)) + "\r\n";
    auto run = run_suite_program("morvid-drive", {"engine"}, 60000, write_input("series-a.txt", input));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[8], "8\t8\t0x11\t0x3001\t1/3 買 普通転換 (陽転)");
    EXPECT_EQ(lines[16], "16\t16\t0x12\t0x1081\t2/3 買 普通転換 (再陽転)");
    EXPECT_EQ(lines[17], "result: 1");

    // The zero price keeps caller number 1 but has no engine bar, hence the -1 and dashes. The
    // blank line takes no number at all, so the price 105 is caller bar 2 and engine bar 1.
    run = run_suite_program("morvid-drive", {"engine", "--kind", "0", "--step", "1"}, 60000,
                            write_input("skipped.txt", "100\n0 356\n\n105 100\n"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "0\t0\t0x00\t0x0000\t0/3 -- \n1\t-1\t-\t-\t\n2\t1\t0x00\t0x0000\t0/3 -- \nresult: 1\n");
}

TEST(MorvidDrive, FailedRunsAndBadCommands) {
    // Exit code 1 is a command that was understood but whose run failed, such as no prices or a
    // step of 1.5; 2 is a command or input line that could not be read, such as a missing value or
    // 4294967296, one more than 32 bits hold. The result line is checked for code 1 alone.
    struct Case {
        std::vector<std::string> args;
        const char* input;
        int exit_code;
    } cases[] = {
        {{"engine"}, "", 1},
        {{"engine", "--kind", "0", "--step", "1.5"}, "100\n", 1},
        {{"engine", "--kind", "2", "--n", "0"}, "100\n", 1},
        {{"engine", "--kind", "3"}, "100\n", 2},
        {{"engine", "--kind"}, "100\n", 2},
        {{"engine", "--n", "99999999999"}, "100\n", 2},
        {{"engine", "--bogus", "1"}, "100\n", 2},
        {{"engine"}, "100 abc\n", 2},
        {{"engine"}, "nan\n", 2},
        {{"engine"}, "100 4294967296\n", 2},
        {{}, "", 2},
        {{"other"}, "", 2},
    };
    for (const auto& c : cases) {
        auto run = run_suite_program("morvid-drive", c.args, 60000, write_input("bad.txt", c.input));
        EXPECT_EQ(run.exit_code, c.exit_code) << (c.args.empty() ? "" : c.args.back()) << " / " << c.input;
        if (c.exit_code == 1) {
            EXPECT_EQ(run.out, "result: 0\n");
        }
    }
}

// A: the example series from 04/01, then 130; B: 130 from 04/20; rolled on the 22nd.
std::string futures_input() {
    std::vector<double> a = morvid::test::SERIES_A;
    // The 17 prices grow to 25 days, 04/18 to 04/25 being filled with 130.
    a.resize(25, 130);
    std::string input = "05/04\n";
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int close = static_cast<int>(a[i]);
        char line[64];
        std::snprintf(line, sizeof line, "05/04/%02zu %d %d %d %d\n", i + 1, close, close, close, close);
        input += line;
    }
    // The second month follows a blank line and ends its lines in \r\n, so one input covers both
    // line endings. Its 11 days from 04/20 overlap the last six of the first contract.
    input += "\r\n05/05\r\n";
    for (int day = 20; day <= 30; ++day)
        input += "05/04/" + std::to_string(day) + " 130 130 130 130\r\n";
    return input;
}

TEST(MorvidDrive, FuturesPrintsBarsTradesAndEquity) {
    auto run = run_suite_program(
        "morvid-drive",
        {"futures", "--roll-day", "22", "--cycle", "0", "--callback", "--multiplier", "1000", "--commission", "500"},
        60000, write_input("futures.txt", futures_input()));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 30u + 8 + 2);
    EXPECT_EQ(lines[16], "05/04/17\t0x12\t0x11081\t2/3 買 普通転換 (再陽転)");
    EXPECT_EQ(lines[21], "05/04/22\t0x12\t0x0000\t2/3 買 限月交代 Ⅱ ");
    EXPECT_EQ(lines[22], "05/04/23\t0x12\t0x0000\t2/3 買 ");
    // The buy signal of 04/09 is filled on 04/10 at 125 and the turn of 04/15 sells on 04/16 at
    // 95: -30 points times 1000, less 500 for the purchase and 500 for the sale, gives -31000.
    EXPECT_EQ(lines[30], "trade\t05/04\t05/04/10\t05/04/16\t95\t125\t0\t-31000");
    EXPECT_EQ(lines[36], "trade\t05/05\t05/04/23\t05/04/30\t130\t130\t512\t-1000");
    EXPECT_EQ(lines[38], "equity\t-110000\tmax drawdown\t108000");
    EXPECT_EQ(lines[39], "result: 1");

    // Sums of millions are printed in full.
    run = run_suite_program(
        "morvid-drive",
        {"futures", "--roll-day", "22", "--cycle", "0", "--callback", "--multiplier", "100000", "--commission", "500"},
        60000, write_input("futures.txt", futures_input()));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 30u + 8 + 2);
    EXPECT_EQ(lines[30], "trade\t05/04\t05/04/10\t05/04/16\t95\t125\t0\t-3001000");
    // Both equity figures come from the same -102 points and 8 commissions of 1000: -102000 - 8000
    // = -110000 before, -10200000 - 8000 = -10208000 here. A default stream would shorten such a
    // number to six significant digits.
    EXPECT_EQ(lines[38], "equity\t-10208000\tmax drawdown\t10206000");

    // Without a callback: the bars alone.
    run = run_suite_program("morvid-drive", {"futures", "--roll-day", "22", "--cycle", "0"}, 60000,
                            write_input("futures.txt", futures_input()));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[21], "05/04/22\t0x12\t0x0000\t2/3 買 限月交代 Ⅱ ");
}

TEST(MorvidDrive, FuturesRefusals) {
    // Code 1 again means that the input was read but the engine refused it, as with roll day 32 or
    // cycle 3. Code 2 covers what cannot be read: a day line before any month line, month 13,
    // April 31, three prices instead of four, or an option without its value.
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int exit_code;
    } cases[] = {
        {{"futures", "--roll-day", "32"}, futures_input(), 1},
        {{"futures", "--cycle", "3"}, futures_input(), 1},
        {{"futures", "--tick", "0"}, futures_input(), 1},
        {{"futures", "--kind", "2", "--n", "0"}, futures_input(), 1},
        {{"futures"}, "", 1},
        {{"futures"}, "05/04/01 1 1 1 1\n", 2},
        {{"futures"}, "05/13\n", 2},
        {{"futures"}, "05/04\n05/04/31 1 1 1 1\n", 2},
        {{"futures"}, "05/04\n05/04/01 1 1 1\n", 2},
        {{"futures"}, "05/04\n99999999/04/01 1 1 1 1\n", 2},
        {{"futures", "--multiplier", "x"}, futures_input(), 2},
        {{"futures", "--roll-day"}, futures_input(), 2},
        // Contract months out of date order.
        {{"futures"}, "05/05\n05/04/20 130 130 130 130\n05/04\n05/04/01 100 100 100 100\n", 1},
    };
    for (const auto& c : cases) {
        auto run = run_suite_program("morvid-drive", c.args, 60000, write_input("futures-bad.txt", c.input));
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args.back() << " / " << c.input.substr(0, 20);
        if (c.exit_code == 1) {
            EXPECT_EQ(run.out, "result: 0\n");
        }
    }
}

// A third added on the roll bar goes into the new contract with the two rolled there.
TEST(MorvidDrive, FuturesAddOnTheRollBar) {
    // Day lines of the rising wave from its day `from` on, premium apart, opens 2 above.
    auto days = [](std::size_t from, int premium) {
        // The index counts from 0 and the printed day from 1, so a start of 11 begins on the 12th.
        // Open and high are close + 2, which lets the expected fills tell an open from a close.
        const std::vector<double>& rise = morvid::test::RISE;
        std::string text;
        for (std::size_t i = from; i < rise.size(); ++i) {
            char line[96];
            const int close = static_cast<int>(rise[i]) + premium;
            std::snprintf(line, sizeof line, "05/01/%02zu %d %d %d %d\n", i + 1, close + 2, close + 2, close, close);
            text += line;
        }
        return text;
    };
    // The new contract, 50 cheaper, from the roll day (the 12th) on.
    const std::string input = "05/01\n" + days(0, 0) + "05/03\n" + days(11, -50);
    auto run = run_suite_program("morvid-drive",
                                 {"futures", "--kind", "0", "--step", "1", "--callback", "--multiplier", "1000",
                                  "--commission", "250", "--roll-day", "12", "--cycle", "1"},
                                 60000, write_input("roll-add.txt", input));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 24u + 7 + 2);
    EXPECT_EQ(lines[11], "05/01/12\t0x13\t0x0004\t3/3 買 限月交代 Ⅲ 増玉 －Ⅰ　");
    // Two thirds bought before the roll, rolled on it, and the third added there: all three in
    // the new contract from the next day's open (74).
    EXPECT_EQ(lines[24], "trade\t05/01\t05/01/10\t05/01/13\t124\t127\t0\t-3500");
    // At 250 a side a trade costs 500. The two thirds bought at 127 and 114 are both sold at the
    // open of 124 on the 13th: -3000 - 500 and 10000 - 500. The new contract opens that day at 124
    // - 50 = 74.
    EXPECT_EQ(lines[25], "trade\t05/01\t05/01/12\t05/01/13\t124\t114\t0\t9500");
    EXPECT_EQ(lines[26], "trade\t05/03\t05/01/13\t05/01/16\t102\t74\t512\t27500");
    EXPECT_EQ(lines[28], "trade\t05/03\t05/01/13\t05/01/24\t128\t74\t0\t53500");
    EXPECT_EQ(lines[31], "equity\t144500\tmax drawdown\t0");
}

// The commands that read no database never open it: nothing on standard error, although no
// database exists here. A command that reads it still reaches it.
TEST(MorvidDrive, EngineCommandsOpenNoDatabase) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int exit_code;
    } cases[] = {
        {{"engine"}, "100\n101\n", 0},
        {{"engine", "--kind", "2", "--n", "0"}, "100\n", 1},
        {{"futures", "--callback"}, futures_input(), 0},
        {{"futures", "--cycle", "3"}, futures_input(), 1},
        {{"stock-engine"}, "1000\n1010\n", 0},
        {{"stock-profit"}, "05/04/01 1000 1000\n05/04/04 1010 1010\n", 0},
        {{"help"}, "", 0},
    };
    for (const auto& c : cases) {
        // Runs that succeed and runs that fail are both covered, and the output must not be empty,
        // so that a program that did nothing cannot pass for one that left the database alone.
        auto run = run_suite_program("morvid-drive", c.args, 60000, write_input("no-db.txt", c.input));
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0];
        EXPECT_EQ(run.err, "") << c.args[0];
        EXPECT_FALSE(run.out.empty()) << c.args[0];
    }
    // The counter-check: a missing database does show on standard error, which gives the empty
    // streams above their meaning.
    auto run = run_suite_program("morvid-drive", {"codes"});
    EXPECT_NE(run.err.find("data file not found"), std::string::npos) << run.err;
}

} // namespace
