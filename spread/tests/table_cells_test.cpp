/*
 * Checks, without opening a window, what three kinds of spread table write in their cells and
 * which selection each cell leads to. Cell writers print to a stream, so each test captures a cell
 * as a string and compares it; the selection functions return a PendingSelection whose fields are
 * compared one by one. Most expected prices come from the market helpers' own formulas, so the
 * tables are not compared with themselves. A day is known by its position, and a row is found by
 * subtracting the series' begin() and allowing for any heading row.
 */
#include "market.h"

#include "engine/four_prices_cells.h"
#include "engine/monthly_spread_cells.h"
#include "engine/spread_block_cells.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

using namespace corspr;
using ledra::Date;
using ledra::Month;
using ledra::StockCode;

namespace {

// Each call gets a fresh stream, so number formatting set by one cell writer can't affect the next
// cell.
template <class Write> std::string text(Write write) {
    std::ostringstream os;
    write(os);
    return os.str();
}

// Fixed notation keeps trailing zeros, as the cells must: number(2098, 1) gives "2098.0", where a
// plain stream would give "2098".
std::string number(double v, int decimals) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(decimals) << v;
    return os.str();
}

TEST(FourPricesCells, OneRowPerTradingDayOrNoTrade) {
    auto q = market::contract("512", market::delivery(2025, 7));
    ASSERT_TRUE(q);
    // The range is half open, so row r stands for position begin() + r and there is no heading row
    // to add, unlike in the monthly table below.
    EXPECT_EQ(four_prices_rows(q.get()), q->end() - q->begin());
    // Joins the columns with tabs so that one comparison covers a whole row, including the number
    // of its empty cells.
    auto row_text = [&](const ledra::Stock* s, int row) {
        std::string line;
        for (int c = 0; c < FourPricesColumns; ++c) {
            if (c) line += '\t';
            line += text([&](std::ostream& os) { write_four_prices_cell(os, s, row, c); });
        }
        return line;
    };
    EXPECT_EQ(row_text(q.get(), 0), "25/01/06\t1060\t1062\t1058\t1060\t106");
    const int untraded = market::pos(Date(2025, 3, 4)) - q->begin();
    EXPECT_EQ(row_text(q.get(), untraded), "25/03/04\t*\t*\t*\t*\t*");
    // Five rows after Tuesday 4 March comes Tuesday 11 March: the weekend has no rows, while a
    // weekday without trades keeps its row and shows asterisks.
    EXPECT_EQ(row_text(q.get(), untraded + 5), "25/03/11\t*\t*\t*\t*\t*");
    // Without a contract the table still has one row to carry the message. The five tabs in the
    // expected text show that the other five cells are blank.
    EXPECT_EQ(four_prices_rows(nullptr), 1);
    EXPECT_EQ(row_text(nullptr, 0), "取引なし\t\t\t\t\t");
}

