/*
 * Checks the text form of trading totals in both directions: what show writes, what read takes in,
 * and whether text that is written, read and written again comes out the same. Several tests build
 * a total from a short list of profits, render it, and parse the result into a fresh total and its
 * holdings. In these tests read returns the number of position lines it took, 0 when there are
 * none to take, and -1 when the header is unusable. The later tests feed hand-written texts with
 * missing, malformed or absurd parts and pin down which counts, sums and positions survive.
 */
#include "series_fixture.h"

#include <ledra/total_position_profit.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <streambuf>

using namespace ledra;
using namespace sigtest;

namespace {

// A result holding one day trade per value, on consecutive positions from 7000.
struct DayTrades {
    explicit DayTrades(const std::vector<float>& profits)
        : net(7000, profits), p(7000, std::vector<short>(profits.size(), -1)), total(net, p, false), holdings(p) {
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // do not compile in a constructor. The window ends right after the last profit, so the
        // total covers the traded days and nothing beyond them.
        EXPECT_GE(total.set(7000, 7000 + static_cast<int>(profits.size())), 0);
        EXPECT_GE(holdings.set(7000, 8192), 0);
    }
    std::string text(const float* variable = nullptr) const {
        std::ostringstream os;
        total.show(os, &holdings, variable);
        return os.str();
    }
    // The total and the holdings are constructed from net and p, and members are initialised in
    // declaration order, so these two inputs must stay declared first.
    Series net;
    Signals p;
    TotalDaytradeProfit total;
    TotalNumPositions holdings;
};

std::string statistic(const TotalPositionProfit& t, int k) {
    std::ostringstream os;
    t.show_statistics(os, k);
    return os.str();
}

TEST(PerformanceText, StatisticValues) {
    // The net is 150 over 3 trades, so 50 a trade. Two winners of three are 66.66...%, which is
    // cut to 66.6 and not rounded to 66.7. The average win of 100 over the average loss of 50
    // gives the ratio 2.
    DayTrades r({100, 100, -50});
    EXPECT_EQ(statistic(r.total, 0), "3");
    EXPECT_EQ(statistic(r.total, 1), "150 (50/trade)");
    EXPECT_EQ(statistic(r.total, 2), "66.6%");
    EXPECT_EQ(statistic(r.total, 3), "2 (100/50)");
    EXPECT_EQ(statistic(r.total, 6), "0");

    // Without a loss there is nothing to divide by, so the ratio is a star; the average win is
    // (100 + 20) / 2 = 60. The losers below are the mirror image, where the ratio is a plain 0.
    DayTrades winners({100, 20});
    EXPECT_EQ(statistic(winners.total, 2), "100%");
    EXPECT_EQ(statistic(winners.total, 3), "* (60/0)");
    DayTrades losers({-100, -20});
    EXPECT_EQ(statistic(losers.total, 3), "0 (0/60)");
    // The trade with profit 0 counts as a loser, yet the average loss is still 0, so the star
    // depends on the loss amount and not on the number of losers.
    DayTrades even({100, 0});
    EXPECT_EQ(statistic(even.total, 3), "* (100/0)");
}

TEST(PerformanceText, PositionLinesFollowTheSizeOfTheNet) {
    // The number of decimals shrinks as the net grows, whatever its sign: 15 is written with two,
    // 150.5 with one, 1500 with none.
    struct Case {
        float profit;
        const char* line;
    } cases[] = {
        {150.5f, "7000\t150.5\t-1\n"},
        {-150.5f, "7000\t-150.5\t-1\n"},
        {1500, "7000\t1500\t-1\n"},
        {15, "7000\t15.00\t-1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profit);
        DayTrades r({c.profit});
        const std::string text = r.text();
        // With a single trade the position line is the last thing in the text, so the tail from
        // 7000 can be compared as a whole.
        EXPECT_EQ(text.substr(text.find("7000\t")), c.line);
    }
}

TEST(PerformanceText, NoTrade) {
    TotalPositionProfit empty;
    const float variable = 25;
    std::ostringstream os;
    EXPECT_EQ(empty.show(os, nullptr, &variable), 0);
    EXPECT_EQ(os.str(), "Variable value      25\nNo trade.\n");

    // The text just written goes back in through a fresh total. Reading it is a success with 0
    // lines: the variable comes back, but there is no equity, so the total does not count as
    // filled. The per-trade and percent figures must then print 0 instead of dividing by zero
    // trades.
    TotalPositionProfit back;
    TotalNumPositions holdings;
    float read_variable = 0;
    std::istringstream in(os.str());
    EXPECT_EQ(back.read(in, holdings, &read_variable), 0);
    EXPECT_EQ(back.num_trades(), 0);
    EXPECT_EQ(read_variable, 25);
    EXPECT_FALSE(back.is_filled());
    EXPECT_EQ(statistic(back, 1), "0 (0/trade)");
    EXPECT_EQ(statistic(back, 2), "0%");
    EXPECT_EQ(statistic(back, 6), "0");
    // Without inputs there is nothing to add.
    EXPECT_EQ(back.set(0, 8192), 0);
    // A total without days has its start at 8192, one past the last position.
    EXPECT_EQ(back.begin(), 8192);
}

// A stream that takes a fixed number of characters and then fails.
class ShortBuffer : public std::streambuf {
public:
    explicit ShortBuffer(std::size_t room) : room_(room) {}

protected:
    // No put area is ever set up, so every character written arrives here. Characters are counted
    // and dropped; any return value other than eof means success, and eof makes the stream set its
    // bad bit.
    int_type overflow(int_type c) override {
        if (room_ == 0 || traits_type::eq_int_type(c, traits_type::eof())) return traits_type::eof();
        --room_;
        return c;
    }

private:
    std::size_t room_;
};

TEST(PerformanceText, FailedWriteIsReported) {
    DayTrades r({100, 100, -50});
    const std::string text = r.text();
    const std::size_t header = text.find("7000\t");
    // The first room runs out while the statistics are being written, the second after "700" of
    // the first position line, so a failure in either part has to come back as -1.
    for (std::size_t room : {header - 5, header + 3}) {
        SCOPED_TRACE(room);
        ShortBuffer buffer(room);
        std::ostream os(&buffer);
        EXPECT_EQ(r.total.show(os, &r.holdings, nullptr), -1);
    }
}

TEST(PerformanceText, WriteReadWriteReproducesTheText) {
    // The counts and sums have to be rebuilt from printed figures. In the last case 3 wins of 7
    // and 7 losses of 3 give a net of 21 - 21 = 0 and a ratio of 2.333..., so neither the net nor
    // the ratio alone is enough to recover the sums.
    const std::vector<std::vector<float>> cases = {
        {100, 100, -50},                       // the usual case
        {120, -30, 45, -10},                   // the ratio splits the net
        {100, 20},                             // no losing trade
        {-100, -20},                           // no winning trade
        {100, 0},                              // a losing trade without loss
        {100, -100},                           // wins and losses cancel out
        {7, 7, 7, -3, -3, -3, -3, -3, -3, -3}, // they cancel with an awkward ratio
    };
    for (const auto& profits : cases) {
        DayTrades r(profits);
        const float variable = 3.5f;
        const std::string first = r.text(&variable);
        SCOPED_TRACE(first.substr(0, first.find("7000")));

        TotalPositionProfit back;
        TotalNumPositions holdings;
        float read_variable = 0;
        std::istringstream in(first);
        EXPECT_EQ(back.read(in, holdings, &read_variable), static_cast<int>(profits.size()));
        EXPECT_EQ(back.wins(), r.total.wins());
        EXPECT_EQ(back.losses(), r.total.losses());
        // The sums come from rounded text, so they are compared with a tolerance, while the counts
        // must match exactly.
        EXPECT_NEAR(back.win_sum(), r.total.win_sum(), 1e-3);
        EXPECT_NEAR(back.loss_sum(), r.total.loss_sum(), 1e-3);
        EXPECT_TRUE(back.is_filled());
        EXPECT_TRUE(holdings.is_filled());

        // The second write uses the holdings and the variable that were read, not the originals,
        // so an error in any of them shows up as a difference in the text.
        std::ostringstream again;
        back.show(again, &holdings, &read_variable);
        EXPECT_EQ(again.str(), first);
    }
}

// Random results, as a verification run produces them: the statistic lines of the counts and sums
// survive a second write (the averages in parentheses, not the six-digit ratio, carry the sums).
TEST(PerformanceText, RandomRoundTripsReproduceTheText) {
    // The engine's sequence is fixed by the standard but the distributions' results are not, so a
    // failing round number repeats with the same standard library and may differ with another.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> count(1, 12), amount(-400, 400), cents(0, 99);
    for (int round = 0; round < 300; ++round) {
        std::vector<float> profits(count(random));
        for (float& p : profits)
            p = static_cast<float>(amount(random)) + (round % 2 ? static_cast<float>(cents(random)) / 100 : 0.0f);
        DayTrades r(profits);
        const std::string first = r.text();
        TotalPositionProfit back;
        TotalNumPositions holdings;
        std::istringstream in(first);
        // A fatal assertion, since comparing the texts is pointless once the line count is wrong;
        // the first bad round ends the test.
        ASSERT_EQ(back.read(in, holdings, nullptr), static_cast<int>(profits.size()));
        std::ostringstream again;
        back.show(again, &holdings, nullptr);
        // The lines the counts and sums give; the drawdown comes from the rounded position lines.
        const auto counted = [](const std::string& text) { return text.substr(0, text.find("Maximum")); };
        ASSERT_EQ(counted(again.str()), counted(first)) << "round " << round;
    }
}

// NaN compares unequal to itself, so it is checked with isnan. Comparing the rewritten text
// afterwards also covers how the three values are spelled.
TEST(PerformanceText, VariableInfinitiesAndNaNAreReadBack) {
    const float values[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float value : values) {
        SCOPED_TRACE(value);
        DayTrades r({100, -50});
        const std::string first = r.text(&value);
        TotalPositionProfit back;
        TotalNumPositions holdings;
        float read_variable = 0;
        std::istringstream in(first);
        EXPECT_EQ(back.read(in, holdings, &read_variable), 2);
        if (std::isnan(value))
            EXPECT_TRUE(std::isnan(read_variable));
        else
            EXPECT_EQ(read_variable, value);
        std::ostringstream again;
        back.show(again, &holdings, &read_variable);
        EXPECT_EQ(again.str(), first);
    }
}

TEST(PerformanceTextReader, TextsWithoutPositionLinesOrCounts) {
    const std::string statistics = "Total trades        3\nNet profits         150 (50/trade)\n"
                                   "Percent winners     66.6%\nAvg. win / loss     2 (100/50)\n"
                                   "Avg. trading days   4\n";
    // The percent line is what splits the trades into wins and losses. Without it the reading
    // fails, although the other statistics and a position line are there.
    const std::string without_percent = "Total trades        3\nNet profits         150 (50/trade)\n"
                                        "Avg. win / loss     2 (100/50)\n7000\t100\n";
    struct Case {
        const char* name;
        std::string text;
        int result;
        // The value -1 marks a case whose reading fails, where the loop skips the checks on the
        // counts.
        int trades;
    } cases[] = {
        {"empty", "", 0, 0},
        {"only blank lines", "\n\r\n", 0, 0},
        {"statistics without a line end", statistics.substr(0, statistics.size() - 1), 0, 3},
        {"statistics only", statistics, 0, 3},
        {"no percent line", without_percent, -1, -1},
        {"a negative trade count", "Total trades        -3\nPercent winners     50%\n7000\t1\n", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TotalPositionProfit back;
        TotalNumPositions holdings;
        std::istringstream in(c.text);
        EXPECT_EQ(back.read(in, holdings, nullptr), c.result);
        if (c.trades >= 0) {
            EXPECT_EQ(back.num_trades(), c.trades);
            EXPECT_GE(back.wins(), 0);
            EXPECT_GE(back.losses(), 0);
        }
    }
}

TEST(PerformanceTextReader, AMalformedHoldingLeavesNoEquity) {
    TotalPositionProfit back;
    TotalNumPositions holdings;
    // The equity 150 is well formed, but 40000 exceeds 32767, the largest 16-bit short. The line
    // is dropped as a whole, so position 7000 gets no equity either and the range stays empty.
    std::istringstream in("No trade.\n7000\t150\t40000\n");
    EXPECT_EQ(back.read(in, holdings, nullptr), 0);
    EXPECT_FALSE(back.is_filled());
    EXPECT_FALSE(back.is_valid(7000));
    EXPECT_GE(back.begin(), back.end());
}

TEST(PerformanceTextReader, ToleratesAndStops) {
    // The header also holds a line with an unknown label, which must be skipped. From the rest,
    // 100% of 1 trade is 1 win, 1 win at an average of 10 gives the sum 10, and 3 days for 1 trade
    // give 3 holding days.
    const std::string header = "Total trades        1\r\nNet profits         10 (10/trade)\r\n"
                               "Percent winners     100%\r\nSomething else      1\r\n"
                               "Avg. win / loss     * (10/0)\r\nAvg. trading days   3\r\n";
    const std::string overlong(300, '1');
    struct Case {
        const char* name;
        std::string positions;
        // Lines taken before the reading stopped. A bad position line is no error: the lines
        // before it are kept, and those after it are not looked at, which is why 102 stays empty
        // in the last three cases.
        int lines;
        // A dash is a position outside the range, a star one inside it without a value. A line of
        // stars still counts as a line taken.
        const char* equity;   // positions 99 to 103
        const char* holdings; // the same positions
    } cases[] = {
        {"CR LF lines, stars and a missing third column", "100\t1.5\t-1\r\n101\t*\t*\r\n102\t2\r\n", 3, "- 1.5 * 2 -",
         "- -1 - - -"},
        {"a malformed line stops the reading", "100\t1\t0\n101\tabc\n102\t3\n", 1, "- 1 - - -", "- 0 - - -"},
        {"an overlong word stops the reading", "100\t1\n101\t" + overlong + "\n102\t3\n", 1, "- 1 - - -", "- - - - -"},
        {"a position outside the window stops the reading", "100\t1\n9000\t2\n102\t3\n", 1, "- 1 - - -", "- - - - -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TotalPositionProfit back;
        TotalNumPositions holdings;
        std::istringstream in(header + c.positions);
        EXPECT_EQ(back.read(in, holdings, nullptr), c.lines);
        EXPECT_EQ(back.wins(), 1);
        EXPECT_EQ(back.losses(), 0);
        EXPECT_FLOAT_EQ(back.win_sum(), 10);
        EXPECT_EQ(back.holding_days(), 3);
        EXPECT_EQ(render(back, 99, 104), c.equity);
        EXPECT_EQ(render(holdings, 99, 104), c.holdings);
    }
}

// Counts from a text are believed only as far as they fit together.
TEST(PerformanceTextReader, ImplausibleCounts) {
    TotalPositionProfit back;
    TotalNumPositions holdings;
    // 1e30 percent of the trades would be far more wins than trades, so the wins stop at
    // 2000000000 and no loss is left. The holding days, 2000000000 times 2000000000, do not fit an
    // int and stop at its maximum, 2147483647.
    std::istringstream in("Total trades        2000000000\nNet profits         5 (0/trade)\n"
                          "Percent winners     1e30%\nAvg. win / loss     * (1/0)\n"
                          "Avg. trading days   2000000000\n7000\t1\n");
    EXPECT_EQ(back.read(in, holdings, nullptr), 1);
    EXPECT_EQ(back.wins(), 2000000000);
    EXPECT_EQ(back.losses(), 0);
    EXPECT_EQ(back.holding_days(), 2147483647);
    std::ostringstream os;
    back.show_statistics(os, 2);
    EXPECT_EQ(os.str(), "100%");
}

TEST(PerformanceTextReader, HeaderFailures) {
    // Far longer than any real label, tried once as the second word of a line and once as the
    // first.
    const std::string overlong(300, 'a');
    const std::string texts[] = {
        "Total " + overlong + " 3\n",
        overlong + " trades 3\n",
        "Total trades        x\n",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 30));
        TotalPositionProfit back;
        TotalNumPositions holdings;
        float variable = 0;
        std::istringstream in(text);
        EXPECT_EQ(back.read(in, holdings, &variable), -1);
        // The variable started at 0, so read has set it to -FLT_MAX even though the reading
        // failed.
        EXPECT_EQ(variable, -FLT_MAX);
    }
}

} // namespace
