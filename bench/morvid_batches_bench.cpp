// The futures edition's long batches over the bench market (4,000 stocks over the whole calendar
// and 64 futures codes whose quarterly contracts trade a year each over its last 1,024 days):
// - the signal scan of every code with contracts on the market's last day (one method run over
//   each code's whole chain), per code;
// - the step optimiser over every code with contracts, 100..3000 by 10 (the standard step and
//   291 N) over 3 years, per bar and variant;
// - the daily list of every instrument of the last day (4,000 stocks and the contracts), per row.
// Each figure is taken on 1 worker and on 6: wall time, the processor time of the whole program
// (every thread's) and its cost per unit of work, beside the floor (the same work's arithmetic
// written plainly below, on the same prices, timed in the same iterations) and the goal, and the
// memory the run took above what the program held before it.
// The floors model: for the scan and the optimiser, a step walk over each chain's closes read
// beforehand; for the daily list, the writing of each row's six figures into its text. The list
// reads one day's record per row, which its floor leaves out: its read floor is those reads alone
// (one pread of each record from the library's file, in the same iterations), and
// cpu_over_read_and_arithmetic is the list over both floors together.
// A machine shared with other work slows every figure; the floor is taken in the same run.
#include "bench_market.h"
#include "core/data/app_profile.h"
#include "core/data/code_tables.h"
#include "core/data/delivery_time_list.h"
#include "core/data/stock_hiashi_data.h"
#include "core/docs/all_list_hiashi_doc.h"
#include "core/docs/all_list_initializer.h"
#include "core/docs/document_host.h"
#include "core/docs/kizami_optimizer.h"
#include "core/docs/revealer.h"
#include "long_job_figures.h"

#include <ledra/stock.h>

#include <platform/paths.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int FuturesCodes = 64;
constexpr int FuturesDays = 1024;
constexpr int Years = 3;

// The host of a batch run without windows: the date question takes the market's last day.
class BenchHost : public morvid::DocumentHost {
public:
    using DocumentHost::DocumentHost;
    platform::MbAnswer Box(const std::string&, platform::MbButtons, platform::MbIcon, int) override {
        return platform::MbAnswer::Ok;
    }
    ledra::Date AskDate(ledra::Date, ledra::Date last, ledra::Date, const std::string&) override { return last; }
};

ledra::Date last_day() {
    return ledra::Stock::latest_date();
}

// The closes of a code's chain of contracts as the method reads them: each day the close of the
// nearest contract still trading (the floor walks them; the engine rolls the same way).
std::vector<double> chain_closes(const std::shared_ptr<const morvid::CodeTables>& tables, int code, int from_position) {
    std::vector<double> closes;
    morvid::PDeliveryTimeList months(tables);
    months.SetCode(code);
    int p = from_position;
    for (ledra::Date month : months.months()) {
        morvid::PStockHiashiData source(tables);
        source.SetOpenValue(morvid::ContractOpenValue(code, month), true);
        if (!source.IsValid()) continue;
        source.FillValues(morvid::VALUE_CLOSE);
        const auto& values = source.values();
        for (; p < source.GetBegin() + static_cast<int>(values.size()); ++p)
            if (p >= source.GetBegin()) closes.push_back(values[static_cast<std::size_t>(p - source.GetBegin())]);
    }
    return closes;
}

std::vector<std::uint16_t> futures_codes(const morvid::CodeTables& tables) {
    return tables.CollectCodes(morvid::CODE_KIND_CONTRACTS);
}

