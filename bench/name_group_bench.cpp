// Opening a name group of 10,000 entries over the database in STOCKDATAPATH (the demo database
// when run as the README says): reading every line and computing each entry's last close and
// change.
#include "search/name_group_doc.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

std::string ten_thousand_lines() {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        if (i % 10 == 0)
            text += "1001\t1\t0\t\n";
        else
            text += std::to_string(1301 + 27 * (i % 300)) + "\t00/00/00\t0\t\n";
    }
    return text;
}

void BM_OpenNameGroup(benchmark::State& state) {
    const std::string text = ten_thousand_lines();
    for (auto _ : state) {
        chart::NameGroupDoc doc;
        std::istringstream in(text);
        doc.Load(in, "bench.lqn");
        benchmark::DoNotOptimize(doc.GetEntryCount());
    }
}
BENCHMARK(BM_OpenNameGroup)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
