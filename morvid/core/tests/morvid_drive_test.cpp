// The command-line driver of the engine, run as a program.
#include "method_run.h"

#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using testing_support::run_suite_program;

std::string write_input(const std::string& name, const std::string& content) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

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

    run = run_suite_program("morvid-drive", {"engine", "--kind", "0", "--step", "1"}, 60000,
                            write_input("skipped.txt", "100\n0 356\n\n105 100\n"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "0\t0\t0x00\t0x0000\t0/3 -- \n1\t-1\t-\t-\t\n2\t1\t0x00\t0x0000\t0/3 -- \nresult: 1\n");
}

TEST(MorvidDrive, FailedRunsAndBadCommands) {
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
    a.resize(25, 130);
    std::string input = "05/04\n";
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int close = static_cast<int>(a[i]);
        char line[64];
        std::snprintf(line, sizeof line, "05/04/%02zu %d %d %d %d\n", i + 1, close, close, close, close);
        input += line;
    }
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
    EXPECT_EQ(lines[30], "trade\t05/04\t05/04/10\t05/04/16\t95\t125\t0\t-31000");
    EXPECT_EQ(lines[36], "trade\t05/05\t05/04/23\t05/04/30\t130\t130\t512\t-1000");
    EXPECT_EQ(lines[38], "equity\t-110000\tmax drawdown\t108000");
    EXPECT_EQ(lines[39], "result: 1");

    // Without a callback: the bars alone.
    run = run_suite_program("morvid-drive", {"futures", "--roll-day", "22", "--cycle", "0"}, 60000,
                            write_input("futures.txt", futures_input()));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[21], "05/04/22\t0x12\t0x0000\t2/3 買 限月交代 Ⅱ ");
}

TEST(MorvidDrive, FuturesRefusals) {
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
    };
    for (const auto& c : cases) {
        auto run = run_suite_program("morvid-drive", c.args, 60000, write_input("futures-bad.txt", c.input));
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args.back() << " / " << c.input.substr(0, 20);
        if (c.exit_code == 1) {
            EXPECT_EQ(run.out, "result: 0\n");
        }
    }
}

} // namespace
