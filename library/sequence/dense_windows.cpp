#include "dense_windows.h"
#include "block_region.h"
#include "four_lanes.h"
#include "wide_kernels.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ledra::detail {

namespace {

// The test at the end of sums_exactly on the lowest weights and highest exponents gathered so far,
// four lanes of each: whether any sum can still be exact.
inline bool within(std::uint32_t lowest, std::uint32_t highest)
{
    return highest < 0xFF && highest + 127 <= lowest + 15;
}
#if defined(__SSE2__)
inline bool lanes_within(__m128i low, __m128i high)
{
    // Minimum and maximum over the lanes, as 16-bit values (below 2^15).
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    return within(static_cast<std::uint32_t>(_mm_cvtsi128_si32(low)), static_cast<std::uint32_t>(_mm_cvtsi128_si32(high)));
}
#endif

#if defined(__SSE2__)
// A first look at values all counted, on their exponents alone: every value a normal, finite
// number (no 0 either) and the largest exponent at most 15 above the smallest. That is enough,
// as no value's last digit weighs less than its exponent's: the full test then holds too. Prices
// and volumes pass it, in a third of the full test's work; any other series takes the full test.
bool exponents_close(const float* v, int count)
{
    const __m128i field = _mm_set1_epi32(0xFF);
    __m128i low = _mm_set1_epi32(0xFF), high = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i exponent = _mm_and_si128(_mm_srli_epi32(bits, 23), field);
        low = _mm_min_epi16(low, exponent);
        high = _mm_max_epi16(high, exponent);
    }
    alignas(16) std::uint32_t lows[4], highs[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    std::uint32_t lowest = 0xFF, highest = 0;
    for (int k = 0; k < 4; ++k) {
        lowest = std::min(lowest, lows[k]);
        highest = std::max(highest, highs[k]);
    }
    for (; i < count; ++i) {
        const std::uint32_t exponent = std::bit_cast<std::uint32_t>(v[i]) >> 23 & 0xFF;
        lowest = std::min(lowest, exponent);
        highest = std::max(highest, exponent);
    }
    return lowest > 0 && highest < 0xFF && highest <= lowest + 15;
}
#endif

// The test of sums_exactly over v[from, to): the values whose flag is 0, or every one without
// flags (Flagged false).
template <bool Flagged> bool values_sum_exactly(const float* v, const std::uint8_t* invalid, int from, int to)
{
    // Each value is a multiple of the weight of its lowest set bit, 2^(e + z - 150) for exponent
    // field e and z trailing zeros in its significand (a subnormal's is taken as if it had the
    // leading bit: finer than it is, which only errs on the safe side); e + z + 127 is kept. Any
    // sum of up to 8192 values is then a multiple of the smallest such weight below
    // 2^(e_max - 113), exact while that spans at most 53 bits. 0 adds nothing and counts as none.
    std::uint32_t lowest = 0x7FFF, highest = 0;
    int i = from;
#if defined(__SSE2__)
    __m128i low = _mm_set1_epi32(0x7FFF), high = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128(), field = _mm_set1_epi32(0xFF), none = _mm_set1_epi32(0x7FFF);
    const __m128i fraction = _mm_set1_epi32(0x7FFFFF), hidden = _mm_set1_epi32(0x800000);
    for (; i + 4 <= to; i += 4) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i exponent = _mm_and_si128(_mm_srli_epi32(bits, 23), field);
        // The lowest set bit of the significand as a float: its exponent field is 127 + z.
        const __m128i significand = _mm_or_si128(_mm_and_si128(bits, fraction), hidden);
        const __m128i lowest_bit = _mm_and_si128(significand, _mm_sub_epi32(zero, significand));
        const __m128i trailing = _mm_and_si128(_mm_srli_epi32(_mm_castps_si128(_mm_cvtepi32_ps(lowest_bit)), 23), field);
        // Left out: 0 (no bit outside the sign) and, with flags, the missing.
        __m128i left_out = _mm_cmpeq_epi32(_mm_slli_epi32(bits, 1), zero);
        if constexpr (Flagged) {
            std::int32_t four;
            std::memcpy(&four, invalid + i, sizeof four);
            const __m128i present =
                _mm_cmpeq_epi32(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero), zero);
            left_out = _mm_or_si128(left_out, _mm_andnot_si128(present, _mm_set1_epi32(-1)));
        }
        // Minimum and maximum of non-negative integers below 2^15, as 16-bit lanes (SSE2 has them).
        low = _mm_min_epi16(low, _mm_or_si128(_mm_add_epi32(exponent, trailing), _mm_and_si128(left_out, none)));
        high = _mm_max_epi16(high, _mm_andnot_si128(left_out, exponent));
        // The lowest only falls and the highest only rises: once they are too far apart, the
        // values left cannot bring them back. Looked at every 256 values.
        if ((i - from) % 256 == 252 && !lanes_within(low, high)) return false;
    }
    if (!lanes_within(low, high)) return false;
    alignas(16) std::uint32_t lows[4], highs[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    for (int k = 0; k < 4; ++k) {
        lowest = std::min(lowest, lows[k]);
        highest = std::max(highest, highs[k]);
    }
#endif
    for (; i < to; ++i) {
        if ((Flagged && invalid[i] != 0) || v[i] == 0.0f) continue;
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v[i]);
        const std::uint32_t exponent = bits >> 23 & 0xFF;
        const std::uint32_t weight = exponent + 127 + std::countr_zero((bits & 0x7FFFFF) | 0x800000);
        lowest = std::min(lowest, weight);
        highest = std::max(highest, exponent);
    }
    // Exponent field 255 (infinite, not a number) leaves the domain.
    return within(lowest, highest);
}

} // namespace

