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

} // namespace
