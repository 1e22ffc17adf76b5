#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/trend_indicators.h>

#include "dense_windows.h"
#include "indicator_nodes.h"
#include "macd_steps.h"
#include "wide_kernels.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ledra {

using detail::computed;
using detail::MacdLine;

namespace {

using Delay = SequenceUnaryOperator<RealSequence, seq_delay, int, 1>;
using Negation = SequenceUnaryOperator<RealSequence, seq_negate, int, 0>;

} // namespace

// MACD family

namespace {

// One exponential average in a walk over valid values: seeded with the plain average of the
// first n values (a double sum divided by n), then moved by alpha times the distance to each
// value, in double; its values are that state as a float. The same arithmetic as the
// ExpMovingAverage node, so that its lines come out the same.
struct RunningAverage {
    // n + 1.0: the largest length a parameter may hold has no int one above it.
    explicit RunningAverage(int n) : n(n), alpha(2.0 / (n + 1.0)) {}
    // True when the average has a value at this day (the seed day and every day after).
    bool step(float x)
    {
        if (taken < n) {
            state += x;
            if (++taken < n) return false;
            state /= n;
            return true;
        }
        state += alpha * (x - state);
        return true;
    }
    float value() const { return static_cast<float>(state); }

    int n;
    double alpha;
    double state = 0;
    int taken = 0;
};

// The lines of MACD in one walk over x's valid values, with the fast, slow and signal averages
// moving together. The lines and their ranges are those of the averages as nodes: an average
// fails with fewer than n values or when its first value falls on the last day; the MACD line
// starts where both averages have begun, the signal line (and the histogram) at the k-th valid
// day of the MACD line. Writes the chosen line into out (valid days of its range), x's flags of
// that range into flags and its first day into begin; false when a line it needs fails.
//
// In two halves: seed_macd walks until every average the line needs has begun and leaves the
// rest of the walk in `rest` (macd_steps' arguments), which it runs alone or beside other walks.
bool seed_macd(const RealSequence& x, int s, int l, int k, MacdLine line, float* out, std::uint8_t* flags,
               int& begin, detail::MacdWalk& rest)
{
    const int from = x.begin(), to = x.end();
    const float* v = x.dptr(0);
    const std::uint8_t* invalid = x.invalid_flags();
    RunningAverage fast(s), slow(l), signal(k);
    int macd_begin = -1, signal_begin = -1;
    int i = from;
    // Until every average the line needs has begun.
    for (; i < to; ++i) {
        if (invalid[i] != 0) continue;
        const bool has_fast = fast.step(v[i]);
        const bool has_slow = slow.step(v[i]);
        if (!has_fast || !has_slow) continue;
        if (macd_begin < 0) {
            // An average whose first value falls on the last day fails.
            if (i == to - 1) return false;
            macd_begin = i;
        }
        const float macd = fast.value() - slow.value();
        if (line == MacdLine::macd) {
            out[i] = macd;
            ++i;
            break;
        }
        if (!signal.step(macd)) continue;
        if (i == to - 1) return false;
        signal_begin = i;
        out[i] = line == MacdLine::signal ? signal.value() : macd - signal.value();
        ++i;
        break;
    }
    begin = line == MacdLine::macd ? macd_begin : signal_begin;
    if (begin < 0) return false;
    std::memcpy(flags + begin, invalid + begin, i - begin);
    const detail::MacdAverages averages{fast.state, slow.state, signal.state, fast.alpha, slow.alpha, signal.alpha};
    rest = {v, invalid, i, to, averages, line, out, flags};
    return true;
}

bool walk_macd(const RealSequence& x, int s, int l, int k, MacdLine line, float* out, std::uint8_t* flags,
               int& begin)
{
    detail::MacdWalk rest{};
    if (!seed_macd(x, s, l, k, line, out, flags, begin, rest)) return false;
    // The days after every average has begun, in one tight loop.
    detail::macd_steps(rest.v, rest.invalid, rest.from, rest.to, rest.averages, rest.line, rest.out, rest.flags);
    return true;
}

} // namespace

MACD::MACD(RealSequence& x, int s, int l) : x_(x), s_(s), l_(l)
{
    depends_on(x, detail::lag_days(2LL * l));
}

int MACD::set_node(int, int)
{
    if (s_ < 1 || l_ < 1) return -1;
    int begin = 0;
    if (!walk_macd(x_, s_, l_, 1, MacdLine::macd, values_, invalid_, begin)) return -1;
    begin_ = begin;
    end_ = x_.end();
    exp_ = x_.exp();
    return begin_ < end_ ? 0 : -1;
}

int MACD::set_param(int index, float value)
{
    if (index == 2) return set_int_param(s_, value);
    if (index == 3) return set_int_param(l_, value);
    return RealSequence::set_param(index, value);
}

namespace {

// The side-by-side computation of MACD nodes. For each node: ready(node) computes its inputs
// (false when the node is filled), seed(node, rest) seeds its walk as its own computation does
// (false when it fails) and keep(node, result) fills it; the walks of those seeded run together.
template <class Node, class Ready, class Seed, class Keep>
void macd_side_by_side(std::span<Node* const> nodes, Ready ready, Seed seed, Keep keep)
{
    std::vector<detail::MacdWalk> walks;
    std::vector<Node*> walking;
    walks.reserve(nodes.size());
    walking.reserve(nodes.size());
    for (Node* node : nodes) {
        if (!ready(*node)) continue;
        detail::MacdWalk rest{};
        if (!seed(*node, rest)) {
            keep(*node, -1);
            continue;
        }
        walks.push_back(rest);
        walking.push_back(node);
    }
    detail::macd_walks(walks.data(), static_cast<int>(walks.size()));
    for (Node* node : walking)
        keep(*node, node->begin() < node->end() ? 0 : -1);
}

} // namespace

