// Each indicator with the chart's default parameters over a full window of 8192 positions, on
// gap-free prices and on prices with 5 % of the days missing. The counter ns_per_position is the
// time of one whole computation (inner nodes and day-to-day changes included) per position, in
// nanoseconds.
//
// The Family/ benchmarks hold one node of each indicator family against a plain loop written here
// from the indicator's formula (float arrays, one validity byte per position, no library code),
// timed alternately on the same data: node_ns and reference_ns per position, and ratio =
// reference time / node time (goal: 1.0 or more).
#include <ledra/calendar_indicators.h>
#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/trend_indicators.h>
#include <ledra/volume_indicators.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include <cstdint>
#include <ctime>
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
    const float* data() const { return values_; }
    const std::uint8_t* flags() const { return invalid_; }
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

// Nanoseconds on the monotonic clock (<chrono> cannot be built with the project's character set).
double now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void run(benchmark::State& state, const Build& build, bool gaps)
{
    Net net;
    Market m = make_market(net, gaps);
    RealSequence& node = build(net, m);
    double ns = 0;
    for (auto _ : state) {
        const double start = now_ns();
        int r = node.set(0, window);
        ns += now_ns() - start;
        benchmark::DoNotOptimize(r);
        if (r < 0) {
            state.SkipWithError("computation failed");
            break;
        }
    }
    if (state.iterations() > 0)
        state.counters["ns_per_position"] = ns / static_cast<double>(state.iterations()) / window;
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
    {"TradingDaysLeftInWeek", [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDaysLeftInWeek>(m.close); }},
    {"TradingDaysLeftInMonth",
     [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDaysLeftInMonth>(m.close); }},
    {"TradingDaysLeftInYear", [](Net& n, Market& m) -> RealSequence& { return n.add<TradingDaysLeftInYear>(m.close); }},
};

// ---- plain loops from the formulas ----

// The input of a reference loop: the market as arrays, and the output with its flags.
struct Plain {
    const float* high;
    const float* low;
    const float* close;
    const std::uint8_t* invalid;   // the same for every price of a day
    std::vector<int> at;           // positions of the valid days
    std::vector<float> a, b, c, d; // scratch, one value per valid day
    std::vector<float> out;
    std::vector<std::uint8_t> out_invalid;

    explicit Plain(const Market& m)
        : high(m.high.data()), low(m.low.data()), close(m.close.data()), invalid(m.close.flags()), at(window),
          a(window), b(window), c(window), d(window), out(window), out_invalid(window)
    {
    }
    // Gathers the valid days; every output position starts invalid.
    int days()
    {
        int k = 0;
        for (int p = 0; p < window; ++p) {
            out_invalid[p] = 1;
            if (invalid[p] == 0) at[k++] = p;
        }
        return k;
    }
    void put(int day, float v)
    {
        out[at[day]] = v;
        out_invalid[at[day]] = 0;
    }
};

// Sum of the last n of v, from day n - 1 on, into s.
void plain_sums(const float* v, int days, int n, float* s)
{
    double sum = 0;
    for (int k = 0; k < days; ++k) {
        sum += v[k];
        if (k >= n) sum -= v[k - n];
        s[k] = static_cast<float>(sum);
    }
}

void plain_ema(const float* v, int days, int n, float* e)
{
    if (days <= n) return;
    double ema = 0;
    for (int k = 0; k < n; ++k)
        ema += v[k];
    ema /= n;
    e[n - 1] = static_cast<float>(ema);
    const double alpha = 2.0 / (n + 1);
    for (int k = n; k < days; ++k) {
        ema += alpha * (v[k] - ema);
        e[k] = static_cast<float>(ema);
    }
}

// Highest (Sign -1) or lowest (Sign 1) of the last n of v, rescanned when the extreme leaves.
template <int Sign> void plain_extreme(const float* v, int days, int n, float* x)
{
    int where = -1;
    for (int k = 0; k < days; ++k) {
        if (where <= k - n) {
            where = k - n + 1 > 0 ? k - n + 1 : 0;
            for (int j = where + 1; j <= k; ++j) {
                if (Sign * v[j] <= Sign * v[where]) where = j;
            }
        } else if (Sign * v[k] <= Sign * v[where]) {
            where = k;
        }
        x[k] = v[where];
    }
}

