#include "wide_kernels.h"

#include "four_lanes.h"
#include "four_series.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// GCC 12's headers make "undefined" registers from themselves (__Y = __Y), which its own
// initialisation checks then report in every function that inlines them.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define LEDRA_LANES [[gnu::target("avx,popcnt")]]
#endif

namespace ledra::detail::lanes {

#if defined(__x86_64__)
namespace {

LEDRA_LANES inline __m128i lanes(const std::int32_t (&four)[4])
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(four));
}

// The last days of the two passes below, [i, to), one at a time; returns how many values it packed.
inline int pack_rest(const float* x, const std::uint8_t* invalid, std::ptrdiff_t i, std::ptrdiff_t to, float* dense,
                     std::uint8_t* flags)
{
    int count = 0;
    for (; i < to; ++i) {
        flags[i] = invalid[i];
        dense[count] = x[i];
        count += invalid[i] == 0;
    }
    return count;
}

// Returns where the earlier values of the days after `to` begin.
template <bool Rate>
inline const float* compare_rest(const float* x, const std::uint8_t* invalid, std::ptrdiff_t i, std::ptrdiff_t to,
                                 const float* earlier, float* out, std::uint8_t* flags)
{
    for (; i < to; ++i) {
        if (invalid[i] != 0) continue;
        if constexpr (Rate) {
            if (*earlier == 0.0f) flags[i] = 1;
            out[i] = x[i] / *earlier;
        } else {
            out[i] = x[i] - *earlier;
        }
        ++earlier;
    }
    return earlier;
}

// Packs the valid values of [begin, to) into dense, copying the flags into flags on the way.
// Sixteen days at a time: a sixteen without a missing day is copied whole, any other without a
// branch per day.
LEDRA_LANES void pack_valid(const float* x, const std::uint8_t* invalid, int begin, int to, float* dense,
                            std::uint8_t* flags)
{
    int count = 0;
    int i = begin;
    for (; i + 16 <= to; i += 16) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), f);
        const unsigned valid = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(f, _mm_setzero_si128())));
        if (valid == 0xFFFF) {
            _mm256_storeu_ps(dense + count, _mm256_loadu_ps(x + i));
            _mm256_storeu_ps(dense + count + 8, _mm256_loadu_ps(x + i + 8));
            count += 16;
            continue;
        }
#pragma GCC unroll 4
        for (int q = 0; q < 16; q += 4) {
            const unsigned four = valid >> q & 0xF;
            _mm_storeu_ps(dense + count, _mm_permutevar_ps(_mm_loadu_ps(x + i + q), lanes(lanes_of_four.packed[four])));
            count += std::popcount(four);
        }
    }
    pack_rest(x, invalid, i, to, dense + count, flags);
}

// Each valid day of [from, to) against the packed value n places before its own, which is the
// k-th packed value for the (k + 1)-th valid day from `from` on.
template <bool Rate>
LEDRA_LANES void compare_delayed(const float* x, const std::uint8_t* invalid, int from, int to, const float* earlier,
                                 float* out, std::uint8_t* flags)
{
    int i = from;
    const __m128 zero = _mm_setzero_ps();
    for (; i + 16 <= to; i += 16) {
        const unsigned valid = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i)), _mm_setzero_si128())));
        if (!Rate && valid == 0xFFFF) {
            // Sixteen valid days take the next sixteen earlier values as they stand. (The rate's
            // divisions cost more than the permutes: it gains nothing from this.)
            for (int q = 0; q < 16; q += 8)
                _mm256_storeu_ps(out + i + q,
                                 _mm256_sub_ps(_mm256_loadu_ps(x + i + q), _mm256_loadu_ps(earlier + q)));
            earlier += 16;
            continue;
        }
#pragma GCC unroll 4
        for (int q = 0; q < 16; q += 4) {
            const unsigned four = valid >> q & 0xF;
            const __m128 e = _mm_permutevar_ps(_mm_loadu_ps(earlier), lanes(lanes_of_four.spread[four]));
            const __m128 v = _mm_loadu_ps(x + i + q);
            if constexpr (Rate) {
                _mm_storeu_ps(out + i + q, _mm_div_ps(v, e));
                // An earlier value of 0 has no ratio: rare, so a branch that is seldom taken.
                for (unsigned zeros = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(e, zero))) & four; zeros != 0;
                     zeros &= zeros - 1)
                    flags[i + q + std::countr_zero(zeros)] = 1;
            } else {
                _mm_storeu_ps(out + i + q, _mm_sub_ps(v, e));
            }
            earlier += std::popcount(four);
        }
    }
    compare_rest<Rate>(x, invalid, i, to, earlier, out, flags);
}

