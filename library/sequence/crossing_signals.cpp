#include <ledra/crossing_signals.h>
#include <ledra/flag_scans.h>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

namespace {

#if defined(__SSE2__)
// Four comparisons at once: all ones in the lanes where it holds (never for a NaN, as one at a time).
inline __m128i holds4(std::less<float>, const float* a, const float* b) {
    return _mm_castps_si128(_mm_cmplt_ps(_mm_loadu_ps(a), _mm_loadu_ps(b)));
}
inline __m128i holds4(std::greater<float>, const float* a, const float* b) {
    return _mm_castps_si128(_mm_cmpgt_ps(_mm_loadu_ps(a), _mm_loadu_ps(b)));
}
// Eight days' comparisons as 16-bit lanes, as the signals are.
template <class Cmp> inline __m128i holds8(const float* a, const float* b) {
    return _mm_packs_epi32(holds4(Cmp(), a, b), holds4(Cmp(), a + 4, b + 4));
}
#endif

} // namespace

// One pass over the days, sixteen at a time: the output's flags (as detail::combine_flags gives
// them), the signals where the comparison holds on the day and not on the day before, and, for a
// valid day after missing ones, the signal against the last valid day (as detail::walk_stretches
// gives them). Separate passes over the day arrays cost more than the work on each day. The
// signal is chosen on the bits: a crossing comes at random on prices, and a branch per day would
// be mispredicted; the day before's comparison is the lane before's, not compared again.
template <class Cmp> int RealCross<Cmp>::set_node(int, int) {
    int from = 0, to = 0;
    if (!this->start_range(from, to)) return -1;
    this->exp_ = 0;
    const float* const a = this->a_.dptr(0);
    const float* const b = this->b_.dptr(0);
    const std::uint8_t* const a_missing = this->a_.invalid_flags();
    const std::uint8_t* const b_missing = this->b_.invalid_flags();
    std::uint8_t* const flags = this->invalid_;
    short* const out = this->values_;
    const short s = signal_;
    auto flag_of = [=](int i) -> std::uint8_t { return a_missing[i] != 0 ? a_missing[i] : b_missing[i] != 0 ? 1 : 0; };
    // The first day both inputs hold has no day before to compare with: the range begins after it.
    int first = from;
    while (first < to && (a_missing[first] | b_missing[first]) != 0)
        ++first;
    if (first >= to) {
        detail::combine_flags(flags, a_missing, b_missing, nullptr, from, to);
        return to - from;
    }
    detail::combine_flags(flags, a_missing, b_missing, nullptr, from, first + 1);
    const int begin = first + 1;
    // A valid day after missing ones compares with the last valid day (there is one: first).
    auto after_missing = [=](int i) {
        int p = i - 2;
        while (flags[p] != 0)
            --p;
        out[i] = Cmp()(a[i], b[i]) && !Cmp()(a[p], b[p]) ? s : short(0);
    };
    int i = begin;
    std::uint32_t before_valid = 1; // of the day before i: first, or a day of the block before
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi8(1);
    const __m128i signal = _mm_set1_epi16(s);
    // The comparison of the day before the block, in the top lane.
    __m128i held_before = _mm_insert_epi16(zero, Cmp()(a[i - 1], b[i - 1]) ? -1 : 0, 7);
    for (; i + 16 <= to; i += 16) {
        const __m128i fa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a_missing + i));
        const __m128i fb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b_missing + i));
        const __m128i a_valid = _mm_cmpeq_epi8(fa, zero);
        const __m128i b_missing_one = _mm_andnot_si128(_mm_cmpeq_epi8(fb, zero), one);
        const __m128i f = _mm_or_si128(fa, _mm_and_si128(a_valid, b_missing_one));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), f);
        const __m128i low = holds8<Cmp>(a + i, b + i), high = holds8<Cmp>(a + i + 8, b + i + 8);
        const __m128i low_before = _mm_or_si128(_mm_slli_si128(low, 2), _mm_srli_si128(held_before, 14));
        const __m128i high_before = _mm_or_si128(_mm_slli_si128(high, 2), _mm_srli_si128(low, 14));
        held_before = high;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_andnot_si128(low_before, low), signal));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8),
                         _mm_and_si128(_mm_andnot_si128(high_before, high), signal));
        const auto valid = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(f, zero)));
        const std::uint32_t starts = valid & ~((valid << 1) | before_valid) & 0xFFFFu;
        before_valid = valid >> 15;
        for (std::uint32_t left = starts; left != 0; left &= left - 1)
            after_missing(i + __builtin_ctz(left));
    }
#endif
    for (; i < to; ++i) {
        flags[i] = flag_of(i);
        out[i] = Cmp()(a[i], b[i]) && !Cmp()(a[i - 1], b[i - 1]) ? s : short(0);
        const std::uint32_t valid = flags[i] == 0;
        if (valid && !before_valid) after_missing(i);
        before_valid = valid;
    }
    this->begin_ = begin;
    return begin < to ? to - begin : -1;
}

template class RealDelta<std::less<float>>;
template class RealDelta<std::greater<float>>;
template class BreakConstant<std::less<float>>;
template class BreakConstant<std::greater<float>>;
template class Reversal<std::less<float>>;
template class Reversal<std::greater<float>>;
template class RealCross<std::less<float>>;
template class RealCross<std::greater<float>>;

BreakOut::BreakOut(RealSequence& x, float a, float b, short s1, short s2)
    : LastNIterator(x), lower_(a), upper_(b), down_signal_(s1), up_signal_(s2) {}

short BreakOut::elem(float const* const w) {
    if (w[0] < lower_) return w[1] >= lower_ ? down_signal_ : short(0);
    return w[0] > upper_ && w[1] <= upper_ ? up_signal_ : short(0);
}

BreakOut2::BreakOut2(RealSequence& x, RealSequence& y, RealSequence& z, short s1, short s2)
    : Last2Iterator3(x, y, z), down_signal_(s1), up_signal_(s2) {}

namespace {

// File-local, so the walk may inline it (an exported member could be replaced by a program).
inline short break_out(float const* const x, float const* const y, float const* const z, short down, short up) {
    if (x[0] < y[0]) return x[1] >= y[1] ? down : short(0);
    return x[0] > z[0] && x[1] <= z[1] ? up : short(0);
}

} // namespace

int BreakOut2::set_node(int, int) {
    const short down = down_signal_, up = up_signal_;
    return walk([down, up](float const* const x, float const* const y, float const* const z) {
        return break_out(x, y, z, down, up);
    });
}

short BreakOut2::elem(float const* const x, float const* const y, float const* const z) {
    return break_out(x, y, z, down_signal_, up_signal_);
}

} // namespace ledra
