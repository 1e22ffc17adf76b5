/*
 * Checks how the contracts of one or two legs are laid out in month columns and which prices each
 * column yields. Open puts the ledger on a date, Rebuild then merges the months and fills each
 * series' columnContract, and ValueAt and GetRange are asked last because they go by those
 * columns.
 */
#include "scripted_spread_host.h"
#include "spread_position_series.h"

#include <gtest/gtest.h>

#include <sstream>

namespace chart {
namespace {

struct SpreadPositionTest : ::testing::Test {
    platform::Profile profile{"lumet"};
    ScriptedSpreadHost host;
    SpreadDoc doc{host, profile};
    // An unknown date would leave the ledger where it was; the last assertion catches that.
    void Open(SpreadPairChoice pair, ledra::Date date) {
        host.pairs = {pair};
        ASSERT_TRUE(doc.OnNewDocument());
        for (int i = 0; i < doc.numDates(); ++i)
            if (doc.dates().date(i) == date) doc.SetDate(i);
        ASSERT_EQ(doc.dates().date(doc.currentDate()), date);
    }
};

std::string Label(const SpreadPositionColumns& columns, int column) {
    std::ostringstream out;
    columns.WriteAxisLabel(out, column);
    return out.str();
}

// 1001 holds months 6, 9 and 12 and 1003 holds 6 and 7, which merge into four ascending columns
// with June shared. columnContract gives a leg's rank in a column, or -1 where it has no such
// month, and there ValueAt answers false.
TEST_F(SpreadPositionTest, InterleavingMonthsGetOneColumnEach) {
    Open(Pair("1001", "1003", 1, 2), ledra::Date(2008, 6, 5));
    SpreadPositionSeries series0(doc, 0), series1(doc, 1);
    SpreadPositionColumns columns;
    columns.Rebuild(doc, series0, &series1);
    ASSERT_EQ(columns.count(), 4);
    const char* labels[] = {"6", "7", "9", "12"};
    const int ranks0[] = {0, -1, 1, 2};
    const int ranks1[] = {0, 1, -1, -1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(Label(columns, c), labels[c]) << c;
        EXPECT_EQ(series0.columnContract[c], ranks0[c]) << c;
        EXPECT_EQ(series1.columnContract[c], ranks1[c]) << c;
    }
    double value = 0;
    EXPECT_FALSE(series0.ValueAt(value, 1));
    ASSERT_TRUE(series1.ValueAt(value, 1));
    EXPECT_EQ(value, 2 * (520 + 25)); // July contract's close times the ratio
    EXPECT_EQ(series1.MarkerKind(), 1);
}

TEST_F(SpreadPositionTest, OneLegColumnsAndARangeThatKeepsToTheMonth) {
    Open(Pair("1001"), ledra::Date(2008, 6, 5));
    SpreadPositionSeries series0(doc, 0);
    SpreadPositionColumns columns;
    columns.Rebuild(doc, series0, nullptr);
    EXPECT_EQ(columns.count(), 3);
    EXPECT_EQ(Label(columns, 0), "6");
    double low = 0, high = 0;
    ASSERT_TRUE(series0.GetRange(low, high, 0, 3));
    // June from 05-01 to 06-12 (13000 .. 13290), September until the roll-over (12950 .. 13240),
    // December from 06-02 (13300); nothing of the contracts the ranks held after 06-12.
    EXPECT_EQ(low, 12950);
    EXPECT_EQ(high, 13300);
}

} // namespace
} // namespace chart