bool sums_exactly(const RealSequence& x)
{
    if (wide_kernels()) return wide::sums_exactly(x.dptr(0), x.invalid_flags(), x.begin(), x.end());
    return values_sum_exactly<true>(x.dptr(0), x.invalid_flags(), x.begin(), x.end());
}

bool sums_exactly(const float* v, int count)
{
    if (wide_kernels()) return wide::sums_exactly(v, nullptr, 0, count);
#if defined(__SSE2__)
    if (exponents_close(v, count)) return true;
#endif
    return values_sum_exactly<false>(v, nullptr, 0, count);
}

void* DenseWindows::operator new(std::size_t size) { return allocate_block(size); }

void DenseWindows::operator delete(void* p) noexcept { release_block(p); }

// Not inlined: the address of a thread's own object is worked out once per call of the caller,
// not again inside its loops. Made on a thread's first use, not as a thread-local object: the
// system would clear all of it for every process and thread as it starts, most of them never
// using it (a third of a megabyte: start-up paid for its pages).
[[gnu::noinline]] DenseWindows& dense_windows()
{
    thread_local std::unique_ptr<DenseWindows> windows;
    // Left uninitialised: every computation writes what it reads.
    if (!windows) windows.reset(new DenseWindows);
    return *windows;
}

void take_windows(const double* sums, int count, float divisor, float* out)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128 d = _mm_set1_ps(divisor);
    for (; k + 4 <= count; k += 4) {
        const __m128 lo = _mm_cvtpd_ps(_mm_loadu_pd(sums + k));
        const __m128 hi = _mm_cvtpd_ps(_mm_loadu_pd(sums + k + 2));
        _mm_storeu_ps(out + k, _mm_div_ps(_mm_movelh_ps(lo, hi), d));
    }
#endif
    for (; k < count; ++k)
        out[k] = static_cast<float>(sums[k]) / divisor;
}

