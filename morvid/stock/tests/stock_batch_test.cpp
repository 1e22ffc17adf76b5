// The scan, the step optimiser and the daily list of the stock edition over the described market.
#include "stock_market.h"
#include "stock_test_host.h"

#include "stock/docs/series.h"
#include "stock/docs/stock_batches.h"
#include "stock/docs/stock_daily_list.h"
#include "stock/docs/stock_optimizer.h"
#include "stock/docs/stock_scan.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using morvid::KIZAMI_STANDARD;
using morvid::KIZAMI_VARIABLE;
using morvid::PKizami;
using namespace morvid::stock;
using namespace morvid::stock::test;

TEST(StockBatch, ItemLists) {
    MemorySettings settings;
    EXPECT_EQ(BuildItemList(SELECT_ALL_CODES, settings), Codes()->CollectCodes(morvid::CODE_KIND_SPOT));
    EXPECT_EQ(BuildItemList(SELECT_FAVOURITES, settings), settings.favourites);
    EXPECT_EQ(BuildItemList(7203, settings), std::vector<std::string>{"7203"});
    EXPECT_EQ(BuildItemList(1, settings, "A123"), std::vector<std::string>{"A123"});
}

TEST(StockBatch, ScanListsOnlyCodesWithASignalThatDay) {
    MemorySettings settings;
    const ledra::Date date(2005, 3, 1);
    EXPECT_EQ(ScanTitle(COMMAND_SCAN_ALL, date), "全銘柄について2005年3月1日の法示を表示");
    EXPECT_EQ(ScanTitle(COMMAND_SCAN_FAVOURITES, date), "全お気に入り銘柄について2005年3月1日の法示を表示");
    EXPECT_EQ(ScanFileName(date), "bc050301");
    std::vector<ScanLine> lines;
    ASSERT_TRUE(RunScan(BuildItemList(SELECT_ALL_CODES, settings), date, settings, lines));
    // 130 turns to yo that day and 7203 adds in its in state; the other codes have no signal,
    // no record or no trade.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, Codes()->FormatCodeLabel("130") + "  1/3 買 普通転換 (陽転)");
    EXPECT_TRUE(lines[0].red);
    EXPECT_EQ(CodeOfScanLine(lines[0].text), "130");
    EXPECT_EQ(lines[1].text, Codes()->FormatCodeLabel("7203") + "  2/3 売 増玉 　Ⅰ－");
    EXPECT_FALSE(lines[1].red);
    // The day after: no flags, no line.
    lines.clear();
    ASSERT_TRUE(RunScan({"130", "9991"}, ledra::Date(2005, 3, 2), settings, lines));
    EXPECT_TRUE(lines.empty());
    // Stopped before the first item.
    EXPECT_FALSE(RunScan({"130"}, date, settings, lines, [](int) { return true; }));
}

TEST(StockBatch, ScanReadsClosesAndExRightsAsEveryBatch) {
    // Every code of the market, with and without trades, ex-rights days and a price scale.
    std::vector<std::string> codes = Codes()->CollectCodes(morvid::CODE_KIND_SPOT);
    codes.push_back("101");
    codes.push_back("");
    for (const std::string& code : codes) {
        PStockHiashiData scanned(code), read(code);
        ScanSeries scan;
        ReadScanSeries(scanned, scan);
        const Series series = ReadSeries(read, 0);
        EXPECT_EQ(scan.closes, series.closes) << code;
        EXPECT_EQ(scan.exrights, series.exrights) << code;
        EXPECT_EQ(scanned.GetMaxValue(), read.GetMaxValue()) << code;
        EXPECT_EQ(scanned.GetMinValue(), read.GetMinValue()) << code;
    }
}

