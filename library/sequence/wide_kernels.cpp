#include "wide_kernels.h"

#include <algorithm>
#include <bit>
#include <climits>

#if defined(__x86_64__)
#include <immintrin.h>
// GCC 12's headers make "undefined" registers from themselves (__Y = __Y), which its own
// initialisation checks then report in every function that inlines them.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define LEDRA_WIDE [[gnu::target("avx512f,avx512bw,avx512vl,avx512dq,popcnt")]]
#endif

namespace ledra::detail {

namespace {

// What the processor (and the system) has: the 256-bit registers' encoding (AVX), that with a
// population count (the lane kernels) and with the permutes across the registers' halves (AVX2),
// and the widest registers with masks (AVX-512). Asked as
// the library loads (its initialisers may run before the compiler's own); one asking before then
// gets none, and the plain forms, which give the same results.
struct Registers {
    bool wide = false;
    bool lanes = false;
    bool permutes = false;
    bool widest = false;
};

Registers processor_registers()
{
    Registers r;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    r.wide = __builtin_cpu_supports("avx");
    r.lanes = r.wide && __builtin_cpu_supports("popcnt");
    r.permutes = r.lanes && __builtin_cpu_supports("avx2");
    r.widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("popcnt");
#endif
    return r;
}

const Registers processor = processor_registers();
bool wide_on = processor.widest;
bool lanes_on = processor.lanes;

} // namespace

bool has_wide_registers()
{
    return processor.wide;
}

bool has_wide_permutes()
{
    return processor.permutes;
}

bool wide_kernels()
{
    return wide_on;
}

bool lane_kernels()
{
    return lanes_on;
}

void use_wide_kernels(bool on)
{
    wide_on = on && processor.widest;
    lanes_on = on && processor.lanes;
}

void use_lane_kernels_only()
{
    wide_on = false;
    lanes_on = processor.lanes;
}

#if defined(__x86_64__)
namespace wide {

namespace {

// The lanes [0, count) of sixteen, count from 0 to 16.
LEDRA_WIDE inline __mmask16 first_lanes(int count)
{
    return static_cast<__mmask16>((1u << count) - 1);
}

// The valid days among the `lanes` days from flags on (bit k for flags[k] 0): only those days' flags are read.
LEDRA_WIDE inline __mmask16 valid_days(const std::uint8_t* flags, __mmask16 lanes)
{
    return _mm_mask_cmpeq_epi8_mask(lanes, _mm_maskz_loadu_epi8(lanes, flags), _mm_setzero_si128());
}

// floor(log2) of a positive finite float given by its bits.
int exponent_of(std::uint32_t bits)
{
    return bits >= 0x800000u ? static_cast<int>(bits >> 23) - 127 : (31 - std::countl_zero(bits)) - 149;
}

// The test at the end of sums_exactly: the lowest weight of a value's last digit (its bits less
// one, all ones when no value counted) and the largest magnitude (bits): the largest value at most
// 2^38 times that weight (so that any sum of up to 8192 values spans at most 53 bits), and finite.
bool weights_within(std::uint32_t lowest_less_one, std::uint32_t largest)
{
    if (largest >= 0x7F800000u) return false;
    if (lowest_less_one == UINT32_MAX) return true;
    return exponent_of(largest) <= exponent_of(lowest_less_one + 1) + 38;
}

} // namespace

namespace {

// What sums_exactly gathers over the values it looks at. A value's last digit weighs the value
// less the value with its lowest set bit cleared (an exact subtraction of two floats of one
// exponent), or the value itself when its significand has no bit but the leading one: the weight
// its exponent and trailing zeros give. Weights and magnitudes compare as their bits; a weight is
// kept less one, so that 0 (a left-out lane) becomes the largest.
struct Digits {
    __m512i lowest, largest;

    LEDRA_WIDE Digits() : lowest(_mm512_set1_epi32(-1)), largest(_mm512_setzero_si512()) {}

