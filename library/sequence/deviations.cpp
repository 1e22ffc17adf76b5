#include <ledra/deviations.h>

#include "dense_windows.h"
#include "wide_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ledra {

// MovingStandardDeviation

namespace {

#if defined(__SSE2__)
// p[0] and p[1] as doubles; p need only be a float's alignment.
inline __m128d two_as_doubles(const float* p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
#endif

// The windows of the valid values v (side by side) whose values are all equal: the last change
// from one value to the next lies at or before a window's first value. Their indices (from n - 1)
// go to `constant`; their count. Prices change nearly every day, so sixteen days, then four, that
// all change are passed over at once.
int constant_windows(const float* v, int count, int n, int* constant)
{
    int found = 0;
    int last_change = 0;
    int k = 1;
#if defined(__SSE2__)
    const auto changes = [v](int at) { return _mm_cmpneq_ps(_mm_loadu_ps(v + at), _mm_loadu_ps(v + at - 1)); };
    for (; k + 16 <= count; k += 16) {
        const __m128 all = _mm_and_ps(_mm_and_ps(changes(k), changes(k + 4)), _mm_and_ps(changes(k + 8), changes(k + 12)));
        if (_mm_movemask_ps(all) != 0xF) break;
        last_change = k + 15;
    }
    for (; k + 4 <= count; k += 4) {
        if (_mm_movemask_ps(changes(k)) != 0xF) break;
        last_change = k + 3;
    }
#endif
    for (; k < count; ++k) {
        if (v[k] != v[k - 1]) last_change = k;
        if (k >= n - 1 && last_change <= k - n + 1) constant[found++] = k;
    }
    return found;
}

// What a deviation node writes for a window: the deviation itself, or the Bollinger band (the
// window's average, its double sum divided as a float by the length, plus factor times the
// deviation).
struct Output {
    bool band;
    float factor;
    float length;
};

// out[j] for count windows from each one's variance, and for the band its sum as a float: the
// deviation is the single-precision root of a positive variance, else 0; the band adds it times
// the factor to the sum divided by the length. Four windows at a time, or eight where the
// processor has the wider registers (the very same operations, so the same results).
void finish_windows(const float* variance, const float* total, int count, const Output& output, float* out)
{
    int j = 0;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), lengths = _mm_set1_ps(output.length), factors = _mm_set1_ps(output.factor);
    for (; j + 4 <= count; j += 4) {
        const __m128 x = _mm_loadu_ps(variance + j);
        const __m128 deviation = _mm_and_ps(_mm_cmpgt_ps(x, zero), _mm_sqrt_ps(_mm_max_ps(x, zero)));
        if (output.band)
            _mm_storeu_ps(out + j,
                          _mm_add_ps(_mm_div_ps(_mm_loadu_ps(total + j), lengths), _mm_mul_ps(deviation, factors)));
        else
            _mm_storeu_ps(out + j, deviation);
    }
#endif
    for (; j < count; ++j) {
        const float deviation = variance[j] > 0 ? std::sqrt(variance[j]) : 0.0f;
        out[j] = output.band ? total[j] / output.length + deviation * output.factor : deviation;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight floats as two loads of four: the windows' variances and totals were just stored four at a
// time, and a load of eight would wait for both stores to reach the cache rather than take them
// from the stores.
[[gnu::target("avx")]] inline __m256 eight_stored_by_fours(const float* p)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p)), _mm_loadu_ps(p + 4), 1);
}

[[gnu::target("avx")]] void finish_windows_wide(const float* variance, const float* total, int count,
                                                const Output& output, float* out)
{
    int j = 0;
    const __m256 zero = _mm256_setzero_ps(), lengths = _mm256_set1_ps(output.length);
    const __m256 factors = _mm256_set1_ps(output.factor);
    for (; j + 8 <= count; j += 8) {
        const __m256 x = eight_stored_by_fours(variance + j);
        const __m256 deviation =
            _mm256_and_ps(_mm256_cmp_ps(x, zero, _CMP_GT_OQ), _mm256_sqrt_ps(_mm256_max_ps(x, zero)));
        if (output.band)
            _mm256_storeu_ps(out + j, _mm256_add_ps(_mm256_div_ps(eight_stored_by_fours(total + j), lengths),
                                                    _mm256_mul_ps(deviation, factors)));
        else
            _mm256_storeu_ps(out + j, deviation);
    }
    finish_windows(variance + j, total + j, count - j, output, out + j);
}
#endif

