// The wave method: one turning-point pass over a whole window of 8192 days (every wave window
// runs it when it opens), and the all-stock wave and over-reaction scans over 4,000 stocks of
// 2,000 days served by the fake server (the scans' loads, adjustments and passes, stock after
// stock, with nothing to do at their yields); the stock picker's fill over 4,000 names.
#include "engine/db_io.h"
#include "engine/over_reaction_scan.h"
#include "engine/picker_grid.h"
#include "engine/wave_scan.h"
#include "engine/wave_turning_points.h"

#include <testing/fake_quoterra.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using testing_support::FakeQuoterra;

std::vector<float> random_walk(unsigned seed, int days) {
    std::mt19937 rng(seed);
    std::vector<float> closes{1000};
    while (static_cast<int>(closes.size()) < days)
        closes.push_back(
            std::max(1.0f, closes.back() * (1.0f + static_cast<float>(static_cast<int>(rng() % 61) - 30) / 1000)));
    return closes;
}

void BM_TurningPointPass(benchmark::State& state) {
    auto s = std::make_unique<swellmark::SwellState>();
    std::vector<float> closes = random_walk(1, 8192);
    s->DayCount = 8192;
    std::copy(closes.begin(), closes.end(), s->DayClose.begin() + 1);
    std::copy(closes.begin(), closes.end(), s->DayOpen.begin() + 1);
    s->WaveRate = 0.05f;
    auto table = std::make_unique<swellmark::WaveTurningPoints>();
    for (auto _ : state) {
        swellmark::FindWaveTurningPoints(*s, table->table(), 1, s->DayCount);
        benchmark::DoNotOptimize(table->N);
    }
    state.SetItemsProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_TurningPointPass);

// 4,000 stocks sharing 16 generated histories of 2,000 days, every stock loaded through the
// server's interfaces as the program loads it.
std::shared_ptr<FakeQuoterra> generated_market() {
    constexpr int Stocks = 4000, Days = 2000, Histories = 16;
    auto server = std::make_shared<FakeQuoterra>();
    server->recording = false;
    for (int d = 0; d < Days; ++d)
        server->add_date(36526 + d);
    std::vector<std::shared_ptr<const std::vector<FakeQuoterra::Day>>> histories;
    for (int h = 0; h < Histories; ++h) {
        std::vector<FakeQuoterra::Day> days;
        for (float close : random_walk(100 + h, Days))
            days.push_back(FakeQuoterra::Day::traded(close));
        histories.push_back(std::make_shared<const std::vector<FakeQuoterra::Day>>(std::move(days)));
    }
    for (int i = 0; i < Stocks; ++i)
        server->add_stock(std::to_string(1301 + i), "銘柄", histories[i % Histories]);
    return server;
}

void BM_WaveScanOfTheMarket(benchmark::State& state) {
    auto s = std::make_unique<swellmark::SwellState>();
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(generated_market()));
    db.LoadNames(*s);
    s->WaveRatePercent = 10;
    s->WaveRate = 0.1f;
    const std::int16_t listed = s->ListCount;
    for (auto _ : state) {
        s->ListCount = listed; // a completed scan leaves the number scanned there
        swellmark::WaveScan scan(*s, db);
        benchmark::DoNotOptimize(scan.press());
    }
    state.SetItemsProcessed(state.iterations() * listed);
}
BENCHMARK(BM_WaveScanOfTheMarket)->Unit(benchmark::kMillisecond);

// The over-reaction scan by trading day at the default rates: every stock's over-reactions
// counted on the reference calendar of "1301".
void BM_OverReactionScanOfTheMarket(benchmark::State& state) {
    auto s = std::make_unique<swellmark::SwellState>();
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(generated_market()));
    db.LoadNames(*s);
    s->AnalysisType = 9;
    s->WaveRatePercent = 25;
    s->WaveRate = 0.25f;
    s->ReactionRatePercent = 60;
    swellmark::OverReactionScan scan(*s, db, {[] {}, {}});
    for (auto _ : state)
        benchmark::DoNotOptimize(scan.press());
    state.SetItemsProcessed(state.iterations() * s->ListCount);
}
BENCHMARK(BM_OverReactionScanOfTheMarket)->Unit(benchmark::kMillisecond);

// The stock picker's load without its window: the name list of 4,000 stocks read through the
// server, then the count and every cell of the grid, eight stocks a row.
void BM_PickerFill(benchmark::State& state) {
    constexpr int Stocks = 4000;
    auto server = std::make_shared<FakeQuoterra>();
    server->recording = false;
    auto no_days = std::make_shared<const std::vector<FakeQuoterra::Day>>();
    for (int i = 0; i < Stocks; ++i)
        server->add_stock(std::to_string(1301 + i), "銘柄名" + std::to_string(i), no_days);
    auto s = std::make_unique<swellmark::SwellState>();
    swellmark::DbIo db(std::make_unique<testing_support::FakeServerFactory>(server));
    for (auto _ : state) {
        db.LoadNames(*s);
        benchmark::DoNotOptimize(swellmark::picker_count_text(*s));
        benchmark::DoNotOptimize(swellmark::picker_cells(*s));
    }
    state.SetItemsProcessed(state.iterations() * Stocks);
}
BENCHMARK(BM_PickerFill)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