void MACD::set_side_by_side(std::span<MACD* const> nodes, int begin, int end)
{
    const auto ready = [begin, end](MACD& node) { return node.inputs_computed(begin, end); };
    const auto keep = [](MACD& node, int result) { node.keep_result(result); };
    macd_side_by_side(nodes, ready, [](MACD& node, detail::MacdWalk& rest) {
        int first = 0;
        if (node.s_ < 1 || node.l_ < 1 ||
            !seed_macd(node.x_, node.s_, node.l_, 1, MacdLine::macd, node.values_, node.invalid_, first, rest))
            return false;
        node.begin_ = first;
        node.end_ = node.x_.end();
        node.exp_ = node.x_.exp();
        return true;
    }, keep);
}

void MACD::take_twin(const MACD& twin, int result)
{
    copy(twin);
    keep_result(result);
}

MACDSignal::MACDSignal(RealSequence& x, int s, int l, int k) : x_(x), s_(s), l_(l), k_(k)
{
    depends_on(x, detail::lag_days(2LL * l + 2LL * k));
}

int MACDSignal::set_node(int, int)
{
    return walk(static_cast<int>(MacdLine::signal));
}

int MACDSignal::walk(int line)
{
    if (s_ < 1 || l_ < 1 || k_ < 1) return -1;
    int begin = 0;
    if (!walk_macd(x_, s_, l_, k_, static_cast<MacdLine>(line), values_, invalid_, begin)) return -1;
    begin_ = begin;
    end_ = x_.end();
    exp_ = x_.exp();
    return begin_ < end_ ? 0 : -1;
}

int MACDSignal::set_param(int index, float value)
{
    switch (index) {
    case 2:
        return set_int_param(s_, value);
    case 3:
        return set_int_param(l_, value);
    case 4:
        return set_int_param(k_, value);
    default:
        return RealSequence::set_param(index, value);
    }
}

void MACDSignal::set_side_by_side(std::span<MACDSignal* const> nodes, int begin, int end)
{
    const auto ready = [begin, end](MACDSignal& node) { return node.inputs_computed(begin, end); };
    const auto keep = [](MACDSignal& node, int result) { node.keep_result(result); };
    macd_side_by_side(nodes, ready, [](MACDSignal& node, detail::MacdWalk& rest) {
        const MacdLine line = dynamic_cast<const MACDHistogram*>(&node) ? MacdLine::histogram : MacdLine::signal;
        int first = 0;
        if (node.s_ < 1 || node.l_ < 1 || node.k_ < 1 ||
            !seed_macd(node.x_, node.s_, node.l_, node.k_, line, node.values_, node.invalid_, first, rest))
            return false;
        node.begin_ = first;
        node.end_ = node.x_.end();
        node.exp_ = node.x_.exp();
        return true;
    }, keep);
}

void MACDSignal::take_twin(const MACDSignal& twin, int result)
{
    copy(twin);
    keep_result(result);
}

MACDHistogram::MACDHistogram(RealSequence& x, int s, int l, int k) : MACDSignal(x, s, l, k) {}

int MACDHistogram::set_node(int, int)
{
    return walk(static_cast<int>(MacdLine::histogram));
}

// TrueRange and DirectionalMovement

TrueRange::TrueRange(RealSequence& h, RealSequence& l, RealSequence& c) : Last2Iterator3(h, l, c) {}