// The deviation (or band) of each window of the valid values v (side by side), from the
// (n - 1)-th on, into out[k - n + 1]. The sums of the values' distances from a value of the
// window, and of their squares, move with the window four windows at a time; every 64 windows
// they start afresh from a value of the window then, so they stay small against the values
// (prices at index levels have most of their digits in common) and no rounding piles up. The
// variance, in double, goes to a float whose single-precision root is the deviation; a window
// whose values are all equal has deviation 0 exactly. The band's window sums: `sums` when given
// (the walk's), else the distances' sum plus n times the anchor, which is the very same sum when
// every window sum is exact (sums_exactly, and n at most 4096, so that a sum of distances, each up
// to twice a value, stays within the exact range). scratch holds 2 * (count + 16) doubles and
// count ints. Built twice, for processors with and without the wider registers' encoding (fewer copies
// between registers; the same operations, so the same results).
[[gnu::target_clones("avx", "default")]] void window_deviations(const float* v, int count, int n,
                                                                 const Output& output, const double* sums,
                                                                 float* out, double* scratch)
{
    constexpr int Block = 64;
    const double per_value = 1.0 / n, per_degree = 1.0 / (n - 1), windows = n;
    // Each value's distance from the anchor beside its square.
    double* const dq = scratch;
    // A block's variances and (for the band) window sums as floats.
    alignas(16) float variances[Block], totals[Block];
    const bool band = output.band;
    // Each block's first window: its distances and their squares summed in order, each sum a
    // chain of dependent additions. Four blocks' chains side by side here, where one block's
    // chain at a time would hold up the block's own work.
    constexpr int Blocks = RealSequence::Size / Block + 1;
    double first_distances[Blocks + 3], first_squares[Blocks + 3];
    const int blocks = (count - (n - 1) + Block - 1) / Block;
    for (int q = 0; q < blocks; q += 4) {
        double a[4] = {}, b[4] = {}, anchors[4];
        const float* starts[4];
        for (int s = 0; s < 4; ++s) {
            // Past the last block: the last block again, its sums not kept.
            const int first = n - 1 + Block * std::min(q + s, blocks - 1);
            anchors[s] = v[first];
            starts[s] = v + first - n + 1;
        }
        for (int t = 0; t < n; ++t)
            for (int s = 0; s < 4; ++s) {
                const double distance = starts[s][t] - anchors[s];
                a[s] += distance;
                b[s] += distance * distance;
            }
        for (int s = 0; s < 4; ++s) {
            first_distances[q + s] = a[s];
            first_squares[q + s] = b[s];
        }
    }
    for (int first = n - 1; first < count; first += Block) {
        const int last = first + Block < count ? first + Block : count;
        const double anchor = v[first];
        int j = first - n + 1;
#if defined(__SSE2__)
        const __m128d anchors = _mm_set1_pd(anchor);
        for (; j + 2 <= last; j += 2) {
            const __m128d distance = _mm_sub_pd(two_as_doubles(v + j), anchors);
            const __m128d square = _mm_mul_pd(distance, distance);
            _mm_storeu_pd(dq + 2 * j, _mm_unpacklo_pd(distance, square));
            _mm_storeu_pd(dq + 2 * j + 2, _mm_unpackhi_pd(distance, square));
        }
#endif
        for (; j < last; ++j) {
            dq[2 * j] = v[j] - anchor;
            dq[2 * j + 1] = dq[2 * j] * dq[2 * j];
        }
        double a = first_distances[(first - (n - 1)) / Block], b = first_squares[(first - (n - 1)) / Block];
        // The window ending at first, then four at a time, each from the one before.
        const auto one = [&](int k, double distances, double squares) {
            variances[k - first] = static_cast<float>((squares - distances * distances * per_value) * per_degree);
            if (band) totals[k - first] = static_cast<float>(sums != nullptr ? sums[k] : distances + windows * anchor);
        };
        int k = first;
        one(k++, a, b);
#if defined(__SSE2__)
        const __m128d value_share = _mm_set1_pd(per_value), degree_share = _mm_set1_pd(per_degree);
        const __m128d window_anchors = _mm_set1_pd(windows * anchor);
        __m128d run = _mm_set_pd(b, a); // low: sum of distances, high: sum of squares
        for (; k + 4 <= last; k += 4) {
            const __m128d e0 = _mm_sub_pd(_mm_loadu_pd(dq + 2 * k), _mm_loadu_pd(dq + 2 * (k - n)));
            const __m128d e1 = _mm_sub_pd(_mm_loadu_pd(dq + 2 * k + 2), _mm_loadu_pd(dq + 2 * (k + 1 - n)));
            const __m128d e2 = _mm_sub_pd(_mm_loadu_pd(dq + 2 * k + 4), _mm_loadu_pd(dq + 2 * (k + 2 - n)));
            const __m128d e3 = _mm_sub_pd(_mm_loadu_pd(dq + 2 * k + 6), _mm_loadu_pd(dq + 2 * (k + 3 - n)));
            const __m128d e01 = _mm_add_pd(e0, e1);
            const __m128d s0 = _mm_add_pd(run, e0), s1 = _mm_add_pd(run, e01);
            const __m128d s2 = _mm_add_pd(run, _mm_add_pd(e01, e2));
            run = _mm_add_pd(run, _mm_add_pd(e01, _mm_add_pd(e2, e3)));
            const __m128d s3 = run;
            const __m128d a01 = _mm_unpacklo_pd(s0, s1), b01 = _mm_unpackhi_pd(s0, s1);
            const __m128d a23 = _mm_unpacklo_pd(s2, s3), b23 = _mm_unpackhi_pd(s2, s3);
            const auto variance_of = [&](__m128d distances, __m128d squares) {
                return _mm_mul_pd(_mm_sub_pd(squares, _mm_mul_pd(_mm_mul_pd(distances, distances), value_share)),
                                  degree_share);
            };
            const __m128d v01 = variance_of(a01, b01), v23 = variance_of(a23, b23);
            _mm_storeu_ps(variances + k - first, _mm_movelh_ps(_mm_cvtpd_ps(v01), _mm_cvtpd_ps(v23)));
            if (!band) continue;
            _mm_storeu_ps(totals + k - first, sums != nullptr
                                                  ? detail::four_as_floats(sums + k)
                                                  : _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(a01, window_anchors)),
                                                                  _mm_cvtpd_ps(_mm_add_pd(a23, window_anchors))));
        }
        a = _mm_cvtsd_f64(run);
        b = _mm_cvtsd_f64(_mm_unpackhi_pd(run, run));
