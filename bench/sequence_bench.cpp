// Nanoseconds per whole-window operation (8192 positions) of the sequence arithmetic, for the
// SSE2 kernels the sequences use and for the scalar loops they must agree with.
#include <ledra/sequence_kernels.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

namespace {

using ledra::ScalarKernels;
using ledra::VectorKernels;

// A whole number of 16-byte registers for each element type used here: 8192 positions fill 2048
// registers of floats, 1024 of shorts or 512 of flags.
constexpr int Window = 8192;

// Operands whose values stay put under repetition (x + 0, x * 1, x / 1), so no run drifts into
// denormals or infinities; a quarter of the positions are invalid.
struct Data {
    // Each array's size is a multiple of 16 bytes and each starts on a 16-byte boundary. Together
    // they take 144 KiB, so the benchmarks keep them on the heap.
    alignas(16) float a[Window], zeros[Window], ones[Window];
    alignas(16) short sa[Window], sones[Window];
    alignas(16) std::uint8_t inv[Window], inv2[Window];

    Data()
    {
        // The fixed seed gives both kernels the same operands, so their times compare like with
        // like.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> real(1.0f, 1000.0f);
        for (int i = 0; i < Window; ++i) {
            a[i] = real(rng);
            zeros[i] = 0.0f;
            ones[i] = 1.0f;
            // From 1 to 2000: never zero, and well inside a short.
            sa[i] = static_cast<short>(rng() % 2000 + 1);
            sones[i] = 1;
            // The two flag arrays are drawn independently, so about 7/16 of the positions are set
            // in one or the other (1/4 + 1/4 - 1/16).
            inv[i] = rng() % 4 == 0;
            inv2[i] = rng() % 4 == 0;
        }
    }
};

template <class K> void add(benchmark::State& state)
{
    // Built before the timed loop, so filling it is not counted, and anew for each call, so no
    // benchmark sees values another has written.
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        K::add(d->a, d->zeros, 0, Window);
        benchmark::DoNotOptimize(d->a);
    }
}

template <class K> void multiply(benchmark::State& state)
{
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        K::multiply(d->a, d->ones, 0, Window);
        benchmark::DoNotOptimize(d->a);
    }
}

template <class K> void divide(benchmark::State& state)
{
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        K::divide(d->a, d->ones, d->inv, 0, Window);
        benchmark::DoNotOptimize(d->a);
    }
}

template <class K> void drop_rate(benchmark::State& state)
{
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        K::drop_rate(d->a, d->zeros, d->inv, 0, Window);
        benchmark::DoNotOptimize(d->a);
    }
}

template <class K> void flag_or(benchmark::State& state)
{
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        // After the first pass inv already holds the flags of inv2, so later passes repeat the
        // same result: 0 | 1 gives 1, then 1 | 1 stays 1.
        K::or_flags(d->inv, d->inv, d->inv2, 0, Window);
        benchmark::DoNotOptimize(d->inv);
    }
}

template <class K> void shift_backward(benchmark::State& state)
{
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        // Set again in every pass, so each shift starts from the full window whatever the kernel
        // does to the bounds it is given.
        int begin = 0, end = Window;
        K::shift_backward(d->a, d->inv, begin, end, 5);
        benchmark::DoNotOptimize(begin);
        benchmark::DoNotOptimize(d->a);
    }
}

template <class K> void short_add(benchmark::State& state)
{
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        // The short arrays select another overload of the K::add that the float benchmark times.
        K::add(d->sa, d->sones, 0, Window);
        benchmark::DoNotOptimize(d->sa);
    }
}

template <class K> void short_divide(benchmark::State& state)
{
    auto d = std::make_unique<Data>();
    for (auto _ : state) {
        K::divide(d->sa, d->sones, d->inv, 0, Window);
        benchmark::DoNotOptimize(d->sa);
    }
}

// The two kernels of an operation run through one template body, so only the kernel differs. An
// iteration is one window: 2048 ns would be 0.25 ns per position.
BENCHMARK(add<VectorKernels>);
BENCHMARK(add<ScalarKernels>);
BENCHMARK(multiply<VectorKernels>);
BENCHMARK(multiply<ScalarKernels>);
BENCHMARK(divide<VectorKernels>);
BENCHMARK(divide<ScalarKernels>);
BENCHMARK(drop_rate<VectorKernels>);
BENCHMARK(drop_rate<ScalarKernels>);
BENCHMARK(flag_or<VectorKernels>);
BENCHMARK(flag_or<ScalarKernels>);
BENCHMARK(shift_backward<VectorKernels>);
BENCHMARK(shift_backward<ScalarKernels>);
BENCHMARK(short_add<VectorKernels>);
BENCHMARK(short_add<ScalarKernels>);
BENCHMARK(short_divide<VectorKernels>);
BENCHMARK(short_divide<ScalarKernels>);

} // namespace

BENCHMARK_MAIN();
