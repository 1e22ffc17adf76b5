// The kept-thread crew the long jobs run on:
// - a job's first run on n threads the crew does not have yet (a fresh crew each iteration): the
//   time the caller spends in start (before it goes on with work of its own), from start to the
//   last run begun, and to every run ended, each run bringing in a quarter of a megabyte of fresh
//   heap as a batch's first unit does;
// - a run on n threads the crew keeps: the time from start to every run ended, for an empty job
//   (what handing a cheap batch its workers costs).
// A machine shared with other work slows every figure: say the load beside them.
#include <platform/thread_crew.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <time.h>
#include <vector>

namespace {

// Nanoseconds of the monotonic clock (<chrono> has a literal with no CP932 form).
long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void BM_FirstRunOnFreshThreads(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double caller = 0, last_begun = 0, all_ended = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto crew = std::make_unique<platform::ThreadCrew>();
        std::vector<std::atomic<long long>> begun(static_cast<std::size_t>(n));
        state.ResumeTiming();
        const long long from = now_ns();
        const platform::ThreadCrew::Job job = [&](int part) {
            begun[static_cast<std::size_t>(part)].store(now_ns());
            constexpr std::size_t Bytes = 256 << 10;
            std::unique_ptr<char[]> heap(new char[Bytes]);
            std::memset(heap.get(), part, Bytes);
            benchmark::DoNotOptimize(heap.get());
        };
        platform::ThreadCrew::Runs runs;
        crew->start(runs, n, job);
        const long long started = now_ns();
        crew->wait(runs);
        const long long to = now_ns();
        long long last = 0;
        for (const auto& b : begun)
            last = std::max(last, b.load());
        caller += static_cast<double>(started - from) / 1e3;
        last_begun += static_cast<double>(last - from) / 1e3;
        all_ended += static_cast<double>(to - from) / 1e3;
        state.PauseTiming();
        crew.reset(); // joins the threads
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["caller_us"] = caller / iterations;
    state.counters["last_begun_us"] = last_begun / iterations;
    state.counters["all_ended_us"] = all_ended / iterations;
}
BENCHMARK(BM_FirstRunOnFreshThreads)->Arg(2)->Arg(6)->Arg(12)->UseRealTime()->Iterations(200);

void BM_RunOnKeptThreads(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    platform::ThreadCrew crew;
    std::atomic<int> ran{0};
    const platform::ThreadCrew::Job job = [&](int) { ran.fetch_add(1, std::memory_order_relaxed); };
    for (auto _ : state) {
        platform::ThreadCrew::Runs runs;
        crew.start(runs, n, job);
        crew.wait(runs);
    }
    benchmark::DoNotOptimize(ran.load());
    state.counters["threads"] = crew.threads();
}
BENCHMARK(BM_RunOnKeptThreads)->Arg(1)->Arg(6)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