TEST(StockBatch, OptimiserCandidatesAndScores) {
    const auto candidates = OptimizerCandidates(50, 10000, 10);
    ASSERT_EQ(candidates.size(), 996u);
    EXPECT_EQ(candidates.front(), 50);
    EXPECT_EQ(candidates.back(), 10000);
    EXPECT_EQ(OptimizerCandidates(55, 95, 10), (std::vector<std::int32_t>{60, 70, 80, 90}));
    EXPECT_TRUE(OptimizerCandidates(50, 100, 0).empty());
    EXPECT_EQ(OptimizerCandidates(-10, 10, 10), std::vector<std::int32_t>{10});

    const struct {
        std::vector<std::int32_t> scores;
        int winner;
    } picks[] = {
        {{5, 7, 7, 3}, 2}, // ties go to the larger N
        {{NO_SCORE, NO_SCORE}, -1},
        {{NO_SCORE, -4}, 1},
    };
    for (const auto& p : picks)
        EXPECT_EQ(PickBest(p.scores), p.winner);

    const struct {
        double profit;
        std::int32_t score;
    } scores[] = {
        {1534.9, 1534},
        {-0.5, 0},
        {1e12, 2147483647},
        {-1e12, -2147483647},
        {std::numeric_limits<double>::max(), NO_SCORE},
        {std::numeric_limits<double>::infinity(), NO_SCORE},
        {std::numeric_limits<double>::quiet_NaN(), NO_SCORE},
    };
    for (const auto& s : scores)
        EXPECT_EQ(ProfitScore(s.profit), s.score) << s.profit;
}

TEST(StockBatch, OptimiserRunsEveryCodeFromTheLargestN) {
    OptimizerOptions options;
    options.from = 50;
    options.to = 10000;
    options.interval = 10;
    StockKizamiOptimizer optimizer(Codes(), options, {"9990", "9991", "A123", "130", "7203"});
    EXPECT_EQ(optimizer.total_steps(), 5 * 996);
    int failures = 0;
    optimizer.set_failure_handler([&failures] { ++failures; });
    optimizer.RunAll();
    // 9990 never leaves neutral: five runs, then its candidates are scored without a run;
    // 9991 and A123 have nothing to run.
    EXPECT_EQ(optimizer.runs(), 5 + 2 * 996);
    EXPECT_EQ(failures, 0);
    ASSERT_EQ(optimizer.lines().size(), 3u);
    EXPECT_EQ(optimizer.lines()[0].text, '\t' + Codes()->FormatCodeLabel("9990") + "\t法示なし\t");
    EXPECT_TRUE(optimizer.lines()[0].red);
    EXPECT_EQ(optimizer.results().count("9990"), 0u);
    const OptimizerLine& line = optimizer.lines()[1];
    ASSERT_EQ(optimizer.results().count("130"), 1u);
    EXPECT_EQ(line.best, optimizer.results().at("130"));
    EXPECT_EQ(
        line.text.rfind('\t' + Codes()->FormatCodeLabel("130") + "\t" + std::to_string(line.best) + "分の１\t", 0), 0u);
    EXPECT_EQ(CodeOfOptimizerLine(line.text), "130");
    // A loss is red, a profit black.
    const int profit_130 = std::stoi(line.text.substr(line.text.rfind('\t') + 1));
    EXPECT_EQ(line.red, profit_130 < 1);
    const OptimizerLine& toyota = optimizer.lines()[2];
    const int profit_7203 = std::stoi(toyota.text.substr(toyota.text.rfind('\t') + 1));
    EXPECT_GE(profit_7203, 1);
    EXPECT_FALSE(toyota.red);

    // Writing: the no-result line is neither written nor counted.
    MemorySettings settings;
    OptimizerResults results(optimizer.lines(), optimizer.results());
    EXPECT_EQ(results.UnmarkedCount(), 2);
    EXPECT_FALSE(results.ApplyLine(0, settings));
    EXPECT_EQ(results.ApplyUnmarked(settings), 2);
    EXPECT_EQ(settings.writes, 2);
    EXPECT_EQ(settings.GetKizami("130").kind, KIZAMI_VARIABLE);
    EXPECT_EQ(settings.GetKizami("130").value, line.best);
    EXPECT_EQ(results.lines()[1].text.rfind(OptimizerResults::MARK, 0), 0u);
    EXPECT_EQ(CodeOfOptimizerLine(results.lines()[1].text), "130");
    EXPECT_EQ(results.UnmarkedCount(), 0);
    EXPECT_EQ(results.ApplyUnmarked(settings), 0);
}

