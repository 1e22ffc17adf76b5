// The search tool run as the charting program runs it, over the markets fixture (five trading days
// 20/01/06 to 20/01/10; walk order 1301.t 2001.q 6758.o IBM 600000.s 9988.h and the futures
// 1001.t 20/03; closes on the last day 150 50 120 150 110 300 23000).
#include "sievescan_run.h"

#include "search_progress.h"

#include <platform/shared_memory.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace sievescan::test {
namespace {

const char Usage[] = "Usage: sievescan [options] SV_path\n"
                     "\n"
                     "Options:\n"
                     "  -b yy/mm/dd\n"
                     "        inspect from the date\n"
                     "  -d yy/mm/dd\n"
                     "        search the date\n"
                     "  -e yy/mm/dd\n"
                     "        inspect to the date\n"
                     "  -m market\n"
                     "        specify market to search for: all, Japan, Japan-ex-JQ,\n"
                     "        TSE, US, China or HK.\n"
                     "        Market can be a file name of a text file including\n"
                     "        tab-separated code, delivery and strike price.\n"
                     "        It's read from stdin if the file name is -.\n"
                     "  -n    suppress stock name\n"
                     "  -o path\n"
                     "        change the path name of profit_log, - to stdout\n"
                     "  -O [+-][var_name]\n"
                     "        sort result upword/downward by value of var_name, or code\n"
                     "  -q    quiet, suppress showing progress\n"
                     "  -s skip_factor\n"
                     "        skip every skip_factor names to debug\n"
                     "  -V var_name:argc:min:max\n"
                     "        optimize varying argc-th argument of var_name from min to\n"
                     "        max\n";

// Close above 100 on the search day, with the close as C and its 2-day average as M.
const char Above100[] = "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                        "(SET 'M (SEQUENCE 'MOVINGAVERAGE C 2))\n"
                        "(SEQUENCE 'REALSEQUENCECONSTANTGREATER C 100 1)\n";

class SievescanTest : public ::testing::Test {
protected:
    void SetUp() override { write_file("p1.sv", Above100); }
};

struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int code;
};

void expect(const Case& c, const std::string& stdin_path = "/dev/null") {
    std::string words;
    for (const std::string& a : c.args)
        words += a + ' ';
    const Outcome o = run_sievescan(c.args, stdin_path);
    EXPECT_EQ(o.out, c.out) << words;
    EXPECT_EQ(o.err, c.err) << words;
    EXPECT_EQ(o.code, c.code) << words;
}

TEST_F(SievescanTest, CommandLineErrorsGiveTheUsageText) {
    const std::string usage = Usage;
    const std::vector<Case> cases = {
        {{}, "", usage, 1},
        {{"p1.sv", "p2.sv"}, "", usage, 1},
        {{"-s", "0", "p1.sv"}, "", usage, 1},
        {{"-s", "x", "p1.sv"}, "", usage, 1},
        {{"-d", "99/13/40", "p1.sv"}, "", usage, 1},
        {{"-d", "20/01/11", "p1.sv"}, "", usage, 1}, // a Saturday
        {{"-b", "20/01/11", "p1.sv"}, "", usage, 1}, // no trading day on or after it
        {{"-V", "M", "p1.sv"}, "", usage, 1},
        {{"-V", "M:2:x:3", "p1.sv"}, "", usage, 1},
        {{"-d"}, "", usage, 1},
        {{"-x", "p1.sv"}, "", "sievescan: invalid option -- x\n" + usage, 1},
        // Options end at the first path: no permutation.
        {{"p1.sv", "-n"}, "", usage, 1},
        // A name to optimise needs -V's argument and values.
        {{"-b", "20/01/06", "-O", "+M", "p1.sv"}, "", usage, 1},
        {{"-O", "+" + std::string(256, 'M'), "p1.sv"}, "", usage, 1},
        {{"-V", std::string(256, 'M') + ":2:1:3", "p1.sv"}, "", usage, 1},
    };
    for (const Case& c : cases)
        expect(c);
}

TEST_F(SievescanTest, FilesThatCannotBeOpened) {
    expect({{"nosuch.sv"}, "", "sievescan: couldn't open nosuch.sv\n", 3});
    expect({{"-q", "-m", "nosuch.txt", "p1.sv"}, "", "nosuch.txt: No such file or directory\n", 2});
    // A directory opens as a stream that reads nothing: it is no file either.
    expect({{"."}, "", "sievescan: couldn't open .\n", 3});
    expect({{"-q", "-m", ".", "p1.sv"}, "", ".: Is a directory\n", 2});
}

