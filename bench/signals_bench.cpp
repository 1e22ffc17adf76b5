// The comparators over a whole window of 8192 positions: the vector compare that turns a real
// series into a signal should stay a small fraction of a microsecond per block of eight.
#include <ledra/comparators.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// An input series whose values all exist once it is constructed, so none are generated inside the
// timed loops.
class WindowSeries : public ledra::RealSequence {
public:
    explicit WindowSeries(unsigned seed) {
        std::mt19937 rng(seed);
        begin_ = 0;
        end_ = Size;
        exp_ = 0;
        for (int i = 0; i < Size; ++i) {
            // Whole numbers from 0 to 999 are exact in a float, so a value can equal 500.0f
            // exactly.
            values_[i] = static_cast<float>(rng() % 1000);
            // A second draw marks about one position in 50; adding or removing a draw shifts every
            // later value of the seed.
            invalid_[i] = rng() % 50 == 0 ? 1 : 0;
        }
    }
    int set_node(int, int) override { return 0; }
};

void BM_ConstantGreater(benchmark::State& state) {
    auto x = std::make_unique<WindowSeries>(1);
    // 500 splits the data nearly in half: 499 of the 1000 possible values lie above it.
    auto cmp = std::make_unique<ledra::RealSequenceConstantGreater>(*x, 500.0f, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cmp->set_node(0, 8192));
    state.SetItemsProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_ConstantGreater);

void BM_ConstantEqual(benchmark::State& state) {
    auto x = std::make_unique<WindowSeries>(2);
    // About 8 of 8192 positions hold exactly 500, so matches are rare here.
    auto cmp = std::make_unique<ledra::RealSequenceConstantEqual>(*x, 500.0f, -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cmp->set_node(0, 8192));
    state.SetItemsProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_ConstantEqual);

void BM_SequenceLess(benchmark::State& state) {
    auto a = std::make_unique<WindowSeries>(3);
    auto b = std::make_unique<WindowSeries>(4);
    // The seeds must differ, as equal ones would give two identical series.
    auto cmp = std::make_unique<ledra::RealSequenceLess>(*a, *b, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(cmp->set_node(0, 8192));
    state.SetItemsProcessed(state.iterations() * 8192);
}
BENCHMARK(BM_SequenceLess);

} // namespace

BENCHMARK_MAIN();