float* gather(Plain& p, const float* series, int days, std::vector<float>& into)
{
    for (int k = 0; k < days; ++k)
        into[k] = series[p.at[k]];
    return into.data();
}

void plain_average(Plain& p, int n)
{
    const int days = p.days();
    const float* x = gather(p, p.close, days, p.a);
    plain_sums(x, days, n, p.b.data());
    for (int k = n - 1; k < days; ++k)
        p.put(k, p.b[k] / static_cast<float>(n));
}

void plain_exp_average(Plain& p, int n)
{
    const int days = p.days();
    plain_ema(gather(p, p.close, days, p.a), days, n, p.b.data());
    for (int k = n - 1; k < days; ++k)
        p.put(k, p.b[k]);
}

void plain_momentum(Plain& p, int n)
{
    const int days = p.days();
    for (int k = n; k < days; ++k)
        p.put(k, p.close[p.at[k]] - p.close[p.at[k - n]]);
}

void plain_maximum(Plain& p, int n)
{
    const int days = p.days();
    plain_extreme<-1>(gather(p, p.high, days, p.a), days, n, p.b.data());
    for (int k = n - 1; k < days; ++k)
        p.put(k, p.b[k]);
}

void plain_true_range(Plain& p)
{
    const int days = p.days();
    for (int k = 1; k < days; ++k) {
        const int i = p.at[k];
        const float previous = p.close[p.at[k - 1]];
        p.put(k, std::max(p.high[i], previous) - std::min(p.low[i], previous));
    }
}

// Mean plus k sample deviations (k 0: the deviation alone).
void plain_deviation(Plain& p, int n, float k)
{
    const int days = p.days();
    const float* x = gather(p, p.close, days, p.a);
    double sum = 0, squares = 0;
    for (int j = 0; j < days; ++j) {
        sum += x[j];
        squares += static_cast<double>(x[j]) * x[j];
        if (j >= n) {
            sum -= x[j - n];
            squares -= static_cast<double>(x[j - n]) * x[j - n];
        }
        if (j < n - 1) continue;
        const double variance = (squares - sum * sum / n) / (n - 1);
        const float sd = variance > 0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
        p.put(j, k == 0 ? sd : static_cast<float>(sum / n) + k * sd);
    }
}

// +DM (a), -DM as a magnitude (b) and the true range (c) of each day after the first.
void plain_directional_movement(Plain& p, int days)
{
    for (int k = 1; k < days; ++k) {
        const int i = p.at[k], j = p.at[k - 1];
        const float up = p.high[i] - p.high[j];
        const float down = p.low[j] - p.low[i];
        p.a[k] = up > down && up > 0 ? up : 0.0f;
        p.b[k] = down > up && down > 0 ? down : 0.0f;
        p.c[k] = std::max(p.high[i], p.close[j]) - std::min(p.low[i], p.close[j]);
    }
}

// +DI (what 0), DX (1) or ADX over m of DX (2).
void plain_directional(Plain& p, int n, int m, int what)
{
    const int days = p.days();
    plain_directional_movement(p, days);
    double plus = 0, minus = 0, range = 0, dx_sum = 0;
    for (int k = 1; k < days; ++k) {
        plus += p.a[k];
        minus += p.b[k];
        range += p.c[k];
        if (k > n) {
            plus -= p.a[k - n];
            minus -= p.b[k - n];
            range -= p.c[k - n];
        }
        if (k < n) continue;
        if (what == 0) {
            if (range != 0) p.put(k, static_cast<float>(plus / range));
            continue;
        }
        const float dx = plus + minus != 0 ? static_cast<float>(std::fabs(plus - minus) / (plus + minus)) : 0.0f;
        if (what == 1) {
            p.put(k, dx);
            continue;
        }
        p.d[k] = dx;
        dx_sum += dx;
        if (k >= n + m) dx_sum -= p.d[k - m];
        if (k >= n + m - 1) p.put(k, static_cast<float>(dx_sum / m));
    }
}

