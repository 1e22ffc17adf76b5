#include <ledra/crossing_signals.h>
#include <ledra/flag_scans.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Sixteen days of a map of days, day d being bit d % 64 of word d / 64: the piece of days from 16k.
inline void store_piece(std::uint64_t* words, int k, std::uint32_t days16) {
    if constexpr (std::endian::native == std::endian::little) {
        const auto piece = static_cast<std::uint16_t>(days16);
        std::memcpy(reinterpret_cast<unsigned char*>(words) + 2 * k, &piece, sizeof piece);
    } else {
        const int shift = 16 * (k & 3);
        std::uint64_t& word = words[k >> 2];
        word = (word & ~(std::uint64_t{0xFFFF} << shift)) | (std::uint64_t{days16 & 0xFFFFu} << shift);
    }
}

} // namespace

// One pass over the days, sixteen at a time: the output's flags (as detail::combine_flags gives
// them), the signals where the comparison holds on the day and not on the day before, and, for a
// valid day after missing ones, the signal against the last valid day (as detail::walk_stretches
// gives them). Separate passes over the day arrays cost more than the work on each day. The
// signal is chosen on the bits: a crossing comes at random on prices, and a branch per day would
// be mispredicted; the day before's comparison is the lane before's, not compared again.
// The days it signals on go into a map while the signals are still in registers, for the position
// managers that read it (a scan of the stored signals would load them all again).
template <class Cmp> int RealCross<Cmp>::set_node(int, int) {
    this->listed_ = false;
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
    std::uint64_t* const days = signal_days_.words;
    auto flag_of = [=](int i) -> std::uint8_t { return a_missing[i] != 0 ? a_missing[i] : b_missing[i] != 0 ? 1 : 0; };
    // The first day both inputs hold has no day before to compare with: the range begins after it.
    int first = from;
    while (first < to && (a_missing[first] | b_missing[first]) != 0)
        ++first;
    if (first >= to) {
        // No day holds a value: none signals.
        detail::combine_flags(flags, a_missing, b_missing, nullptr, from, to);
        std::fill(days + (from >> 6), days + ((to - 1) >> 6) + 1, std::uint64_t{0});
        signal_days_.from = from;
        signal_days_.to = to;
        this->listed_ = true;
        return to - from;
    }
    detail::combine_flags(flags, a_missing, b_missing, nullptr, from, first + 1);
    const int begin = first + 1;
    this->begin_ = begin;
    if (begin >= to) return -1;
    // A valid day after missing ones compares with the last valid day (there is one: first).
    // Whether it signals.
    auto after_missing = [=](int i) {
        int p = i - 2;
        while (flags[p] != 0)
            --p;
        out[i] = Cmp()(a[i], b[i]) && !Cmp()(a[p], b[p]) ? s : short(0);
        return out[i] != 0;
    };
    std::uint32_t before_valid = 1; // of the day before the next one: first, or a day taken before
    // Days [i, stop) of one sixteen-day piece of the map's words taken one at a time; returns the
    // days of them that signal, day d as bit d % 16.
    auto one_by_one = [&](int i, int stop) {
        std::uint32_t on = 0;
        for (int d = i; d < stop; ++d) {
            flags[d] = flag_of(d);
            out[d] = Cmp()(a[d], b[d]) && !Cmp()(a[d - 1], b[d - 1]) ? s : short(0);
            const std::uint32_t valid = flags[d] == 0;
            if (valid && !before_valid) after_missing(d);
            on |= static_cast<std::uint32_t>(valid && out[d] != 0) << (d & 15);
            before_valid = valid;
        }
        return on;
    };
    // The blocks of sixteen days start where the map's pieces of sixteen do, so that each block
    // stores its signal days as one piece: the days before the first such start, one at a time.
    int i = begin;
    if ((i & 15) != 0) {
        const int stop = std::min((i | 15) + 1, to);
        store_piece(days, i >> 4, one_by_one(i, stop));
        i = stop;
    }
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
        const __m128i low_crossed = _mm_andnot_si128(low_before, low);
        const __m128i high_crossed = _mm_andnot_si128(high_before, high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(low_crossed, signal));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_and_si128(high_crossed, signal));
        const auto valid = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(f, zero)));
        std::uint32_t on =
            valid & static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(low_crossed, high_crossed)));
        const std::uint32_t starts = valid & ~((valid << 1) | before_valid) & 0xFFFFu;
        before_valid = valid >> 15;
        for (std::uint32_t left = starts; left != 0; left &= left - 1) {
            const int k = __builtin_ctz(left);
            on = (on & ~(1u << k)) | (static_cast<std::uint32_t>(after_missing(i + k)) << k);
        }
        store_piece(days, i >> 4, on);
    }
#endif
    for (; i < to; i += 16)
        store_piece(days, i >> 4, one_by_one(i, std::min(i + 16, to)));
    // A signal of 0 is no signal, though the crossings are there.
    if (s == 0) std::fill(days + (begin >> 6), days + ((to - 1) >> 6) + 1, std::uint64_t{0});
    signal_days_.from = begin;
    signal_days_.to = to;
    this->listed_ = true;
    return to - begin;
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