    // Sixteen values as bits, the left-out ones (missing, past the end) and 0 alike as 0.
    LEDRA_WIDE inline void take(__m512i values)
    {
        const __m512i one = _mm512_set1_epi32(1);
        const __m512i bits = _mm512_and_si512(values, _mm512_set1_epi32(INT32_MAX));
        largest = _mm512_max_epu32(largest, bits);
        const __m512i cleared = _mm512_and_si512(bits, _mm512_sub_epi32(bits, one));
        const __m512 weight = _mm512_mask_mov_ps(
            _mm512_sub_ps(_mm512_castsi512_ps(bits), _mm512_castsi512_ps(cleared)),
            _mm512_testn_epi32_mask(bits, _mm512_set1_epi32(0x7FFFFF)), _mm512_castsi512_ps(bits));
        lowest = _mm512_min_epu32(lowest, _mm512_sub_epi32(_mm512_castps_si512(weight), one));
    }
    LEDRA_WIDE bool within() const
    {
        return weights_within(_mm512_reduce_min_epu32(lowest), _mm512_reduce_max_epu32(largest));
    }
};

} // namespace

LEDRA_WIDE bool sums_exactly(const float* v, const std::uint8_t* invalid, int from, int to)
{
    Digits digits;
    for (int i = from; i < to; i += 16) {
        __mmask16 take = first_lanes(to - i < 16 ? to - i : 16);
        if (invalid != nullptr) take = valid_days(invalid + i, take);
        digits.take(_mm512_maskz_loadu_epi32(take, v + i));
        // The lowest only falls and the largest only rises: once too far apart, the values left
        // cannot bring them back. Looked at every 512 values.
        if ((i - from) % 512 == 496 && !digits.within()) return false;
    }
    return digits.within();
}

LEDRA_WIDE int gather_exactly(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values,
                              bool& exact)
{
    Digits digits;
    int count = 0;
    int i = from;
    for (; i + 16 <= to; i += 16) {
        const __mmask16 valid =
            _mm_cmpeq_epi8_mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i)), _mm_setzero_si128());
        const __m512 values = _mm512_maskz_loadu_ps(valid, x + i);
        digits.take(_mm512_castps_si512(values));
        _mm512_storeu_ps(to_values + count, _mm512_maskz_compress_ps(valid, values));
        count += static_cast<int>(_mm_popcnt_u32(valid));
    }
    if (i < to) {
        const __mmask16 valid = valid_days(invalid + i, first_lanes(to - i));
        const __m512 values = _mm512_maskz_loadu_ps(valid, x + i);
        digits.take(_mm512_castps_si512(values));
        _mm512_storeu_ps(to_values + count, _mm512_maskz_compress_ps(valid, values));
        count += static_cast<int>(_mm_popcnt_u32(valid));
    }
    exact = digits.within();
    return count;
}

LEDRA_WIDE int gather_all_valid(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values)
{
    int count = 0;
    int i = from;
    for (; i + 16 <= to; i += 16) {
        const __mmask16 valid =
            _mm_cmpeq_epi8_mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i)), _mm_setzero_si128());
        _mm512_storeu_ps(to_values + count, _mm512_maskz_compress_ps(valid, _mm512_loadu_ps(x + i)));
        count += static_cast<int>(_mm_popcnt_u32(valid));
    }
    if (i < to) {
        const __mmask16 valid = valid_days(invalid + i, first_lanes(to - i));
        _mm512_storeu_ps(to_values + count, _mm512_maskz_compress_ps(valid, _mm512_maskz_loadu_ps(valid, x + i)));
        count += static_cast<int>(_mm_popcnt_u32(valid));
    }
    return count;
}

LEDRA_WIDE void scatter_to_valid(const float* dense, const std::uint8_t* invalid, int from, int to, float* out)
{
    int i = from;
    for (; i + 16 <= to; i += 16) {
        const __mmask16 valid =
            _mm_cmpeq_epi8_mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i)), _mm_setzero_si128());
        const int taken = static_cast<int>(_mm_popcnt_u32(valid));
        // The missing days' own values go back as they were: a whole register is stored.
        const __m512 next = _mm512_maskz_loadu_ps(first_lanes(taken), dense);
        _mm512_storeu_ps(out + i, _mm512_mask_expand_ps(_mm512_loadu_ps(out + i), valid, next));
        dense += taken;
    }
    if (i < to) {
        const __mmask16 valid = valid_days(invalid + i, first_lanes(to - i));
        const __m512 next = _mm512_maskz_loadu_ps(first_lanes(static_cast<int>(_mm_popcnt_u32(valid))), dense);
        _mm512_mask_storeu_ps(out + i, valid, _mm512_maskz_expand_ps(valid, next));
    }
}

namespace {

// d with its lanes moved up by `lanes`, zeros below.
template <int Lanes> LEDRA_WIDE inline __m512d moved_up(__m512d d)
{
    return _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(d), _mm512_setzero_si512(), 8 - Lanes));
}

// The changes of windows k to k + 7 summed from the first: a holds their entering values, b their
// leaving ones.
LEDRA_WIDE inline __m512d eight_change_sums(__m512d a, __m512d b)
{
    __m512d d = _mm512_sub_pd(a, b);
    d = _mm512_add_pd(d, moved_up<1>(d));
    d = _mm512_add_pd(d, moved_up<2>(d));
    return _mm512_add_pd(d, moved_up<4>(d));
}

