// The signal search a newcomer runs first, over the demo database: the date dialog's default
// (the last day alone) and the last year hold signals of the search code's contract pairs, fewer
// than the table's limit. And the demo's other futures: their contract months stand apart.
#include "engine/positioning_searcher.h"

#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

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

// The search dialog opens on the last day for both dates: that day alone lists a signal.
TEST(DemoSignalSearch, TheDialogsDefaultOfTheLastDayAloneListsASignal) {
    const ledra::Date last = ledra::Stock::latest_date();
    ASSERT_TRUE(last);
    PendingSelection range;
    range.date1 = range.date2 = last;
    Sink sink;
    PositioningSearcher searcher(&sink);
    ASSERT_TRUE(searcher.OnNewDocument(range));
    EXPECT_FALSE(searcher.RunSearch());
    int signals = 0;
    for (int r = 0; r < searcher.rowCount.load(); ++r)
        if (searcher.rows[r].signal != 0) {
            ++signals;
            EXPECT_EQ(ledra::Stock::date(searcher.rows[r].markedPosition), last);
        }
    EXPECT_GE(signals, 1);
}

// Code 635's contract months differ as a commodity's do: where two months trade together their
// closes differ (a spread crosses zero now and then, on few days), and the spread moves.
TEST(DemoSpreads, TheContractMonthsOfCode635GiveSpreadsThatAreNotZero) {
    const ledra::StockCode code("635");
    std::map<ledra::Date, std::map<int, float>> closes; // by delivery, then position
    ledra::Stock s;
    for (s.select_first(); s; s.select_next()) {
        if (!(s.code() == code) || !s.delivery()) continue;
        ASSERT_TRUE(s.read(0, ledra::Stock::Days));
        for (int p = s.begin(); p < s.end(); ++p)
            if (s.is_traded(p)) closes[s.delivery()][p] = s.c(p);
    }
    ASSERT_GE(closes.size(), 4u);
    int pairs = 0;
    for (auto near = closes.begin(), far = std::next(near); far != closes.end(); ++near, ++far) {
        std::set<float> spreads;
        int zero = 0, days = 0;
        for (const auto& [p, close] : near->second) {
            const auto other = far->second.find(p);
            if (other == far->second.end()) continue;
            const float spread = other->second - close;
            spreads.insert(spread);
            zero += spread == 0;
            ++days;
        }
        if (days < 60) continue; // a month just listed
        ++pairs;
        EXPECT_LT(zero * 10, days) << near->first << " against " << far->first;
        EXPECT_GT(spreads.size(), 10u) << near->first << " against " << far->first;
    }
    EXPECT_GE(pairs, 10);
}

} // namespace
