// The trade nodes of a verification over a full window of 8192 positions: the positioner, the
// profit of each closed trade and the totals over instruments, on the moving-average cross of a
// random walk (it crosses its 25-day average every few days: hundreds of trades a window, at
// random, so a branch per trade costs more than the days between). Clean prices, and prices with
// 5 % of the days missing (the walks then take every day the signals leave open). The positioner
// also on the crossing nodes the verification's program names, the crossings alone, and both.
// The counter ns_per_trade is the time of one computation per trade of the positioning. Last, the
// least the series of one variant of a sweep can cost on this processor.
#include <ledra/crossing_signals.h>
#include <ledra/position_combinators.h>
#include <ledra/position_profit.h>
#include <ledra/sequence_operator.h>
#include <ledra/total_num_positions.h>
#include <ledra/total_position_profit.h>

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace ledra;

namespace {

constexpr int window = RealSequence::Size;

class Prices : public RealSequence {
public:
    Prices(bool gaps, std::uint32_t seed) {
        begin_ = 0;
        end_ = window;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / 16777216.0f;
        };
        float close = 1000;
        for (int p = 0; p < window; ++p) {
            close = close * (0.98f + 0.04f * next());
            values_[p] = close;
            invalid_[p] = gaps && next() < 0.05f ? 1 : 0;
        }
    }
    int set_node(int, int) override { return 0; }
};

// The signal of a cross of the prices over their 25-day average (up: buy -1, down: sell 1), valid
// where the average is; a missing price is a missing signal.
class Cross : public Positioning {
public:
    Cross(const RealSequence& x, bool up) {
        constexpr int n = 25;
        begin_ = n;
        end_ = window;
        float previous = 0;
        for (int p = n; p < window; ++p) {
            float sum = 0;
            for (int k = p - n + 1; k <= p; ++k)
                sum += x.get(k);
            const float above = x.get(p) - sum / n;
            const bool crosses = up ? above > 0 && previous <= 0 : above < 0 && previous >= 0;
            values_[p] = crosses ? short(up ? -1 : 1) : short(0);
            invalid_[p] = x.is_valid(p) ? 0 : 1;
            previous = above;
        }
    }
    int set_node(int, int) override { return 0; }
};

class Zero : public Positioning {
public:
    Zero() {
        begin_ = 0;
        end_ = window;
        validate_all();
    }
    int set_node(int, int) override { return 0; }
};

struct Verification {
    std::unique_ptr<Prices> close;
    std::unique_ptr<Cross> up, down;
    std::unique_ptr<Zero> zero;
    std::unique_ptr<ReversalPositioner> positioner;
    std::unique_ptr<UnitProfit> profit;
    int trades = 0;

    explicit Verification(bool gaps)
        : close(new Prices(gaps, 12345)), up(new Cross(*close, true)), down(new Cross(*close, false)), zero(new Zero) {
        positioner.reset(new ReversalPositioner(*up, *zero, *down, 1, 20, false));
        profit.reset(new UnitProfit(*positioner, *close, *close, false, 0));
        if (profit->set(0, window) < 0) throw std::runtime_error("the profit fails");
        for (int p = positioner->begin(); p < positioner->end(); ++p)
            trades += positioner->is_valid(p) && positioner->get(p) != 0;
    }
};

// The 25-day average of the prices, missing where they are.
class Average : public RealSequence {
public:
    explicit Average(const RealSequence& x) {
        constexpr int n = 25;
        begin_ = n - 1;
        end_ = window;
        for (int p = begin_; p < window; ++p) {
            float sum = 0;
            for (int k = p - n + 1; k <= p; ++k)
                sum += x.get(k);
            values_[p] = sum / n;
            invalid_[p] = x.is_valid(p) ? 0 : 1;
        }
    }
    int set_node(int, int) override { return 0; }
};

// The same rule as the verification states it: the crossing nodes over the prices and their
// average, and the positioning that never trades as the addition.
struct CrossVerification {
    std::unique_ptr<Prices> close;
    std::unique_ptr<Average> average;
    std::unique_ptr<RealCross<std::greater<float>>> up;
    std::unique_ptr<RealCross<std::less<float>>> down;
    std::unique_ptr<ZeroSequence<Positioning>> zero;
    std::unique_ptr<ReversalPositioner> positioner;
    int trades = 0;

    explicit CrossVerification(bool gaps)
        : close(new Prices(gaps, 12345)), average(new Average(*close)),
          up(new RealCross<std::greater<float>>(*close, *average, -1)),
          down(new RealCross<std::less<float>>(*close, *average, 1)), zero(new ZeroSequence<Positioning>) {
        positioner.reset(new ReversalPositioner(*up, *zero, *down, 1, 20, false));
        if (positioner->set(0, window) < 0) throw std::runtime_error("the positioner fails");
        for (int p = positioner->begin(); p < positioner->end(); ++p)
            trades += positioner->is_valid(p) && positioner->get(p) != 0;
    }
};