#if defined(__SSE2__)
namespace {
// p[0] and p[1] as doubles; p need only be a float's alignment.
inline __m128d two_as_doubles(const float* p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

// The changes of windows k and k + 1, d(k) = v[k] - v[k - n], summed from the first: (d0, d0 + d1).
inline __m128d change_pair_sums(const float* v, int k, int n)
{
    const __m128d d = _mm_sub_pd(two_as_doubles(v + k), two_as_doubles(v + k - n));
    return _mm_add_pd(d, _mm_unpacklo_pd(_mm_setzero_pd(), d));
}
} // namespace
#endif

void exact_window_sums(const float* v, int count, int n, double* sums)
{
    if (wide_kernels()) return wide::exact_window_sums(v, count, n, sums);
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += v[k];
    sums[n - 1] = sum;
    int k = n;
#if defined(__SSE2__)
    __m128d running = _mm_set1_pd(sum);
    // Eight windows at a time: their changes summed within the eight first, so that the running
    // sum waits on one addition per eight windows rather than per four.
    for (; k + 8 <= count; k += 8) {
        const __m128d p01 = change_pair_sums(v, k, n);
        const __m128d p23 = _mm_add_pd(change_pair_sums(v, k + 2, n), _mm_unpackhi_pd(p01, p01));
        const __m128d p45 = _mm_add_pd(change_pair_sums(v, k + 4, n), _mm_unpackhi_pd(p23, p23));
        const __m128d p67 = _mm_add_pd(change_pair_sums(v, k + 6, n), _mm_unpackhi_pd(p45, p45));
        _mm_storeu_pd(sums + k, _mm_add_pd(running, p01));
        _mm_storeu_pd(sums + k + 2, _mm_add_pd(running, p23));
        _mm_storeu_pd(sums + k + 4, _mm_add_pd(running, p45));
        _mm_storeu_pd(sums + k + 6, _mm_add_pd(running, p67));
        running = _mm_add_pd(running, _mm_unpackhi_pd(p67, p67));
    }
    sum = _mm_cvtsd_f64(running);
#endif
    for (; k < count; ++k) {
        sum += static_cast<double>(v[k]) - static_cast<double>(v[k - n]);
        sums[k] = sum;
    }
}

namespace {
// The window sums of two series with the quotients made of them (exact_window_quotients): where
// the vector loops stop, and whether a total has been 0 so far.
struct QuotientWalk {
    const float* moved;
    const float* total;
    int count, n;
    float* out;
    std::uint8_t* none;
    double moved_sum, total_sum;
    bool any_none;

    // Window w's total summed to 0. Such windows are rare: none is cleared on the first.
    void mark(int w)
    {
        if (!any_none) std::memset(none, 0, count - n + 1);
        any_none = true;
        none[w] = 1;
    }
    void mark_lanes(int zero, int w)
    {
        for (int b = 0; zero >> b != 0; ++b)
            if ((zero >> b & 1) != 0) mark(w + b);
    }
};

#if defined(__SSE2__)
// The windows from k on, four at a time: their changes summed from the first (exact_window_sums);
// returns where it stops, the sums there in walk.
int quotients4(QuotientWalk& walk, int k, bool negate)
{
    const float* const moved = walk.moved;
    const float* const total = walk.total;
    const int n = walk.n;
    __m128d moved_run = _mm_set1_pd(walk.moved_sum), total_run = _mm_set1_pd(walk.total_sum);
    const __m128 sign = negate ? _mm_set1_ps(-0.0f) : _mm_setzero_ps();
    for (; k + 4 <= walk.count; k += 4) {
        const __m128d m01 = change_pair_sums(moved, k, n);
        const __m128d m23 = _mm_add_pd(change_pair_sums(moved, k + 2, n), _mm_unpackhi_pd(m01, m01));
        const __m128d t01 = change_pair_sums(total, k, n);
        const __m128d t23 = _mm_add_pd(change_pair_sums(total, k + 2, n), _mm_unpackhi_pd(t01, t01));
        const __m128 m = _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(moved_run, m01)), _mm_cvtpd_ps(_mm_add_pd(moved_run, m23)));
        const __m128 t = _mm_movelh_ps(_mm_cvtpd_ps(_mm_add_pd(total_run, t01)), _mm_cvtpd_ps(_mm_add_pd(total_run, t23)));
        moved_run = _mm_add_pd(moved_run, _mm_unpackhi_pd(m23, m23));
        total_run = _mm_add_pd(total_run, _mm_unpackhi_pd(t23, t23));
        _mm_storeu_ps(walk.out + k - n + 1, _mm_div_ps(_mm_xor_ps(m, sign), t));
        const int zero = _mm_movemask_ps(_mm_cmpeq_ps(t, _mm_setzero_ps()));
        if (zero != 0) walk.mark_lanes(zero, k - n + 1);
    }
    walk.moved_sum = _mm_cvtsd_f64(moved_run);
    walk.total_sum = _mm_cvtsd_f64(total_run);
    return k;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The changes of windows k to k + 3 summed from the first, four doubles a register.
[[gnu::target("avx")]] inline __m256d change_sums4(const float* v, int k, int n)
{
    const __m256d d = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(v + k)), _mm256_cvtps_pd(_mm_loadu_ps(v + k - n)));
    // (0, d0, d1, d2) added, then (0, 0, s0, s1): the sums are exact, so any order gives them.
    const __m256d low_up = _mm256_permute2f128_pd(d, d, 0x08);
    const __m256d s = _mm256_add_pd(d, _mm256_shuffle_pd(low_up, d, 0x5));
    return _mm256_add_pd(s, _mm256_permute2f128_pd(s, s, 0x08));
}

