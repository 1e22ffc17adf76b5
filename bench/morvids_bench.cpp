// Opening the method chart of 7203 as the stock edition's template 0 opens it (its document made
// by the template, the code's prices loaded and the method run over the code's stored steps) over
// the stock documents' test market: the first favourite opens so at start-up.
#include "bench_market.h"
#include "stock_program.h"

#include "stock/settings/stock_profile.h"

#include <benchmark/benchmark.h>

namespace {

// A host that opens no further windows.
class BenchHost : public morvid::stock::StockDocumentHost {
public:
    explicit BenchHost(morvid::stock::StockProfile& profile) : StockDocumentHost(profile, profile) {}
    void OpenCode(int, const std::string&, morvid::PContext*) override {}
};

void BM_OpenTemplate0For7203(benchmark::State& state) {
    morvid::stock::StockProfile profile;
    BenchHost host(profile);
    const morvid::ProgramEdition& edition = morvid::stock::StockProgram();
    const morvid::OpenKey key{0, "7203"};
    for (auto _ : state) {
        auto document = edition.templates[0].document(host);
        if (!document || edition.open(*document, key, nullptr) != 1) {
            state.SkipWithError("7203 did not open");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_OpenTemplate0For7203)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::MarketSetup setup;
    setup.ready = "MORVIDS_BENCH_MARKET";
    setup.folder = "morvids-bench";
    setup.description = MORVIDS_BENCH_MARKET;
    return bench::run_on_market(argc, argv, setup);
}
