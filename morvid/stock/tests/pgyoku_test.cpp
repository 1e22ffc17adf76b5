/*
 * Checks the books that turn trades into balance, costs and tax against amounts worked out by
 * hand. Trade takes a side (1 long, 2 short, 0 neutral), a signed number of holdings and a price;
 * Net gives what is left after costs and tax. The withholding book taxes each gain as it is
 * closed, the declared one when a period is settled, and CreatePosition picks the book.
 */
#include "stock/engine/pgyoku.h"

#include <gtest/gtest.h>

namespace {

using namespace morvid::stock;

TEST(StockPositions, WithholdingTaxOnEachGain) {
    PGyokuTaxSource long_side;
    long_side.Trade(1, 2, 1000);
    long_side.Trade(1, -2, 1100);
    EXPECT_NEAR(long_side.balance, 200, 1e-9);
    // Each holding pays 0.012075 of both prices and 0.0021 of the selling price: 2 * (2100 *
    // 0.012075 + 1100 * 0.0021) = 55.335.
    EXPECT_NEAR(long_side.costs, 55.335, 1e-9);
    // A fifth of the gain less the 0.012075 part alone: 0.2 * (200 - 50.715) = 29.857.
    EXPECT_NEAR(long_side.tax, 29.857, 1e-9);
    EXPECT_NEAR(long_side.Net(), 114.808, 1e-9);
    EXPECT_EQ(long_side.lotCount, 0);

    PGyokuTaxSource short_side;
    short_side.Trade(2, 1, 1100);
    short_side.Trade(2, -1, 1000);
    EXPECT_NEAR(short_side.balance, 100, 1e-9);
    EXPECT_NEAR(short_side.costs, 27.6675, 1e-9);
    EXPECT_NEAR(short_side.tax, 14.9285, 1e-9);
    EXPECT_NEAR(short_side.Net(), 57.404, 1e-9);

    PGyokuTaxSource losing;
    losing.Trade(1, 1, 1000);
    losing.Trade(1, -1, 900);
    EXPECT_EQ(losing.tax, 0);
    // Opening two short holdings charges the costs once, on the price.
    PGyokuTaxSource two_short;
    two_short.Trade(2, 2, 1000);
    EXPECT_NEAR(two_short.costs, 1000 * 0.012075 + 1000 * 0.0021, 1e-9);
    // Neutral trades nothing; never more than three holdings.
    two_short.Trade(0, 1, 1000);
    // Two holdings are open, so of the five asked for just one more is taken.
    two_short.Trade(2, 5, 1000);
    EXPECT_EQ(two_short.lotCount, PGyoku::MAX_HOLDINGS);
}

TEST(StockPositions, DeclaredTaxSettlesEachPeriod) {
    PGyokuTaxReturn gain;
    gain.balance = 1000;
    gain.costs = 100;
    gain.Settle();
    EXPECT_NEAR(gain.tax, 0, 1e-9);
    // 1000 - 100 leaves 900, and 26% of it (234) is taken off. The tax is already in the balance,
    // so the tax field ends at 0 and the next period starts from 666.
    EXPECT_NEAR(gain.balance, 666, 1e-9);
    EXPECT_NEAR(gain.periodStart, 666, 1e-9);

    PGyokuTaxReturn loss;
    loss.balance = 50;
    loss.costs = 100;
    loss.Settle();
    // A losing period is charged its costs but no tax, and the loss is carried into the next
    // start.
    EXPECT_NEAR(loss.balance, -50, 1e-9);
    EXPECT_NEAR(loss.periodStart, -50, 1e-9);

    PGyokuIndexTaxReturn index;
    index.Trade(1, 2, 10000);
    index.Trade(1, -2, 10100);
    EXPECT_NEAR(index.costs, 34.17, 1e-9);
    // The index rate is 20%: (200 - 34.17) * 0.8 = 132.664, given by Net before any settling.
    EXPECT_NEAR(index.Net(), 132.664, 1e-9);
    // The short side books the negated prices on the long side.
    PGyokuIndexTaxReturn index_short;
    index_short.Trade(2, 1, 10100);
    index_short.Trade(2, -1, 10000);
    // Bought at -10100 and sold at -10000, the fall in price comes out as a gain of 100.
    EXPECT_NEAR(index_short.balance, 100, 1e-9);
}

TEST(StockPositions, CreatePositionByMarketAndTaxMethod) {
    const struct {
        const char* code;
        int method;
        bool index;
        const char* type; // none: no object
    } cases[] = {
        {"7203", 0, false, typeid(PGyokuTaxSource).name()},   {"7203", 1, false, typeid(PGyokuTaxReturn).name()},
        {"7203", 2, false, typeid(PGyokuTaxFree).name()},     {"7203", 3, false, nullptr},
        {"1001", 2, true, typeid(PGyokuIndexTaxFree).name()}, {"1001", 0, true, typeid(PGyokuIndexTaxReturn).name()},
    };
    for (const auto& c : cases) {
        auto position = CreatePosition(c.code, c.method, c.index);
        // Method 3 has no book, so such a row ends here, before the pointer is dereferenced.
        if (!c.type) {
            EXPECT_FALSE(position) << c.method;
            continue;
        }
        ASSERT_TRUE(position) << c.code << " " << c.method;
        // typeid of the object gives its dynamic type, so an index book is told apart from a stock
        // book of the same method.
        EXPECT_STREQ(typeid(*position).name(), c.type) << c.code << " " << c.method;
    }
}

} // namespace
