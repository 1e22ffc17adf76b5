// Each indicator with the chart's default parameters over a full window of 8192 positions, on
// gap-free prices and on prices with 5 % of the days missing. The counter ns_per_position is the
// time of one whole computation (inner nodes and day-to-day changes included) per position.
#include <ledra/calendar_indicators.h>
#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/trend_indicators.h>
#include <ledra/volume_indicators.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace ledra;

namespace {

constexpr int window = RealSequence::Size;

class Series : public RealSequence {
public:
    Series()
    {
        begin_ = 0;
        end_ = window;
        exp_ = 0;
    }
    void put(int p, float v, bool valid)
    {
        values_[p] = v;
        invalid_[p] = valid ? 0 : 1;
    }
    int set_node(int, int) override { return 0; }
};

struct Net {
    std::vector<std::unique_ptr<SequenceNetworkNode>> nodes;
    template <class T, class... A> T& add(A&&... args)
    {
        T* node = new T(std::forward<A>(args)...);
        nodes.emplace_back(node);
        return *node;
    }
};

struct Market {
    Series& open;
    Series& high;
    Series& low;
    Series& close;
    Series& volume;
};

// A random walk of daily prices; with gaps, about one day in twenty has no record at all.
Market make_market(Net& net, bool gaps)
{
    Market m{net.add<Series>(), net.add<Series>(), net.add<Series>(), net.add<Series>(), net.add<Series>()};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0f;
    };
    float close = 1000;
    for (int p = 0; p < window; ++p) {
        const bool valid = !gaps || next() >= 0.05f;
        const float open = close;
        close = close * (0.98f + 0.04f * next());
        const float high = std::max(open, close) * (1 + 0.01f * next());
        const float low = std::min(open, close) * (1 - 0.01f * next());
        m.open.put(p, open, valid);
        m.high.put(p, high, valid);
        m.low.put(p, low, valid);
        m.close.put(p, close, valid);
        m.volume.put(p, 1000 + 9000 * next(), valid);
    }
    return m;
}

using Build = std::function<RealSequence&(Net&, Market&)>;