// Walk w over the valid days of [from, to), its average in average.
inline void walk_one(const ExpAverageWalk& w, double& average, int from, int to)
{
    const double alpha = w.alpha;
    double a = average;
    for (int i = from; i < to; ++i) {
        if (w.invalid[i] != 0) continue;
        a += alpha * (w.x[i] - a);
        w.out[i] = static_cast<float>(a);
    }
    average = a;
}

// Four walks: each alone up to the first day all four walk, then side by side four days at a
// time over the days they share, then each alone again. A lane's step is the one-series walk's (no
// fused multiply-add in this target, so each operation rounds as there); a missing day keeps the
// lane's average through a choice on the bits rather than a branch.
LEDRA_LANES void four_walks(const ExpAverageWalk* w)
{
    double average[4];
    int shared_from = w[0].from, shared_to = w[0].to;
    for (int s = 0; s < 4; ++s) {
        average[s] = w[s].average;
        shared_from = std::max(shared_from, w[s].from);
        shared_to = std::min(shared_to, w[s].to);
    }
    if (shared_from >= shared_to) {
        for (int s = 0; s < 4; ++s)
            walk_one(w[s], average[s], w[s].from, w[s].to);
        return;
    }
    for (int s = 0; s < 4; ++s)
        walk_one(w[s], average[s], w[s].from, shared_from);
    const FourSeries series{{w[0].x, w[1].x, w[2].x, w[3].x},
                            {w[0].invalid, w[1].invalid, w[2].invalid, w[3].invalid},
                            {w[0].out, w[1].out, w[2].out, w[3].out}};
    const __m256d alpha = _mm256_setr_pd(w[0].alpha, w[1].alpha, w[2].alpha, w[3].alpha);
    __m256d a = _mm256_loadu_pd(average);
    int i = shared_from;
    for (; i + 4 <= shared_to; i += 4) {
        const FourDays days = four_days(series, i);
        __m128 result[4];
        for (int d = 0; d < 4; ++d) {
            const __m256d stepped =
                _mm256_add_pd(a, _mm256_mul_pd(alpha, _mm256_sub_pd(_mm256_cvtps_pd(days.value[d]), a)));
            a = take(wide_lanes(days.valid[d]), stepped, a);
            result[d] = _mm256_cvtpd_ps(a);
        }
        put_four_days(series, i, days, result);
    }
    _mm256_storeu_pd(average, a);
    for (int s = 0; s < 4; ++s)
        walk_one(w[s], average[s], i, w[s].to);
}

// The two passes above eight days at a time, through the permutes across the registers' halves
// (AVX2): half the permutes and counts of the four-day forms. Their stores and loads of eight
// values from a count stay inside the region, the count never passing the days packed.
#define LEDRA_PERMUTES [[gnu::target("avx2,popcnt")]]

LEDRA_PERMUTES inline std::uint32_t valid16(const std::uint8_t* invalid)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid)), _mm_setzero_si128())));
}

LEDRA_PERMUTES inline __m256i eight_lanes(const std::int32_t (&eight)[8])
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(eight));
}

// Packs the valid values of the sixteen days from i to dense + count, copying their flags to flags
// on the way; returns the new count. Sixteen days without a missing one are copied whole. (Days and
// counts in full-width integers here and below: the addresses take them without a widening each.)
LEDRA_PERMUTES inline std::ptrdiff_t pack_sixteen(const float* x, const std::uint8_t* invalid, std::ptrdiff_t i,
                                                  float* dense, std::ptrdiff_t count, std::uint8_t* flags)
{
    // One load of the flags for the copy and the mask: a load after the copy's store would have
    // to wait for it, the store being of bytes that may be any others.
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), f);
    const std::uint32_t valid =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(f, _mm_setzero_si128())));
    if (valid == 0xFFFF) {
        _mm256_storeu_ps(dense + count, _mm256_loadu_ps(x + i));
        _mm256_storeu_ps(dense + count + 8, _mm256_loadu_ps(x + i + 8));
        return count + 16;
    }
    for (int q = 0; q < 16; q += 8) {
        const std::uint32_t eight = valid >> q & 0xFF;
        _mm256_storeu_ps(dense + count, _mm256_permutevar8x32_ps(_mm256_loadu_ps(x + i + q),
                                                                 eight_lanes(lanes_of_eight.packed[eight])));
        count += std::popcount(eight);
    }
    return count;
}