// The elements live in file-local functions: the walks call them directly, and the compiler may
// inline them there, which it may not do with an exported member a program could replace.
namespace {

// The high raised to the previous close less the low lowered to it, written as selections the
// compiler turns into max and min rather than branches.
inline float true_range(float const* const h, float const* const l, float const* const c)
{
    const float previous_close = c[1];
    const float top = previous_close > h[0] ? previous_close : h[0];
    const float bottom = l[0] > previous_close ? previous_close : l[0];
    return top - bottom;
}

// Up when the high rose and the low rose too or rose less than the low fell; -down when the low
// fell more (or fell while the high did not rise); else +0. The choice is made on the bits, as
// prices rise and fall at random and branches would mostly be mispredicted.
inline float directional_movement(float const* const h, float const* const l)
{
    const float up = h[0] - h[1];
    const float down = l[1] - l[0];
    const bool rose = h[0] > h[1];
    const bool take_up = rose & ((l[0] > l[1]) | (up > down));
    const bool take_down = (rose & !(l[0] > l[1]) & !(up > down) & (down > up)) | (!rose & (l[0] < l[1]));
    const std::uint32_t up_mask = 0u - static_cast<std::uint32_t>(take_up);
    const std::uint32_t down_mask = 0u - static_cast<std::uint32_t>(take_down);
    return std::bit_cast<float>((std::bit_cast<std::uint32_t>(up) & up_mask) |
                                (std::bit_cast<std::uint32_t>(-down) & down_mask));
}

#if defined(__SSE2__)
// The same selections four days at a time: the highs, lows and the closes of the days before.
inline __m128 true_range4(const float* h, const float* l, const float* previous_c)
{
    const __m128 previous_close = _mm_loadu_ps(previous_c);
    const __m128 top = _mm_max_ps(previous_close, _mm_loadu_ps(h));
    const __m128 bottom = _mm_min_ps(previous_close, _mm_loadu_ps(l));
    return _mm_sub_ps(top, bottom);
}

// The same choices on the bits four days at a time, from the highs and lows of the days and of
// the days before them.
inline __m128 directional_movement4(const float* h, const float* previous_h, const float* l, const float* previous_l)
{
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 h0 = _mm_loadu_ps(h), h1 = _mm_loadu_ps(previous_h);
    const __m128 l0 = _mm_loadu_ps(l), l1 = _mm_loadu_ps(previous_l);
    const __m128 up = _mm_sub_ps(h0, h1);
    const __m128 down = _mm_sub_ps(l1, l0);
    const __m128 rose = _mm_cmpgt_ps(h0, h1);
    const __m128 low_rose = _mm_cmpgt_ps(l0, l1);
    const __m128 up_more = _mm_cmpgt_ps(up, down);
    const __m128 take_up = _mm_and_ps(rose, _mm_or_ps(low_rose, up_more));
    const __m128 down_more = _mm_andnot_ps(_mm_or_ps(low_rose, up_more), _mm_cmpgt_ps(down, up));
    const __m128 take_down = _mm_or_ps(_mm_and_ps(rose, down_more), _mm_andnot_ps(rose, _mm_cmplt_ps(l0, l1)));
    return _mm_or_ps(_mm_and_ps(up, take_up), _mm_and_ps(_mm_xor_ps(down, sign), take_down));
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// true_range4 and directional_movement4 eight days at a time.
[[gnu::target("avx2")]] inline __m256 true_range8(const float* h, const float* l, const float* previous_c)
{
    const __m256 previous_close = _mm256_loadu_ps(previous_c);
    const __m256 top = _mm256_max_ps(previous_close, _mm256_loadu_ps(h));
    const __m256 bottom = _mm256_min_ps(previous_close, _mm256_loadu_ps(l));
    return _mm256_sub_ps(top, bottom);
}

[[gnu::target("avx2")]] inline __m256 directional_movement8(const float* h, const float* previous_h, const float* l,
                                                            const float* previous_l)
{
    const __m256 sign = _mm256_set1_ps(-0.0f);
    const __m256 h0 = _mm256_loadu_ps(h), h1 = _mm256_loadu_ps(previous_h);
    const __m256 l0 = _mm256_loadu_ps(l), l1 = _mm256_loadu_ps(previous_l);
    const __m256 up = _mm256_sub_ps(h0, h1);
    const __m256 down = _mm256_sub_ps(l1, l0);
    const __m256 rose = _mm256_cmp_ps(h0, h1, _CMP_GT_OQ);
    const __m256 low_rose = _mm256_cmp_ps(l0, l1, _CMP_GT_OQ);
    const __m256 up_more = _mm256_cmp_ps(up, down, _CMP_GT_OQ);
    const __m256 take_up = _mm256_and_ps(rose, _mm256_or_ps(low_rose, up_more));
    const __m256 down_more = _mm256_andnot_ps(_mm256_or_ps(low_rose, up_more), _mm256_cmp_ps(down, up, _CMP_GT_OQ));
    const __m256 take_down =
        _mm256_or_ps(_mm256_and_ps(rose, down_more), _mm256_andnot_ps(rose, _mm256_cmp_ps(l0, l1, _CMP_LT_OQ)));
    return _mm256_or_ps(_mm256_and_ps(up, take_up), _mm256_and_ps(_mm256_xor_ps(down, sign), take_down));
}

// ExponentSpan::add on eight values, into lanes of eight.
[[gnu::target("avx2")]] inline void add_exponents8(__m256 v, __m256i& low, __m256i& high)
{
    const __m256i field = _mm256_set1_epi32(0xFF);
    const __m256i bits = _mm256_castps_si256(v);
    const __m256i exponent = _mm256_and_si256(_mm256_srli_epi32(bits, 23), field);
    const __m256i zero = _mm256_cmpeq_epi32(_mm256_slli_epi32(bits, 1), _mm256_setzero_si256());
    low = _mm256_min_epi16(low, _mm256_or_si256(exponent, _mm256_and_si256(zero, field)));
    high = _mm256_max_epi16(high, _mm256_andnot_si256(zero, exponent));
}

[[gnu::target("avx2")]] inline void merge_exponents8(__m256i low, __m256i high, detail::ExponentSpan& span)
{
    span.merge(_mm_min_epi16(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1)),
               _mm_max_epi16(_mm256_castsi256_si128(high), _mm256_extracti128_si256(high, 1)));
}

// The movement kept and the range of the days from k on, eight at a time, as the loop of
// directional_indicator makes them four at a time; returns the day where it stops.
template <int Sign>
[[gnu::target("avx2")]] int directional_parts8(const float* hv, const float* lv, const float* cv, int k, int count,
                                               float* kept, float* range, detail::ExponentSpan& kept_span,
                                               detail::ExponentSpan& range_span)
{
    const __m256 zero = _mm256_setzero_ps();
    __m256i kept_low = _mm256_set1_epi32(0xFF), kept_high = _mm256_setzero_si256();
    __m256i range_low = kept_low, range_high = kept_high;
    for (; k + 8 <= count; k += 8) {
        const __m256 dm = directional_movement8(hv + k, hv + k - 1, lv + k, lv + k - 1);
        const __m256 keep = _mm256_cmp_ps(dm, zero, Sign > 0 ? _CMP_GT_OQ : _CMP_LT_OQ);
        const __m256 kept8 = _mm256_and_ps(keep, dm);
        const __m256 range8 = true_range8(hv + k, lv + k, cv + k - 1);
        _mm256_storeu_ps(kept + k - 1, kept8);
        _mm256_storeu_ps(range + k - 1, range8);
        add_exponents8(kept8, kept_low, kept_high);
        add_exponents8(range8, range_low, range_high);
    }
    merge_exponents8(kept_low, kept_high, kept_span);
    merge_exponents8(range_low, range_high, range_span);
    return k;
}
#endif

} // namespace

// A stretch of days at once: the same selections four days at a time.
int TrueRange::set_node(int, int)
{
    const float* h = a_.dptr(0);
    const float* l = b_.dptr(0);
    const float* c = c_.dptr(0);
    float* out = values_;
    return walk_stretches(
        [=](int i, int to) {
#if defined(__SSE2__)
            for (; i + 4 <= to; i += 4)
                _mm_storeu_ps(out + i, true_range4(h + i, l + i, c + i - 1));
#endif
            for (; i < to; ++i) {
                const float hh[2] = {h[i], h[i - 1]}, ll[2] = {l[i], l[i - 1]}, cc[2] = {c[i], c[i - 1]};
                out[i] = true_range(hh, ll, cc);
            }
        },
        [=](int i, int p) {
            const float hh[2] = {h[i], h[p]}, ll[2] = {l[i], l[p]}, cc[2] = {c[i], c[p]};
            out[i] = true_range(hh, ll, cc);
        });
}

