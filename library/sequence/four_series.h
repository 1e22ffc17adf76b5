#pragma once
// Four series side by side, one a lane of the vector registers, read and written four days at a
// time: the kernels that walk several series' dependent chains together (the exponential
// averages, the MACD lines) take each day's four values in one register and put each day's four
// results back to their series, with a transpose per four days instead of a load and a store per
// series and day. For functions compiled for the 256-bit registers' encoding (AVX).
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace ledra::detail {

#define LEDRA_FOUR_SERIES [[gnu::target("avx,popcnt")]]

struct FourSeries {
    const float* x[4];
    const std::uint8_t* invalid[4];
    float* out[4];
};

// Days i to i + 3 of the four series: value[d] holds day i + d of each series (lane s: series s),
// valid[d] all bits set in the lanes whose day i + d is valid, by_series[s] the same for series s
// over the four days.
struct FourDays {
    __m128 value[4];
    __m128 valid[4];
    __m128 by_series[4];
};

LEDRA_FOUR_SERIES inline FourDays four_days(const FourSeries& s, int i)
{
    FourDays d;
    for (int k = 0; k < 4; ++k)
        d.value[k] = _mm_loadu_ps(s.x[k] + i);
    _MM_TRANSPOSE4_PS(d.value[0], d.value[1], d.value[2], d.value[3]);
    std::uint32_t flags[4];
    for (int k = 0; k < 4; ++k)
        std::memcpy(&flags[k], s.invalid[k] + i, sizeof flags[k]);
    // Byte 4s + d: series s on day i + d, all bits set when valid.
    const __m128i valid = _mm_cmpeq_epi8(_mm_setr_epi32(static_cast<int>(flags[0]), static_cast<int>(flags[1]),
                                                        static_cast<int>(flags[2]), static_cast<int>(flags[3])),
                                         _mm_setzero_si128());
    for (int k = 0; k < 4; ++k) {
        // Each series' byte of day k spread over its lane.
        const char b = static_cast<char>(k);
        const __m128i day =
            _mm_setr_epi8(b, b, b, b, static_cast<char>(4 + b), static_cast<char>(4 + b), static_cast<char>(4 + b),
                          static_cast<char>(4 + b), static_cast<char>(8 + b), static_cast<char>(8 + b),
                          static_cast<char>(8 + b), static_cast<char>(8 + b), static_cast<char>(12 + b),
                          static_cast<char>(12 + b), static_cast<char>(12 + b), static_cast<char>(12 + b));
        d.valid[k] = d.by_series[k] = _mm_castsi128_ps(_mm_shuffle_epi8(valid, day));
    }
    _MM_TRANSPOSE4_PS(d.by_series[0], d.by_series[1], d.by_series[2], d.by_series[3]);
    return d;
}

// A lane mask of four floats as the lane mask of four doubles.
LEDRA_FOUR_SERIES inline __m256d wide_lanes(__m128 lanes)
{
    const __m128i m = _mm_castps_si128(lanes);
    return _mm256_castsi256_pd(_mm256_set_m128i(_mm_unpackhi_epi32(m, m), _mm_unpacklo_epi32(m, m)));
}

// stepped in the lanes set, before in the others: a choice on the bits. (A blend instruction
// would do, but the compiler turns a blend on such a mask into a branch per lane.)
LEDRA_FOUR_SERIES inline __m256d take(__m256d lanes, __m256d stepped, __m256d before)
{
    return _mm256_or_pd(_mm256_and_pd(lanes, stepped), _mm256_andnot_pd(lanes, before));
}

// Puts the results of days i to i + 3 (result[d]: day i + d, lane s: series s) to the valid days
// of each series; a missing day keeps its value.
LEDRA_FOUR_SERIES inline void put_four_days(const FourSeries& s, int i, const FourDays& d, const __m128 (&result)[4])
{
    __m128 r0 = result[0], r1 = result[1], r2 = result[2], r3 = result[3];
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    const __m128 by_series[4] = {r0, r1, r2, r3};
    for (int k = 0; k < 4; ++k)
        _mm_storeu_ps(s.out[k] + i, _mm_blendv_ps(_mm_loadu_ps(s.out[k] + i), by_series[k], d.by_series[k]));
}

} // namespace ledra::detail
#endif