TEST_F(SievescanTest, SearchWritesOneLinePerHitInWalkOrder) {
    const std::vector<Case> cases = {
        {{"-q", "p1.sv"},
         "1301.t\t\t\tKyokuyo\n6758.o\t\t\tSony\nIBM\t\t\tIBM Corp\n600000.s\t\t\tPudong Bank\n9988.h\t\t\tAlibaba\n"
         "1001.t\t20/03\t\tIndex Futures\n",
         "",
         0},
        {{"-q", "-n", "-m", "all", "p1.sv"},
         "1301.t\t\t\n6758.o\t\t\nIBM\t\t\n600000.s\t\t\n9988.h\t\t\n1001.t\t20/03\t\n",
         "",
         0},
        {{"-q", "-n", "-m", "Japan", "p1.sv"}, "1301.t\t\t\n6758.o\t\t\n", "", 0},
        {{"-q", "-n", "-m", "Japan-ex-JQ", "-d", "20/01/09", "p1.sv"}, "1301.t\t\t\n", "", 0},
        {{"-q", "-n", "-m", "TSE", "p1.sv"}, "1301.t\t\t\n", "", 0},
        {{"-q", "-n", "-m", "US", "p1.sv"}, "IBM\t\t\n", "", 0},
        {{"-q", "-n", "-m", "China", "p1.sv"}, "600000.s\t\t\n9988.h\t\t\n", "", 0},
        {{"-q", "-n", "-m", "HK", "p1.sv"}, "9988.h\t\t\n", "", 0},
        {{"-q", "-n", "-s", "2", "p1.sv"}, "1301.t\t\t\n6758.o\t\t\n600000.s\t\t\n1001.t\t20/03\t\n", "", 0},
        {{"-q", "-n", "-d", "20/01/08", "p1.sv"}, "1301.t\t\t\nIBM\t\t\n9988.h\t\t\n1001.t\t20/03\t\n", "", 0},
        // Ties in walk order ascending, reversed descending.
        {{"-q", "-n", "-O", "+C", "p1.sv"},
         "600000.s\t\t\t110\n6758.o\t\t\t120\n1301.t\t\t\t150\nIBM\t\t\t150\n9988.h\t\t\t300\n"
         "1001.t\t20/03\t\t23000\n",
         "",
         0},
        {{"-q", "-O", "-c", "p1.sv"},
         "1001.t\t20/03\t\t23000\tIndex Futures\n9988.h\t\t\t300\tAlibaba\nIBM\t\t\t150\tIBM Corp\n"
         "1301.t\t\t\t150\tKyokuyo\n6758.o\t\t\t120\tSony\n600000.s\t\t\t110\tPudong Bank\n",
         "",
         0},
        // The sort node is read as the condition left it: M is not computed by it, so sorting by
        // an unrelated node is the caller's business; here by the close itself on another day.
        {{"-q", "-n", "-d", "20/01/09", "-O", "-C", "p1.sv"},
         "1001.t\t20/03\t\t23000\n9988.h\t\t\t300\nIBM\t\t\t140\n1301.t\t\t\t120\n",
         "",
         0},
    };
    for (const Case& c : cases)
        expect(c);
}

