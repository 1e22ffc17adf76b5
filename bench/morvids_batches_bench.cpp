// The stock edition's long batches over the bench market (4,000 stocks over the whole calendar):
// - the signal scan of every listed code on the market's last day (one method run over each
//   code's whole history), per stock;
// - the step optimiser, 100..3000 by 10 (291 N) over 3 years, per bar and variant, over the
//   first 200 stocks (a run over all 4,000 takes twenty times as long, the cost per bar and
//   variant the same);
// - the daily list of every stock of the last day, per row.
// Each figure is taken on 1 worker and on 6: wall time, the processor time of the whole program
// (every thread's) and its cost per unit of work, beside the floor (the same work's arithmetic
// written plainly below, on the same prices, timed in the same iterations) and the goal, and the
// memory the run took above what the program held before it.
// The floors model: for the scan and the optimiser, a step walk over each code's closes read
// beforehand; for the daily list, the writing of each row's six figures into its text. The list
// reads one day's record per row, which its floor leaves out: its read floor is those reads alone
// (one pread of each record from the library's file, in the same iterations), and
// cpu_over_read_and_arithmetic is the list over both floors together.
// A machine shared with other work slows every figure; the floor is taken in the same run.
// The optimiser also shows, on 1 worker, the processor time per bar and variant of its step scorer
// alone on the two lanes every x86-64 processor has (the figure of a processor without AVX2).
#include "bench_market.h"
#include "long_job_figures.h"

#include "stock/data/stock_hiashi_data.h"
#include "stock/docs/series.h"
#include "stock/docs/stock_batches.h"
#include "stock/docs/stock_document_host.h"
#include "stock/engine/step_scorer.h"
#include "stock/settings/stock_profile.h"

#include <ledra/stock.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int OptimisedStocks = 200;
constexpr int Years = 3;

class BenchHost : public morvid::stock::StockDocumentHost {
public:
    explicit BenchHost(morvid::stock::StockProfile& profile) : StockDocumentHost(profile, profile) {}
    void OpenCode(int, const std::string&, morvid::PContext*) override {}
    platform::MbAnswer Box(const std::string&, platform::MbButtons, platform::MbIcon, int) override {
        return platform::MbAnswer::Ok;
    }
};

ledra::Date last_day() {
    return ledra::Stock::latest_date();
}

std::vector<std::string> stock_codes(int count) {
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(std::to_string(10000 + i));
    return codes;
}

// The closes of a stock as a batch reads them: its last n rows (all for 0).
std::vector<double> closes(const std::string& code, int n) {
    morvid::stock::PStockHiashiData source(code);
    const morvid::stock::Series series = morvid::stock::ReadSeries(source, n);
    return {series.closes.begin(), series.closes.end()};
}

// The optimiser over the first stocks only.
class FirstStocksOptimizer : public morvid::stock::StockOptimizerBatch {
public:
    using StockOptimizerBatch::StockOptimizerBatch;
    void BuildItemList(int, const std::string&) override { items_ = stock_codes(OptimisedStocks); }
};

