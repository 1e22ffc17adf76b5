#pragma once
// Scans of invalid flags for walks that take whole stretches of valid positions at once.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra::detail {

// The first position of [from, to) whose flag is 0 when Valid is true, not 0 otherwise; to when
// none is. Inline: walks over short stretches of valid days call it once or twice a stretch.
template <bool Valid> inline int first_of(const std::uint8_t* flags, int from, int to)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; from + 16 <= to; from += 16) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + from));
        int found = _mm_movemask_epi8(_mm_cmpeq_epi8(f, zero));
        if (!Valid) found = ~found & 0xFFFF;
        if (found != 0) return from + __builtin_ctz(static_cast<unsigned>(found));
    }
#endif
    while (from < to && (flags[from] == 0) != Valid)
        ++from;
    return from;
}

// The first position of [from, to) whose flag is 0 (valid), or not 0 (invalid); to when none is.
inline int first_valid(const std::uint8_t* flags, int from, int to)
{
    return first_of<true>(flags, from, to);
}
inline int first_invalid(const std::uint8_t* flags, int from, int to)
{
    return first_of<false>(flags, from, to);
}
// Bit k set when flags[k] is 0, for k from 0 to 15.
inline std::uint32_t valid_mask16(const std::uint8_t* flags)
{
#if defined(__SSE2__)
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(f, _mm_setzero_si128())));
#else
    std::uint32_t mask = 0;
    for (int k = 0; k < 16; ++k)
        mask |= static_cast<std::uint32_t>(flags[k] == 0) << k;
    return mask;
#endif
}

// Calls f(i) for each valid position i of [from, to) whose position before is invalid; the
// position before from counts as valid.
// Sixty-four days a block: the loop over a block's starts ends once a block rather than once in
// every sixteen days, and where it ends cannot be foreseen (missing days fall at random).
template <class F> void for_each_valid_after_invalid(const std::uint8_t* flags, int from, int to, F f)
{
    std::uint64_t before_valid = 1; // of the position before the block
    int block = from;
    for (; block + 64 <= to; block += 64) {
        const std::uint64_t valid = std::uint64_t(valid_mask16(flags + block)) |
                                    std::uint64_t(valid_mask16(flags + block + 16)) << 16 |
                                    std::uint64_t(valid_mask16(flags + block + 32)) << 32 |
                                    std::uint64_t(valid_mask16(flags + block + 48)) << 48;
        const std::uint64_t starts = valid & ~((valid << 1) | before_valid);
        before_valid = valid >> 63;
        for (std::uint64_t left = starts; left != 0; left &= left - 1)
            f(block + __builtin_ctzll(left));
    }
    for (; block + 16 <= to; block += 16) {
        const std::uint32_t valid = valid_mask16(flags + block);
        const std::uint32_t starts = valid & ~((valid << 1) | before_valid) & 0xFFFF;
        before_valid = valid >> 15;
        for (std::uint32_t left = starts; left != 0; left &= left - 1)
            f(block + __builtin_ctz(left));
    }
    for (int i = block; i < to; ++i) {
        const std::uint32_t valid = flags[i] == 0;
        if (valid && !before_valid) f(i);
        before_valid = valid;
    }
}

// The flags of a walk over inputs that must all be valid: the first input's flag where it is
// invalid, else 1 where another input is invalid (c may be null), else 0.
void combine_flags(std::uint8_t* out, const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, int from,
                   int to);

} // namespace ledra::detail