float TrueRange::elem(float const* const h, float const* const l, float const* const c)
{
    return true_range(h, l, c);
}

DirectionalMovement::DirectionalMovement(RealSequence& h, RealSequence& l) : Last2Iterator2(h, l) {}

// A stretch of days at once: the same choices on the bits, four days at a time.
int DirectionalMovement::set_node(int, int)
{
    const float* h = a_.dptr(0);
    const float* l = b_.dptr(0);
    float* out = values_;
    return walk_stretches(
        [=](int i, int to) {
#if defined(__SSE2__)
            for (; i + 4 <= to; i += 4)
                _mm_storeu_ps(out + i, directional_movement4(h + i, h + i - 1, l + i, l + i - 1));
#endif
            for (; i < to; ++i) {
                const float hh[2] = {h[i], h[i - 1]}, ll[2] = {l[i], l[i - 1]};
                out[i] = directional_movement(hh, ll);
            }
        },
        [=](int i, int p) {
            const float hh[2] = {h[i], h[p]}, ll[2] = {l[i], l[p]};
            out[i] = directional_movement(hh, ll);
        });
}

float DirectionalMovement::elem(float const* const h, float const* const l) { return directional_movement(h, l); }

// Directional indicators

namespace {

// +DI (Sign 1) or -DI (Sign -1) in one go when the high, low and close have the same days: the
// valid days side by side, their directional movement and true range, and the window sums of the
// movement kept (rises, or falls) and of the range, formed as the moving sums form them. The
// values and flags are those of the nodes put together (sums as floats, divided; none where the
// range's sum is 0). Writes the days from the output's begin on and returns that begin; -1 when
// the inputs' days differ or there are fewer than n + 1 of them.
template <int Sign>
int directional_indicator(const RealSequence& h, const RealSequence& l, const RealSequence& c, int n, float* out,
                          std::uint8_t* flags)
{
    if (n < 1) return -1;
    const int from = h.begin(), to = h.end();
    const std::uint8_t* invalid = h.invalid_flags();
    detail::DenseWindows& w = detail::dense_windows();
    const float* v[3];
    // The three series in floats(0) to floats(2), which overlay doubles(0) and half of doubles(1).
    const int count = detail::shared_valid_values(h, l, c, w.floats(0), v);
    const float* const hv = v[0];
    const float* const lv = v[1];
    const float* const cv = v[2];
    if (count < n + 1) return -1;
    // The movement kept and the range of day k (from 1), at k - 1.
    float* const kept = w.values;
    float* const range = w.variances;
    const int days = count - 1;
    // Whether their window sums are exact, looked at as they are made.
    detail::ExponentSpan kept_span, range_span;
    int k = 1;
#if defined(__x86_64__) || defined(__i386__)
    if (detail::lane_kernels() && detail::has_wide_permutes())
        k = directional_parts8<Sign>(hv, lv, cv, k, count, kept, range, kept_span, range_span);
#endif
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    for (; k + 4 <= count; k += 4) {
        const __m128 dm = directional_movement4(hv + k, hv + k - 1, lv + k, lv + k - 1);
        const __m128 keep = Sign > 0 ? _mm_cmpgt_ps(dm, zero) : _mm_cmplt_ps(dm, zero);
        const __m128 kept4 = _mm_and_ps(keep, dm);
        const __m128 range4 = true_range4(hv + k, lv + k, cv + k - 1);
        _mm_storeu_ps(kept + k - 1, kept4);
        _mm_storeu_ps(range + k - 1, range4);
        kept_span.add(kept4);
        range_span.add(range4);
    }
#endif
    for (; k < count; ++k) {
        const float hh[2] = {hv[k], hv[k - 1]}, ll[2] = {lv[k], lv[k - 1]}, cc[2] = {cv[k], cv[k - 1]};
        const float dm = directional_movement(hh, ll);
        kept[k - 1] = detail::kept_if(Sign > 0 ? dm > 0 : dm < 0, dm);
        range[k - 1] = true_range(hh, ll, cc);
        kept_span.add(kept[k - 1]);
        range_span.add(range[k - 1]);
    }
    // The range begins after the n-th valid day; the (n + 1)-th takes the first window.
    const int begin = detail::nth_valid_position(invalid, from, n) + 1;
    std::memcpy(flags + begin, invalid + begin, to - begin);
    const int first = detail::nth_valid_position(invalid, from, n + 1);
    if (kept_span.close() && range_span.close()) {
        // Exact sums: the quotients in one pass, straight into the output when no day is missing.
        const bool whole = count == to - from;
        float* const quotients = whole ? out + first : reinterpret_cast<float*>(w.sums);
        std::uint8_t* const none = reinterpret_cast<std::uint8_t*>(w.doubles(2));
        const bool any_none = detail::exact_window_quotients(kept, range, days, n, Sign < 0, quotients, none);
        if (!whole) detail::scatter_to_valid(quotients, invalid, first, to, out);
        if (any_none)
            detail::to_valid_days(invalid, first, to, [=](int windows_from, int windows, int i) {
                for (int j = 0; j < windows; ++j)
                    if (none[windows_from + j] != 0) flags[i + j] = 1;
            });
        return begin;
    }
    double* const kept_sums = w.sums;
    double* const range_sums = w.doubles(2);
    detail::window_sums(kept, days, n, kept_sums);
    detail::window_sums(range, days, n, range_sums);
    const double* const kept_window = kept_sums + n - 1;
    const double* const range_window = range_sums + n - 1;
    detail::to_valid_days(invalid, first, to,
                          [=](int first, int windows, int i) {
                              int j = 0;
#if defined(__SSE2__)
                              for (; j + 4 <= windows; j += 4) {
                                  __m128 moved = detail::four_as_floats(kept_window + first + j);
                                  if (Sign < 0) moved = _mm_xor_ps(moved, _mm_set1_ps(-0.0f));
                                  const __m128 total = detail::four_as_floats(range_window + first + j);
                                  _mm_storeu_ps(out + i + j, _mm_div_ps(moved, total));
                                  detail::flag_lanes(_mm_cmpeq_ps(total, _mm_setzero_ps()), flags, i + j);
                              }
#endif
                              for (; j < windows; ++j) {
                                  const float moved = static_cast<float>(kept_window[first + j]);
                                  const float total = static_cast<float>(range_window[first + j]);
                                  out[i + j] = (Sign > 0 ? moved : -moved) / total;
                                  if (total == 0) flags[i + j] = 1;
                              }
                          });
    return begin;
}

// Sum of the true range over n. It is computed over the whole window, whatever was requested.
detail::Inner<MovingSum> true_range_sum(RealSequence& h, RealSequence& l, RealSequence& c, int n,
                                        detail::Inner<TrueRange>& tr)
{
    tr = computed<TrueRange>(0, RealSequence::Size, h, l, c);
    if (!tr) return nullptr;
    return computed<MovingSum>(0, RealSequence::Size, *tr, n);
}

} // namespace

