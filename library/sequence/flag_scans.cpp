/*
 * Merges the day flags of two or three series: a non-zero flag of a is kept as it is, and where a
 * is 0 the result is 1 if b or c is non-zero. A null c is left out. The plain loop finishes the
 * days short of a full sixteen.
 */
#include <ledra/flag_scans.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra::detail {

void combine_flags(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, int from,
                   int to)
{
    int i = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    for (; i + 16 <= to; i += 16) {
        const __m128i fa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i others = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        if (c) others = _mm_or_si128(others, _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i)));
        // Gives 1, not all bits, per flagged byte: a = 0 with b = 4 stores 1, while a = 2 stores
        // 2.
        const __m128i other_missing = _mm_andnot_si128(_mm_cmpeq_epi8(others, zero), one);
        const __m128i a_valid = _mm_cmpeq_epi8(fa, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(fa, _mm_and_si128(a_valid, other_missing)));
    }
#endif
    for (; i < to; ++i) {
        const bool other_missing = b[i] != 0 || (c && c[i] != 0);
        out[i] = a[i] != 0 ? a[i] : other_missing ? 1 : 0;
    }
}

} // namespace ledra::detail