void BM_FuturesSignalScan(benchmark::State& state) {
    morvid::PAppProfile profile;
    BenchHost host(profile);
    const ledra::Date date = last_day();
    std::vector<std::vector<double>> chains;
    double bars = 0;
    for (std::uint16_t code : futures_codes(*profile.code_tables())) {
        chains.push_back(chain_closes(profile.code_tables(), code, 0));
        bars += static_cast<double>(chains.back().size());
    }
    const double codes = static_cast<double>(chains.size());
    double sink = 0;
    bench::measure(
        state,
        [&] {
            morvid::CRevealer scan(host);
            scan.set_workers(static_cast<int>(state.range(0)));
            const bool ok = scan.RunForDate(nullptr, date, -3, "scan") == 1 && !scan.lines().empty();
            return ok;
        },
        [&] {
            for (const auto& closes : chains)
                sink += bench::step_walk(closes, 0);
            benchmark::DoNotOptimize(sink);
        },
        codes, "code", 0);
    state.counters["bars_per_code"] = bars / codes;
}
BENCHMARK(BM_FuturesSignalScan)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FuturesStepOptimiser(benchmark::State& state) {
    morvid::PAppProfile profile;
    BenchHost host(profile);
    morvid::OptimizeOptions options;
    options.lowest_n = 100;
    options.highest_n = 3000;
    options.n_increment = 10;
    options.years = Years;
    // The bars of the period: the chain's days after the cutoff.
    const int last = ledra::Stock::datepos(last_day());
    const ledra::Date cutoff = morvid::OptimizerCutoff(ledra::Stock::date(last), Years);
    int from = last;
    while (from > 0 && ledra::Stock::date(from - 1) > cutoff)
        --from;
    std::vector<std::vector<double>> chains;
    double bars = 0;
    for (std::uint16_t code : futures_codes(*profile.code_tables())) {
        chains.push_back(chain_closes(profile.code_tables(), code, from));
        bars += static_cast<double>(chains.back().size());
    }
    const int variants = 292;
    double sink = 0;
    bench::measure(
        state,
        [&] {
            morvid::CKizamiOptimizer optimizer(host, options);
            optimizer.set_workers(static_cast<int>(state.range(0)));
            return optimizer.Execute(nullptr, -1, -1) == 1 && optimizer.candidates().size() == variants &&
                   optimizer.lines().size() == chains.size();
        },
        [&] {
            for (const auto& closes : chains)
                for (int v = 0; v < variants; ++v)
                    sink += bench::step_walk(closes, v == 0 ? 0 : 3000 - 10 * (v - 1));
            benchmark::DoNotOptimize(sink);
        },
        bars * variants, "bar_variant", 15);
    state.counters["codes"] = static_cast<double>(chains.size());
    // How many candidates the scorer runs side by side on this processor.
    state.counters["lanes"] = morvid::FuturesStepScorer::processor_lanes();
}
BENCHMARK(BM_FuturesStepOptimiser)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_DailyListOfTheMarket(benchmark::State& state) {
    morvid::PAppProfile profile;
    BenchHost host(profile);
    morvid::CAllListHiashiDoc document(host);
    if (document.OpenWithValue(0, nullptr) != 1) {
        state.SkipWithError("the daily list did not open");
        return;
    }
    const auto& values = document.day_data()->open_values();
    const double rows = static_cast<double>(values.size());
    // The record of the chosen day each row reads.
    std::vector<ledra::StockProperty> instruments;
    for (std::int32_t value : values)
        instruments.push_back(morvid::MakeStockProperty(value));
    const std::vector<long> records = bench::day_record_offsets(instruments, document.day_data()->chosen_position());
    char text[160];
    bench::measure(
        state,
        [&] {
            morvid::CAllListInitializer list(host);
            list.set_workers(static_cast<int>(state.range(0)));
            return list.Execute(document, nullptr) == 1 && list.rows().size() == values.size();
        },
        [&] {
            // A row's arithmetic: its six figures written into the row's text.
            for (std::size_t i = 0; i < values.size(); ++i) {
                const int v = static_cast<int>(i);
                std::snprintf(text, sizeof text, "%d  Stock %d\t%d.%02d\t%d.%02d\t%d.%02d\t%d.%02d\t%d", values[i], v,
                              v, v % 100, v + 1, v % 100, v - 1, v % 100, v, v % 100, v * 1000);
                benchmark::DoNotOptimize(text);
            }
        },
        [&] { bench::read_day_records(records); }, rows, "row", 0);
}
BENCHMARK(BM_DailyListOfTheMarket)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void write_settings(const std::string& settings) {
    std::ofstream params(platform::paths::join(settings, "futures.ini"), std::ios::binary);
    params << "[Params]\r\n";
    for (int f = 0; f < FuturesCodes; ++f)
        params << 101 + f << "=1,1000,0,32767,1,0,15\r\n";
}

} // namespace

int main(int argc, char** argv) {
    bench::GeneratedMarket market;
    market.futures = FuturesCodes;
    market.futures_days = FuturesDays;
    return bench::run_on_generated_market(argc, argv, "MORVID_BATCHES_BENCH_MARKET", "morvid-batches-bench", market,
                                          write_settings);
}