// The changes of windows k to k + 7, d(j) = v[j] - v[j - n], summed from the first.
LEDRA_WIDE inline __m512d eight_change_sums(const float* v, int k, int n)
{
    return eight_change_sums(_mm512_cvtps_pd(_mm256_loadu_ps(v + k)), _mm512_cvtps_pd(_mm256_loadu_ps(v + k - n)));
}

double first_window(const float* v, int n)
{
    double sum = 0;
    for (int k = 0; k < n; ++k)
        sum += v[k];
    return sum;
}

float rise(float v)
{
    return v > 0 ? v : 0.0f;
}
float fall(float v)
{
    return v < 0 ? v : 0.0f;
}

} // namespace

// Every sum here is exact (the caller's sums_exactly), so each window's is the plain form's
// whatever the order: eight windows a step, the running sum moved by the eight changes' total.
LEDRA_WIDE void exact_window_sums(const float* v, int count, int n, double* sums)
{
    double sum = first_window(v, n);
    sums[n - 1] = sum;
    int k = n;
    __m512d running = _mm512_set1_pd(sum);
    const __m512i last = _mm512_set1_epi64(7);
    for (; k + 8 <= count; k += 8) {
        const __m512d changes = eight_change_sums(v, k, n);
        _mm512_storeu_pd(sums + k, _mm512_add_pd(running, changes));
        running = _mm512_add_pd(running, _mm512_permutexvar_pd(last, changes));
    }
    sum = _mm512_cvtsd_f64(running);
    for (; k < count; ++k) {
        sum += static_cast<double>(v[k]) - static_cast<double>(v[k - n]);
        sums[k] = sum;
    }
}

LEDRA_WIDE double exact_windows_taken(const float* v, int count, int n, float divisor, float* out)
{
    double sum = first_window(v, n);
    out[0] = static_cast<float>(sum) / divisor;
    int k = n;
    __m512d running = _mm512_set1_pd(sum);
    const __m512i last = _mm512_set1_epi64(7);
    const __m256 d = _mm256_set1_ps(divisor);
    for (; k + 8 <= count; k += 8) {
        const __m512d changes = eight_change_sums(v, k, n);
        _mm256_storeu_ps(out + k - n + 1, _mm256_div_ps(_mm512_cvtpd_ps(_mm512_add_pd(running, changes)), d));
        running = _mm512_add_pd(running, _mm512_permutexvar_pd(last, changes));
    }
    sum = _mm512_cvtsd_f64(running);
    for (; k < count; ++k) {
        sum += static_cast<double>(v[k]) - static_cast<double>(v[k - n]);
        out[k - n + 1] = static_cast<float>(sum) / divisor;
    }
    return sum;
}

LEDRA_WIDE void exact_rise_fall_sums(const float* v, int count, int n, double* rise_sums, double* fall_sums)
{
    double rises = 0, falls = 0;
    for (int k = 0; k < n; ++k) {
        rises += rise(v[k]);
        falls += fall(v[k]);
    }
    rise_sums[n - 1] = rises;
    fall_sums[n - 1] = falls;
    int k = n;
    __m512d rising = _mm512_set1_pd(rises), falling = _mm512_set1_pd(falls);
    const __m512i last = _mm512_set1_epi64(7);
    const __m256 zero = _mm256_setzero_ps();
    for (; k + 8 <= count; k += 8) {
        const __m256 entering = _mm256_loadu_ps(v + k), leaving = _mm256_loadu_ps(v + k - n);
        const __m512d up = eight_change_sums(
            _mm512_cvtps_pd(_mm256_maskz_mov_ps(_mm256_cmp_ps_mask(entering, zero, _CMP_GT_OQ), entering)),
            _mm512_cvtps_pd(_mm256_maskz_mov_ps(_mm256_cmp_ps_mask(leaving, zero, _CMP_GT_OQ), leaving)));
        const __m512d down = eight_change_sums(
            _mm512_cvtps_pd(_mm256_maskz_mov_ps(_mm256_cmp_ps_mask(entering, zero, _CMP_LT_OQ), entering)),
            _mm512_cvtps_pd(_mm256_maskz_mov_ps(_mm256_cmp_ps_mask(leaving, zero, _CMP_LT_OQ), leaving)));
        _mm512_storeu_pd(rise_sums + k, _mm512_add_pd(rising, up));
        _mm512_storeu_pd(fall_sums + k, _mm512_add_pd(falling, down));
        rising = _mm512_add_pd(rising, _mm512_permutexvar_pd(last, up));
        falling = _mm512_add_pd(falling, _mm512_permutexvar_pd(last, down));
    }
    rises = _mm512_cvtsd_f64(rising);
    falls = _mm512_cvtsd_f64(falling);
    for (; k < count; ++k) {
        rises += static_cast<double>(rise(v[k])) - static_cast<double>(rise(v[k - n]));
        falls += static_cast<double>(fall(v[k])) - static_cast<double>(fall(v[k - n]));
        rise_sums[k] = rises;
        fall_sums[k] = falls;
    }
}