PlusDirectionalIndicator::PlusDirectionalIndicator(RealSequence& h, RealSequence& l, RealSequence& c, int n)
    : h_(h), l_(l), c_(c), n_(n)
{
    depends_on(h, n);
    depends_on(l, n);
    depends_on(c, n);
}

int PlusDirectionalIndicator::set_node(int begin, int end)
{
    if (n_ < 1) return -1;
    const int first = directional_indicator<1>(h_, l_, c_, n_, values_, invalid_);
    if (first >= 0) {
        begin_ = first;
        end_ = h_.end();
        exp_ = 0;
        return begin_ < end_ ? 0 : -1;
    }
    auto dm = computed<DirectionalMovement>(begin, end, h_, l_);
    if (!dm) return -1;
    auto plus = computed<MovingPositiveSum>(begin, end, *dm, n_);
    if (!plus) return -1;
    detail::Inner<TrueRange> tr;
    auto range = true_range_sum(h_, l_, c_, n_, tr);
    if (!range) return -1;
    copy(*plus);
    *this /= *range;
    return begin_ < end_ ? 0 : -1;
}

int PlusDirectionalIndicator::set_param(int index, float value)
{
    if (index == 4) return set_int_param(n_, value);
    return PercentageSequence::set_param(index, value);
}

MinusDirectionalIndicator::MinusDirectionalIndicator(RealSequence& h, RealSequence& l, RealSequence& c, int n)
    : h_(h), l_(l), c_(c), n_(n)
{
    depends_on(h, n);
    depends_on(l, n);
    depends_on(c, n);
}

int MinusDirectionalIndicator::set_node(int begin, int end)
{
    if (n_ < 1) return -1;
    const int first = directional_indicator<-1>(h_, l_, c_, n_, values_, invalid_);
    if (first >= 0) {
        begin_ = first;
        end_ = h_.end();
        exp_ = 0;
        return begin_ < end_ ? 0 : -1;
    }
    auto dm = computed<DirectionalMovement>(begin, end, h_, l_);
    if (!dm) return -1;
    auto minus = computed<MovingNegativeSum>(begin, end, *dm, n_);
    if (!minus) return -1;
    auto magnitude = computed<Negation>(begin, end, *minus, 0);
    if (!magnitude) return -1;
    detail::Inner<TrueRange> tr;
    auto range = true_range_sum(h_, l_, c_, n_, tr);
    if (!range) return -1;
    copy(*magnitude);
    *this /= *range;
    return begin_ < end_ ? 0 : -1;
}

int MinusDirectionalIndicator::set_param(int index, float value)
{
    if (index == 4) return set_int_param(n_, value);
    return PercentageSequence::set_param(index, value);
}

DirectionalIndex::DirectionalIndex(RealSequence& h, RealSequence& l, int n) : h_(h), l_(l), n_(n)
{
    depends_on(h, n);
    depends_on(l, n);
}

namespace {

// The rises (P, > 0) and falls (N, < 0) of the directional movement over the window, summed as
// the moving positive and negative sums sum them, and |(P + N) / (P - N)| from their float values;
// none where P - N is 0 (no movement at all).
struct RiseFallWindow {
    double plus = 0;
    double minus = 0;

    void push(float v)
    {
        plus += detail::kept_if(v > 0, v);
        minus += detail::kept_if(v < 0, v);
    }
    void pop(float v)
    {
        plus -= detail::kept_if(v > 0, v);
        minus -= detail::kept_if(v < 0, v);
    }
    bool index(float& out) const
    {
        const float p = static_cast<float>(plus);
        const float n = static_cast<float>(minus);
        const float total = p - n;
        if (total == 0) return false;
        out = std::fabs((p + n) / total);
        return true;
    }
};

// The window sums over n of the rises (the others as +0) and of the falls of count movements
// whose sums are exact, formed several windows at a time: the first window's at rise[0] and
// fall[0]. The rises are kept in w.variances and summed into w.sums, the falls kept in w.floats(0)
// and summed into w.doubles(1).
struct RiseFallWindowSums {
    const double* rise;
    const double* fall;
};
RiseFallWindowSums exact_rise_fall_windows(const float* v, int count, int n, detail::DenseWindows& w)
{
    double* const fall_sums = w.doubles(1);
    if (detail::wide_kernels()) {
        detail::wide::exact_rise_fall_sums(v, count, n, w.sums, fall_sums);
        return {w.sums + n - 1, fall_sums + n - 1};
    }
    float* const rises = w.variances;
    float* const falls = w.floats(0);
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4) {
        const __m128 x = _mm_loadu_ps(v + k);
        _mm_storeu_ps(rises + k, _mm_and_ps(_mm_cmpgt_ps(x, _mm_setzero_ps()), x));
        _mm_storeu_ps(falls + k, _mm_and_ps(_mm_cmplt_ps(x, _mm_setzero_ps()), x));
    }
#endif
    for (; k < count; ++k) {
        rises[k] = detail::kept_if(v[k] > 0, v[k]);
        falls[k] = detail::kept_if(v[k] < 0, v[k]);
    }
    detail::exact_window_sums(rises, count, n, w.sums);
    detail::exact_window_sums(falls, count, n, fall_sums);
    return {w.sums + n - 1, fall_sums + n - 1};
}

