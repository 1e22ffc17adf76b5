// A position ledger of 10,000 deals (one in ten still open, valued at the latest close of the
// database in STOCKDATAPATH): loading it, rebuilding the shown list, and saving it.
#include "engine/tallybook_doc.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// The count in the header line matches the loop's bound, so the two must change together.
std::string ten_thousand_deals() {
    std::string text = "10000;LQP1\n";
    for (int i = 0; i < 10000; ++i) {
        const bool open = i % 10 == 0;
        // The flag before the name is 0 for an open deal: i = 0, 10, 20 and so on, 1,000 rows in
        // all.
        text += std::string("      1301,        ,       0,0,     1,24/03/15,           1000,       100,24/03/01,") +
                "            900,       100,1,0,       0.100," + (open ? "0" : "1") + ",deal " +
                std::to_string(i) + "\n";
    }
    return text;
}

void BM_LoadLedger(benchmark::State& state) {
    const std::string text = ten_thousand_deals();
    for (auto _ : state) {
        // A new document and stream each pass, since a stream once read stays at its end; their
        // setup is timed too.
        tallybook::TallybookDoc doc;
        std::istringstream in(text);
        benchmark::DoNotOptimize(doc.Load(in, "bench.lqp"));
    }
}
BENCHMARK(BM_LoadLedger)->Unit(benchmark::kMillisecond);

void BM_RebuildShownList(benchmark::State& state) {
    tallybook::TallybookDoc doc;
    std::istringstream in(ten_thousand_deals());
    // After SkipWithError the loop below runs no iterations, so a failed load yields an error
    // instead of a time.
    if (!doc.Load(in, "bench.lqp")) state.SkipWithError("the ledger did not load");
    for (auto _ : state) {
        // Set on each pass, so no iteration depends on what the previous one left in it.
        doc.edited = 1;
        doc.MergeShownList();
        doc.RebuildShownList();
        benchmark::DoNotOptimize(doc.totalProfit);
    }
}
BENCHMARK(BM_RebuildShownList)->Unit(benchmark::kMillisecond);

void BM_SaveLedger(benchmark::State& state) {
    tallybook::TallybookDoc doc;
    std::istringstream in(ten_thousand_deals());
    if (!doc.Load(in, "bench.lqp")) state.SkipWithError("the ledger did not load");
    for (auto _ : state) {
        std::ostringstream out;
        doc.Store(out, "bench.lqp");
        // str() copies the whole text, and that copy counts in the time.
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_SaveLedger)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
