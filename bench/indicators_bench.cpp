// Each indicator with the chart's default parameters over a full window of 8192 positions, on
// gap-free prices and on prices with 5 % of the days missing. The counter ns_per_position is the
// time of one whole computation (inner nodes and day-to-day changes included) per position, in
// nanoseconds.
//
// The Family/ benchmarks hold one node of each indicator family against a plain loop written here
// from the indicator's formula, as tight as the fastest C indicator library's loops (the valid
// days side by side in doubles, no validity flags, no library code), timed alternately on the same
// data: node_ns and reference_ns per position (the fastest round of each), and ratio = reference
// time / node time next to its goal (1.0 or more).
//
// The SideBySide/ benchmarks compute the exponential averages or the MACD histograms of many
// series at once (ExpMovingAverage::set_side_by_side, MACDSignal::set_side_by_side, as a search
// over many instruments or a sweep over lengths would), beside the one-series node on the first
// of them and the plain loop: each per series, and ratio = reference time / the side-by-side time
// per series next to its goal (1.0 or more).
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
#include <span>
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

// A random walk of daily prices; with gaps, about one day in twenty has no record at all. Another
// seed gives another instrument.
Market make_market(Net& net, bool gaps, std::uint32_t seed = 12345)
{
    Market m{net.add<Series>(), net.add<Series>(), net.add<Series>(), net.add<Series>(), net.add<Series>()};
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
//
// As tight as the fastest C indicator libraries' loops: the valid days' prices side by side in
// doubles (gathered once, outside the timing, as a caller of such a library hands them over), one
// pass with the running state in locals, no validity flags. The indicators' formulas are the
// nodes' own (sums over n for the directional indicators, the plain average of the true range).

struct Plain {
    std::vector<double> h, l, c; // the valid days
    std::vector<double> a, b, d; // outputs and scratch, one value per valid day
    int days = 0;

    explicit Plain(const Market& m)
    {
        for (int p = 0; p < window; ++p) {
            if (!m.close.is_valid(p)) continue;
            h.push_back(m.high.get(p));
            l.push_back(m.low.get(p));
            c.push_back(m.close.get(p));
        }
        days = static_cast<int>(c.size());
        a.resize(days);
        b.resize(days);
        d.resize(days);
    }
};

void plain_sma(const double* x, int days, int n, double* out)
{
    double sum = 0;
    for (int k = 0; k < n && k < days; ++k) sum += x[k];
    const double scale = 1.0 / n;
    if (days >= n) out[n - 1] = sum * scale;
    for (int k = n; k < days; ++k) {
        sum += x[k] - x[k - n];
        out[k] = sum * scale;
    }
}

void plain_ema(const double* x, int days, int n, double* out)
{
    if (days < n) return;
    double ema = 0;
    for (int k = 0; k < n; ++k) ema += x[k];
    ema /= n;
    out[n - 1] = ema;
    const double alpha = 2.0 / (n + 1);
    for (int k = n; k < days; ++k) {
        ema += alpha * (x[k] - ema);
        out[k] = ema;
    }
}

// Highest (Sign -1) or lowest (Sign 1) of the last n, rescanned only when the extreme leaves.
template <int Sign> void plain_extreme(const double* x, int days, int n, double* out)
{
    int where = -1;
    double best = 0;
    for (int k = 0; k < days; ++k) {
        if (where <= k - n) {
            where = k - n + 1 > 0 ? k - n + 1 : 0;
            best = x[where];
            for (int j = where + 1; j <= k; ++j)
                if (Sign * x[j] <= Sign * best) best = x[where = j];
        } else if (Sign * x[k] <= Sign * best) {
            best = x[where = k];
        }
        out[k] = best;
    }
}

void plain_true_range(Plain& p, double* out)
{
    for (int k = 1; k < p.days; ++k) {
        const double previous = p.c[k - 1];
        out[k] = std::max(p.h[k], previous) - std::min(p.l[k], previous);
    }
}

// Mean plus k sample deviations (k 0: the deviation alone) from the running sums.
void plain_deviation(Plain& p, int n, double k)
{
    const double* x = p.c.data();
    double sum = 0, squares = 0;
    for (int j = 0; j < p.days; ++j) {
        sum += x[j];
        squares += x[j] * x[j];
        if (j >= n) {
            sum -= x[j - n];
            squares -= x[j - n] * x[j - n];
        }
        if (j < n - 1) continue;
        const double mean = sum / n;
        const double variance = (squares - sum * mean) / (n - 1);
        const double sd = variance > 0 ? std::sqrt(variance) : 0.0;
        p.a[j] = k == 0 ? sd : mean + k * sd;
    }
}

// +DI (what 0), DX (1) or ADX over m of DX (2), from sums over n of +DM, -DM and the true range.
void plain_directional(Plain& p, int n, int m, int what)
{
    double plus = 0, minus = 0, range = 0, dx_sum = 0;
    for (int k = 1; k < p.days; ++k) {
        const double up = p.h[k] - p.h[k - 1], down = p.l[k - 1] - p.l[k];
        const double pdm = up > down && up > 0 ? up : 0.0, mdm = down > up && down > 0 ? down : 0.0;
        const double previous = p.c[k - 1];
        const double tr = std::max(p.h[k], previous) - std::min(p.l[k], previous);
        p.b[k] = pdm;
        p.d[k] = mdm;
        p.a[k] = tr;
        plus += pdm;
        minus += mdm;
        range += tr;
        if (k > n) {
            plus -= p.b[k - n];
            minus -= p.d[k - n];
            range -= p.a[k - n];
        }
        if (k < n) continue;
        if (what == 0) {
            p.a[k] = range != 0 ? plus / range : 0.0;
            continue;
        }
        const double dx = plus + minus != 0 ? std::fabs(plus - minus) / (plus + minus) : 0.0;
        if (what == 1) {
            p.a[k] = dx;
            continue;
        }
        p.b[k] = dx;
        dx_sum += dx;
        if (k >= n + m) dx_sum -= p.b[k - m];
        if (k >= n + m - 1) p.d[k] = dx_sum / m;
    }
}

// Fast %K (m 0), fast %D over m, or slow %D: its average over s.
void plain_stochastics(Plain& p, int n, int m, int s)
{
    plain_extreme<-1>(p.h.data(), p.days, n, p.a.data());
    plain_extreme<1>(p.l.data(), p.days, n, p.b.data());
    double above = 0, spread = 0, slow = 0;
    for (int k = n - 1; k < p.days; ++k) {
        const double a = p.c[k] - p.b[k], r = p.a[k] - p.b[k];
        if (m == 0) {
            p.d[k] = r != 0 ? a / r : 0.0;
            continue;
        }
        above += a;
        spread += r;
        if (k >= n - 1 + m) {
            above -= p.c[k - m] - p.b[k - m];
            spread -= p.a[k - m] - p.b[k - m];
        }
        if (k < n - 1 + m - 1) continue;
        const double d = spread != 0 ? above / spread : 0.0;
        if (s == 0) {
            p.d[k] = d;
            continue;
        }
        // The fast %D's own history lives in p.d, kept for the slow one.
        p.d[k] = d;
        slow += d;
        if (k >= n - 1 + m - 1 + s) slow -= p.d[k - s];
    }
    benchmark::DoNotOptimize(slow);
}

// RSI: rises / (rises + falls) of the day-to-day changes over n.
void plain_rsi(Plain& p, int n)
{
    double rises = 0, falls = 0;
    for (int k = 1; k < p.days; ++k) {
        const double change = p.c[k] - p.c[k - 1];
        p.b[k] = change;
        (change > 0 ? rises : falls) += std::fabs(change);
        if (k > n) {
            const double out = p.b[k - n];
            (out > 0 ? rises : falls) -= std::fabs(out);
        }
        if (k >= n) p.a[k] = rises + falls != 0 ? rises / (rises + falls) : 0.0;
    }
}

// Psychological line: the share of rises among the last n changes.
void plain_psychological(Plain& p, int n)
{
    int rises = 0;
    for (int k = 1; k < p.days; ++k) {
        p.b[k] = p.c[k] > p.c[k - 1] ? 1.0 : 0.0;
        rises += p.b[k] != 0;
        if (k > n) rises -= p.b[k - n] != 0;
        if (k >= n) p.a[k] = static_cast<double>(rises) / n;
    }
}

// MACD (k 0), its signal line or the histogram (histogram true), the three averages in one pass.
void plain_macd(Plain& p, int s, int l, int k, bool histogram)
{
    const double* x = p.c.data();
    if (p.days < l) return;
    double fast = 0, slow = 0;
    for (int j = 0; j < s; ++j) fast += x[j];
    fast /= s;
    for (int j = s; j < l; ++j) fast += 2.0 / (s + 1) * (x[j] - fast);
    for (int j = 0; j < l; ++j) slow += x[j];
    slow /= l;
    const double af = 2.0 / (s + 1), as = 2.0 / (l + 1), ak = 2.0 / (k + 1);
    double signal = 0;
    for (int j = l - 1; j < p.days; ++j) {
        if (j >= l) {
            fast += af * (x[j] - fast);
            slow += as * (x[j] - slow);
        }
        const double macd = fast - slow;
        if (k == 0) {
            p.a[j] = macd;
            continue;
        }
        const int taken = j - (l - 1) + 1;
        if (taken < k) {
            signal += macd;
            continue;
        }
        signal = taken == k ? (signal + macd) / k : signal + ak * (macd - signal);
        p.a[j] = histogram ? macd - signal : signal;
    }
}

using Reference = std::function<void(Plain&)>;

struct Family {
    const char* name;
    Build node;
    Reference reference;
};

const std::vector<Family> families = {
    {"MovingAverage/13", [](Net& n, Market& m) -> RealSequence& { return n.add<MovingAverage>(m.close, 13); },
     [](Plain& p) { plain_sma(p.c.data(), p.days, 13, p.a.data()); }},
    {"ExpMovingAverage/13", [](Net& n, Market& m) -> RealSequence& { return n.add<ExpMovingAverage>(m.close, 13); },
     [](Plain& p) { plain_ema(p.c.data(), p.days, 13, p.a.data()); }},
    {"Momentum/5", [](Net& n, Market& m) -> RealSequence& { return n.add<Momentum>(m.close, 5); },
     [](Plain& p) {
         for (int k = 5; k < p.days; ++k) p.a[k] = p.c[k] - p.c[k - 5];
     }},
    {"RateOfChange/5", [](Net& n, Market& m) -> RealSequence& { return n.add<RateOfChange>(m.close, 5); },
     [](Plain& p) {
         for (int k = 5; k < p.days; ++k) p.a[k] = p.c[k] / p.c[k - 5];
     }},
    {"LocalMaximum/20", [](Net& n, Market& m) -> RealSequence& { return n.add<LocalMaximum>(m.high, 20); },
     [](Plain& p) { plain_extreme<-1>(p.h.data(), p.days, 20, p.a.data()); }},
    {"LocalMinimum/20", [](Net& n, Market& m) -> RealSequence& { return n.add<LocalMinimum>(m.low, 20); },
     [](Plain& p) { plain_extreme<1>(p.l.data(), p.days, 20, p.a.data()); }},
    {"TrueRange", [](Net& n, Market& m) -> RealSequence& { return n.add<TrueRange>(m.high, m.low, m.close); },
     [](Plain& p) { plain_true_range(p, p.a.data()); }},
    {"AverageTrueRange/14",
     [](Net& n, Market& m) -> RealSequence& {
         return n.add<MovingAverage>(n.add<TrueRange>(m.high, m.low, m.close), 14);
     },
     [](Plain& p) {
         plain_true_range(p, p.b.data());
         plain_sma(p.b.data() + 1, p.days - 1, 14, p.a.data());
     }},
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
     [](Plain& p) { plain_macd(p, 12, 26, 0, false); }},
    {"MACDSignal/12/26/9", [](Net& n, Market& m) -> RealSequence& { return n.add<MACDSignal>(m.close, 12, 26, 9); },
     [](Plain& p) { plain_macd(p, 12, 26, 9, false); }},
    {"MACDHistogram/12/26/9",
     [](Net& n, Market& m) -> RealSequence& { return n.add<MACDHistogram>(m.close, 12, 26, 9); },
     [](Plain& p) { plain_macd(p, 12, 26, 9, true); }},
};

