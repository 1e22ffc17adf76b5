#include <ledra/crossing_signals.h>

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

// A stretch of days eight at a time: the signal where the comparison holds on the day and not on
// the day before, chosen on the bits. A crossing comes at random on prices, and a branch per day
// would be mispredicted.
template <class Cmp> int RealCross<Cmp>::set_node(int, int) {
    const float* a = this->a_.dptr(0);
    const float* b = this->b_.dptr(0);
    short* out = this->values_;
    const short s = signal_;
    return this->walk_stretches(
        [=](int i, int to) {
#if defined(__SSE2__)
            const __m128i signal = _mm_set1_epi16(s);
            for (; i + 8 <= to; i += 8) {
                const __m128i now = holds8<Cmp>(a + i, b + i), before = holds8<Cmp>(a + i - 1, b + i - 1);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(_mm_andnot_si128(before, now), signal));
            }
#endif
            for (; i < to; ++i)
                out[i] = Cmp()(a[i], b[i]) && !Cmp()(a[i - 1], b[i - 1]) ? s : short(0);
        },
        [=](int i, int p) { out[i] = Cmp()(a[i], b[i]) && !Cmp()(a[p], b[p]) ? s : short(0); });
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