// Fast %K (m 0), fast %D over m, or slow %D: its average over s.
void plain_stochastics(Plain& p, int n, int m, int s)
{
    const int days = p.days();
    std::vector<float>& above = p.a;  // close - lowest low
    std::vector<float>& spread = p.b; // highest high - lowest low
    plain_extreme<-1>(gather(p, p.high, days, p.c), days, n, p.c.data());
    plain_extreme<1>(gather(p, p.low, days, p.d), days, n, p.d.data());
    for (int k = n - 1; k < days; ++k) {
        above[k] = p.close[p.at[k]] - p.d[k];
        spread[k] = p.c[k] - p.d[k];
    }
    if (m == 0) {
        for (int k = n - 1; k < days; ++k) {
            if (spread[k] != 0) p.put(k, above[k] / spread[k]);
        }
        return;
    }
    double a = 0, b = 0, slow = 0;
    const int first = n - 1 + m - 1;
    for (int k = n - 1; k < days; ++k) {
        a += above[k];
        b += spread[k];
        if (k >= first + 1) {
            a -= above[k - m];
            b -= spread[k - m];
        }
        if (k < first) continue;
        const float d = b != 0 ? static_cast<float>(a / b) : 0.0f;
        if (s == 0) {
            if (b != 0) p.put(k, d);
            continue;
        }
        p.c[k] = d;
        slow += d;
        if (k >= first + s) slow -= p.c[k - s];
        if (k >= first + s - 1) p.put(k, static_cast<float>(slow / s));
    }
}

// RSI: rises / (rises + falls) of the day-to-day changes over n.
void plain_rsi(Plain& p, int n)
{
    const int days = p.days();
    double rises = 0, falls = 0;
    for (int k = 1; k < days; ++k) {
        const float change = p.close[p.at[k]] - p.close[p.at[k - 1]];
        p.a[k] = change;
        (change > 0 ? rises : falls) += std::fabs(change);
        if (k > n) {
            const float out = p.a[k - n];
            (out > 0 ? rises : falls) -= std::fabs(out);
        }
        if (k >= n && rises + falls != 0) p.put(k, static_cast<float>(rises / (rises + falls)));
    }
}

// Psychological line: the share of rises among the last n changes.
void plain_psychological(Plain& p, int n)
{
    const int days = p.days();
    int rises = 0;
    for (int k = 1; k < days; ++k) {
        p.a[k] = p.close[p.at[k]] > p.close[p.at[k - 1]] ? 1.0f : 0.0f;
        rises += p.a[k] != 0;
        if (k > n) rises -= p.a[k - n] != 0;
        if (k >= n) p.put(k, static_cast<float>(rises) / static_cast<float>(n));
    }
}

// MACD (k 0) or its signal line over k.
void plain_macd(Plain& p, int s, int l, int k)
{
    const int days = p.days();
    const float* x = gather(p, p.close, days, p.a);
    plain_ema(x, days, s, p.b.data());
    plain_ema(x, days, l, p.c.data());
    for (int j = l - 1; j < days; ++j)
        p.d[j] = p.b[j] - p.c[j];
    if (k == 0) {
        for (int j = l - 1; j < days; ++j)
            p.put(j, p.d[j]);
        return;
    }
    plain_ema(p.d.data() + l - 1, days - l + 1, k, p.b.data());
    for (int j = k - 1; j < days - l + 1; ++j)
        p.put(j + l - 1, p.b[j]);
}

using Reference = std::function<void(Plain&)>;

struct Family {
    const char* name;
    Build node;
    Reference reference;
};