// Values that are no number (here 0/0 where the close is 150) sort after every number, so the rest
// stays in order.
TEST_F(SievescanTest, ValuesThatAreNoNumberSortLast) {
    write_file("nan.sv", "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                         "(SET 'N (SEQUENCE 'REALSEQUENCECONSTANTDIVIDER (SEQUENCE 'REALSEQUENCECONSTANTSUBTRACTOR C "
                         "150) 0))\n"
                         "(SET 'G (SEQUENCE 'REALSEQUENCECONSTANTGREATER C 0 1))\n"
                         "(SEQUENCE 'POSITIONINGADDER G (SEQUENCE 'REALSEQUENCECONSTANTEQUAL N 12345 1))\n");
    const std::vector<std::string> ascending = {"2001.q\t\t\t-inf",
                                                "6758.o\t\t\t-inf",
                                                "600000.s\t\t\t-inf",
                                                "9988.h\t\t\tinf",
                                                "1001.t\t20/03\t\tinf",
                                                "1301.t",
                                                "IBM"};
    for (const char* order : {"+N", "-N"}) {
        const Outcome o = run_sievescan({"-q", "-n", "-O", order, "nan.sv"});
        EXPECT_EQ(o.code, 0);
        std::vector<std::string> lines;
        std::istringstream out(o.out);
        for (std::string line; std::getline(out, line);)
            lines.push_back(line.find("nan") != std::string::npos ? line.substr(0, line.find('\t')) : line);
        std::vector<std::string> expected = ascending;
        if (order[0] == '-') std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << o.out;
    }
}

// Nodes that no variable names stay alive while the nodes that read them are computed.
TEST_F(SievescanTest, UnnamedIntermediateNodesLiveThroughTheWalk) {
    write_file("nested.sv",
               "(SEQUENCE 'REALSEQUENCECONSTANTGREATER\n"
               "  (SEQUENCE 'MOVINGAVERAGE (SEQUENCE 'REALSEQUENCEDELAY (SEQUENCE 'CLOSE *BASE-STOCK* T) 0) 1)\n"
               "  100 1)\n");
    expect({{"-q", "-n", "-m", "Japan", "nested.sv"}, "1301.t\t\t\n6758.o\t\t\n", "", 0});
}

TEST_F(SievescanTest, ProgramErrorsAndUnsuitableResults) {
    write_file("p4.sv", "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                        "(SET 'A X)\n"
                        "(SEQUENCE 'MOMENTUM 5 5)\n");
    expect({{"p4.sv"},
            "",
            "2: undefined variable X.\n3: Real sequence is expected for the argument 2\n"
            "sievescan: p4.sv: 2 errors\n",
            4});
    write_file("p5.sv", "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n(SEQUENCE 'MOVINGAVERAGE C 5)\n");
    expect({{"p5.sv"},
            "",
            "3: Node \"*POSITIONING*\" not found\n"
            "sievescan: p5.sv: Positioning return value expected in search mode\n",
            5});
    expect({{"-b", "20/01/06", "p1.sv"},
            "",
            "sievescan: p1.sv: TotalPositionProfit return value expected in inspection mode\n",
            5});
    expect({{"-O", "+x", "p1.sv"}, "", "4: Node \"X\" not found\nsievescan: p1.sv: Couldn't find the sequence X\n", 5});
    write_file("p6.sv", "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                        "(SET 'G (SEQUENCE 'REALSEQUENCECONSTANTGREATER C 100 1))\n"
                        "(SET '*POSITIONING* G)\n"
                        "(SET 'P (SEQUENCE 'UNITPROFIT G C C NIL 0))\n"
                        "(SEQUENCE 'TOTALPOSITIONPROFIT P G NIL NIL)\n");
    expect({{"-O", "+G", "p6.sv"}, "", "sievescan: p6.sv: RealSequnce is expected for G to sort\n", 5});
    expect({{"-b", "20/01/06", "-V", "c:2:1:2", "p6.sv"}, "", "sievescan: Coudn't set 2-th argument of C\n", 5});
    write_file("p7.sv", "(SEQUENCE 'MOMENTUM (SEQUENCE 'CLOSE *BASE-STOCK* T) 5)\n5\n");
    expect({{"p7.sv"}, "", "3: Positioning return value expected\nsievescan: p7.sv: 1 errors\n", 4});
}

// Buys 1301.t when its close rises through 105 (110 on 20/01/08) and sells when it rises through
// 115 (120 on 20/01/09): one trade with a profit of 10.
const char OneTrade[] = "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                        "(SET 'B1 (SEQUENCE 'MOVINGAVERAGE C 1))\n"
                        "(SET 'B (SEQUENCE 'BREAKUP B1 105 -1))\n"
                        "(SET 'S (SEQUENCE 'BREAKUP B1 115 1))\n"
                        "(SET '*POSITIONING* (SEQUENCE 'POSITIONINGADDER B S))\n"
                        "(SET 'P (SEQUENCE 'UNITPROFIT *POSITIONING* C C NIL 0))\n"
                        "(SEQUENCE 'TOTALPOSITIONPROFIT P *POSITIONING* NIL NIL)\n";

TEST_F(SievescanTest, VerificationWritesTheProfitReport) {
    write_file("v1.sv", OneTrade);
    const Outcome single = run_sievescan({"-q", "-m", "TSE", "-b", "20/01/06", "-e", "20/01/10", "-o", "-", "v1.sv"});
    EXPECT_EQ(single.err, "");
    EXPECT_EQ(single.code, 0);
    EXPECT_EQ(single.out.find("Best variable value: "), std::string::npos);
    const std::string expected_single = read_file(fixture("one_trade.report"));
    EXPECT_EQ(single.out, expected_single);
    // A sweep without a variable name has nothing to vary: one report.
    expect({{"-q", "-m", "TSE", "-b", "20/01/06", "-o", "-", "-V", ":2:1:3", "v1.sv"}, expected_single, "", 0});
    // Days that are no trading days are fine for the range: the next and the previous one count.
    expect({{"-q", "-m", "TSE", "-b", "20/01/04", "-e", "20/01/11", "-o", "-", "v1.sv"}, expected_single, "", 0});

    // The sweep of B1's length: 10 12 15 20 30 50 60 80 100 (none trades over five days), one
    // report each after the best value, the first on a tie.
    std::string reports = "Best variable value: 10\n\n";
    for (const char* value : {"10", "12", "15", "20", "30", "50", "60", "80", "100"})
        reports += std::string(reports.size() > 30 ? "\n" : "") + "Variable value      " + value + "\nNo trade.\n";
    expect({{"-q", "-m", "TSE", "-b", "20/01/06", "-o", "-", "-V", "B1:2:10:100", "v1.sv"}, reports, "", 0});
    // The sweep of the buying level: 90 95 ... 125; 100 and 105 both earn 10, the first wins.
    const Outcome sweep = run_sievescan({"-q", "-m", "TSE", "-b", "20/01/06", "-o", "-", "-V", "b:2:90:125", "v1.sv"});
    EXPECT_EQ(sweep.code, 0);
    EXPECT_EQ(sweep.out.rfind("Best variable value: 100\n\nVariable value      90\nNo trade.\n\n", 0), 0u) << sweep.out;

    // With a log file, standard output has the statistics and the file the whole report.
    const Outcome logged = run_sievescan({"-q", "-m", "TSE", "-b", "20/01/06", "-o", "log.txt", "v1.sv"});
    EXPECT_EQ(logged.code, 0);
    EXPECT_EQ(read_file("log.txt"), expected_single);
    EXPECT_EQ(expected_single.rfind(logged.out, 0), 0u) << logged.out;

    expect(
        {{"-q", "-b", "20/01/06", "-o", "nodir/log.txt", "v1.sv"}, "", "sievescan: can't write to nodir/log.txt\n", 6});
}

// Without *POSITIONING* the curve has no holdings column; the lookup's message stays harmless.
TEST_F(SievescanTest, VerificationWithoutPositioningHasTwoColumns) {
    std::string program = OneTrade;
    program.replace(program.find("(SET '*POSITIONING* "), std::strlen("(SET '*POSITIONING* "), "(SET 'Q ");
    for (std::size_t at; (at = program.find("*POSITIONING*")) != std::string::npos;)
        program.replace(at, 13, 1, 'Q');
    write_file("v2.sv", program);
    const Outcome o = run_sievescan({"-q", "-m", "TSE", "-b", "20/01/06", "-o", "-", "v2.sv"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "8: Node \"*POSITIONING*\" not found\n");
    const std::string with_holdings = read_file(fixture("one_trade.report"));
    EXPECT_EQ(o.out, with_holdings.substr(0, with_holdings.find("8187")) +
                         "8187\t*\n8188\t0.00\n8189\t0.00\n8190\t10.00\n8191\t10.00\n");
}

// Averages longer than the five days fail their variants (5, 6, 8); the instrument listed again
// starts from the first accumulator, so every working variant counts both trades.
TEST_F(SievescanTest, FailedVariantsLeaveTheNextInstrumentWhole) {
    write_file("v1.sv", OneTrade);
    write_file("twice.txt", "1301.t\n1301.t\n");
    const Outcome o = run_sievescan({"-q", "-b", "20/01/06", "-o", "-", "-V", "B1:2:1:8", "-m", "twice.txt", "v1.sv"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err, "100%\r");
    EXPECT_EQ(o.out.rfind("Best variable value: 2\n\nVariable value      1\nTotal trades        2\n"
                          "Net profits         20 (10/trade)\n",
                          0),
              0u)
        << o.out;
    EXPECT_NE(o.out.find("Variable value      3\nTotal trades        2\nNet profits         60 (30/trade)\n"),
              std::string::npos)
        << o.out;
    const std::string tail = "Variable value      5\nNo trade.\n\nVariable value      6\nNo trade.\n\n"
                             "Variable value      8\nNo trade.\n";
    EXPECT_EQ(o.out.substr(o.out.size() - std::min(o.out.size(), tail.size())), tail);
}

TEST_F(SievescanTest, ALengthBelowOneFailsTheSweep) {
    write_file("v1.sv", OneTrade);
    expect({{"-q", "-b", "20/01/06", "-o", "-", "-V", "B1:2:0:0.5", "v1.sv"},
            "",
            "sievescan: Coudn't set 2-th argument of B1\n",
            5});
}

TEST_F(SievescanTest, ListWalk) {
    write_file("list.txt", "1301.t\t\t\tKyokuyo\n"
                           "; a comment line still counts\n"
                           "9999\t\t\n"
                           "IBM,,\n"
                           "1001.t\t1\t\n"
                           "9988.h 0 0\n"
                           "1001.t\t20/03\t\t23000\tIndex Futures\n"
                           "1301.t\r\n");
    const std::string can_t = "line 3: can't select 9999\nline 5: can't select 1001\n";
    // With a progress mapping the end goes there.
    expect({{"-n", "-m", "list.txt", "p1.sv"},
            "1301.t\t\t\nIBM\t\t\n9988.h\t\t\n1001.t\t20/03\t\n1301.t\t\t\n",
            can_t,
            0});
    // Sorted by instrument: one line per instrument.
    expect({{"-q", "-n", "-m", "list.txt", "-O", "+", "p1.sv"},
            "1001.t\t20/03\t\n1301.t\t\t\n9988.h\t\t\nIBM\t\t\n",
            can_t + "100%\r",
            0});
    expect({{"-q", "-n", "-m", "list.txt", "-O", "-", "p1.sv"},
            "IBM\t\t\n9988.h\t\t\n1301.t\t\t\n1001.t\t20/03\t\n",
            can_t + "100%\r",
            0});
    // Standard input, and the tool's own result lines read back as the same instruments.
    const Outcome first = run_sievescan({"-q", "p1.sv"});
    write_file("hits.txt", first.out);
    expect({{"-q", "-m", "-", "p1.sv"}, first.out, "100%\r", 0}, "hits.txt");
    const Outcome bare = run_sievescan({"-q", "-n", "p1.sv"});
    write_file("bare.txt", bare.out);
    expect({{"-q", "-n", "-m", "bare.txt", "p1.sv"}, bare.out, "100%\r", 0});
}

// Standard output and error in one file: the hit lines, the messages and the end come in the walk's
// order, with more hit lines than are written together.
TEST_F(SievescanTest, HitLinesAndMessagesInOneFileKeepTheWalksOrder) {
    std::string list, expected;
    for (int line = 1; line <= 2500; ++line) {
        const bool unknown = line == 300 || line == 2400;
        list += unknown ? "9999\n" : "1301.t\n";
        expected += unknown ? "line " + std::to_string(line) + ": can't select 9999\n" : "1301.t\t\t\n";
    }
    write_file("many.txt", list);
    const pid_t pid = fork();
    if (pid == 0) {
        const int both = open("both.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(both, 1);
        dup2(both, 2);
        char name[] = "sievescan", q[] = "-q", n[] = "-n", m[] = "-m", many[] = "many.txt", program[] = "p1.sv";
        char* argv[] = {name, q, n, m, many, program, nullptr};
        execv((bin_dir() + "/sievescan").c_str(), argv);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file("both.txt"), expected + "100%\r");
}

TEST_F(SievescanTest, ListWalkOverAnEmptyDatabaseShowsOnlyTheEnd) {
    const std::string empty = std::filesystem::absolute("empty.dat").string();
    ASSERT_EQ(run_program(bin_dir() + "/ledra-dbtool", {"mkdb", empty}).code, 0);
    std::string list;
    for (int i = 0; i < 120; ++i)
        list += "1301.t\n";
    write_file("long.txt", list);
    const Outcome o = run_sievescan({"-q", "-m", "long.txt", "p1.sv"}, "/dev/null", "", {{"STOCKDATAPATH", empty}});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.err.substr(o.err.size() - 5), "100%\r");
    EXPECT_EQ(o.err.find("%\r"), o.err.size() - 2) << o.err;
}

TEST_F(SievescanTest, UnwritableOutputEndsWithExitCodeSix) {
    const Outcome hits = run_sievescan({"-q", "-m", "US", "p1.sv"}, "/dev/null", "/dev/full");
    EXPECT_EQ(hits.err, "Can't write search result.\nsievescan: can't write to -\n");
    EXPECT_EQ(hits.code, 6);
    const Outcome sorted = run_sievescan({"-q", "-m", "US", "-O", "+", "p1.sv"}, "/dev/null", "/dev/full");
    EXPECT_EQ(sorted.err, "sievescan: can't write to -\n");
    EXPECT_EQ(sorted.code, 6);
    write_file("v1.sv", OneTrade);
    const Outcome report = run_sievescan({"-q", "-b", "20/01/06", "-o", "-", "v1.sv"}, "/dev/null", "/dev/full");
    EXPECT_EQ(report.err, "sievescan: can't write to -\n");
    EXPECT_EQ(report.code, 6);
}

TEST_F(SievescanTest, AReaderThatClosesThePipeEndsWithExitCodeSix) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        int err = open("sievescan.err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        char name[] = "sievescan", q[] = "-q", m[] = "-m", us[] = "US", program[] = "p1.sv";
        char* argv[] = {name, q, m, us, program, nullptr};
        execv((bin_dir() + "/sievescan").c_str(), argv);
        _exit(127);
    }
    close(fds[0]);
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 6);
    EXPECT_EQ(read_file("sievescan.err"), "Can't write search result.\nsievescan: can't write to -\n");
}

TEST_F(SievescanTest, UnknownPlugInFailsTheProgram) {
    write_file("ax.sv", "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                        "(ACTIVEXSEQUENCE 'No.SuchPlugIn C C C C C C 1 2 3)\n");
    // The bridge's warning box (on standard error in a console program), then the call's message.
    expect({{"-q", "ax.sv"},
            "",
            "IndicatorPlug: IndicatorPlugのメソッドの呼び出しに失敗しました。\n\nクラス NO.SUCHPLUGIN\n"
            "メソッド (クラスオブジェクト作成失敗)\nコード 800401f3\n"
            "2: ACTIVEXSEQUENCE: initializing class NO.SUCHPLUGIN failed\nsievescan: ax.sv: 1 errors\n",
            4});
    write_file("ax8.sv", "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                         "(ACTIVEXSEQUENCE 'NO.SUCHPLUGIN C C C C C C 1 2)\n");
    expect({{"ax8.sv"}, "", "2: 9 arguments are expected where 8 given\nsievescan: ax8.sv: 1 errors\n", 4});
}

// When the mapping cannot be made the numbers go to standard error; a mapping made before a failure
// is gone when the run ends.
TEST_F(SievescanTest, ProgressWithoutAMappingAndAfterAFailure) {
    const std::string path = std::filesystem::absolute("p1.sv").string();
    const std::string file = platform::SharedMemory::file_for(SearchProgressMapping::mapping_name(path));
    ASSERT_FALSE(file.empty());
    std::filesystem::create_directories(file); // where the mapping's file would go
    expect({{"-n", "-m", "HK", path}, "9988.h\t\t\n", "100%\r", 0});
    std::filesystem::remove(file);
    expect({{"-m", "nosuch.txt", path}, "", "nosuch.txt: No such file or directory\n", 2});
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SievescanTest, ProgressMappingHoldsTheEndAndGoesAway) {
    const std::string path = std::filesystem::absolute("p1.sv").string();
    // Hold the mapping as the charting program does while the search runs.
    platform::SharedMemory reader;
    ASSERT_TRUE(reader.create(SearchProgressMapping::mapping_name(path), 4));
    *static_cast<std::int32_t*>(reader.data()) = -1;
    const Outcome o = run_sievescan({"-n", "-m", "HK", path});
    EXPECT_EQ(o.out, "9988.h\t\t\n");
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(*static_cast<std::int32_t*>(reader.data()), 100);
    reader.close();
    EXPECT_FALSE(std::filesystem::exists(platform::SharedMemory::file_for(SearchProgressMapping::mapping_name(path))));

    // Without a holder the name is gone after the run as well.
    const Outcome alone = run_sievescan({"-n", "-m", "HK", path});
    EXPECT_EQ(alone.code, 0);
    int percent = 0;
    EXPECT_FALSE(SearchProgressMapping::read(path, percent));
}

} // namespace
} // namespace sievescan::test