namespace {

// One walk for momentum and rate of change: the valid values of each sixteen days are packed
// side by side after the last sixteen valid values before them (a pair of registers), from which
// each valid day's earlier value is taken n places back and spread again over the valid days.
template <bool Rate> struct DelayedComparison {
    const float* x;
    const std::uint8_t* invalid;
    float* out;
    std::uint8_t* flags;
    __m512i lanes, back;
    __m512 last; // the last sixteen valid values so far, the latest in lane 15

    LEDRA_WIDE DelayedComparison(const float* x, const std::uint8_t* invalid, int n, float* out, std::uint8_t* flags)
        : x(x), invalid(invalid), out(out), flags(flags),
          lanes(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)),
          back(_mm512_add_epi32(lanes, _mm512_set1_epi32(16 - n))), last(_mm512_setzero_ps())
    {
    }

    // The sixteen days from i on, of which `days` are in the range and `written` written.
    template <bool Whole> LEDRA_WIDE inline void step(int i, __mmask16 days, __mmask16 written)
    {
        const __mmask16 valid =
            Whole ? _mm_cmpeq_epi8_mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i)),
                                        _mm_setzero_si128())
                  : valid_days(invalid + i, days);
        const __m512 values = Whole ? _mm512_loadu_ps(x + i) : _mm512_maskz_loadu_ps(days, x + i);
        const __m512 packed = _mm512_maskz_compress_ps(valid, values);
        const __m512 earlier = _mm512_maskz_expand_ps(valid, _mm512_permutex2var_ps(last, back, packed));
        last = _mm512_permutex2var_ps(last, _mm512_add_epi32(lanes, _mm512_set1_epi32(_mm_popcnt_u32(valid))), packed);
        if (written == 0) return;
        // A missing day's earlier value is 0: its flag is set already.
        const __m512 result = Rate ? _mm512_div_ps(values, earlier) : _mm512_sub_ps(values, earlier);
        if (Whole)
            _mm512_storeu_ps(out + i, result);
        else
            _mm512_mask_storeu_ps(out + i, written, result);
        if constexpr (Rate) {
            const __m128i zero = _mm_maskz_set1_epi8(_mm512_cmpeq_ps_mask(earlier, _mm512_setzero_ps()), 1);
            __m128i* f = reinterpret_cast<__m128i*>(flags + i);
            if (Whole)
                _mm_storeu_si128(f, _mm_or_si128(_mm_loadu_si128(f), zero));
            else
                _mm_mask_storeu_epi8(f, written, _mm_or_si128(_mm_maskz_loadu_epi8(written, f), zero));
        }
    }

    LEDRA_WIDE void walk(int begin, int from, int to)
    {
        int i = begin;
        // The days before from only feed the earlier values; then whole blocks; then the last days.
        for (; i < to && (i < from || i + 16 > to); i += 16) {
            const __mmask16 days = first_lanes(to - i < 16 ? to - i : 16);
            step<false>(i, days, i >= from ? days : static_cast<__mmask16>(days & ~first_lanes(std::min(from - i, 16))));
        }
        for (; i + 16 <= to; i += 16)
            step<true>(i, 0xFFFF, 0xFFFF);
        if (i < to) step<false>(i, first_lanes(to - i), first_lanes(to - i));
    }
};

} // namespace

LEDRA_WIDE void momentum(const float* x, const std::uint8_t* invalid, int begin, int from, int to, int n, float* out)
{
    DelayedComparison<false>(x, invalid, n, out, nullptr).walk(begin, from, to);
}

LEDRA_WIDE void rate_of_change(const float* x, const std::uint8_t* invalid, int begin, int from, int to, int n,
                               float* out, std::uint8_t* flags)
{
    DelayedComparison<true>(x, invalid, n, out, flags).walk(begin, from, to);
}

} // namespace wide
#else
namespace wide {
bool sums_exactly(const float*, const std::uint8_t*, int, int) { return false; }
int gather_all_valid(const float*, const std::uint8_t*, int, int, float*) { return 0; }
void scatter_to_valid(const float*, const std::uint8_t*, int, int, float*) {}
int gather_exactly(const float*, const std::uint8_t*, int, int, float*, bool&) { return 0; }
void exact_window_sums(const float*, int, int, double*) {}
double exact_windows_taken(const float*, int, int, float, float*) { return 0; }
void exact_rise_fall_sums(const float*, int, int, double*, double*) {}
void momentum(const float*, const std::uint8_t*, int, int, int, int, float*) {}
void rate_of_change(const float*, const std::uint8_t*, int, int, int, int, float*, std::uint8_t*) {}
} // namespace wide
#endif

} // namespace ledra::detail