// The last of four doubles in every lane.
[[gnu::target("avx")]] inline __m256d last_of_four(__m256d x)
{
    return _mm256_permute_pd(_mm256_permute2f128_pd(x, x, 0x11), 0xF);
}

// quotients4 eight windows at a time, the sums four doubles a register and the quotients eight
// floats: half the divisions.
[[gnu::target("avx")]] int quotients8(QuotientWalk& walk, int k, bool negate)
{
    const float* const moved = walk.moved;
    const float* const total = walk.total;
    const int n = walk.n;
    __m256d moved_run = _mm256_set1_pd(walk.moved_sum), total_run = _mm256_set1_pd(walk.total_sum);
    const __m256 sign = negate ? _mm256_set1_ps(-0.0f) : _mm256_setzero_ps();
    for (; k + 8 <= walk.count; k += 8) {
        const __m256d m0 = _mm256_add_pd(moved_run, change_sums4(moved, k, n));
        const __m256d m1 = _mm256_add_pd(last_of_four(m0), change_sums4(moved, k + 4, n));
        const __m256d t0 = _mm256_add_pd(total_run, change_sums4(total, k, n));
        const __m256d t1 = _mm256_add_pd(last_of_four(t0), change_sums4(total, k + 4, n));
        moved_run = last_of_four(m1);
        total_run = last_of_four(t1);
        const __m256 m = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(m0)), _mm256_cvtpd_ps(m1), 1);
        const __m256 t = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(t0)), _mm256_cvtpd_ps(t1), 1);
        _mm256_storeu_ps(walk.out + k - n + 1, _mm256_div_ps(_mm256_xor_ps(m, sign), t));
        const int zero = _mm256_movemask_ps(_mm256_cmp_ps(t, _mm256_setzero_ps(), _CMP_EQ_OQ));
        if (zero != 0) walk.mark_lanes(zero, k - n + 1);
    }
    walk.moved_sum = _mm_cvtsd_f64(_mm256_castpd256_pd128(moved_run));
    walk.total_sum = _mm_cvtsd_f64(_mm256_castpd256_pd128(total_run));
    return k;
}
#endif
} // namespace

bool exact_window_quotients(const float* moved, const float* total, int count, int n, bool negate, float* out,
                            std::uint8_t* none)
{
    QuotientWalk walk{moved, total, count, n, out, none, 0, 0, false};
    for (int k = 0; k < n; ++k) {
        walk.moved_sum += moved[k];
        walk.total_sum += total[k];
    }
    const auto take = [&](int w) {
        const float m = static_cast<float>(walk.moved_sum), t = static_cast<float>(walk.total_sum);
        out[w] = (negate ? -m : m) / t;
        if (t == 0) walk.mark(w);
    };
    take(0);
    int k = n;
#if defined(__x86_64__) || defined(__i386__)
    if (lane_kernels()) k = quotients8(walk, k, negate);
#endif
#if defined(__SSE2__)
    k = quotients4(walk, k, negate);
#endif
    for (; k < count; ++k) {
        walk.moved_sum += static_cast<double>(moved[k]) - static_cast<double>(moved[k - n]);
        walk.total_sum += static_cast<double>(total[k]) - static_cast<double>(total[k - n]);
        take(k - n + 1);
    }
    return walk.any_none;
}