// Each valid day of the sixteen from i against its earlier value, the earlier values of the valid
// ones packed from `earlier` on; returns where those of the days after them begin. Sixteen valid
// days of momentum take the next sixteen as they stand (the rate's divisions cost more than the
// permutes: it gains nothing from that).
template <bool Rate>
LEDRA_PERMUTES inline const float* compare_sixteen(const float* x, const std::uint8_t* invalid, std::ptrdiff_t i,
                                                   const float* earlier, float* out, std::uint8_t* flags)
{
    const std::uint32_t valid = valid16(invalid + i);
    if (!Rate && valid == 0xFFFF) {
        for (int q = 0; q < 16; q += 8)
            _mm256_storeu_ps(out + i + q, _mm256_sub_ps(_mm256_loadu_ps(x + i + q), _mm256_loadu_ps(earlier + q)));
        return earlier + 16;
    }
    for (int q = 0; q < 16; q += 8) {
        const std::uint32_t eight = valid >> q & 0xFF;
        const __m256 e = _mm256_permutevar8x32_ps(_mm256_loadu_ps(earlier), eight_lanes(lanes_of_eight.spread[eight]));
        const __m256 v = _mm256_loadu_ps(x + i + q);
        if constexpr (Rate) {
            _mm256_storeu_ps(out + i + q, _mm256_div_ps(v, e));
            // An earlier value of 0 has no ratio: rare, so a branch that is seldom taken.
            for (std::uint32_t zeros = static_cast<std::uint32_t>(
                                           _mm256_movemask_ps(_mm256_cmp_ps(e, _mm256_setzero_ps(), _CMP_EQ_OQ))) &
                                       eight;
                 zeros != 0; zeros &= zeros - 1)
                flags[i + q + std::countr_zero(zeros)] = 1;
        } else {
            _mm256_storeu_ps(out + i + q, _mm256_sub_ps(v, e));
        }
        earlier += std::popcount(eight);
    }
    return earlier;
}

// The first day from i on whose value in v starts a 32-byte line: loads and stores of eight
// values from there on never straddle two cache lines.
inline int line_aligned(const float* v, int i)
{
    const auto place = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(v + i) / sizeof(float));
    return i + static_cast<int>((0u - place) & 7u);
}

// How many of the `days` (fewer than sixteen) from i are valid.
LEDRA_PERMUTES inline std::ptrdiff_t valid_among(const std::uint8_t* invalid, std::ptrdiff_t i, std::ptrdiff_t days)
{
    return std::popcount(valid16(invalid + i) & ((1u << days) - 1));
}

// A series too short for the walk below: the passes one after the other, sixteen days at a time
// and the rest one at a time.
template <bool Rate>
[[gnu::noinline]] LEDRA_PERMUTES void delayed_eights_short(const float* x, const std::uint8_t* invalid, int begin,
                                                           int from, int to, float* dense, float* out,
                                                           std::uint8_t* flags)
{
    std::ptrdiff_t i = begin, count = 0;
    for (; i + 16 <= to; i += 16)
        count = pack_sixteen(x, invalid, i, dense, count, flags);
    pack_rest(x, invalid, i, to, dense + count, flags);
    const float* earlier = dense;
    std::ptrdiff_t c = from;
    for (; c + 16 <= to; c += 16)
        earlier = compare_sixteen<Rate>(x, invalid, c, earlier, out, flags);
    compare_rest<Rate>(x, invalid, c, to, earlier, out, flags);
}

