/*
 * Opens ledgers in a table with a fake view host and reads its cells as text, its selection rules
 * and the charts it asks for. Open sets the view, the pair and the date before the table is
 * attached, so the first update already lays out the wanted day. Chart requests are only recorded
 * by the callback, never built. The block view is covered for one and two legs, then the list view
 * with its rows by date.
 */
#include "scripted_spread_host.h"
#include "spread_table.h"

#include <gtest/gtest.h>
#include <testing/fake_view_host.h>

#include <sstream>

namespace chart {
namespace {

// Lifts the members the tests call into public reach and inherits the constructor. Cell passes in
// a colour of 0, so any other value was set by WriteCell.
struct OpenTable : SpreadTable {
    using SpreadTable::Activate;
    using SpreadTable::GetSize;
    using SpreadTable::IsSelectable;
    using SpreadTable::SpreadTable;
    std::string Cell(int row, int column, platform::ui::Colorref* color = nullptr) {
        std::ostringstream out;
        platform::ui::Colorref c = 0;
        WriteCell(out, c, row, column);
        if (color) *color = c;
        return out.str();
    }
};

struct SpreadTableTest : ::testing::Test {
    platform::Profile profile{"lumet"};
    ScriptedSpreadHost host;
    SpreadDoc doc{host, profile};
    testing_support::FakeViewHost viewHost;
    std::vector<LedgerChartRequest::Build> charts;
    LedgerChartRequest request; // the last one asked for
    // The callback writes to charts and request, which are therefore declared before the table.
    // Builders are kept as function pointers and compared by address.
    OpenTable table{doc, profile, [this](const LedgerChartRequest& asked) {
                        charts.push_back(asked.build);
                        request = asked;
                    }};
    int rows = 0, columns = 0;