#endif
        for (; k < last; ++k) {
            a += dq[2 * k] - dq[2 * (k - n)];
            b += dq[2 * k + 1] - dq[2 * (k - n) + 1];
            one(k, a, b);
        }
        float* const block_out = out + first - n + 1;
#if defined(__x86_64__) || defined(__i386__)
        if (detail::has_wide_registers()) {
            finish_windows_wide(variances, totals, last - first, output, block_out);
            continue;
        }
#endif
        finish_windows(variances, totals, last - first, output, block_out);
    }
    // Constant windows: deviation 0 exactly, whatever rounding the sums of squares carry.
    int* const constant = reinterpret_cast<int*>(scratch + 2 * (count + 16));
    const int constants = constant_windows(v, count, n, constant);
    for (int c = 0; c < constants; ++c) {
        const int k = constant[c];
        const float total = static_cast<float>(sums != nullptr ? sums[k] : windows * v[k]);
        out[k - n + 1] = band ? total / output.length + 0.0f * output.factor : 0.0f;
    }
}

// The deviation of x's windows over n, or with output.band the Bollinger band, into values and
// flags, with the range in begin, end and exp: what a walk over x's valid values gives. False,
// with nothing written, when fewer than n values are valid. The node writes its own arrays: no
// inner series to fill and copy.
bool deviation_windows(const RealSequence& x, int n, const Output& output, float* values, std::uint8_t* flags,
                       int& begin, int& end, int& exp)
{
    const int from = x.begin(), to = x.end();
    const std::uint8_t* invalid = x.invalid_flags();
    detail::DenseWindows& w = detail::dense_windows();
    // The valid values side by side: the input itself when no day is missing.
    const bool gap_free = detail::first_invalid(invalid, from, to) == to;
    const int count =
        gap_free ? std::max(to - from, 0) : detail::gather_all_valid(x.dptr(0), invalid, from, to, w.values);
    const float* const v = gap_free ? x.dptr(from) : w.values;
    if (count < n) return false;
    begin = detail::nth_valid_position(invalid, from, n - 1) + 1;
    end = to;
    exp = x.exp();
    std::memcpy(flags + begin, invalid + begin, to - begin);
    // The band's window sums as the walk forms them: from the distances when every sum is exact,
    // else walked.
    const double* sums = nullptr;
    if (output.band && (n > 4096 || !detail::sums_exactly(v, count))) {
        detail::walked_window_sums(v, count, n, w.sums);
        sums = w.sums;
    }
    // A gap-free series takes the windows in place; else they go to the valid days afterwards.
    float* const dense = gap_free ? values + begin : w.variances;
    window_deviations(v, count, n, output, sums, dense, w.doubles(0));
    if (!gap_free) detail::scatter_to_valid(dense, invalid, detail::nth_valid_position(invalid, from, n), to, values);
    return true;
}

} // namespace

