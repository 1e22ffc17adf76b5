/*
 * Runs the positioning search over the test market and checks its rows, its answers to the window
 * and the table functions that read it. OnNewDocument turns a date range into begin and end and
 * sets the searching flag; RunSearch then fills rows and publishes them through rowCount, on the
 * test's own thread or on a worker. Most checks read the rows back as text through the same cell
 * writer the table uses. A recording sink shows what a view is told while rows are added.
 */
#include "market.h"

#include "engine/positioning_searcher.h"
#include "engine/positioning_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace corspr;
using ledra::Date;
using ledra::Month;

namespace {

// Keeps what the searcher reports to its view. It starts not ready, so a test can add rows first
// and switch the view on midway.
struct SinkRecorder : SearchResultSink {
    bool IsReady() const override { return ready; }
    void AddRows(int n) override { added += n; }
    void InvalidateRow(int row) override { invalidated.push_back(row); }
    void ShowTooManyRows() override { ++limit_boxes; }
    bool ready = false;
    int added = 0;
    int limit_boxes = 0;
    std::vector<int> invalidated;
};

PendingSelection range(Date first, Date last) {
    PendingSelection p;
    p.date1 = first;
    p.date2 = last;
    return p;
}

std::string cell(const PositioningSearcher& s, int row, int column) {
    std::ostringstream os;
    write_positioning_cell(os, s, row, column);
    return os.str();
}

// Joins the columns with tabs, so a blank row of the four columns reads as three tabs.
std::string line(const PositioningSearcher& s, int row) {
    std::string text;
    for (int c = 0; c < PositioningColumns; ++c) {
        if (c) text += '\t';
        text += cell(s, row, c);
    }
    return text;
}

TEST(PositioningSearcher, ListsTheSignalsOfEachPairInsideTheRange) {
    const std::string open = "25/06/16\t仕掛け\t売1\t買1";
    const std::string close = "25/06/23\t手仕舞い\t買1\t売1";
    struct Case {
        const char* name;
        Date first, last;
        std::vector<std::string> signals; // per pair, after its two blank rows
    } cases[] = {
        {"X to X + 5", market::X, market::X5, {open, close}},
        {"from X + 1", Date(2025, 6, 17), market::X5, {close}},
        {"one day", market::X, market::X, {open}},
        {"before X", Date(2025, 6, 2), Date(2025, 6, 13), {}},
    };
    for (const Case& k : cases) {
        PositioningSearcher searcher;
        ASSERT_TRUE(searcher.OnNewDocument(range(k.first, k.last))) << k.name;
        EXPECT_EQ(searcher.begin, market::pos(k.first));
        // The range is half open: end is one past the last day's position, so a one-day range has
        // end equal to begin + 1.
        EXPECT_EQ(searcher.end, market::pos(k.last) + 1);
        EXPECT_EQ(cell(searcher, 0, 0), "検索中");
        EXPECT_FALSE(searcher.RunSearch());
        EXPECT_EQ(cell(searcher, 0, 0), "検索終了");
        // A pair without signals leaves no rows at all, not even its two blank ones. With two
        // signals a pair takes 4 rows, so the first case expects 3 * 4 = 12.
        const int pairs = k.signals.empty() ? 0 : 3;
        const int per_pair = 2 + static_cast<int>(k.signals.size());
        ASSERT_EQ(searcher.rowCount.load(), pairs * per_pair) << k.name;
        // The second legs (2025-08, 2025-09, 2025-10) come in index order.
        std::vector<Month> seconds;
        ledra::Stock walk;
        for (walk.select_first(); walk; walk.select_next()) {
            const Month m(walk.delivery());
            if (walk.code() == ledra::StockCode("512") && m >= Month(2025, 8) && m <= Month(2025, 10))
                seconds.push_back(m);
        }
        ASSERT_EQ(seconds.size(), 3u);
        for (int pair = 0; pair < pairs; ++pair) {
            // With two signals a pair, the third pair starts at row 8 and its signals are rows 10
            // and 11.
            const int base = pair * per_pair;
            // The state text stands in the first cell of the first pair's blank row, so only row 0
            // differs from an empty line.
            EXPECT_EQ(line(searcher, base), pair == 0 ? "検索終了\t\t\t" : "\t\t\t");
            EXPECT_EQ(line(searcher, base + 1), "\t\t\t");
            for (size_t i = 0; i < k.signals.size(); ++i) {
                const SearchResultRow& row = searcher.rows[base + 2 + i];
                EXPECT_EQ(line(searcher, base + 2 + static_cast<int>(i)), k.signals[i]) << k.name;
                EXPECT_EQ(row.code1, ledra::StockCode("512"));
                EXPECT_EQ(Month(row.date1), Month(2026, 1));
                EXPECT_EQ(Month(row.date2), seconds[pair]);
                EXPECT_EQ(row.ratio1, 1);
                EXPECT_EQ(row.ratio2, 1);
            }
        }
        // The table keeps at least 50 rows, however few the search found.
        EXPECT_EQ(positioning_rows(searcher), 50);
    }
}

TEST(PositioningSearcher, RefusesARangeWithoutTradingDay) {
    struct Case {
        Date first, last;
    } cases[] = {
        {Date(2025, 6, 14), Date(2025, 6, 13)}, // last before the first's next trading day
        {Date(2026, 3, 2), Date(2026, 3, 6)},   // after the calendar
        {Date(2024, 1, 1), Date(2024, 12, 31)}, // before the calendar
    };
    for (const Case& k : cases) {
        PositioningSearcher searcher;
        EXPECT_FALSE(searcher.OnNewDocument(range(k.first, k.last)));
        EXPECT_FALSE(searcher.searching.load());
    }
    PositioningSearcher weekend;
    // The 14th is a Saturday, so the range starts on the next trading day, Monday the 16th, and
    // holds that one day.
    ASSERT_TRUE(weekend.OnNewDocument(range(Date(2025, 6, 14), Date(2025, 6, 16))));
    EXPECT_EQ(weekend.begin, weekend.end - 1);
}

TEST(PositioningSearcher, AbortEndsTheSearchAndStopIsAnsweredWhileSearching) {
    PositioningSearcher searcher;
    ASSERT_TRUE(searcher.OnNewDocument(range(market::X, market::X5)));
    EXPECT_EQ(searcher.CanCloseFrame(), PositioningSearcher::CloseAnswer::AskToStop);
    searcher.RequestStop();
    EXPECT_EQ(searcher.CanCloseFrame(), PositioningSearcher::CloseAnswer::Stopping);
    searcher.Abort();
    // True tells that the search was aborted; a search that runs to its end returns false.
    EXPECT_TRUE(searcher.RunSearch());
    EXPECT_EQ(searcher.rowCount.load(), 0);
    EXPECT_EQ(searcher.CanCloseFrame(), PositioningSearcher::CloseAnswer::Agree);
}

TEST(PositioningSearcher, WindowThreadReadsPublishedRowsWhileTheWorkerSearches) {
    PositioningSearcher searcher;
    ASSERT_TRUE(searcher.OnNewDocument(range(market::X, market::X5)));
    std::thread worker([&] { searcher.RunSearch(); });
    // The window's side: only rows below rowCount, while searching is set.
    while (searcher.searching.load()) {
        // At least 50 rows are walked while no more than 12 are ever found, so the selectable
        // check keeps the read to published rows.
        const int rows = positioning_rows(searcher);
        for (int r = 0; r < rows; ++r) {
            if (is_positioning_selectable(searcher, r)) line(searcher, r);
        }
    }
    worker.join();
    EXPECT_EQ(searcher.rowCount.load(), 12);
    EXPECT_EQ(cell(searcher, 11, 1), "手仕舞い");
}

TEST(PositioningSearcher, AddRowGrowsTheViewUpTo300Rows) {
    SinkRecorder sink;
    PositioningSearcher searcher(&sink);
    SearchResultRow row;
    row.signal = 1;
    // The sink is not ready yet: these rows are stored and counted but not reported.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(searcher.AddRow(row), i + 1);
    sink.ready = true;
    for (int i = 10; i < PositioningSearcher::MaxRows; ++i)
        ASSERT_EQ(searcher.AddRow(row), i + 1);
    // A full list refuses the row with -1, leaves the count at 300 and asks for the limit box
    // once.
    EXPECT_EQ(searcher.AddRow(row), -1);
    EXPECT_EQ(searcher.rowCount.load(), 300);
    EXPECT_EQ(sink.limit_boxes, 1);
    // The view already has 50 rows, so growing to 300 adds 250. Rows 10 to 299 came while it was
    // ready, which makes 290 repaints.
    EXPECT_EQ(sink.added, 250);
    ASSERT_EQ(sink.invalidated.size(), 290u);
    EXPECT_EQ(sink.invalidated.front(), 10);
    EXPECT_EQ(positioning_rows(searcher), 300);
}

TEST(PositioningTable, CellsSelectionAndActivation) {
    PositioningSearcher searcher;
    SearchResultRow blank;
    SearchResultRow sell;
    sell.code1 = sell.code2 = ledra::StockCode("512");
    sell.date1 = Date(2026, 1, 9);
    sell.date2 = Date(2025, 10, 10);
    sell.ratio1 = sell.ratio2 = 3;
    sell.markedPosition = market::pos(market::X);
    sell.signal = -3;
    for (const SearchResultRow* r : {&blank, &blank, &sell, &blank, &blank, &sell})
        searcher.AddRow(*r);

    // The negative signal gives the closing text, with a buy on the first leg and a sell on the
    // second.
    EXPECT_EQ(line(searcher, 2), "25/06/16\t手仕舞い\t買3\t売3");
    EXPECT_EQ(line(searcher, 6), "\t\t\t"); // beyond the row count
    struct Case {
        int row;
        bool selectable;
        bool opens;
        int marked;
    } cases[] = {
        {0, true, false, 0},  {1, true, true, -1}, {2, true, true, market::pos(market::X)},
        {3, false, false, 0}, {4, true, true, -1}, {6, false, false, 0},
    };
    // Row 0 can be selected but opens nothing, and row 3, the first blank row of the second pair,
    // can't be selected. Rows 1 and 4 are blank yet open the pair's chart without a marked day, so
    // the codes and ratios checked below have to come from a signal row.
    for (const Case& k : cases) {
        EXPECT_EQ(is_positioning_selectable(searcher, k.row), k.selectable) << k.row;
        auto pending = activate_positioning_row(searcher, k.row);
        ASSERT_EQ(pending.has_value(), k.opens) << k.row;
        if (!pending) continue;
        EXPECT_EQ(pending->markedPosition, k.marked);
        EXPECT_EQ(pending->ratio1, 3);
        EXPECT_EQ(pending->ratio2, 3);
        EXPECT_EQ(pending->date1, sell.date1);
        EXPECT_EQ(pending->date2, sell.date2);
        EXPECT_EQ(pending->code2, ledra::StockCode("512"));
        EXPECT_EQ(pending->lowerPane, LowerPane::DualSpreadChart);
    }
    // For a text width of 64 the first two columns are 73 wide and the last two 129.
    const auto edges = positioning_column_edges(64);
    EXPECT_EQ(edges, (std::array<int, 5>{0, 73, 146, 275, 404}));
}

} // namespace