// Both passes in one walk: the comparison follows the packing sixteen days at a time, at least
// `trail` days behind it, while each day's value and flag are still in the nearest cache. The
// trail keeps the comparison's loads of packed values off the packing's latest stores: a load
// that straddles two stores still on their way waits until they are written. The packing's
// sixteens start where x starts a 32-byte line, the comparison's where out does. The days before
// and after those lines go as one more sixteen that overlaps them, packing or comparing some days
// twice to the same values (a rate's flag of an earlier 0 is set twice alike), rather than one at
// a time.
template <bool Rate>
LEDRA_PERMUTES void delayed_eights(const float* x, const std::uint8_t* invalid, int begin, int from, int to,
                                   float* dense, float* out, std::uint8_t* flags)
{
    constexpr int trail = 64;
    // Enough days for both ends' sixteens and the packing's lead over the comparison.
    if (to - from < 2 * trail) {
        delayed_eights_short<Rate>(x, invalid, begin, from, to, dense, out, flags);
        return;
    }
    std::ptrdiff_t i = line_aligned(x, begin);
    std::ptrdiff_t count = 0;
    if (i > begin) {
        pack_sixteen(x, invalid, begin, dense, 0, flags);
        count = valid_among(invalid, begin, i - begin);
    }
    const std::ptrdiff_t first = line_aligned(out, from);
    for (; i < first + trail; i += 16)
        count = pack_sixteen(x, invalid, i, dense, count, flags);
    const float* earlier = dense;
    if (first > from) {
        compare_sixteen<Rate>(x, invalid, from, earlier, out, flags);
        earlier += valid_among(invalid, from, first - from);
    }
    std::ptrdiff_t c = first;
    for (; i + 16 <= to; i += 16, c += 16) {
        count = pack_sixteen(x, invalid, i, dense, count, flags);
        earlier = compare_sixteen<Rate>(x, invalid, c, earlier, out, flags);
    }
    const std::ptrdiff_t last = to - 16; // the start of the sixteen that ends the series
    if (i < to) pack_sixteen(x, invalid, last, dense, count - valid_among(invalid, last, i - last), flags);
    for (; c + 16 <= to; c += 16)
        earlier = compare_sixteen<Rate>(x, invalid, c, earlier, out, flags);
    if (c < to) compare_sixteen<Rate>(x, invalid, last, earlier - valid_among(invalid, last, c - last), out, flags);
}

#undef LEDRA_PERMUTES

} // namespace

void momentum(const float* x, const std::uint8_t* invalid, int begin, int from, int to, float* dense, float* out,
              std::uint8_t* flags)
{
    if (has_wide_permutes()) {
        delayed_eights<false>(x, invalid, begin, from, to, dense, out, flags);
        return;
    }
    pack_valid(x, invalid, begin, to, dense, flags);
    compare_delayed<false>(x, invalid, from, to, dense, out, flags);
}

void rate_of_change(const float* x, const std::uint8_t* invalid, int begin, int from, int to, float* dense, float* out,
                    std::uint8_t* flags)
{
    if (has_wide_permutes()) {
        delayed_eights<true>(x, invalid, begin, from, to, dense, out, flags);
        return;
    }
    pack_valid(x, invalid, begin, to, dense, flags);
    compare_delayed<true>(x, invalid, from, to, dense, out, flags);
}
void exp_average_walks(const ExpAverageWalk* walks, int count)
{
    int k = 0;
    if (lane_kernels())
        for (; k + 4 <= count; k += 4)
            four_walks(walks + k);
    for (; k < count; ++k) {
        double average = walks[k].average;
        walk_one(walks[k], average, walks[k].from, walks[k].to);
    }
}
#else
void exp_average_walks(const ExpAverageWalk* walks, int count)
{
    for (int k = 0; k < count; ++k) {
        const ExpAverageWalk& w = walks[k];
        double average = w.average;
        for (int i = w.from; i < w.to; ++i) {
            if (w.invalid[i] != 0) continue;
            average += w.alpha * (w.x[i] - average);
            w.out[i] = static_cast<float>(average);
        }
    }
}
void momentum(const float*, const std::uint8_t*, int, int, int, float*, float*, std::uint8_t*) {}
void rate_of_change(const float*, const std::uint8_t*, int, int, int, float*, float*, std::uint8_t*) {}
#endif

} // namespace ledra::detail::lanes