// One timed call of f, whose result it returns; best keeps the fastest call so far.
template <class F> int fastest(double& best, F f)
{
    const double start = now_ns();
    const int r = f();
    best = std::min(best, now_ns() - start);
    return r;
}

// One timed run of the plain loop, kept from being optimised away.
void run_reference(const Reference& reference, Plain& plain, double& best)
{
    fastest(best, [&] {
        reference(plain);
        return 0;
    });
    benchmark::DoNotOptimize(plain.a.data());
    benchmark::ClobberMemory();
}

// The node and its reference loop in turn on the same data, each timed on its own; the fastest
// of the rounds counts (other programs share the machine).
void run_family(benchmark::State& state, const Family& family, bool gaps)
{
    Net net;
    Market m = make_market(net, gaps);
    RealSequence& node = family.node(net, m);
    Plain plain(m);
    double node_ns = 1e300, reference_ns = 1e300;
    for (auto _ : state) {
        const int r = fastest(node_ns, [&] { return node.set(0, window); });
        benchmark::DoNotOptimize(r);
        if (r < 0) {
            state.SkipWithError("computation failed");
            break;
        }
        run_reference(family.reference, plain, reference_ns);
    }
    if (state.iterations() == 0) return;
    state.counters["node_ns"] = node_ns / window;
    state.counters["reference_ns"] = reference_ns / window;
    state.counters["ratio"] = reference_ns / node_ns;
    state.counters["goal_ratio"] = 1.0;
}

