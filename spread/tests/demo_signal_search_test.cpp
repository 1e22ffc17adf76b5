// The signal search a newcomer runs first, over the demo database: its last year holds signals
// of the search code's contract pairs, fewer than the table's limit.
#include "engine/positioning_searcher.h"

#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace corspr;

namespace {

struct Sink : SearchResultSink {
    bool IsReady() const override { return true; }
    void AddRows(int) override {}
    void InvalidateRow(int) override {}
    void ShowTooManyRows() override { ++limit_boxes; }
    int limit_boxes = 0;
};

TEST(DemoSignalSearch, TheLastYearListsSignalsOfSeveralPairsWithinTheTablesLimit) {
    const ledra::Date last = ledra::Stock::latest_date();
    ASSERT_TRUE(last);
    PendingSelection range;
    range.date1 = ledra::Date(last.year(), 1, 1);
    range.date2 = last;
    Sink sink;
    PositioningSearcher searcher(&sink);
    ASSERT_TRUE(searcher.OnNewDocument(range));
    EXPECT_FALSE(searcher.RunSearch());
    EXPECT_EQ(sink.limit_boxes, 0);
    const int rows = searcher.rowCount.load();
    EXPECT_LT(rows, 300);
    std::set<std::pair<int, int>> pairs; // by the contracts' days from a fixed day
    int signals = 0;
    for (int r = 0; r < rows; ++r) {
        const SearchResultRow& row = searcher.rows[r];
        if (row.signal == 0) continue;
        ++signals;
        EXPECT_TRUE(row.code1 == ledra::StockCode("512"));
        EXPECT_GE(row.markedPosition, searcher.begin);
        EXPECT_LT(row.markedPosition, searcher.end);
        const ledra::Date origin(2000, 1, 1);
        pairs.insert({row.date1 - origin, row.date2 - origin});
    }
    EXPECT_GE(signals, 10);
    EXPECT_GE(pairs.size(), 3u);
}

} // namespace