MovingStandardDeviation::MovingStandardDeviation(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, n - 1);
}

int MovingStandardDeviation::set_node(int, int)
{
    if (n_ < 2) return -1;
    const Output output{false, 0.0f, static_cast<float>(n_)};
    if (!deviation_windows(x_, n_, output, values_, invalid_, begin_, end_, exp_)) return -1;
    return begin_ < end_ ? 0 : -1;
}

// BollingerBand

BollingerBand::BollingerBand(RealSequence& x, int n, float k) : x_(x), n_(n), k_(k)
{
    depends_on(x, n - 1);
}

int BollingerBand::set_node(int, int)
{
    if (n_ < 2) return -1;
    const Output output{true, k_, static_cast<float>(n_)};
    if (!deviation_windows(x_, n_, output, values_, invalid_, begin_, end_, exp_)) return -1;
    return begin_ < end_ ? 0 : -1;
}

int BollingerBand::set_param(int index, float value)
{
    if (index == 2) {
        return set_int_param(n_, value);
    }
    if (index == 3) {
        k_ = value;
        return 0;
    }
    return RealSequence::set_param(index, value);
}

// Volatility

Volatility::Volatility(RealChangeRatios& r, int n, int f) : MovingFIFO(r, n), f_(f) {}

int Volatility::set_node(int, int)
{
    if (length() < 2) return -1;
    sum_ = 0;
    squares_ = 0;
    return slide([this](float v) { Volatility::push(v); }, [this](float& out) { return Volatility::get_elem(out); },
                 [this](float v) { Volatility::pop(v); });
}

void Volatility::push(float value)
{
    const double a = std::log(static_cast<double>(value));
    sum_ += a;
    squares_ += a * a;
}

void Volatility::pop(float value)
{
    const double a = std::log(static_cast<double>(value));
    sum_ -= a;
    squares_ -= a * a;
}

bool Volatility::get_elem(float& out)
{
    const long double n = length();
    const long double s = sum_;
    const long double v = ((static_cast<long double>(squares_) * n - s * s) * f_ / n) / (n - 1);
    const float variance = static_cast<float>(v);
    // Steady ratios leave a rounding residue that may fall below 0; their volatility is 0.
    out = variance > 0 ? std::sqrt(variance) : 0.0f;
    return true;
}

} // namespace ledra
