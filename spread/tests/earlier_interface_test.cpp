/*
 * Checks the spread engine's numbers from single prices up to trading signals. Contracts from the
 * market helpers feed the price functions and the close sequence, while the averages and the
 * positioning run over hand-filled sequences, so that expected values can be worked out by hand. A
 * computed sequence is first given its range through set(), where a negative result means failure,
 * and only then read through begin(), end(), is_valid() and get(). Ranges exclude their end
 * throughout.
 */
#include "market.h"

#include "engine/close_sequence.h"
#include "engine/exp_moving_average.h"
#include "engine/real_sequence.h"
#include "engine/stock_doubles.h"
#include "engine/vaskos13b_positioning.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace corspr;
using ledra::Date;
using ledra::Stock;

namespace {

// A series whose values the test sets; computing it keeps them.
class HeldSequence : public RealSequence {
public:
    int set_node(int, int) override { return 0; }
    void set_exp(int e) { exp_ = e; }
    // Only the flag changes: the value stored at p stays, so a reader has to ask is_valid() before
    // trusting get().
    void invalidate(int p) { invalid_[p] = 1; }
    void set_range(int b, int e) {
        begin_ = b;
        end_ = e;
    }
};

TEST(StockDoubles, PricesAreTheRecordsValuesInDouble) {
    auto s = market::contract("514", market::delivery(2025, 12));
    ASSERT_TRUE(s);
    const int p = market::pos(Date(2025, 6, 2));
    // 12341 at exponent code 4: the double nearest 1234.1, not the widened float.
    EXPECT_EQ(c(*s, p), 1234.1);
    // Guards the check above: if the widened float happened to equal 1234.1, that check could not
    // tell a decimal conversion from a plain cast.
    EXPECT_NE(static_cast<double>(s->c(p)), 1234.1);
    EXPECT_EQ(h(*s, p), 1236.1);
    EXPECT_EQ(scaled_value(12341, 4), 1234.1);
    // Three exponent codes above 4 is a factor of 1000, so 1234.1 becomes 1234100.
    EXPECT_EQ(scaled_value(12341, 7), 1234100);
}

TEST(StockDoubles, ExtremaGiveNoneValuesWithoutTrades) {
    auto f0 = market::contract("512", market::delivery(2025, 1));
    auto spot = market::contract("1001", Date());
    ASSERT_TRUE(f0 && spot);
    const int first = market::pos(Date(2025, 1, 6));
    struct Case {
        const Stock* stock;
        int from, to;
        double low, high, volume;
    } cases[] = {
        {f0.get(), 0, Stock::Days, 998, 1006, 100},
        {f0.get(), first + 1, first + 2, 999, 1003, 100},
        // The spot traded on its first five days only.
        {spot.get(), first + 5, Stock::Days, NoMinimum, NoMaximum, NoMaximum},
        // First after end once clipped.
        {f0.get(), first + 3, first + 1, NoMinimum, NoMaximum, NoMaximum},
        {f0.get(), Stock::Days, 0, NoMinimum, NoMaximum, NoMaximum},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(min_price(*k.stock, k.from, k.to), k.low) << k.from;
        EXPECT_EQ(max_price(*k.stock, k.from, k.to), k.high) << k.from;
        EXPECT_EQ(max_volume(*k.stock, k.from, k.to), k.volume) << k.from;
    }
    // The mark for no minimum is the largest finite float, not the largest double, although the
    // prices are compared as doubles.
    EXPECT_EQ(NoMinimum, 3.4028235e38f);
    ledra::FuturesSpread empty;
    // An empty spread answers 0 instead of the none values, so a caller cannot detect it by
    // comparing with NoMinimum or NoMaximum.
    EXPECT_EQ(min_price(empty), 0);
    EXPECT_EQ(max_price(empty), 0);
}

TEST(CloseSequence, CarriesUntradedDaysAndMarksDaysWithoutRecord) {
    auto q = market::contract("512", market::delivery(2025, 7));
    ASSERT_TRUE(q);
    CloseSequence closes(*q);
    ASSERT_GE(closes.set(0, Stock::Days), 0);
    const int untraded = market::pos(Date(2025, 3, 4));
    const int norecord = market::pos(Date(2025, 3, 11));
    EXPECT_EQ(closes.begin(), market::pos(Date(2025, 1, 6)));
    EXPECT_EQ(closes.end(), market::pos(Date(2025, 7, 10)) + 1);
    // 4 March has a record but no trade: it takes the close of 3 March and still counts as valid.
    EXPECT_EQ(closes.get(untraded), market::close512(2025, 7, Date(2025, 3, 3)));
    EXPECT_TRUE(closes.is_valid(untraded));
    EXPECT_FALSE(closes.is_valid(norecord));
    // After the gap the sequence resumes with the close of 12 March itself.
    EXPECT_EQ(closes.get(norecord + 1), market::close512(2025, 7, Date(2025, 3, 12)));
}

TEST(ExpMovingAverage, SeedsWithTheMeanOfTheFirstNValidValues) {
    struct Case {
        int count;
        int n;
        int result;
    } cases[] = {{16, 16, -1}, {17, 16, 0}, {3, 0, -1}, {10, 3, 0}};
    // A period of 16 needs 17 valid values: exactly 16 fail, as does a period of 0.
    for (const Case& k : cases) {
        HeldSequence input;
        for (int i = 0; i < k.count; ++i)
            input.set_elem(100 + 2 * i, 7.25);
        // Gaps in between are skipped, not read as zero.
        ExpMovingAverage average(input, k.n);
        EXPECT_EQ(average.set(0, Stock::Days), k.result) << k.count << ' ' << k.n;
        if (k.result < 0) continue;
        // The average starts at the n-th valid input; with n = 3 the inputs at 100, 102 and 104
        // make it begin at 104.
        EXPECT_EQ(average.begin(), 100 + 2 * (k.n - 1));
        for (int p = average.begin(); p < average.end(); p += 2)
            EXPECT_EQ(average.get(p), 7.25);
        EXPECT_FALSE(average.is_valid(average.begin() + 1));
    }
    HeldSequence ramp;
    for (int i = 0; i < 4; ++i)
        ramp.set_elem(i, i);
    ExpMovingAverage average(ramp, 2);
    ASSERT_EQ(average.set(0, Stock::Days), 0);
    EXPECT_DOUBLE_EQ(average.get(1), 0.5);
    // The seed at position 1 is (0 + 1) / 2 = 0.5; the next value moves it by 2 / (n + 1) = 2/3 of
    // the distance to 2, giving 1.5.
    EXPECT_DOUBLE_EQ(average.get(2), 0.5 + (2 - 0.5) * 2 / 3);
}

TEST(RealSequenceText, OneLinePerPositionOfTheRange) {
    HeldSequence s;
    s.set_exp(-2);
    s.set_elem(10, 1.5);
    s.set_elem(11, 0);
    s.invalidate(11);
    s.set_range(10, 12);
    std::ostringstream os;
    os << s;
    // Exponent -2 prints two decimals, and an invalid position prints a star in place of its
    // stored 0.
    EXPECT_EQ(os.str(), "  10   1.50\n  11      *\n");
    std::ostringstream name;
    s.show_name(name);
    EXPECT_EQ(name.str(), "     ?");
}

// Hand-made inputs over 100 positions from 2025-05-01: the spread 30, -20 over [drop, rise), and
// the second closes 100, or 90 from drop on.
struct SignalCase {
    const char* name;
    int drop, rise; // days from 2025-05-01; rise -1: never
    bool closes_fall;
    Date delivery;
    int invalid_day;                          // -1: none
    std::vector<std::pair<int, int>> signals; // (day, value)
};

TEST(Vaskos13bPositioning, OpensOnAFallBelowTheAverageAndClosesOnTheRise) {
    const int p0 = market::pos(Date(2025, 5, 1));
    const int x = market::pos(market::X) - p0;
    const int y = x + 5;
    const int july = market::pos(Date(2025, 7, 1)) - p0;
    // With a period of 16 the spread's average stands at 30 before the drop and falls to about
    // 24.1 on day x, so -20 lies below it and opens with 1. By day y it has sunk to about 6.7, so
    // the return to 30 crosses above and closes with -1. A delivery on 10 July forces the close at
    // 1 July even without a rise.
    const SignalCase cases[] = {
        {"fall and rise", x, y, false, Date(), -1, {{x, 1}, {y, -1}}},
        {"second close below its average", x, y, true, Date(), -1, {}},
        {"into the delivery month", x, -1, false, Date(2025, 7, 10), -1, {{x, 1}, {july, -1}}},
        {"invalid day keeps the state", x, y, false, Date(), x + 2, {{x, 1}, {y, -1}}},
    };
    for (const SignalCase& k : cases) {
        HeldSequence spread, closes;
        for (int d = 0; d < 100; ++d) {
            const bool low = d >= k.drop && (k.rise < 0 || d < k.rise);
            spread.set_elem(p0 + d, low ? -20 : 30);
            closes.set_elem(p0 + d, k.closes_fall && d >= k.drop ? 90 : 100);
        }
        if (k.invalid_day >= 0) spread.invalidate(p0 + k.invalid_day);
        ExpMovingAverage spread_average(spread, 16), closes_average(closes, 16);
        auto positioning =
            std::make_unique<Vaskos13bPositioning>(spread, spread_average, closes, closes_average, k.delivery);
        // Neither average is set beforehand, so this one call has to bring them up to date too.
        ASSERT_EQ(positioning->set(0, Stock::Days), 0) << k.name;
        // The 16th input, at offset 15, is the first with an average.
        EXPECT_EQ(positioning->begin(), p0 + 15) << k.name;
        EXPECT_EQ(positioning->end(), p0 + 100) << k.name;
        std::vector<std::pair<int, int>> found;
        // A valid 0 is a day without a signal, so only openings and closings are collected.
        for (int p = positioning->begin(); p < positioning->end(); ++p)
            if (positioning->is_valid(p) && positioning->get(p) != 0) found.emplace_back(p - p0, positioning->get(p));
        EXPECT_EQ(found, k.signals) << k.name;
        if (k.invalid_day >= 0) {
            // The day is marked invalid, yet the open position outlives it: the -1 still comes on
            // day y.
            EXPECT_FALSE(positioning->is_valid(p0 + k.invalid_day));
        }
        // Inputs deleted first (top down) leave the positioning pointing at none of them.
        positioning.reset();
    }
}

} // namespace