    void Open(SpreadPairChoice pair, ledra::Date date, int view = -1) {
        profile.write_int("Preferences", "DefaultSpreadView", view);
        host.pairs = {pair};
        ASSERT_TRUE(doc.OnNewDocument());
        for (int i = 0; i < doc.numDates(); ++i)
            if (doc.dates().date(i) == date) doc.SetDate(i);
        ASSERT_EQ(doc.dates().date(doc.currentDate()), date);
        host.table = &table;
        table.attach(&viewHost);
        table.initial_update();
        table.GetSize(rows, columns);
    }
};

// Columns run from the nearest month and rows from the farthest, so prices lie where row plus
// column equals the contract count plus one, here 4. Cells with a smaller sum are empty, and a
// larger sum gives a spread: (1,2) is empty, (3,1) a price, (3,2) a spread.
TEST_F(SpreadTableTest, OneLegBlockShowsPricesAndSpreadsByMonth) {
    profile.write_int("Preferences", "NegativeColor", 255);
    Open(Pair("1001"), ledra::Date(2008, 6, 5));
    ASSERT_EQ(doc.ActiveContracts(0), 3);
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(table.Cell(0, 0), "08/06/05");
    EXPECT_EQ(table.Cell(0, 1), "08/06");
    EXPECT_EQ(table.Cell(0, 3), "08/12");
    // Row 1: the farthest month and only its price, in the last column.
    EXPECT_EQ(table.Cell(1, 0), "08/12");
    EXPECT_EQ(table.Cell(1, 2), "");
    EXPECT_EQ(table.Cell(1, 3), "13300");
    // Row 3: the nearest month, its price and its spreads against the farther months.
    EXPECT_EQ(table.Cell(3, 0), "08/06");
    const int i = 25; // weekdays from 2008-05-01 up to 2008-06-05
    EXPECT_EQ(table.Cell(3, 1), std::to_string(13000 + i * 10));
    platform::ui::Colorref color = 0;
    // A spread is the farther price less the nearer: September 13200 - June 13250 = -50, and
    // December 13300 - 13250 = 50. Only the negative one takes the stored colour.
    EXPECT_EQ(table.Cell(3, 2, &color), "-50");
    EXPECT_EQ(color, 255u);
    EXPECT_EQ(table.Cell(3, 3, &color), std::to_string(13300 - 13000 - i * 10));
    EXPECT_EQ(color, 0u);
    profile.write_int("Preferences", "NegativeColor", 0);
    table.GetSize(rows, columns);
    // Neither the old 255 nor the marker 7 may remain once the preference is 0.
    color = 7;
    table.Cell(3, 2, &color);
    EXPECT_EQ(color, 0u);
}

TEST_F(SpreadTableTest, RanksWithoutAContractOnTheDateAreLeftOut) {
    // After the June contract expires 1001 trades two months, though its third rank's range goes
    // on; 1005's second contract starts trading only on 2008-06-10.
    const struct {
        const char* code;
        ledra::Date date;
        int active;
        std::vector<const char*> months; // the heading row, nearest first
    } cases[] = {
        {"1001", ledra::Date(2008, 6, 20), 2, {"08/09", "08/12"}},
        {"1001", ledra::Date(2008, 6, 5), 3, {"08/06", "08/09", "08/12"}},
        {"1005", ledra::Date(2008, 6, 5), 1, {"08/06"}},
        {"1005", ledra::Date(2008, 6, 11), 2, {"08/06", "08/09"}},
    };
    for (const auto& c : cases) {
        Open(Pair(c.code), c.date);
        EXPECT_EQ(doc.ActiveContracts(0), c.active) << c.code << ' ' << c.date;
        EXPECT_EQ(rows, c.active + 1);
        EXPECT_EQ(columns, c.active + 1);
        for (int column = 1; column < columns; ++column)
            EXPECT_EQ(table.Cell(0, column), c.months[column - 1]) << c.code << ' ' << c.date << ' ' << column;
        // A rank without a contract would show as a month of zeros; no cell may contain one.
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                EXPECT_EQ(table.Cell(row, column).find("00/00"), std::string::npos) << row << ',' << column;
        // The fixture's one document is opened again for each case, so it is closed in between.
        doc.OnCloseDocument();
    }
}

// With three and two contracts the rows are 4 for the first block, an empty one, 3 for the second
// block, an empty one and 4 for the cross block: 13. The second block therefore starts at row 5
// and the cross block at 9, its heading cell showing the ratio.
TEST_F(SpreadTableTest, TwoLegBlocksAndTheCrossBlock) {
    Open(Pair("1001", "1002", 1, 2), ledra::Date(2008, 6, 5));
    ASSERT_EQ(doc.ActiveContracts(1), 2);
    EXPECT_EQ(rows, 13);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(table.block1End(), 5);
    EXPECT_EQ(table.block2Start(), 9);
    EXPECT_EQ(table.Cell(9, 0), "1 : 2");
    EXPECT_EQ(table.Cell(9, 1), "08/06");
    EXPECT_EQ(table.Cell(10, 0), "08/06");
    const int i = 25;
    // The cross block lists the nearest month first and applies the ratio: 13250 - 2 * 6125 =
    // 1000. The second leg has no third month, so column 3 is empty.
    EXPECT_EQ(table.Cell(10, 1), std::to_string((13000 + i * 10) - 2 * (6000 + i * 5)));
    EXPECT_EQ(table.Cell(10, 3), "");
    // Rows 4 and 8 separate the blocks and cannot be selected. Within the second block the price
    // diagonal starts at (7,1), which leaves (6,1) empty and (6,2) a price.
    struct Case {
        int row, column;
        bool selectable;
    } cases[] = {{0, 0, true}, {5, 0, true},  {9, 0, true}, {4, 0, false}, {1, 3, true},  {1, 2, false},
                 {7, 1, true}, {6, 1, false}, {6, 2, true}, {8, 1, false}, {12, 2, true}, {12, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(table.IsSelectable(c.row, c.column), c.selectable) << c.row << "," << c.column;
}

// A price cell opens the chart of its single contract and a spread cell that of a pair. In the
// first block both sides of the pair are the first leg's code; in the cross block the second side
// is the other leg's.
TEST_F(SpreadTableTest, ActivationOpensTheContractOrThePair) {
    Open(Pair("1001", "1002", 1, 2), ledra::Date(2008, 6, 5));
    struct Case {
        int row, column;
        LedgerChartRequest::Build builder;
        const char* second; // the pair's second code, or null
    } cases[] = {
        {3, 1, &SpreadTable::BuildContractChart, nullptr}, // first leg's price diagonal
        {7, 1, &SpreadTable::BuildContractChart, nullptr}, // second leg's
        {3, 2, &SpreadTable::BuildSpreadChart, "1001"},
        {11, 2, &SpreadTable::BuildSpreadChart, "1002"},
    };
    for (const Case& c : cases) {
        charts.clear();
        table.Select(c.row, c.column, false);
        table.Activate(c.row, c.column, 0);
        ASSERT_EQ(charts, std::vector<LedgerChartRequest::Build>{c.builder}) << c.row << "," << c.column;
        if (c.second) {
            EXPECT_STREQ(request.definition.second.code.c_str(), c.second);
        }
    }
    // The chart command always opens the pair.
    charts.clear();
    // The same cell (3,1) opened a single contract when it was activated above.
    table.Select(3, 1, false);
    table.OnCommand(SpreadTable::kCommandChart);
    EXPECT_EQ(charts, std::vector<LedgerChartRequest::Build>{&SpreadTable::BuildSpreadChart});
    EXPECT_EQ(request.definition.p1, 1);
}

TEST_F(SpreadTableTest, SpreadCellsOfTheFirstBlockNeverOpenTheSecondLeg) {
    // Four ranks against one: the cell (4, 4) lies where the cross-block price test once matched.
    Open(Pair("1004", "1005"), ledra::Date(2008, 6, 5));
    ASSERT_EQ(doc.ActiveContracts(0), 4);
    ASSERT_EQ(doc.ActiveContracts(1), 1);
    // With four contracts the price diagonal has the sum 5; (4,4) gives 8 and is a spread of the
    // first leg against itself, so both codes must be 1004.
    table.Select(4, 4, false);
    table.Activate(4, 4, 0);
    ASSERT_EQ(charts, std::vector<LedgerChartRequest::Build>{&SpreadTable::BuildSpreadChart});
    EXPECT_STREQ(request.definition.instrument.code.c_str(), "1004");
    EXPECT_STREQ(request.definition.second.code.c_str(), "1004");
}

// In the list view rowMap holds a date's index for a date row and a negative mark for other rows.
// After the last day before a roll-over come a separator and a new heading, so 06-13 stands three
// rows below 06-12.
TEST_F(SpreadTableTest, ListViewSeparatesRollOvers) {
    Open(Pair("1001", "1002"), ledra::Date(2008, 6, 5), 1);
    ASSERT_EQ(doc.view(), 1);
    const std::vector<int>& map = table.rowMap();
    int rollOver = -1;
    // The bound leaves room for the two rows read after the one found.
    for (int i = 0; i + 2 < static_cast<int>(map.size()); ++i)
        if (map[i] >= 0 && doc.dates().date(map[i]) == ledra::Date(2008, 6, 12)) rollOver = i;
    ASSERT_GE(rollOver, 0);
    EXPECT_EQ(map[rollOver + 1], SpreadTable::SeparatorRow);
    EXPECT_EQ(map[rollOver + 2], SpreadTable::HeadingRow);
    EXPECT_EQ(table.Cell(rollOver + 1, 1), "");
    EXPECT_EQ(table.Cell(rollOver + 2, 1), "08/09");
    // The second leg has two ranks: the third column stays empty and cannot be selected.
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(table.Cell(rollOver, 3), "");
    EXPECT_FALSE(table.IsSelectable(rollOver, 3));
    EXPECT_TRUE(table.IsSelectable(rollOver, 1));
    EXPECT_EQ(table.GetSelectedRow(), table.RowOfDate(doc.currentDate()));
    // Selecting a date row moves the ledger there without a notice.
    host.hints.clear();
    // The move crosses a roll-over, yet the table is the sender and a leg's view is shown, so no
    // notice is due; the views are still told with hint 1.
    table.Select(rollOver + 3, 1, true);
    EXPECT_EQ(doc.dates().date(doc.currentDate()), ledra::Date(2008, 6, 13));
    EXPECT_EQ(host.notices, 0);
    EXPECT_EQ(host.hints, std::vector<int>{1});
}

} // namespace
} // namespace chart