void walked_window_sums(const float* v, int count, int n, double* sums)
{
    double sum = 0;
    for (int k = 0; k < n - 1; ++k)
        sum += v[k];
    for (int k = n - 1; k < count; ++k) {
        sum += v[k];
        sums[k] = sum;
        sum -= v[k - n + 1];
    }
}

void window_sums(const float* v, int count, int n, double* sums)
{
    if (sums_exactly(v, count))
        exact_window_sums(v, count, n, sums);
    else
        walked_window_sums(v, count, n, sums);
}

const float* valid_values(const RealSequence& x, float* to_values, int& count)
{
    const int from = x.begin(), to = x.end();
    const std::uint8_t* invalid = x.invalid_flags();
    if (first_invalid(invalid, from, to) == to) {
        count = to - from > 0 ? to - from : 0;
        return x.dptr(from);
    }
    count = gather_all_valid(x.dptr(0), invalid, from, to, to_values);
    return to_values;
}

int shared_valid_values(const RealSequence& h, const RealSequence& l, const RealSequence& c, float* scratch,
                        const float* (&v)[3])
{
    const int from = h.begin(), to = h.end();
    if (from >= to || l.begin() != from || c.begin() != from || l.end() != to || c.end() != to) return -1;
    const std::uint8_t* invalid = h.invalid_flags();
    if (std::memcmp(invalid + from, l.invalid_flags() + from, to - from) != 0 ||
        std::memcmp(invalid + from, c.invalid_flags() + from, to - from) != 0)
        return -1;
    if (first_invalid(invalid, from, to) == to) {
        v[0] = h.dptr(from);
        v[1] = l.dptr(from);
        v[2] = c.dptr(from);
        return to - from;
    }
    constexpr int Stride = DenseWindows::Stride;
    float* const dense[3] = {scratch, scratch + Stride, scratch + 2 * Stride};
    for (int s = 0; s < 3; ++s)
        v[s] = dense[s];
    if (wide_kernels() || (lane_kernels() && has_wide_permutes())) {
        // Three passes that take eight or sixteen days a register cost less than one walk over the
        // stretches.
        for (int s = 0; s < 2; ++s)
            gather_all_valid((s == 0 ? h : l).dptr(0), invalid, from, to, dense[s]);
        return gather_all_valid(c.dptr(0), invalid, from, to, dense[2]);
    }
    return gather_valid_together<3>({h.dptr(0), l.dptr(0), c.dptr(0)}, invalid, from, to, dense);
}

int nth_valid_position(const std::uint8_t* invalid, int from, int k)
{
    for (;; ++from)
        if (invalid[from] == 0 && --k == 0) return from;
}

int last_valid_position(const std::uint8_t* invalid, int from, int to)
{
    while (to > from && invalid[to - 1] != 0)
        --to;
    return to - 1;
}

bool plain_extremes(const float* v, int count)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128i exponent = _mm_set1_epi32(0x7F800000), negative_zero = _mm_set1_epi32(INT32_MIN);
    __m128i odd = _mm_setzero_si128();
    for (; k + 4 <= count; k += 4) {
        const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + k));
        odd = _mm_or_si128(odd, _mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent));
        odd = _mm_or_si128(odd, _mm_cmpeq_epi32(bits, negative_zero));
    }
    if (_mm_movemask_epi8(odd) != 0) return false;
#endif
    for (; k < count; ++k) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v[k]);
        if ((bits & 0x7F800000) == 0x7F800000 || bits == 0x80000000u) return false;
    }
    return true;
}

