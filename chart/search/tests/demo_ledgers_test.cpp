// Both ledgers over the demo database a newcomer gets (`ledra-dbtool demo`): every option series
// of the index options opens with its underlying priced, and the spread blocks of the demo's
// futures name a month in every heading on every day.
#include "option_table.h"
#include "scripted_option_host.h"
#include "scripted_spread_host.h"
#include "spread_table.h"

#include <gtest/gtest.h>
#include <testing/fake_view_host.h>

#include <ledra/stock.h>

#include <set>
#include <sstream>

namespace chart {
namespace {

template <class Table> struct Cells : Table {
    using Table::GetSize;
    using Table::Table;
    // Returns a cell's text and drops its colour. The this-> is required because the base class
    // depends on the template parameter, so a plain WriteCell would not be looked up there.
    std::string Cell(int row, int column) {
        std::ostringstream out;
        platform::ui::Colorref color = 0;
        this->WriteCell(out, color, row, column);
        return out.str();
    }
};

// The deliveries of a code's option records.
std::set<ledra::Date> OptionDeliveries(const char* code) {
    std::set<ledra::Date> deliveries;
    ledra::Stock s;
    // Goes through the stock records until none is selected. A strike other than 0 marks an
    // option, and the set folds the many strikes of one delivery into a single entry.
    for (s.select_first(); s; s.select_next())
        if (s.code() == ledra::StockCode(code) && s.strike() != 0) deliveries.insert(s.delivery());
    return deliveries;
}

TEST(DemoLedgers, EveryIndexOptionSeriesOpensWithItsUnderlying) {
    const std::set<ledra::Date> deliveries = OptionDeliveries("8301");
    // Without this check an empty database would skip the loop and the test would pass.
    ASSERT_GE(deliveries.size(), 30u);
    for (const ledra::Date delivery : deliveries) {
        ScriptedOptionHost host;
        host.series = {{ledra::StockCode("8301"), delivery}};
        OptionDoc doc(host);
        ASSERT_TRUE(doc.OnNewDocument()) << delivery;
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(host.warnings.empty()) << delivery << ": " << host.warnings.front();
        std::ostringstream title;
        // Month and day are padded to two digits, so 13 June 2008 reads 2008-06-13.
        title << "デモ指数オプション" << delivery.year() << '-' << (delivery.month() < 10 ? "0" : "")
              << delivery.month() << '-' << (delivery.day() < 10 ? "0" : "") << delivery.day() << "限";
        EXPECT_EQ(host.title, title.str());
        EXPECT_EQ(doc.numStrikes(), 5) << delivery;
        // Every day of the series: the underlying's price and its volatility.
        for (int i = 0; i < doc.numDates(); ++i) {
            doc.SetDate(i);
            ASSERT_GT(doc.UnderlyingPrice(), 0) << delivery << " day " << doc.CurrentDate();
        }
        // The loop above left the document on its last date, so the cells read below belong to
        // that day.
        testing_support::FakeViewHost viewHost;
        Cells<OptionTable> table(doc, OpenDailyChart{});
        table.attach(&viewHost);
        table.initial_update();
        int rows = 0, columns = 0;
        table.GetSize(rows, columns);
        ASSERT_EQ(rows, 5 + 3);
        EXPECT_NE(table.Cell(0, 5), "") << "the underlying's price on the newest day";
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(table.Cell(0, 8).rfind("HV ", 0), 0u) << delivery;
        for (int row = 3; row < rows; ++row) {
            EXPECT_NE(table.Cell(row, 1), "") << "the call's theoretical value";
            EXPECT_NE(table.Cell(row, 7), "") << "the put's theoretical value";
        }
    }
}

TEST(DemoLedgers, SpreadBlocksNameAMonthForEveryRankOnEveryDay) {
    for (const char* code : {"1001", "581", "635"}) {
        platform::Profile profile("lumet");
        // -1 is the block view's value. It is stored before the document is made, and the row
        // arithmetic below counts on the block layout.
        profile.write_int("Preferences", "DefaultSpreadView", -1);
        ScriptedSpreadHost host;
        host.pairs = {Pair(code)};
        SpreadDoc doc(host, profile);
        ASSERT_TRUE(doc.OnNewDocument()) << code;
        testing_support::FakeViewHost viewHost;
        Cells<SpreadTable> table(doc, profile, OpenDailyChart{});
        host.table = &table;
        table.attach(&viewHost);
        table.initial_update();
        for (int i = 0; i < doc.numDates(); ++i) {
            doc.SetDate(i);
            int rows = 0, columns = 0;
            // The number of active contracts can differ from day to day, and GetSize also resets
            // the offsets that the cells are placed by, so it runs again after each SetDate.
            table.GetSize(rows, columns);
            for (int c = 1; c < columns; ++c) {
                const std::string month = table.Cell(0, c);
                // A month is five characters long, like the 00/00 tested next, so an empty heading
                // fails here.
                ASSERT_EQ(month.size(), 5u) << code << ' ' << doc.dates().date(i) << " column " << c << ": " << month;
                ASSERT_NE(month, "00/00") << code << ' ' << doc.dates().date(i);
                // Reads the row heading of the same rank as column c. With one leg of three ranks
                // there are 4 rows: c = 1 reads row 3, which is rank 3 - 3 = 0, and c = 3 reads
                // row 1, rank 2.
                ASSERT_NE(table.Cell(rows - c, 0), "00/00") << code << ' ' << doc.dates().date(i);
            }
        }
    }
}

} // namespace
} // namespace chart