// DX in one walk over the valid values side by side, with its state in locals so the loop keeps
// it in registers: the same sums in the same order as the day-by-day walk.
class DirectionalIndexWindow final : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    DirectionalIndexWindow(RealSequence& dm, int n) : MovingFIFO(dm, n) {}

    int set_node(int, int) override
    {
        const int n = length();
        const int from = input_.begin(), to = input_.end();
        const std::uint8_t* invalid = input_.invalid_flags();
        detail::DenseWindows& w = detail::dense_windows();
        int count = 0;
        const float* const v = detail::valid_values(input_, w.values, count);
        if (n < 1 || count < n) {
            // Too few values for a window: as the engine's own walk leaves the range.
            RiseFallWindow state;
            return slide([&state](float x) { state.push(x); }, [&state](float& out) { return state.index(out); },
                         [&state](float x) { state.pop(x); });
        }
        begin_ = from;
        end_ = to;
        exp_ = input_.exp();
        copy_invalid_flags(input_);
        begin_ = n > 1 ? detail::nth_valid_position(invalid, from, n - 1) + 1 : from;
        float* const out = values_;
        std::uint8_t* const flags = invalid_;
        if (detail::sums_exactly(v, count)) {
            exact_windows(v, count, n, invalid, from, to, w);
            return end_ - begin_ > 0 ? end_ - begin_ : -1;
        }
        RiseFallWindow state;
        for (int k = 0; k < n - 1; ++k)
            state.push(v[k]);
        // The k-th window ends at the (n + k)-th valid value and goes to its day.
        detail::to_valid_days(invalid, detail::nth_valid_position(invalid, from, n), to,
                              [&state, v, n, out, flags](int k, int windows, int i) {
                                  RiseFallWindow s = state;
                                  const float* entering = v + n - 1 + k;
                                  const float* leaving = v + k;
                                  for (int j = 0; j < windows; ++j) {
                                      s.push(entering[j]);
                                      if (!s.index(out[i + j])) flags[i + j] = 1;
                                      s.pop(leaving[j]);
                                  }
                                  state = s;
                              });
        return end_ - begin_ > 0 ? end_ - begin_ : -1;
    }

private:
    // With exact sums, the rises and falls of the windows are summed several windows at a time
    // (the same sums as the walk's) and the index taken four windows at a time.
    void exact_windows(const float* v, int count, int n, const std::uint8_t* invalid, int from, int to,
                       detail::DenseWindows& w)
    {
        const RiseFallWindowSums sums = exact_rise_fall_windows(v, count, n, w);
        float* const out = values_;
        std::uint8_t* const flags = invalid_;
        const double* const rise_window = sums.rise;
        const double* const fall_window = sums.fall;
        detail::to_valid_days(invalid, detail::nth_valid_position(invalid, from, n), to,
                              [=](int first, int windows, int i) {
                                  int j = 0;
#if defined(__SSE2__)
                                  const __m128 sign = _mm_set1_ps(-0.0f);
                                  for (; j + 4 <= windows; j += 4) {
                                      const __m128 p = detail::four_as_floats(rise_window + first + j);
                                      const __m128 m = detail::four_as_floats(fall_window + first + j);
                                      const __m128 total = _mm_sub_ps(p, m);
                                      _mm_storeu_ps(out + i + j, _mm_andnot_ps(sign, _mm_div_ps(_mm_add_ps(p, m), total)));
                                      detail::flag_lanes(_mm_cmpeq_ps(total, _mm_setzero_ps()), flags, i + j);
                                  }
#endif
                                  for (; j < windows; ++j) {
                                      RiseFallWindow s{rise_window[first + j], fall_window[first + j]};
                                      if (!s.index(out[i + j])) flags[i + j] = 1;
                                  }
                              });
    }

protected:
    // The engine's own walk is never used: set_node walks with the state above.
    void push(float v) override { state_.push(v); }
    bool get_elem(float& out) override { return state_.index(out); }
    void pop(float v) override { state_.pop(v); }

private:
    RiseFallWindow state_;
};