const std::vector<Family> families = {
    {"MovingAverage/13", [](Net& n, Market& m) -> RealSequence& { return n.add<MovingAverage>(m.close, 13); },
     [](Plain& p) { plain_average(p, 13); }},
    {"ExpMovingAverage/13", [](Net& n, Market& m) -> RealSequence& { return n.add<ExpMovingAverage>(m.close, 13); },
     [](Plain& p) { plain_exp_average(p, 13); }},
    {"Momentum/5", [](Net& n, Market& m) -> RealSequence& { return n.add<Momentum>(m.close, 5); },
     [](Plain& p) { plain_momentum(p, 5); }},
    {"LocalMaximum/20", [](Net& n, Market& m) -> RealSequence& { return n.add<LocalMaximum>(m.high, 20); },
     [](Plain& p) { plain_maximum(p, 20); }},
    {"TrueRange", [](Net& n, Market& m) -> RealSequence& { return n.add<TrueRange>(m.high, m.low, m.close); },
     [](Plain& p) { plain_true_range(p); }},
    {"MovingStandardDeviation/13",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MovingStandardDeviation>(m.close, 13); },
     [](Plain& p) { plain_deviation(p, 13, 0); }},
    {"BollingerBand/13/2", [](Net& n, Market& m) -> RealSequence& { return n.add<BollingerBand>(m.close, 13, 2.0f); },
     [](Plain& p) { plain_deviation(p, 13, 2); }},
    {"PlusDirectionalIndicator/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PlusDirectionalIndicator>(m.high, m.low, m.close, 14); },
     [](Plain& p) { plain_directional(p, 14, 0, 0); }},
    {"DirectionalIndex/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<DirectionalIndex>(m.high, m.low, 14); },
     [](Plain& p) { plain_directional(p, 14, 0, 1); }},
    {"AverageDirectionalIndex/14/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<AverageDirectionalIndex>(m.high, m.low, 14, 14); },
     [](Plain& p) { plain_directional(p, 14, 14, 2); }},
    {"StochasticsFastK/5",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsFastK>(m.high, m.low, m.close, 5); },
     [](Plain& p) { plain_stochastics(p, 5, 0, 0); }},
    {"StochasticsFastD/5/3",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsFastD>(m.high, m.low, m.close, 5, 3); },
     [](Plain& p) { plain_stochastics(p, 5, 3, 0); }},
    {"StochasticsSlowD/5/3/3",
     [](Net& n, Market& m) -> RealSequence& { return n.add<StochasticsSlowD>(m.high, m.low, m.close, 5, 3, 3); },
     [](Plain& p) { plain_stochastics(p, 5, 3, 3); }},
    {"RelativeStrengthIndex/14",
     [](Net& n, Market& m) -> RealSequence& { return n.add<RelativeStrengthIndex>(changes(n, m), 14); },
     [](Plain& p) { plain_rsi(p, 14); }},
    {"PsychologicalLine/12",
     [](Net& n, Market& m) -> RealSequence& { return n.add<PsychologicalLine>(changes(n, m), 12); },
     [](Plain& p) { plain_psychological(p, 12); }},
    {"MACD/12/26", [](Net& n, Market& m) -> RealSequence& { return n.add<MACD>(m.close, 12, 26); },
     [](Plain& p) { plain_macd(p, 12, 26, 0); }},
    {"MACDSignal/12/26/9", [](Net& n, Market& m) -> RealSequence& { return n.add<MACDSignal>(m.close, 12, 26, 9); },
     [](Plain& p) { plain_macd(p, 12, 26, 9); }},
};

// The node and its reference loop in turn on the same data, each timed on its own.
void run_family(benchmark::State& state, const Family& family, bool gaps)
{
    Net net;
    Market m = make_market(net, gaps);
    RealSequence& node = family.node(net, m);
    Plain plain(m);
    double node_ns = 0, reference_ns = 0;
    for (auto _ : state) {
        double start = now_ns();
        int r = node.set(0, window);
        node_ns += now_ns() - start;
        benchmark::DoNotOptimize(r);
        if (r < 0) {
            state.SkipWithError("computation failed");
            break;
        }
        start = now_ns();
        family.reference(plain);
        reference_ns += now_ns() - start;
        benchmark::DoNotOptimize(plain.out.data());
        benchmark::ClobberMemory();
    }
    if (state.iterations() == 0 || node_ns <= 0) return;
    const double per = static_cast<double>(state.iterations()) * window;
    state.counters["node_ns"] = node_ns / per;
    state.counters["reference_ns"] = reference_ns / per;
    state.counters["ratio"] = reference_ns / node_ns;
}

} // namespace

int main(int argc, char** argv)
{
    for (const Family& family : families) {
        for (bool gaps : {false, true}) {
            const std::string label = std::string("Family/") + family.name + (gaps ? "/gaps" : "/gap_free");
            benchmark::RegisterBenchmark(label.c_str(),
                                         [&family, gaps](benchmark::State& state) { run_family(state, family, gaps); });
        }
    }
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