namespace {

template <int Sign> float extreme_of(float a, float b)
{
    return Sign < 0 ? (a < b ? b : a) : (a > b ? b : a);
}

#if defined(__SSE2__)
template <int Sign> __m128 extreme_of(__m128 a, __m128 b)
{
    return Sign < 0 ? _mm_max_ps(a, b) : _mm_min_ps(a, b);
}
#endif

// to[k] = the extreme of from[k] and from[k - back], for k from `first` to count - 1.
template <int Sign> void extreme_with_earlier(const float* from, int back, int first, int count, float* to)
{
    int k = first;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4)
        _mm_storeu_ps(to + k, extreme_of<Sign>(_mm_loadu_ps(from + k), _mm_loadu_ps(from + k - back)));
#endif
    for (; k < count; ++k)
        to[k] = extreme_of<Sign>(from[k], from[k - back]);
}

// Extremes of spans of 1, 2, 4, ... values ending at each position, up to the largest span
// within n (its length to span), in spans0 or spans1 (room for count values each), or v itself
// for n < 2; a window of n is the union of two such spans, its first and its last.
template <int Sign> const float* extreme_spans(const float* v, int count, int n, float* spans0, float* spans1, int& span)
{
    float* const spans[2] = {spans0, spans1};
    const float* m = v;
    span = 1;
    for (int level = 0; span * 2 <= n; ++level, span *= 2) {
        extreme_with_earlier<Sign>(m, span, span, count, spans[level % 2]);
        m = spans[level % 2];
    }
    return m;
}

template <int Sign> void window_extremes_of(const float* v, int count, int n, float* spans0, float* spans1, float* out)
{
    int span = 1;
    const float* const m = extreme_spans<Sign>(v, count, n, spans0, spans1, span);
    extreme_with_earlier<Sign>(m, n - span, n - 1, count, out);
}

template <int Sign>
int moving_extremes_of(const RealSequence& x, int n, float* values, std::uint8_t* flags, int& begin, int& end, int& exp)
{
    const int from = x.begin(), to = x.end();
    const std::uint8_t* invalid = x.invalid_flags();
    DenseWindows& w = dense_windows();
    int count = 0;
    const float* const v = valid_values(x, w.values, count);
    if (n < 1 || count < n || !plain_extremes(v, count)) return 0;
    int span = 1;
    const float* const m = extreme_spans<Sign>(v, count, n, w.variances, w.floats(0), span);
    if (from < to) std::memcpy(flags + from, invalid + from, to - from);
    begin = n > 1 ? nth_valid_position(invalid, from, n - 1) + 1 : from;
    end = to;
    exp = x.exp();
    const float* const window_end = m + n - 1;
    const int back = n - span;
    to_valid_days(invalid, nth_valid_position(invalid, from, n), to, [=](int first, int windows, int i) {
        int j = 0;
#if defined(__SSE2__)
        for (; j + 4 <= windows; j += 4)
            _mm_storeu_ps(values + i + j, extreme_of<Sign>(_mm_loadu_ps(window_end + first + j),
                                                            _mm_loadu_ps(window_end + first + j - back)));
#endif
        for (; j < windows; ++j)
            values[i + j] = extreme_of<Sign>(window_end[first + j], window_end[first + j - back]);
    });
    return count;
}

} // namespace

int moving_extremes(const RealSequence& x, int n, int sign, float* values, std::uint8_t* flags, int& begin, int& end,
                    int& exp)
{
    return sign < 0 ? moving_extremes_of<-1>(x, n, values, flags, begin, end, exp)
                    : moving_extremes_of<1>(x, n, values, flags, begin, end, exp);
}