TEST(MonthlySpreadCells, ClosesOfEveryMonthByDay) {
    MultiFuturesDoc doc;
    PendingSelection pending;
    pending.code1 = StockCode("512");
    pending.date1 = Date(2025, 6, 16);
    ASSERT_TRUE(doc.OnNewDocument(pending));
    const ledra::FuturesSpread& spread = *doc.futuresSpread;
    // Listed from 2025-06-02 (2026-02) up to 2025-07-01 (2026-03): 2025-07 ... 2026-02.
    ASSERT_EQ(spread.get_num_futures(), 8);
    // The extra row is the month heading and the ninth column is the date, so a day at position p
    // sits in row p - begin() + 1 and month index k in column k + 1.
    EXPECT_EQ(monthly_spread_rows(spread), spread.end() - spread.begin() + 1);
    EXPECT_EQ(monthly_spread_columns(spread), 9);
    auto cell = [&](int r, int c) {
        return text([&](std::ostream& os) { write_monthly_spread_cell(os, spread, r, c); });
    };
    const int x_row = market::pos(market::X) - spread.begin() + 1;
    EXPECT_EQ(cell(0, 0), "");
    EXPECT_EQ(cell(0, 1), "25/07");
    EXPECT_EQ(cell(x_row, 0), "25/06/16");
    // Column 7 is month index 6, which counted from 2025-07 is 2026-01; column 1 is 2025-07
    // itself.
    EXPECT_EQ(cell(x_row, 7), number(market::close512(2026, 1, market::X) - 50, 0));
    EXPECT_EQ(cell(x_row, 1), number(market::close512(2025, 7, market::X), 0));

    // The cursor starts on the day the document was opened for, in the first month's column.
    const TableCell initial = monthly_spread_initial_selection(doc);
    EXPECT_EQ(initial.row, x_row);
    EXPECT_EQ(initial.column, 1);
    EXPECT_FALSE(is_monthly_spread_selectable(0, 3));
    EXPECT_FALSE(is_monthly_spread_selectable(4, 0));
    EXPECT_TRUE(is_monthly_spread_selectable(4, 3));
    // Selecting a cell writes back to the document: column 4 becomes month index 3, and one row
    // below 16 June becomes the position of 17 June.
    monthly_spread_selected(doc, x_row + 1, 4, nullptr);
    EXPECT_EQ(doc.currentIndex, 3);
    EXPECT_EQ(doc.currentPosition, market::pos(Date(2025, 6, 17)));

    // The row argument decides the day, not the document's current position: that has just moved
    // to 17 June, yet the result is 16 June.
    const PendingSelection block = monthly_spread_block_selection(doc, x_row);
    EXPECT_EQ(block.code1, StockCode("512"));
    EXPECT_EQ(block.date1, market::X);
    // Here date1 carries the contract's delivery date, 2026-01-09, not a trading day. The candle
    // selection also asks for the volume pane; the four-prices selection of the same column asks
    // for none.
    const PendingSelection candle = monthly_spread_candle_selection(doc, 7);
    EXPECT_EQ(candle.date1, Date(2026, 1, 9));
    EXPECT_EQ(candle.lowerPane, LowerPane::VolumeChart);
    EXPECT_EQ(monthly_spread_four_prices_selection(doc, 7).lowerPane, LowerPane::None);
}

// Blocks of 512 (2026-01, 2026-02, 2026-03) and 513 (2025-10, 2025-12) set up by hand.
class SpreadBlock : public ::testing::Test {
protected:
    // Fills the document field by field instead of through OnNewDocument, which fixes the months
    // exactly. The delivery arrays must be filled before read() is given their pointers and
    // counts; it returns 0 on success.
    void SetUp() override {
        doc.code = StockCode("512");
        doc.code2 = StockCode("513");
        doc.deliveries = std::make_unique<Date[]>(3);
        doc.deliveries[0] = Date(2026, 1, 9);
        doc.deliveries[1] = Date(2026, 2, 10);
        doc.deliveries[2] = Date(2026, 3, 10);
        doc.deliveries2 = std::make_unique<Date[]>(2);
        doc.deliveries2[0] = Date(2025, 10, 10);
        doc.deliveries2[1] = Date(2025, 12, 10);
        doc.futuresSpread = std::make_unique<ledra::FuturesSpread>(market::pos(Date(2025, 6, 2)), ledra::Stock::Days);
        doc.futuresSpread2 = std::make_unique<ledra::FuturesSpread>(0, ledra::Stock::Days);
        ASSERT_EQ(doc.futuresSpread->read(doc.code, doc.deliveries.get(), 3), 0);
        ASSERT_EQ(doc.futuresSpread2->read(doc.code2, doc.deliveries2.get(), 2), 0);
        // The ratios differ from each other and from 1, so a swapped ratio, or one applied within
        // a single code, makes a test fail.
        doc.ratio1 = 2;
        doc.ratio2 = 3;
    }
    // Reads a cell of the 512 block alone. The two-code test hides it with a lambda of the same
    // name that reads the combined table.
    std::string cell(int position, int r, int c) {
        return text([&](std::ostream& os) { write_block_cell(os, *doc.futuresSpread, position, r, c); });
    }
    MultiFuturesDoc2 doc;
};