void BM_StockSignalScan(benchmark::State& state) {
    morvid::stock::StockProfile profile;
    BenchHost host(profile);
    std::vector<std::vector<double>> series;
    for (const std::string& code : stock_codes(4000))
        series.push_back(closes(code, 0));
    double sink = 0;
    bench::measure(
        state,
        [&] {
            morvid::stock::StockRevealer scan(host);
            scan.set_workers(static_cast<int>(state.range(0)));
            return scan.RunForDate(nullptr, last_day(), -1) == 1 && scan.items().size() == 4000;
        },
        [&] {
            for (const auto& closes : series)
                sink += bench::step_walk(closes, 0);
            benchmark::DoNotOptimize(sink);
        },
        4000, "stock", 0);
}
BENCHMARK(BM_StockSignalScan)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The step scorer alone over the stocks' series, every candidate, `lanes` side by side: processor
// seconds of this thread.
double scorer_seconds(const std::vector<std::pair<std::string, morvid::stock::Series>>& stocks, int lanes) {
    std::vector<morvid::PKizami> records;
    for (int n = 100; n <= 3000; n += 10) {
        morvid::PKizami record;
        record.kind = morvid::KIZAMI_VARIABLE;
        record.steps = {1};
        record.value = n;
        records.push_back(record);
    }
    morvid::stock::StepScorer scorer(lanes);
    timespec from{}, to{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
    double sink = 0;
    for (const auto& [code, series] : stocks) {
        std::int32_t last = 0;
        for (auto it = series.closes.rbegin(); it != series.closes.rend() && last == 0; ++it)
            last = std::max(*it, 0);
        scorer.Prepare(code, 0, series.closes, series.exrights, series.first_row, series.dates, series.opens, last);
        for (std::size_t low = 0; low < records.size(); low += morvid::stock::StepScorer::LANES) {
            const std::size_t n = std::min<std::size_t>(morvid::stock::StepScorer::LANES, records.size() - low);
            double profits[morvid::stock::StepScorer::LANES];
            bool ran[morvid::stock::StepScorer::LANES];
            scorer.Score(std::span(records).subspan(low, n), std::span(profits, n), std::span(ran, n));
            for (std::size_t k = 0; k < n; ++k)
                sink += ran[k] ? profits[k] : 0;
        }
    }
    benchmark::DoNotOptimize(sink);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
    return static_cast<double>(to.tv_sec - from.tv_sec) + static_cast<double>(to.tv_nsec - from.tv_nsec) * 1e-9;
}

void BM_StockStepOptimiser(benchmark::State& state) {
    morvid::stock::StockProfile profile;
    BenchHost host(profile);
    morvid::stock::OptimizerOptions options;
    options.from = 100;
    options.to = 3000;
    options.interval = 10;
    options.years = Years;
    std::vector<std::vector<double>> series;
    double bars = 0;
    for (const std::string& code : stock_codes(OptimisedStocks)) {
        series.push_back(closes(code, Years * 256));
        bars += static_cast<double>(series.back().size());
    }
    constexpr int variants = 291;
    double sink = 0;
    bench::measure(
        state,
        [&] {
            FirstStocksOptimizer optimizer(host, options);
            optimizer.set_workers(static_cast<int>(state.range(0)));
            return optimizer.Execute(nullptr, -1) == 1 && optimizer.result_lines().size() == OptimisedStocks;
        },
        [&] {
            for (const auto& closes : series)
                for (int v = 0; v < variants; ++v)
                    sink += bench::step_walk(closes, 3000 - 10 * v);
            benchmark::DoNotOptimize(sink);
        },
        bars * variants, "bar_variant", 15);
    // The candidates run side by side in the processor's registers (the results are the same).
    state.counters["lanes"] = morvid::stock::StepScorer::processor_lanes();
    if (state.range(0) == 1) {
        std::vector<std::pair<std::string, morvid::stock::Series>> stocks;
        for (const std::string& code : stock_codes(OptimisedStocks)) {
            morvid::stock::PStockHiashiData source(code);
            stocks.emplace_back(code, morvid::stock::ReadSeries(source, Years * 256));
        }
        state.counters["two_lane_ns_per_bar_variant"] = scorer_seconds(stocks, 2) / (bars * variants) * 1e9;
    }
}
BENCHMARK(BM_StockStepOptimiser)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_StockDailyList(benchmark::State& state) {
    morvid::stock::StockProfile profile;
    BenchHost host(profile);
    // The record of the chosen day each row reads, of the codes the list takes.
    morvid::stock::PStockListData day(*profile.CodeTable(), 0, profile.Favourites());
    day.SetDate(last_day());
    std::vector<ledra::StockProperty> instruments;
    for (const std::string& code : day.codes())
        instruments.push_back(morvid::stock::MakeStockProperty(code));
    const std::vector<long> records = bench::day_record_offsets(instruments, day.chosen_position());
    char text[160];
    bench::measure(
        state,
        [&] {
            morvid::stock::StockAllListInitializer list(host);
            list.set_workers(static_cast<int>(state.range(0)));
            return list.Execute(nullptr, 0, last_day()) == 1 && list.lines().size() == 4000;
        },
        [&] {
            // A row's arithmetic: its six figures written into the row's text.
            for (int v = 0; v < 4000; ++v) {
                std::snprintf(text, sizeof text, "%d  Stock %d\t%d\t%d\t%d\t%d\t%d", 10000 + v, v, v, v + 1, v - 1, v,
                              v * 1000);
                benchmark::DoNotOptimize(text);
            }
        },
        [&] { bench::read_day_records(records); }, 4000, "row", 0);
}
BENCHMARK(BM_StockDailyList)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return bench::run_on_generated_market(argc, argv, "MORVIDS_BATCHES_BENCH_MARKET", "morvids-batches-bench",
                                          bench::GeneratedMarket{});
}