TEST(StockBatch, OptimiserLinesAndSingleCode) {
    EXPECT_EQ(CodeOfOptimizerLine("◆\t7203  名前\t120分の１\t1534/株"), "7203");
    EXPECT_EQ(CodeOfOptimizerLine("\tA123  名前\t法示なし\t"), "A123");
    EXPECT_EQ(CodeOfOptimizerLine("no tab"), "");

    OptimizerOptions options;
    options.from = 100;
    options.to = 300;
    options.interval = 100;
    PKizami record;
    EXPECT_FALSE(OptimizeCodeKizami("A123", record, options));
    EXPECT_EQ(record.kind, KIZAMI_STANDARD);
    ASSERT_TRUE(OptimizeCodeKizami("130", record, options));
    EXPECT_EQ(record.kind, KIZAMI_VARIABLE);
    EXPECT_TRUE(record.value == 100 || record.value == 200 || record.value == 300);
}

TEST(StockBatch, DailyListGivesEveryCodeARow) {
    const ledra::Date date(2005, 3, 1);
    EXPECT_EQ(DailyListTitle(date), "日足  2005/03/01");
    EXPECT_EQ(DailyListFileName(date), "20050301");
    EXPECT_EQ(DailyListHeader(), "銘柄\t始値\t高値\t安値\t終値\t出来高\t  権利落ち");
    std::vector<DailyListRow> rows;
    ASSERT_TRUE(BuildDailyList(*Codes(), 0, {}, date, rows));
    std::vector<std::string> codes;
    for (const auto& row : rows)
        codes.push_back(row.code);
    EXPECT_EQ(codes, Codes()->CollectCodes(morvid::CODE_KIND_SPOT));
    EXPECT_EQ(rows[0].text, Codes()->FormatCodeLabel("130") + "\t121\t122\t120\t121\t5\t"); // volume in its unit of 100
    EXPECT_EQ(DailySheetRow(*Codes(), "7203", 0.1, 12345, 12400, 12300, 12350, 7, 150),
              Codes()->FormatCodeLabel("7203") + "\t1234.5\t1240.0\t1230.0\t1235.0\t7\t  1:1.50");
    rows.clear();
    ASSERT_TRUE(BuildDailyList(*Codes(), 1, {"7203"}, ledra::Date(2005, 6, 1), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].text.find("  1:1.50"), std::string::npos);
}

} // namespace

namespace {

struct BatchOutcome {
    int result = 0;
    std::string record;
};

// The optimiser batch over the favourites on that many workers, aborted once that many
// sub-steps are done (0: never): its lines, colours, best steps and messages.
BatchOutcome OptimiseFavourites(const std::vector<std::string>& favourites, int workers, int abort_after = 0) {
    TestHost host;
    host.abort_after = abort_after;
    host.settings_store.favourites = favourites;
    OptimizerOptions options;
    options.from = 100;
    options.to = 3000;
    options.interval = 100; // 30 candidates
    StockOptimizerBatch batch(host, options);
    batch.set_workers(workers);
    BatchOutcome outcome;
    outcome.result = batch.Execute(nullptr, 0);
    for (std::size_t i = 0; i < batch.lines().size(); ++i)
        outcome.record += batch.lines()[i] + " | " + std::to_string(batch.colours()[i]) + "\n";
    for (const auto& [code, n] : batch.results())
        outcome.record += code + "=" + std::to_string(n) + "\n";
    for (const std::string& box : host.boxes)
        outcome.record += "box " + box + "\n";
    outcome.record += "last " + std::to_string(batch.last());
    return outcome;
}

} // namespace

TEST(StockBatch, OptimiserBatchIsTheSameOnOneAndOnSeveralWorkers) {
    // Codes without data (no line), a code that never leaves neutral, a code twice.
    const std::vector<std::string> favourites = {"9990", "9991", "A123", "130", "7203", "130"};
    const BatchOutcome one = OptimiseFavourites(favourites, 1);
    ASSERT_EQ(one.result, 1);
    for (int workers : {2, 3, 8}) {
        const BatchOutcome several = OptimiseFavourites(favourites, workers);
        EXPECT_EQ(several.result, 1);
        EXPECT_EQ(several.record, one.record) << workers << " workers";
    }
}

