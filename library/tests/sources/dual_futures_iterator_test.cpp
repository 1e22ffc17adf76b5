// The futures pair search over the fixture market: 9901 March, June and September, 9902 one
// contract at the start of the calendar, and spot instruments.
#include "market_fixture.h"

#include <ledra/dual_futures_iterator.h>
#include <ledra/stock.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>

using namespace ledra;
using namespace srctest;

namespace {

// Names a contract by code and delivery month, the form used in the expected pairs.
std::string leg(const Stock& s) {
    std::ostringstream out;
    out << s.code() << ' ' << Month(s.delivery());
    return out.str();
}

// Accepts every candidate and writes down what the iterator offers, so the tests see its own
// choice of pairs and windows.
class Recorder : public DualFuturesIterator {
public:
    using DualFuturesIterator::DualFuturesIterator;
    int is_matching(const Stock&, const Stock&) override { return 1; }
    int is_matching(const Stock&) override { return 1; }
    int foreach (Stock& first, Stock & second, int from, int to) override {
        pairs.push_back(leg(first) + " & " + leg(second) + " " + std::to_string(from) + ".." + std::to_string(to));
        // The window is half open, so to - 1 is the last position both legs must cover.
        EXPECT_TRUE(first.is_inbound(from) && second.is_inbound(to - 1));
        return result;
    }
    void end_of_iteration(int total) override { totals.push_back(total); }

    int result = 2;
    std::vector<std::string> pairs;
    std::vector<int> totals;
};

TEST(DualFuturesIterator, OffersEveryOverlappingOrderedPair) {
    Recorder all;
    // Ten pairs at 2 each: doall adds up the results of foreach. The three 9901 contracts pair in
    // both orders and with themselves, 3 * 3 = 9, and 9902 only with itself. A window runs from
    // the later start to the earlier end, as 8050..8101 for March and June.
    EXPECT_EQ(all.doall(), 20);
    EXPECT_EQ(all.pairs, (std::vector<std::string>{
                             "9901 05/03 & 9901 05/03 8000..8101",
                             "9901 05/03 & 9901 05/06 8050..8101",
                             "9901 05/03 & 9901 05/09 8090..8101",
                             "9901 05/06 & 9901 05/03 8050..8101",
                             "9901 05/06 & 9901 05/06 8050..8151",
                             "9901 05/06 & 9901 05/09 8090..8151",
                             "9901 05/09 & 9901 05/03 8090..8101",
                             "9901 05/09 & 9901 05/06 8090..8151",
                             "9901 05/09 & 9901 05/09 8090..8192",
                             "9902 75/03 & 9902 75/03 0..51",
                         }));
    EXPECT_EQ(all.totals, (std::vector<int>{20}));
}

TEST(DualFuturesIterator, SkipsPairsEndingBeforeTheWindow) {
    // March ends at 8100, before this window, which leaves 2 * 2 pairs worth 1 each.
    Recorder late(8120, Stock::Days);
    late.result = 1;
    EXPECT_EQ(late.doall(), 4);
    EXPECT_EQ(late.pairs.size(), 4u); // June and September with each other and themselves
}

TEST(DualFuturesIterator, StopsAtTheFirstFailure) {
    Recorder failing;
    failing.result = -1;
    EXPECT_EQ(failing.doall(), -1);
    EXPECT_EQ(failing.pairs.size(), 1u);
    // A failure skips end_of_iteration, whereas the empty index below still reports a total of 0.
    EXPECT_TRUE(failing.totals.empty());
}

TEST(DualFuturesIterator, EmptyIndexEndsAtOnce) {
    // Declared before the iterator, so the normal market returns only after the iterator is gone.
    EmptyIndex empty;
    Recorder none;
    EXPECT_EQ(none.doall(), 0);
    EXPECT_TRUE(none.pairs.empty());
    EXPECT_EQ(none.totals, (std::vector<int>{0}));
}

class Holding : public Positioning {
public:
    // Holds value on one day and a valid 0 on the others. A day outside [from, to) gives zeros
    // throughout.
    Holding(int from, int to, int day, short value) {
        begin_ = from;
        end_ = to;
        for (int p = from; p < to; ++p) {
            values_[p] = p == day ? value : 0;
            invalid_[p] = 0;
        }
    }
    // The constructor has already filled the values, so there is nothing left to compute.
    int set_node(int, int) override { return 0; }
};

// Narrows the search to the one ordered pair of March and June.
class Searcher : public DualFuturesSearcher {
public:
    int is_matching(const Stock& first, const Stock& second) override {
        return first.delivery() == march() && second.delivery() == june();
    }
    int is_matching(const Stock& first) override { return first.delivery() == march(); }
    Positioning* set_positioning(Stock&, Stock&, int from, int to) override {
        // Two ways to find nothing: a negative day gives no positioning at all, while a day
        // outside the window gives one without a position. Searcher keeps no pointer to the new
        // object.
        return day < 0 ? nullptr : new Holding(from, to, day, 2);
    }
    int day = -1;
};

std::string captured(Searcher& s, int& result) {
    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    result = s.doall();
    // The old buffer has to come back before out is destroyed, or std::cout would be left with a
    // dangling one.
    std::cout.rdbuf(saved);
    return out.str();
}

TEST(DualFuturesSearcher, PrintsTheDaysWithAPosition) {
    Searcher s;
    s.day = 8100;
    // Starts at 1 so that the 0 expected below can only come from doall.
    int result = 1;
    std::string text = captured(s, result);
    EXPECT_EQ(result, 0);
    // Two heading lines name the legs. Position 8100, the last day of March and of the shared
    // window, then shows its date, the holding of 2 and the closes 100 and 103.
    EXPECT_EQ(text, "9901\t05/03\t\tname 9901\n"
                    "9901\t05/06\t\tname 9901\n"
                    "05/08/25   2    100    103\n"
                    "\n");

    Searcher quiet;
    quiet.day = 7000; // zero on every day of the pair
    EXPECT_EQ(captured(quiet, result), "");
    EXPECT_EQ(result, 0);
    Searcher nothing;
    EXPECT_EQ(captured(nothing, result), "");
    EXPECT_EQ(result, 0);
}

} // namespace
