// The position method over 8192 daily bars of a random walk: the step optimiser runs it once
// per candidate step over every code, so a run should stay at a few nanoseconds per bar.
// Opening the method chart's document of 581 (the futures program's first template and its
// first window at start-up) over the documents' test market: a start should not wait on it.
#include "bench_market.h"
#include "core/data/app_profile.h"
#include "core/docs/document_host.h"
#include "core/docs/morvid_doc.h"
#include "core/engine/pmorvid.h"
#include "core/engine/pmorvid_futures.h"

#include <platform/paths.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Bars = 8192;

std::vector<double> random_walk(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<double> prices{1500};
    while (prices.size() < Bars)
        prices.push_back(std::max(1.0, prices.back() + static_cast<double>(static_cast<int>(rng() % 41) - 20)));
    return prices;
}

void BM_MethodRun(benchmark::State& state) {
    morvid::PMorvid engine;
    engine.Init(random_walk(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.Run());
    state.SetItemsProcessed(state.iterations() * Bars);
}
BENCHMARK(BM_MethodRun);

// The futures engine over a chain of contracts of 120 days each, a new one every 90 days,
// with the holdings priced by a callback: the futures document and scan run it per code.
void BM_FuturesRunWithCallback(benchmark::State& state) {
    const std::vector<double> walk = random_walk(2);
    constexpr int Length = 120, Every = 90;
    // Day numbers as date codes: years of twelve 28-day months keep every code a real day.
    auto code = [](int day) { return morvid::DateCode(2000 + day / 336, day / 28 % 12 + 1, day % 28 + 1); };
    std::vector<std::int32_t> months;
    for (int first = 0; first < Bars; first += Every)
        months.push_back(first);
    morvid::ContractLoader loader = [&](std::int32_t first, std::vector<std::int32_t>& dates,
                                        std::vector<morvid::ContractDay>& days) {
        for (int day = first; day < std::min(first + Length, Bars); ++day) {
            morvid::ContractDay d;
            d.unit = 1;
            d.open = d.high = d.low = d.close =
                static_cast<std::int32_t>(walk[static_cast<std::size_t>(day)]) + first % 7;
            dates.push_back(code(day));
            days.push_back(d);
        }
        return 1;
    };
    morvid::FuturesParameters params;
    params.month_cycle = 0;
    params.roll_day = 20;
    morvid::PMorvidFutures engine;
    engine.Setup(params, months, loader);
    engine.set_step_parameters(0, 0, 1, 0);
    const auto& bars = engine.bars();
    morvid::ContractPriceCallback callback = [&bars](std::int32_t, std::int32_t date, morvid::ContractDay& day) {
        auto found = std::lower_bound(bars.begin(), bars.end(), date,
                                      [](const morvid::FuturesBar& bar, std::int32_t d) { return bar.date < d; });
        if (found == bars.end() || found->date != date) return 0;
        day = found->day1;
        return 1;
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.RunWithCallback(callback));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bars.size()));
}
BENCHMARK(BM_FuturesRunWithCallback);

// The method chart of 581 in mode 0, as the futures program's template 0 opens it.
void BM_OpenMethodChart581(benchmark::State& state) {
    morvid::PAppProfile profile;
    morvid::DocumentHost host(profile);
    for (auto _ : state) {
        morvid::CMorvidDoc document(host);
        if (document.OpenWithValue(581, nullptr) != 1) {
            state.SkipWithError("581 did not open");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_OpenMethodChart581)->Unit(benchmark::kMillisecond);

// The market is built once with the trading parameters of 581.
bench::MarketSetup BenchMarket() {
    bench::MarketSetup setup;
    setup.ready = "MORVID_BENCH_MARKET";
    setup.folder = "morvid-bench";
    setup.description = MORVID_BENCH_MARKET;
    setup.write_settings = [](const std::string& settings) {
        std::ofstream(platform::paths::join(settings, "futures.ini"), std::ios::binary)
            << "[Params]\r\n581=1,1000,0,32767,1,0,15\r\n";
    };
    return setup;
}

} // namespace

int main(int argc, char** argv) {
    return bench::run_on_market(argc, argv, BenchMarket());
}