void window_extremes(const float* v, int count, int n, int sign, float* spans0, float* spans1, float* out)
{
    if (sign < 0)
        window_extremes_of<-1>(v, count, n, spans0, spans1, out);
    else
        window_extremes_of<1>(v, count, n, spans0, spans1, out);
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// gather_all_valid and scatter_to_valid where the processor has the 256-bit registers' encoding
// and its lane permutes: a four with a missing day moves through one permute, without a branch
// per day.
[[gnu::target("avx")]] int gather_all_valid_avx(const float* x, const std::uint8_t* invalid, int from, int to,
                                                float* to_values)
{
    int count = 0;
    int i = from;
    for (; i + 16 <= to; i += 16) {
        const std::uint32_t valid = valid_mask16(invalid + i);
        if (valid == 0xFFFF) {
            _mm256_storeu_ps(to_values + count, _mm256_loadu_ps(x + i));
            _mm256_storeu_ps(to_values + count + 8, _mm256_loadu_ps(x + i + 8));
            count += 16;
            continue;
        }
        for (int q = 0; q < 16; q += 4) {
            const std::uint32_t four = valid >> q & 0xF;
            const __m128i packed = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes_of_four.packed[four]));
            _mm_storeu_ps(to_values + count, _mm_permutevar_ps(_mm_loadu_ps(x + i + q), packed));
            count += std::popcount(four);
        }
    }
    for (; i < to; ++i) {
        to_values[count] = x[i];
        count += invalid[i] == 0;
    }
    return count;
}

// The same eight days at a time through the permutes across the register's halves. The eight-day
// steps leave at least sixteen days to the four-day form, so that their stores (eight values from
// the count on) stay inside the region whatever the days left hold.
[[gnu::target("avx2,popcnt")]] int gather_all_valid_avx2(const float* x, const std::uint8_t* invalid, int from,
                                                         int to, float* to_values)
{
    int count = 0;
    int i = from;
    for (; i + 32 <= to; i += 16) {
        const std::uint32_t valid = valid_mask16(invalid + i);
        if (valid == 0xFFFF) {
            _mm256_storeu_ps(to_values + count, _mm256_loadu_ps(x + i));
            _mm256_storeu_ps(to_values + count + 8, _mm256_loadu_ps(x + i + 8));
            count += 16;
            continue;
        }
        for (int q = 0; q < 16; q += 8) {
            const std::uint32_t eight = valid >> q & 0xFF;
            const __m256i packed = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes_of_eight.packed[eight]));
            _mm256_storeu_ps(to_values + count, _mm256_permutevar8x32_ps(_mm256_loadu_ps(x + i + q), packed));
            count += std::popcount(eight);
        }
    }
    return count + gather_all_valid_avx(x, invalid, i, to, to_values + count);
}

[[gnu::target("avx")]] void scatter_to_valid_avx(const float* dense, const std::uint8_t* invalid, int from, int to,
                                                 float* out)
{
    int i = from;
    for (; i + 16 <= to; i += 16) {
        const std::uint32_t valid = valid_mask16(invalid + i);
        if (valid == 0xFFFF) {
            _mm256_storeu_ps(out + i, _mm256_loadu_ps(dense));
            _mm256_storeu_ps(out + i + 8, _mm256_loadu_ps(dense + 8));
            dense += 16;
            continue;
        }
        for (int q = 0; q < 16; q += 4) {
            const std::uint32_t four = valid >> q & 0xF;
            const __m128i spread = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes_of_four.spread[four]));
            const __m128 taken = _mm_load_ps(reinterpret_cast<const float*>(lanes_of_four.taken[four]));
            // A missing day keeps its own bits, a valid one takes the next dense value's.
            _mm_storeu_ps(out + i + q, _mm_blendv_ps(_mm_loadu_ps(out + i + q),
                                                     _mm_permutevar_ps(_mm_loadu_ps(dense), spread), taken));
            dense += std::popcount(four);
        }
    }
    for (; i < to; ++i)
        if (invalid[i] == 0) out[i] = *dense++;
}

} // namespace
#endif