void run(benchmark::State& state, const Build& build, bool gaps)
{
    Net net;
    Market m = make_market(net, gaps);
    RealSequence& node = build(net, m);
    for (auto _ : state) {
        int r = node.set(0, window);
        benchmark::DoNotOptimize(r);
        if (r < 0) {
            state.SkipWithError("computation failed");
            break;
        }
    }
    state.counters["ns_per_position"] = benchmark::Counter(static_cast<double>(state.iterations()) * window / 1e9,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

RealChanges& changes(Net& n, Market& m)
{
    return n.add<RealChanges>(m.close);
}

const std::vector<std::pair<const char*, Build>> indicators = {
    {"MovingSum/13", [](Net& n, Market& m) -> RealSequence& { return n.add<MovingSum>(m.close, 13); }},
    {"MovingPositiveSum/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingPositiveSum>(changes(n, m), 14); }},
    {"MovingNegativeSum/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingNegativeSum>(changes(n, m), 14); }},
    {"MovingAverage/13", [](Net& n, Market& m) -> RealSequence& { return n.add<MovingAverage>(m.close, 13); }},
    {"VolumeMovingAverage/13", [](Net& n, Market& m) -> RealSequence& { return n.add<MovingAverage>(m.volume, 13); }},
    {"ExpMovingAverage/13", [](Net& n, Market& m) -> RealSequence& { return n.add<ExpMovingAverage>(m.close, 13); }},
    {"Momentum/5", [](Net& n, Market& m) -> RealSequence& { return n.add<Momentum>(m.close, 5); }},
    {"RateOfChange/5", [](Net& n, Market& m) -> RealSequence& { return n.add<RateOfChange>(m.close, 5); }},
    {"Envelope/13", [](Net& n, Market& m) -> RealSequence& { return n.add<Envelope>(m.close, 13, 1.05f); }},
    {"MovingStandardDeviation/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingStandardDeviation>(m.close, 13); }},
    {"BollingerBand/13/1", [](Net& n, Market& m) -> RealSequence& { return n.add<BollingerBand>(m.close, 13, 1.0f); }},
    {"Volatility/10",
     [](Net& n, Market& m) -> RealSequence& { return n.add<Volatility>(n.add<RealChangeRatios>(m.close), 10, 250); }},
    {"Divergence/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<Divergence>(m.close, n.add<MovingAverage>(m.close, 13)); }},
    {"HeikinAshiOpen", [](Net& n, Market& m) -> RealSequence& { return n.add<HeikinAshiOpen>(m.close, m.open); }},
    {"PsychologicalLine/12",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PsychologicalLine>(changes(n, m), 12); }},
    {"RelativeStrength/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RelativeStrength>(changes(n, m), 14); }},
    {"RelativeStrengthIndex/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RelativeStrengthIndex>(changes(n, m), 14); }},
    {"RankCorrelationIndex/5",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RankCorrelationIndex>(m.close, 5); }},
    {"StochasticsFastK/5",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsFastK>(m.high, m.low, m.close, 5); }},
    {"StochasticsFastD/5/3",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsFastD>(m.high, m.low, m.close, 5, 3); }},
    {"StochasticsSlowD/5/3/3",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsSlowD>(m.high, m.low, m.close, 5, 3, 3); }},
    {"PercentageRange/10",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PercentageRange>(m.high, m.low, m.close, 10); }},
    {"VolumeRatio/25",
     [](Net& n, Market& m) -> RealSequence& { return n.add<VolumeRatio>(changes(n, m), m.volume, 25); }},
    {"WakoVolumeRatio/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<WakoVolumeRatio>(changes(n, m), m.volume, 26); }},
    {"OnBalanceVolume", [](Net& n, Market& m) -> RealSequence& { return n.add<OnBalanceVolume>(m.close, m.volume); }},
    {"LocalMaximum/20", [](Net& n, Market& m) -> RealSequence& { return n.add<LocalMaximum>(m.high, 20); }},
    {"LocalMinimum/20", [](Net& n, Market& m) -> RealSequence& { return n.add<LocalMinimum>(m.low, 20); }},
    {"IteratedLocalMaximum/20",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IteratedLocalMaximum>(m.high, 20); }},
    {"RealChanges", [](Net& n, Market& m) -> RealSequence& { return changes(n, m); }},
    {"IteratedLocalMinimum/20",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IteratedLocalMinimum>(m.low, 20); }},
    // The window starts with the data, so the instrument counts as newly listed.
    {"MinimumEver/250", [](Net& n, Market& m) -> RealSequence& { return n.add<MinimumEver>(m.low, 250); }},
    {"MaximumEver/250", [](Net& n, Market& m) -> RealSequence& { return n.add<MaximumEver>(m.high, 250); }},
    {"RealChangeRatios", [](Net& n, Market& m) -> RealSequence& { return n.add<RealChangeRatios>(m.close); }},
    {"MACD/12/26", [](Net& n, Market& m) -> RealSequence& { return n.add<MACD>(m.close, 12, 26); }},
    {"MACDSignal/12/26/9", [](Net& n, Market& m) -> RealSequence& { return n.add<MACDSignal>(m.close, 12, 26, 9); }},
    {"MACDHistogram/12/26/9",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MACDHistogram>(m.close, 12, 26, 9); }},
    {"TrueRange", [](Net& n, Market& m) -> RealSequence& { return n.add<TrueRange>(m.high, m.low, m.close); }},
    {"DirectionalMovement",
     [](Net& n, Market& m) -> RealSequence& { return n.add<DirectionalMovement>(m.high, m.low); }},
    {"PlusDirectionalIndicator/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PlusDirectionalIndicator>(m.high, m.low, m.close, 14); }},
    {"MinusDirectionalIndicator/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MinusDirectionalIndicator>(m.high, m.low, m.close, 14); }},
    {"DirectionalIndex/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<DirectionalIndex>(m.high, m.low, 14); }},
    {"AverageDirectionalIndex/14/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<AverageDirectionalIndex>(m.high, m.low, 14, 14); }},
    {"AverageDirectionalIndexR/14/14/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<AverageDirectionalIndexR>(m.high, m.low, 14, 14, 14); }},
    {"StopAndReverse/0.02/0.2",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StopAndReverse>(m.high, m.low, 0.02f, 0.2f); }},
    {"IchimokuConversionLine/9",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuBaseLine>(m.high, m.low, 9); }},
    {"IchimokuBaseLine/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuBaseLine>(m.high, m.low, 26); }},
    {"IchimokuLeadingSpan1/9/26/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuLeadingSpan1>(m.high, m.low, 9, 26, 26); }},
    {"IchimokuLeadingSpan2/52/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuLeadingSpan2>(m.high, m.low, 52, 26); }},
    {"IchimokuLaggingSpan/26",
     [](Net& n, Market& m) -> RealSequence& { return n.add<IchimokuLaggingSpan>(m.close, 26); }},
    {"ChangeLimit", [](Net& n, Market& m) -> RealSequence& { return n.add<ChangeLimit>(m.close); }},
    // Without a database every date is empty; the cost of the walk over the dates is the same.
    {"TradingDayOfWeek", [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDayOfWeek>(m.close); }},
    {"TradingDayOfMonth", [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDayOfMonth>(m.close); }},
    {"TradingDayOfYear", [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDayOfYear>(m.close); }},
    {"TradingDaysLeftInWeek",
     [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDaysLeftInWeek>(m.close); }},
    {"TradingDaysLeftInMonth",
     [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDaysLeftInMonth>(m.close); }},
    {"TradingDaysLeftInYear",
     [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDaysLeftInYear>(m.close); }},
};

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [name, build] : indicators) {
        for (bool gaps : {false, true}) {
            const std::string label = std::string(name) + (gaps ? "/gaps" : "/gap_free");
            benchmark::RegisterBenchmark(label.c_str(),
                                         [build = build, gaps](benchmark::State& state) { run(state, build, gaps); });
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