// ADX in one go when the rises and falls of the directional movement dm sum exactly and every
// window has some movement: DX's windows side by side are then its valid values, and their moving
// average over m is formed as the moving average forms it. Writes the values, flags, range and
// scale of DX's average put together and returns true; false (nothing written that counts)
// otherwise, or when DX would have fewer than m values.
bool average_directional_index(const RealSequence& dm, int n, int m, float* values, std::uint8_t* flags, int& begin,
                               int& end, int& exp)
{
    const int from = dm.begin(), to = dm.end();
    const std::uint8_t* invalid = dm.invalid_flags();
    detail::DenseWindows& w = detail::dense_windows();
    int count = 0;
    const float* const v = detail::valid_values(dm, w.values, count);
    if (n < 1 || m < 1 || count < n || count - n + 1 < m || !detail::sums_exactly(v, count)) return false;
    const RiseFallWindowSums movement = exact_rise_fall_windows(v, count, n, w);
    // DX of each window, where the rises were (already summed).
    const int windows = count - n + 1;
    float* const dx = w.variances;
    const double* const rise_window = movement.rise;
    const double* const fall_window = movement.fall;
    int j = 0;
#if defined(__SSE2__)
    const __m128 sign = _mm_set1_ps(-0.0f);
    __m128 still = _mm_setzero_ps();
    for (; j + 4 <= windows; j += 4) {
        const __m128 p = detail::four_as_floats(rise_window + j);
        const __m128 f = detail::four_as_floats(fall_window + j);
        const __m128 total = _mm_sub_ps(p, f);
        _mm_storeu_ps(dx + j, _mm_andnot_ps(sign, _mm_div_ps(_mm_add_ps(p, f), total)));
        still = _mm_or_ps(still, _mm_cmpeq_ps(total, _mm_setzero_ps()));
    }
    if (_mm_movemask_ps(still) != 0) return false;
#endif
    for (; j < windows; ++j) {
        const RiseFallWindow s{rise_window[j], fall_window[j]};
        if (!s.index(dx[j])) return false;
    }
    double* const sums = w.doubles(2);
    detail::window_sums(dx, windows, m, sums);
    std::memcpy(flags + from, invalid + from, to - from);
    // DX's range begins after the (n - 1)-th valid day, its average's after DX's (m - 1)-th: the
    // (n + m - 2)-th in all.
    begin = n + m > 2 ? detail::nth_valid_position(invalid, from, n + m - 2) + 1 : from;
    end = to;
    exp = dm.exp();
    const double* const window = sums + m - 1;
    const float divisor = static_cast<float>(m);
    detail::to_valid_days(invalid, detail::nth_valid_position(invalid, from, n + m - 1), to,
                          [=](int first, int days, int i) { detail::take_windows(window + first, days, divisor, values + i); });
    return true;
}

} // namespace

int DirectionalIndex::set_node(int begin, int end)
{
    if (n_ < 1) return -1;
    auto dm = computed<DirectionalMovement>(begin, end, h_, l_);
    if (!dm) return -1;
    auto dx = computed<DirectionalIndexWindow>(begin, end, *dm, n_);
    if (!dx) return -1;
    copy(*dx);
    return begin_ < end_ ? 0 : -1;
}

int DirectionalIndex::set_param(int index, float value)
{
    if (index == 3) return set_int_param(n_, value);
    return PercentageSequence::set_param(index, value);
}

AverageDirectionalIndex::AverageDirectionalIndex(RealSequence& h, RealSequence& l, int n, int m)
    : h_(h), l_(l), n_(n), m_(m)
{
    depends_on(h, detail::lag_days(0LL + n + m));
    depends_on(l, detail::lag_days(0LL + n + m));
}

int AverageDirectionalIndex::set_node(int begin, int end)
{
    if (n_ < 1 || m_ < 1) return -1;
    {
        auto dm = computed<DirectionalMovement>(begin, end, h_, l_);
        if (!dm) return -1;
        if (average_directional_index(*dm, n_, m_, values_, invalid_, begin_, end_, exp_))
            return begin_ < end_ ? 0 : -1;
    }
    auto dx = computed<DirectionalIndex>(begin, end, h_, l_, n_);
    if (!dx) return -1;
    auto adx = computed<MovingAverage>(begin, end, *dx, m_);
    if (!adx) return -1;
    copy(*adx);
    return begin_ < end_ ? 0 : -1;
}

int AverageDirectionalIndex::set_param(int index, float value)
{
    if (index == 3) return set_int_param(n_, value);
    if (index == 4) return set_int_param(m_, value);
    return PercentageSequence::set_param(index, value);
}

AverageDirectionalIndexR::AverageDirectionalIndexR(RealSequence& h, RealSequence& l, int n, int m, int k)
    : h_(h), l_(l), n_(n), m_(m), k_(k)
{
    depends_on(h, detail::lag_days(0LL + n + m + k));
    depends_on(l, detail::lag_days(0LL + n + m + k));
}

int AverageDirectionalIndexR::set_node(int begin, int end)
{
    if (n_ < 1 || m_ < 1 || k_ < 1) return -1;
    auto adx = computed<AverageDirectionalIndex>(begin, end, h_, l_, n_, m_);
    if (!adx) return -1;
    auto earlier = computed<Delay>(begin, end, *adx, k_);
    if (!earlier || earlier->begin() >= end) return -1;
    copy(*adx);
    *this += *earlier;
    *this /= 2.0f;
    return begin_ < end_ ? 0 : -1;
}

int AverageDirectionalIndexR::set_param(int index, float value)
{
    switch (index) {
    case 3:
        return set_int_param(n_, value);
    case 4:
        return set_int_param(m_, value);
    case 5:
        return set_int_param(k_, value);
    default:
        return PercentageSequence::set_param(index, value);
    }
}

// StopAndReverse

int StopAndReverse::lag(float step)
{
    // A step of 0 or less has no lag (and no result); a tiny one asks for no more than the window.
    if (!(step > 0)) return 0;
    const double days = 2.0 / step;
    return days < Size ? static_cast<int>(days) : Size;
}

StopAndReverse::StopAndReverse(RealSequence& h, RealSequence& l, float step, float maximum)
    : h_(h), l_(l), step_(step), maximum_(maximum)
{
    depends_on(h, lag(step));
    depends_on(l, lag(step));
}