int gather_all_valid(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values)
{
    if (wide_kernels()) return wide::gather_all_valid(x, invalid, from, to, to_values);
#if defined(__x86_64__) || defined(__i386__)
    if (has_wide_permutes()) return gather_all_valid_avx2(x, invalid, from, to, to_values);
    if (has_wide_registers()) return gather_all_valid_avx(x, invalid, from, to, to_values);
#endif
    int count = 0;
    int i = from;
    for (; i + 16 <= to; i += 16) {
        const std::uint32_t valid = valid_mask16(invalid + i);
        if (valid == 0xFFFF) {
            std::memcpy(to_values + count, x + i, sizeof(float) * 16);
            count += 16;
            continue;
        }
        // Four days at a time: most fours of a gappy series have no missing day either.
        for (int q = 0; q < 16; q += 4) {
            const std::uint32_t four = valid >> q & 0xF;
            if (four == 0xF) {
                std::memcpy(to_values + count, x + i + q, sizeof(float) * 4);
                count += 4;
                continue;
            }
            for (int k = 0; k < 4; ++k) {
                to_values[count] = x[i + q + k];
                count += static_cast<int>(four >> k & 1);
            }
        }
    }
    for (; i < to; ++i) {
        to_values[count] = x[i];
        count += invalid[i] == 0;
    }
    return count;
}

int gather_exactly(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values, bool& exact)
{
    if (wide_kernels()) return wide::gather_exactly(x, invalid, from, to, to_values, exact);
    const int count = gather_all_valid(x, invalid, from, to, to_values);
    exact = sums_exactly(to_values, count);
    return count;
}

void scatter_to_valid(const float* dense, const std::uint8_t* invalid, int from, int to, float* out)
{
    if (wide_kernels()) return wide::scatter_to_valid(dense, invalid, from, to, out);
#if defined(__x86_64__) || defined(__i386__)
    if (has_wide_registers()) return scatter_to_valid_avx(dense, invalid, from, to, out);
#endif
    int i = from;
    for (; i + 16 <= to; i += 16) {
        const std::uint32_t valid = valid_mask16(invalid + i);
        if (valid == 0xFFFF) {
            std::memcpy(out + i, dense, sizeof(float) * 16);
            dense += 16;
            continue;
        }
        for (int q = 0; q < 16; q += 4) {
            const std::uint32_t four = valid >> q & 0xF;
            if (four == 0xF) {
                std::memcpy(out + i + q, dense, sizeof(float) * 4);
                dense += 4;
                continue;
            }
            // A missing day keeps its own bits, a valid one takes the next dense value's.
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t take = 0u - (four >> k & 1);
                const std::uint32_t bits = (std::bit_cast<std::uint32_t>(*dense) & take) |
                                           (std::bit_cast<std::uint32_t>(out[i + q + k]) & ~take);
                out[i + q + k] = std::bit_cast<float>(bits);
                dense += take & 1;
            }
        }
    }
    for (; i < to; ++i)
        if (invalid[i] == 0) out[i] = *dense++;
}

double exact_windows_taken(const float* v, int count, int n, float divisor, float* out)
{
    if (wide_kernels()) return wide::exact_windows_taken(v, count, n, divisor, out);
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += v[k];
    out[0] = static_cast<float>(sum) / divisor;
    int k = n;
#if defined(__SSE2__)
    const __m128 d = _mm_set1_ps(divisor);
    __m128d running = _mm_set1_pd(sum);
    for (; k + 4 <= count; k += 4) {
        // As exact_window_sums: the changes of the next four windows and their sums from the first.
        const __m128d p01 = change_pair_sums(v, k, n);
        const __m128d p23 = _mm_add_pd(change_pair_sums(v, k + 2, n), _mm_unpackhi_pd(p01, p01));
        const __m128d s01 = _mm_add_pd(running, p01);
        const __m128d s23 = _mm_add_pd(running, p23);
        _mm_storeu_ps(out + k - n + 1, _mm_div_ps(_mm_movelh_ps(_mm_cvtpd_ps(s01), _mm_cvtpd_ps(s23)), d));
        running = _mm_unpackhi_pd(s23, s23);
    }
    sum = _mm_cvtsd_f64(running);
#endif
    for (; k < count; ++k) {
        sum += static_cast<double>(v[k]) - static_cast<double>(v[k - n]);
        out[k - n + 1] = static_cast<float>(sum) / divisor;
    }
    return sum;
}

} // namespace ledra::detail