// One family computed side by side: its node on a close, the side-by-side computation and the
// plain loop.
template <class Node> struct SideBySide {
    std::function<Node&(Net&, Series&)> node;
    std::function<void(std::span<Node* const>)> together;
    Reference reference;
};

// The family's nodes on the closes of state.range(0) instruments side by side, against the
// one-series node on the first instrument and the plain loop on its valid days, in turn; the
// fastest round of each counts.
template <class Node> void run_side_by_side(benchmark::State& state, const SideBySide<Node>& family, bool gaps)
{
    const int count = static_cast<int>(state.range(0));
    Net net;
    std::vector<Node*> nodes;
    Market first = make_market(net, gaps);
    nodes.push_back(&family.node(net, first.close));
    for (int k = 1; k < count; ++k)
        nodes.push_back(&family.node(net, make_market(net, gaps, 12345u + 7919u * k).close));
    Plain plain(first);
    double one_ns = 1e300, together_ns = 1e300, reference_ns = 1e300;
    for (auto _ : state) {
        const int r = fastest(one_ns, [&] { return nodes[0]->set(0, window); });
        benchmark::DoNotOptimize(r);
        for (Node* node : nodes)
            node->clear_filled_recursively();
        fastest(together_ns, [&] {
            family.together(nodes);
            return 0;
        });
        if (nodes.back()->set_recursively(0, window) < 0) {
            state.SkipWithError("computation failed");
            break;
        }
        run_reference(family.reference, plain, reference_ns);
    }
    if (state.iterations() == 0) return;
    state.counters["one_series_ns"] = one_ns;
    state.counters["side_by_side_ns_per_series"] = together_ns / count;
    state.counters["reference_ns"] = reference_ns;
    state.counters["ratio"] = reference_ns / (together_ns / count);
    state.counters["goal_ratio"] = 1.0;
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
    static const SideBySide<ExpMovingAverage> averages{
        [](Net& n, Series& x) -> ExpMovingAverage& { return n.add<ExpMovingAverage>(x, 13); },
        [](std::span<ExpMovingAverage* const> nodes) { ExpMovingAverage::set_side_by_side(nodes, 0, window); },
        [](Plain& p) { plain_ema(p.c.data(), p.days, 13, p.a.data()); }};
    static const SideBySide<MACDSignal> histograms{
        [](Net& n, Series& x) -> MACDSignal& { return n.add<MACDHistogram>(x, 12, 26, 9); },
        [](std::span<MACDSignal* const> nodes) { MACDSignal::set_side_by_side(nodes, 0, window); },
        [](Plain& p) { plain_macd(p, 12, 26, 9, true); }};
    for (bool gaps : {false, true}) {
        const std::string suffix = gaps ? "/gaps" : "/gap_free";
        benchmark::RegisterBenchmark(("SideBySide/ExpMovingAverage/13" + suffix).c_str(),
                                     [gaps](benchmark::State& state) { run_side_by_side(state, averages, gaps); })
            ->Arg(1)
            ->Arg(4)
            ->Arg(16)
            ->Arg(64);
        benchmark::RegisterBenchmark(("SideBySide/MACDHistogram/12/26/9" + suffix).c_str(),
                                     [gaps](benchmark::State& state) { run_side_by_side(state, histograms, gaps); })
            ->Arg(1)
            ->Arg(4)
            ->Arg(16)
            ->Arg(64);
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
