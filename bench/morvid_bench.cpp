// The position method over 8192 daily bars of a random walk: the step optimiser runs it once
// per candidate step over every code, so a run should stay at a few nanoseconds per bar.
#include "core/engine/pmorvid.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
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

} // namespace

BENCHMARK_MAIN();