void per_trade(benchmark::State& state, int trades) {
    state.counters["trades"] = trades;
    state.counters["ns_per_trade"] = benchmark::Counter(
        static_cast<double>(trades), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReversalPositioner(benchmark::State& state) {
    Verification v(state.range(0) != 0);
    for (auto _ : state) {
        v.positioner->clear_filled();
        benchmark::DoNotOptimize(v.positioner->set(0, window));
    }
    per_trade(state, v.trades);
}
BENCHMARK(BM_ReversalPositioner)->ArgName("gaps")->Arg(0)->Arg(1);

// The positioner on the crossing nodes' signals, computed once.
void BM_ReversalPositionerOnCrosses(benchmark::State& state) {
    CrossVerification v(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(v.positioner->set_node(0, window));
    per_trade(state, v.trades);
}
BENCHMARK(BM_ReversalPositionerOnCrosses)->ArgName("gaps")->Arg(0)->Arg(1);

// The two crossings alone.
void BM_Crossings(benchmark::State& state) {
    CrossVerification v(state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.up->set_node(0, window));
        benchmark::DoNotOptimize(v.down->set_node(0, window));
    }
    per_trade(state, v.trades);
}
BENCHMARK(BM_Crossings)->ArgName("gaps")->Arg(0)->Arg(1);

// The two crossings and the positioner on them, as each instrument of a verification computes them.
void BM_CrossesAndPositioner(benchmark::State& state) {
    CrossVerification v(state.range(0) != 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.up->set_node(0, window));
        benchmark::DoNotOptimize(v.down->set_node(0, window));
        benchmark::DoNotOptimize(v.positioner->set_node(0, window));
    }
    per_trade(state, v.trades);
}
BENCHMARK(BM_CrossesAndPositioner)->ArgName("gaps")->Arg(0)->Arg(1);

void BM_UnitProfit(benchmark::State& state) {
    Verification v(state.range(0) != 0);
    for (auto _ : state) {
        v.profit->clear_filled();
        benchmark::DoNotOptimize(v.profit->set(0, window));
    }
    per_trade(state, v.trades);
}
BENCHMARK(BM_UnitProfit)->ArgName("gaps")->Arg(0)->Arg(1);

void BM_TotalPositionProfit(benchmark::State& state) {
    Verification v(state.range(0) != 0);
    auto total = std::make_unique<TotalPositionProfit>(*v.profit, *v.positioner, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(total->add_profits(0, window, *v.profit, *v.positioner, nullptr, nullptr));
    per_trade(state, v.trades);
}
BENCHMARK(BM_TotalPositionProfit)->ArgName("gaps")->Arg(0)->Arg(1);

void BM_TotalNumPositions(benchmark::State& state) {
    Verification v(state.range(0) != 0);
    auto total = std::make_unique<TotalNumPositions>(*v.positioner);
    for (auto _ : state)
        benchmark::DoNotOptimize(total->add_holdings(*v.positioner));
    per_trade(state, v.trades);
}
BENCHMARK(BM_TotalNumPositions)->ArgName("gaps")->Arg(0)->Arg(1);

// The least one variant of a sweep over the average's length can cost, whatever the code: each
// series the variant's nodes hold (the average, the two crossings, the positioning, the profit,
// and its additions to the totals and the holdings) written once over the window from inputs read
// once, with the least arithmetic (a window as a difference of running sums, no division) and no
// walk over signals or trades. The nodes themselves also walk the signals and trades, which this
// leaves out.
struct VariantSeries {
    float close[window], sums[window], average[window], profit[window], totals[window], realised[window];
    short up[window], down[window], positioning[window], holdings[window];
    std::uint8_t no_close[window], no_average[window], no_up[window], no_down[window], no_position[window],
        no_profit[window], no_total[window], no_holding[window];
};

void BM_VariantSeriesFloor(benchmark::State& state) {
    // The prices copied beside the series: the compiler then knows that no series overlaps them.
    const Prices prices(state.range(0) != 0, 12345);
    auto s = std::make_unique<VariantSeries>();
    const float* c = s->close;
    const std::uint8_t* no_close = s->no_close;
    float sum = 0;
    for (int p = 0; p < window; ++p) {
        s->close[p] = prices.get(p);
        s->no_close[p] = prices.is_valid(p) ? 0 : 1;
        sum += c[p];
        s->sums[p] = sum;
        s->realised[p] = 0;
    }
    constexpr int n = 25;
    for (auto _ : state) {
        for (int p = n; p < window; ++p)
            s->average[p] = s->sums[p] - s->sums[p - n];
        std::memcpy(s->no_average, no_close, window);
        for (int p = n + 1; p < window; ++p) {
            const bool above = c[p] > s->average[p], was_above = c[p - 1] > s->average[p - 1];
            s->up[p] = static_cast<short>(-(above && !was_above));
            s->down[p] = static_cast<short>(!above && was_above);
            s->no_up[p] = s->no_down[p] = no_close[p] | s->no_average[p] | no_close[p - 1] | s->no_average[p - 1];
        }
        for (int p = 0; p < window; ++p)
            s->positioning[p] = static_cast<short>(s->up[p] + s->down[p]);
        std::memcpy(s->no_position, s->no_up, window);
        for (int p = 1; p < window; ++p) {
            s->profit[p] = (c[p] - c[p - 1]) * static_cast<float>(s->positioning[p]);
            s->no_profit[p] = s->no_position[p] | no_close[p];
        }
        for (int p = 0; p < window; ++p) {
            // The profit where valid, else +0, as a mask: a branch here would not vectorise.
            const std::uint32_t valid = 0u - static_cast<std::uint32_t>(s->no_profit[p] == 0);
            const float profit = std::bit_cast<float>(std::bit_cast<std::uint32_t>(s->profit[p]) & valid);
            s->totals[p] = (s->totals[p] + s->realised[p]) + profit;
            s->no_total[p] &= s->no_position[p];
        }
        for (int p = 0; p < window; ++p) {
            const short valid = static_cast<short>(-static_cast<short>(s->no_position[p] == 0));
            s->holdings[p] = static_cast<short>(s->holdings[p] + (s->positioning[p] & valid));
            s->no_holding[p] &= s->no_position[p];
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VariantSeriesFloor)->ArgName("gaps")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