TEST_F(SpreadBlock, TriangleOfClosesAndDifferences) {
    const Date day(2025, 7, 15);
    const int p = market::pos(day);
    auto close = [&](int k) { return market::close512(2026, 1 + k, day); };
    const char* expected[4][4] = {
        {"25/07/15", "26/01", "26/02", "26/03"},
        {"26/03", "", "", ""},
        {"26/02", "", "", ""},
        {"26/01", "", "", ""},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            // This pass covers the headings and the blank triangle; cells with r + c of 4 or more
            // hold prices and are checked below.
            if (r > 0 && c > 0 && r + c >= 4) continue;
            EXPECT_EQ(cell(p, r, c), expected[r][c]) << r << ' ' << c;
        }
    // r + c > 4: close(c - 1) - close(3 - r); the diagonal holds the closes.
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c) {
            if (r + c < 4) continue;
            // Columns run from the nearest month and rows from the farthest. Cell (2, 3) is
            // 2026-03 less 2026-02, close(2) - close(1), and cell (3, 1) on the diagonal is the
            // close of 2026-01.
            const double v = r + c == 4 ? close(c - 1) : close(c - 1) - close(3 - r);
            EXPECT_EQ(cell(p, r, c), number(v, 0)) << r << ' ' << c;
        }
    // 2026-03 starts trading on 2025-07-01; on 2025-06-30 it is "*" wherever it takes part.
    const int before = market::pos(Date(2025, 6, 30));
    EXPECT_EQ(cell(before, 1, 3), "*");
    EXPECT_EQ(cell(before, 3, 3), "*");
    EXPECT_EQ(cell(before, 2, 3), "*");
    // The expected closes are those of 15 July although the cell shows 30 June, so this relies on
    // the formula keeping the same difference between two months on both days.
    EXPECT_EQ(cell(before, 3, 2), number(close(1) - close(0), 0));

    // The cursor starts on the difference of the two nearest months, 2026-02 less 2026-01.
    const TableCell initial = block_initial_selection(*doc.futuresSpread);
    EXPECT_EQ(initial.row, 3);
    EXPECT_EQ(initial.column, 2);
    // Whether a cell can be selected and what it would do are separate questions: heading and
    // diagonal cells still report an action although they can't be selected.
    struct Case {
        int r, c;
        bool selectable;
        BlockAction action;
    } cases[] = {
        {0, 0, true, BlockAction::GivenDay},     {0, 1, false, BlockAction::GivenDay},
        {3, 1, false, BlockAction::SpreadChart}, {3, 2, true, BlockAction::SpreadChart},
        {2, 3, true, BlockAction::SpreadChart},  {1, 1, false, BlockAction::SpreadChart},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(is_block_selectable(*doc.futuresSpread, k.r, k.c), k.selectable) << k.r << ' ' << k.c;
        EXPECT_EQ(block_activation(k.r, k.c), k.action);
    }

    // The column's month becomes the first contract and the row's month the second. Both are 512,
    // so the ratios are 1 to 1 even though the document holds 2 and 3.
    auto chart = block_spread_chart_selection(doc, p, 3, 2);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->date1, doc.deliveries[1]);
    EXPECT_EQ(chart->date2, doc.deliveries[0]);
    EXPECT_EQ(chart->code2, StockCode("512"));
    EXPECT_EQ(chart->ratio1, 1);
    EXPECT_EQ(chart->ratio2, 1);
    EXPECT_EQ(chart->markedPosition, p);
    EXPECT_EQ(chart->lowerPane, LowerPane::DualSpreadChart);
    // The diagonal holds a close and row 0 the headings; neither names a pair of months, so the
    // result is empty.
    EXPECT_FALSE(block_spread_chart_selection(doc, p, 1, 1));
    EXPECT_FALSE(block_spread_chart_selection(doc, p, 0, 2));
    EXPECT_EQ(block_all_months_selection(doc, p).date1, day);

    const ledra::FuturesSpread& s = *doc.futuresSpread;
    // begin() is the first day that can be shown and end() - 1 the last.
    EXPECT_FALSE(can_show_previous_day(s, s.begin()));
    EXPECT_TRUE(can_show_previous_day(s, s.begin() + 1));
    EXPECT_FALSE(can_show_next_day(s, s.end() - 1));
    EXPECT_TRUE(block_accepts_day(s, s.begin()));
    EXPECT_FALSE(block_accepts_day(s, s.begin() - 1));
    EXPECT_FALSE(can_show_spread_chart(0));
}