TEST(StockBatch, OptimiserBatchAbortLeavesWholeCodesAndTheNextRunIsComplete) {
    const std::vector<std::string> favourites = {"9990", "130", "7203", "130"};
    const BatchOutcome complete = OptimiseFavourites(favourites, 1);
    // Aborted in the third code's sixth sub-step: the first two codes only.
    const BatchOutcome aborted_one = OptimiseFavourites(favourites, 1, 2 * 30 + 6);
    EXPECT_EQ(aborted_one.result, 2);
    EXPECT_EQ(aborted_one.record.substr(0, aborted_one.record.find("130=")),
              complete.record.substr(0, complete.record.find('\t' + Codes()->FormatCodeLabel("7203"))));
    for (int workers : {3, 8}) {
        const BatchOutcome aborted = OptimiseFavourites(favourites, workers, 2 * 30 + 6);
        EXPECT_EQ(aborted.result, 2);
        EXPECT_EQ(aborted.record, aborted_one.record) << workers << " workers";
        const BatchOutcome again = OptimiseFavourites(favourites, workers);
        EXPECT_EQ(again.record, complete.record) << workers << " workers";
    }
}

TEST(StockBatch, ScanBatchIsTheSameOnOneAndOnSeveralWorkers) {
    auto scan = [](int workers, int abort_after) {
        TestHost host;
        host.abort_after = abort_after;
        StockRevealer batch(host);
        batch.set_workers(workers);
        std::string record = std::to_string(batch.RunForDate(nullptr, ledra::Date(2005, 3, 1), SELECT_ALL_CODES));
        for (std::size_t i = 0; i < batch.lines().size(); ++i)
            record += "\n" + batch.lines()[i] + " | " + std::to_string(batch.colours()[i]);
        return record;
    };
    const std::string one = scan(1, 0);
    EXPECT_EQ(one.rfind("1\n", 0), 0u) << one;
    for (int workers : {2, 8}) {
        EXPECT_EQ(scan(workers, 0), one) << workers << " workers";
        // Aborted after the second code: what one worker leaves.
        EXPECT_EQ(scan(workers, 2), scan(1, 2)) << workers << " workers";
    }
}

TEST(StockBatch, DailyListBatchIsTheSameOnOneAndOnSeveralWorkers) {
    // The list of the day (every code, with the ex-rights row of 7203 on 2005-06-01) on that many
    // workers, aborted once that many rows are done (0: never): its result, rows and their codes.
    auto list = [](int workers, int abort_after) {
        TestHost host;
        host.abort_after = abort_after;
        StockAllListInitializer batch(host);
        batch.set_workers(workers);
        std::string record = std::to_string(batch.Execute(nullptr, 0, ledra::Date(2005, 6, 1)));
        for (std::size_t i = 0; i < batch.lines().size(); ++i)
            record += "\n" + batch.row_codes()[i] + " | " + batch.lines()[i];
        return record;
    };
    const std::string one = list(1, 0);
    ASSERT_EQ(one.rfind("1\n", 0), 0u) << one;
    EXPECT_NE(one.find("  1:1.50"), std::string::npos) << one;
    const std::string aborted_one = list(1, 2);
    EXPECT_EQ(aborted_one.rfind("2\n", 0), 0u) << aborted_one;
    // The aborted list holds the rows of the complete list's first two codes and nothing after.
    EXPECT_LT(aborted_one.size(), one.size());
    EXPECT_EQ(aborted_one.substr(2), one.substr(2, aborted_one.size() - 2));
    EXPECT_EQ(one[aborted_one.size()], '\n');
    for (int workers : {2, 8}) {
        EXPECT_EQ(list(workers, 0), one) << workers << " workers";
        EXPECT_EQ(list(workers, 2), aborted_one) << workers << " workers";
        EXPECT_EQ(list(workers, 0), one) << workers << " workers, after an aborted run";
    }
}

// The batch writes each row from its code and name as the list found them; the plain list labels
// every row through the code table: the same rows and codes, of every code and of favourites one
// of which is not listed, on one worker and on several.
TEST(StockBatch, DailyListBatchRowsAreThoseOfThePlainList) {
    const ledra::Date date(2005, 6, 1);
    for (int source : {0, 1})
        for (int workers : {1, 3}) {
            TestHost host;
            host.settings_store.favourites = {"7203", "B1", "130"};
            StockAllListInitializer batch(host);
            batch.set_workers(workers);
            ASSERT_EQ(batch.Execute(nullptr, source, date), 1);
            std::vector<DailyListRow> rows;
            ASSERT_TRUE(BuildDailyList(*Codes(), source, host.settings_store.favourites, date, rows));
            ASSERT_EQ(batch.lines().size(), rows.size()) << source;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(batch.row_codes()[i], rows[i].code) << source << " " << workers;
                EXPECT_EQ(batch.lines()[i], rows[i].text) << source << " " << workers;
            }
        }
}
