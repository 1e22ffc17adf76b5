// Sequence sets and the price grid over in-memory series.
#include "market_fixture.h"

#include <ledra/price_grid.h>
#include <ledra/sequence_set.h>
#include <ledra/stock.h>

#include <sstream>

using namespace ledra;
using namespace srctest;

namespace {

// Both ends are inclusive: valid_on(8000, 8191) holds 192 days.
Series valid_on(int first, int last, float value = 1) {
    return Series(first, std::vector<float>(last - first + 1, value));
}

// A position series laid down in its constructor: each entry of v is a valid day, zero included,
// so set_node has nothing to compute.
class Signals : public Positioning {
public:
    Signals(int first, const std::vector<short>& v) {
        begin_ = first;
        end_ = first + static_cast<int>(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            values_[first + i] = v[i];
            invalid_[first + i] = 0;
        }
    }
    int set_node(int, int) override { return 0; }
};

TEST(SequenceSet, DateMapIsTheUnionOfTheMembersValidDays) {
    Series a = valid_on(8000, 8191), b = valid_on(7990, 8100);
    SequenceSet set;
    // append updates the date map itself, with no call of set: 8000 to 8191 gives 192 days, then b
    // adds the ten days 7990 to 7999.
    auto ia = set.append(a);
    EXPECT_EQ(set.num_dates(), 192);
    auto ib = set.append(b);
    EXPECT_EQ(set.num_dates(), 202);
    EXPECT_EQ(set.datepos(0), 7990);
    EXPECT_EQ(set.datepos(201), 8191);
    EXPECT_EQ(set.num_real_sequences(), 2);

    // The copy must keep its 202 days while the original loses both members, and erasing ia must
    // leave the handle ib usable.
    SequenceSet copy(set);
    set.erase(ia);
    EXPECT_EQ(set.num_dates(), 111); // b alone
    EXPECT_EQ(set.datepos(110), 8100);
    set.erase(ib);
    EXPECT_EQ(set.num_dates(), 0);
    EXPECT_EQ(copy.num_dates(), 202);
}

TEST(SequenceSet, InvalidDaysAndPositionMembersCount) {
    Series gaps(8000, {1, gap, 3});
    Signals sig(8001, {0});
    SequenceSet set;
    set.append(gaps);
    EXPECT_EQ(set.num_dates(), 2);
    // The signal 0 at 8001 is a valid day and fills the gap of the real series; erasing it must
    // take 8001 out again.
    auto is = set.append(sig);
    EXPECT_EQ(set.num_dates(), 3);
    EXPECT_TRUE(set.is_valid(8001));
    set.erase(is);
    EXPECT_EQ(set.num_dates(), 2);
    EXPECT_FALSE(set.is_valid(8001));
}

TEST(SequenceSet, MapsPositionsToIndices) {
    Series s(8000, {1, gap, 3, 4});
    SequenceSet set;
    set.append(s);
    struct Case {
        int pos, exact, next, prev;
    };
    // Only the valid days 8000, 8002 and 8003 get indices, 0 to 2; -1 means that no day fits.
    const Case cases[] = {
        {7999, -1, 0, -1}, {8000, 0, 0, 0}, {8001, -1, 1, 0}, {8003, 2, 2, 2}, {8004, -1, -1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.mappos(c.pos), c.exact) << c.pos;
        EXPECT_EQ(set.mappos_eq_or_next(c.pos), c.next) << c.pos;
        EXPECT_EQ(set.mappos_eq_or_prev(c.pos), c.prev) << c.pos;
    }
    EXPECT_EQ(set.date(1), Stock::date(8002));
    EXPECT_EQ(set.mappos_eq_or_next(Stock::date(8001)), 1);
    EXPECT_EQ(set.mappos_eq_or_next(Date(2006, 1, 4)), -1); // after the newest day
}

TEST(SequenceSet, WritesTables) {
    // A gap (a at 8191) and a day outside the range (the unnamed series at 8190) must both print
    // as a star.
    Series a(8190, {1.5f, gap});
    a.set_name("A");
    Series unnamed(8191, {2});
    Signals sig(8190, {-2, 3});
    sig.set_name("S");
    SequenceSet set;
    set.append(a);
    set.append(unnamed);
    set.append(sig);

    std::ostringstream tab;
    set.show_tab_sep_text(tab);
    EXPECT_EQ(tab.str(), "Pos\tDate\tA\t?\tS\t\n"
                         "8190\t05/12/29\t1.5\t*\t-2\t\n"
                         "8191\t05/12/30\t*\t2\t3\t\n");

    std::ostringstream aligned;
    aligned << set;
    EXPECT_EQ(aligned.str(), " Pos   Date        A      ?  S \n"
                             "8190 05/12/29    1.5      * -2 \n"
                             "8191 05/12/30      *    2.0 +3 \n");
}

TEST(PriceGrid, FlatPricesMarkTheMiddleColumn) {
    // High equals low on every day, so the price range has no width to divide. set returns the
    // number of marked cells, here one in each of four rows.
    Series high = valid_on(8000, 8009, 100), low = valid_on(8000, 8009, 100);
    PriceGrid grid(high, low, 4, 5);
    EXPECT_EQ(grid.set(8009, 10, false), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(grid.data()[r * 5 + c], c == 2 ? 1 : 0) << r << ' ' << c;
}

TEST(PriceGrid, MarksEachDayFromLowToHigh) {
    // Four columns over [1, 16]: a column is a factor of 2, and the prices lie mid-column.
    Series high(8000, {5.66f, 16}), low(8000, {1, 2.83f});
    Series mark(8000, {0, 1.41f});
    PriceGrid grid(high, low, mark, 3, 4);
    EXPECT_EQ(grid.set(8001, 2, false), 1 + 3 + 3);
    std::ostringstream out;
    // Each grid row prints as a text column, highest price on top: 8000 covers columns 0 to 2,
    // 8001 covers 1 to 3, and the third is the mark, whose 0 has no place and whose 1.41 falls in
    // column 0.
    out << grid;
    EXPECT_EQ(out.str(), " + \n"
                         "++ \n"
                         "++ \n"
                         "+ +\n");
}

TEST(PriceGrid, StaysInsideTheGrid) {
    // The days asked for are 8002 to 8004 (8003 has a price of 0, which has no place on the
    // scale); the rows left reach back to 8000, far outside their prices.
    Series high(8000, {1000, 12, 11, 0, 12}), low(8000, {0.001f, 11, 10.5f, 0, 10});
    PriceGrid grid(high, low, 6, 3);
    // The scale runs from 10 to 12 with column edges near 10.63 and 11.29: 8004 fills three cells,
    // 8002 and 8001 two each, and 8000 is cut to the three columns. 8003 takes no row, so rows 4
    // and 5 stay zero.
    EXPECT_EQ(grid.set(8004, 3, false), 3 + 2 + 2 + 3);
    const float* cells = grid.data();
    EXPECT_EQ(cells[3 * 3 + 0], 1);
    EXPECT_EQ(cells[3 * 3 + 2], 1);
    for (int i = 4 * 3; i < 6 * 3; ++i)
        EXPECT_EQ(cells[i], 0) << i;

    Series none(8000, {gap, gap});
    PriceGrid empty(none, none, 2, 2);
    EXPECT_EQ(empty.set(8001, 2, true), 0);
}

} // namespace