TEST_F(SpreadBlock, TwoCodesStackBlocksAndACrossBlock) {
    const Date day(2025, 7, 15);
    const int p = market::pos(day);
    const BlockLayout2 layout = block_layout2(doc);
    // The 512 block takes rows 0 to 3 and the 513 block rows 5 to 7, with row 4 blank between
    // them. Row 8 is the next gap, and the cross block takes rows 9 to 12, which makes 13. The
    // width is the date column plus the larger month count, three.
    EXPECT_EQ(layout.rows, 13);
    EXPECT_EQ(layout.columns, 4);
    EXPECT_EQ(layout.b2, 5);
    EXPECT_EQ(layout.b3, 9);
    auto cell = [&](int r, int c) {
        return text([&](std::ostream& os) { write_block2_cell(os, doc, layout, p, r, c); });
    };
    const double close513 = 2000.5 + 10 * 9 + market::day(day);
    EXPECT_EQ(cell(0, 0), "25/07/15");
    EXPECT_EQ(cell(4, 0), "");
    EXPECT_EQ(cell(5, 0), "25/07/15");
    EXPECT_EQ(cell(5, 2), "25/12");
    EXPECT_EQ(cell(7, 1), number(close513, 1));
    // 513 has only two months, so the last column stays blank in its block, and likewise in the
    // cross block, whose columns are 513's months.
    EXPECT_EQ(cell(5, 3), "");
    EXPECT_EQ(cell(9, 0), "2 : 3");
    EXPECT_EQ(cell(9, 1), "25/10");
    EXPECT_EQ(cell(10, 0), "26/01");
    // The finer of the two price formats: 513 has one decimal.
    EXPECT_EQ(cell(10, 1), number(2 * market::close512(2026, 1, day) - 3 * close513, 1));
    EXPECT_EQ(cell(10, 3), "");

    EXPECT_EQ(block2_initial_selection(layout).row, 10);
    struct Case {
        int r, c;
        bool selectable;
        BlockAction action;
    } cases[] = {
        {0, 0, true, BlockAction::GivenDay},     {5, 0, true, BlockAction::GivenDay},
        {9, 0, true, BlockAction::TradeRatios},  {3, 2, true, BlockAction::SpreadChart},
        {7, 2, true, BlockAction::SpreadChart},  {7, 1, false, BlockAction::SpreadChart},
        {12, 2, true, BlockAction::SpreadChart}, {12, 3, false, BlockAction::SpreadChart},
        {4, 0, false, BlockAction::None},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(is_block2_selectable(doc, layout, k.r, k.c), k.selectable) << k.r << ' ' << k.c;
        EXPECT_EQ(block2_activation(layout, k.r, k.c), k.action) << k.r << ' ' << k.c;
    }

    // Row 7 is row 2 of the 513 block, so column 2 pairs 2025-12 with 2025-10, column month first
    // as in the single block.
    auto second = block2_spread_chart_selection(doc, layout, p, 7, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code1, StockCode("513"));
    EXPECT_EQ(second->date1, doc.deliveries2[1]);
    EXPECT_EQ(second->date2, doc.deliveries2[0]);
    // In the cross block the row gives the first contract instead: row 11 is 512's 2026-02 and
    // column 2 is 513's 2025-12, weighted by the document's own ratios.
    auto cross = block2_spread_chart_selection(doc, layout, p, 11, 2);
    ASSERT_TRUE(cross);
    EXPECT_EQ(cross->code1, StockCode("512"));
    EXPECT_EQ(cross->code2, StockCode("513"));
    EXPECT_EQ(cross->date1, doc.deliveries[1]);
    EXPECT_EQ(cross->date2, doc.deliveries2[1]);
    EXPECT_EQ(cross->ratio1, 2);
    EXPECT_EQ(cross->ratio2, 3);
    EXPECT_FALSE(block2_spread_chart_selection(doc, layout, p, 9, 1));

    // Rows above the cross block lead to the months of one code, even the blank row 8; a cross row
    // involves two codes and is refused.
    EXPECT_TRUE(can_show_all_months2(layout, 8));
    EXPECT_FALSE(can_show_all_months2(layout, 10));
    EXPECT_EQ(block2_all_months_selection(doc, layout, p, 6).code1, StockCode("513"));
    EXPECT_EQ(block2_all_months_selection(doc, layout, p, 2).code1, StockCode("512"));
    EXPECT_FALSE(block2_accepts_day(doc, doc.futuresSpread->begin() - 1));
    EXPECT_FALSE(can_show_previous_day2(doc, doc.futuresSpread->begin()));
    EXPECT_TRUE(can_show_next_day2(doc, p));
}

// One month has no difference to start on, so the cursor falls back to the date cell, which must
// itself be selectable.
TEST(SpreadBlockSingleMonth, StartsOnTheDateCell) {
    const Date delivery[] = {market::delivery(2026, 1)};
    ledra::FuturesSpread spread(0, ledra::Stock::Days);
    ASSERT_EQ(spread.read(StockCode("512"), delivery, 1), 0);
    const TableCell initial = block_initial_selection(spread);
    EXPECT_EQ(initial.row, 0);
    EXPECT_EQ(initial.column, 0);
    EXPECT_TRUE(is_block_selectable(spread, initial.row, initial.column));
}

} // namespace