int StopAndReverse::set_node(int, int)
{
    if (!(step_ > 0)) return -1;
    begin_ = h_.begin();
    end_ = h_.end();
    exp_ = h_.exp();
    copy_invalid_flags(h_);
    bool long_side = true;
    float af = step_;
    float high_mark = 0;
    float low_mark = 0;
    float previous = 0;
    for (int i = begin_; i < end_; ++i) {
        if (!h_.is_valid(i)) continue;
        const float h = h_.get(i);
        const float l = l_.get(i);
        if (previous == 0) {
            high_mark = h;
            low_mark = l;
            values_[i] = previous = l;
            continue;
        }
        if (l < low_mark) {
            low_mark = l;
            af += step_;
        }
        if (h > high_mark) {
            high_mark = h;
            af += step_;
        }
        if (af > maximum_) af = maximum_;
        const float extreme = long_side ? high_mark : low_mark;
        float out = previous + af * (extreme - previous);
        if (long_side && out > l) {
            long_side = false;
            out = high_mark;
            low_mark = l;
            high_mark = h;
            af = step_;
        } else if (!long_side && out < h) {
            long_side = true;
            out = low_mark;
            low_mark = l;
            high_mark = h;
            af = step_;
        }
        values_[i] = previous = out;
    }
    return end_ - begin_;
}

int StopAndReverse::set_param(int index, float value)
{
    if (index == 3) {
        step_ = value;
        return 0;
    }
    if (index == 4) {
        maximum_ = value;
        return 0;
    }
    return RealSequence::set_param(index, value);
}

// Ichimoku lines

namespace {

detail::Inner<detail::Scratch> base_line(RealSequence& h, RealSequence& l, int n, int begin, int end)
{
    auto high = computed<LocalMaximum>(begin, end, h, n);
    if (!high) return nullptr;
    auto low = computed<LocalMinimum>(begin, end, l, n);
    if (!low) return nullptr;
    auto line = detail::scratch_copy(*high);
    *line += *low;
    *line /= 2.0f;
    return line;
}

} // namespace

IchimokuBaseLine::IchimokuBaseLine(RealSequence& h, RealSequence& l, int n) : IchimokuBaseLine(h, l, n, n - 1) {}

IchimokuBaseLine::IchimokuBaseLine(RealSequence& h, RealSequence& l, int n, int lag) : h_(h), l_(l), n_(n)
{
    depends_on(h, lag);
    depends_on(l, lag);
}

int IchimokuBaseLine::set_node(int begin, int end)
{
    if (n_ < 1) return -1;
    auto line = base_line(h_, l_, n_, begin, end);
    if (!line) return -1;
    copy(*line);
    return begin_ < end_ ? 0 : -1;
}

int IchimokuBaseLine::set_param(int index, float value)
{
    if (index == 3) return set_int_param(n_, value);
    return RealSequence::set_param(index, value);
}

IchimokuLeadingSpan2::IchimokuLeadingSpan2(RealSequence& h, RealSequence& l, int n, int m)
    : IchimokuBaseLine(h, l, n, detail::lag_days(0LL + n + m - 1)), m_(m)
{
}

int IchimokuLeadingSpan2::set_node(int begin, int end)
{
    int r = IchimokuBaseLine::set_node(begin, end);
    if (r < 0) return r;
    if (m_ >= 2) shift_backward(m_ - 1);
    return begin_ < end_ ? 0 : -1;
}

int IchimokuLeadingSpan2::set_param(int index, float value)
{
    if (index == 4) return set_int_param(m_, value);
    return IchimokuBaseLine::set_param(index, value);
}

IchimokuLeadingSpan1::IchimokuLeadingSpan1(RealSequence& h, RealSequence& l, int p, int q, int m)
    : h_(h), l_(l), p_(p), q_(q), m_(m)
{
    depends_on(h, detail::lag_days(0LL + q + m - 1));
    depends_on(l, detail::lag_days(0LL + q + m - 1));
}

int IchimokuLeadingSpan1::set_node(int begin, int end)
{
    if (p_ < 1 || q_ < 1) return -1;
    auto short_line = base_line(h_, l_, p_, begin, end);
    if (!short_line) return -1;
    auto long_line = base_line(h_, l_, q_, begin, end);
    if (!long_line) return -1;
    copy(*short_line);
    *this += *long_line;
    *this /= 2.0f;
    if (m_ >= 2) shift_backward(m_ - 1);
    return begin_ < end_ ? 0 : -1;
}

int IchimokuLeadingSpan1::set_param(int index, float value)
{
    switch (index) {
    case 3:
        return set_int_param(p_, value);
    case 4:
        return set_int_param(q_, value);
    case 5:
        return set_int_param(m_, value);
    default:
        return RealSequence::set_param(index, value);
    }
}

IchimokuLaggingSpan::IchimokuLaggingSpan(RealSequence& x, int n) : SequenceUnaryOperator(x, n - 1) {}

// ChangeLimit

float ChangeLimit::width(double price)
{
    struct Row {
        double below;
        float width;
    };
    static const Row rows[] = {
        {100, 30},           {200, 50},           {500, 80},           {700, 100},          {1000, 150},
        {1500, 300},         {2000, 400},         {3000, 500},         {5000, 700},         {7000, 1000},
        {10000, 1500},       {15000, 3000},       {20000, 4000},       {30000, 5000},       {50000, 7000},
        {70000, 10000},      {100000, 15000},     {150000, 30000},     {200000, 40000},     {300000, 50000},
        {500000, 70000},     {700000, 100000},    {1000000, 150000},   {1500000, 300000},   {2000000, 400000},
        {3000000, 500000},   {5000000, 700000},   {7000000, 1000000},  {10000000, 1500000}, {15000000, 3000000},
        {20000000, 4000000}, {30000000, 5000000}, {50000000, 7000000},
    };
    // Truncated as a double: a price beyond the range of int still finds its row.
    const double p = std::trunc(price);
    for (const Row& row : rows) {
        if (p < row.below) return row.width;
    }
    return 10000000;
}

ChangeLimit::ChangeLimit(RealSequence& x) : x_(x)
{
    depends_on(x, 0);
}

int ChangeLimit::set_node(int, int)
{
    copy(x_);
    for (int i = begin_; i < end_; ++i) {
        if (invalid_[i] != 0) continue;
        if (std::isnan(values_[i])) {
            invalid_[i] = 1;
            continue;
        }
        values_[i] = width(values_[i]);
    }
    return end_ - begin_;
}

} // namespace ledra
