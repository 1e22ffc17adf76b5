#pragma once
// Windows over the valid values of a series put side by side: the moving sums and the deviations
// gather the valid values of their input into a dense array, sum or measure its windows several
// at a time, and write the results back to the valid days.
#include <ledra/flag_scans.h>
#include <ledra/sequence.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra::detail {

// Whether every sum of up to 8192 of x's valid values is exact in double precision, whatever its
// order: the values are finite, and the largest exponent is at most 15 above the smallest (all
// are multiples of the smallest's last digit, 2^(e - 23), and no sum reaches 2^(e + 53)). 0 adds
// nothing and counts as none. Prices and volumes fall well inside.
bool sums_exactly(const RealSequence& x);
// The same for count values side by side, all counted.
bool sums_exactly(const float* v, int count);

// The valid values of a series side by side, their window sums and other values per window:
// scratch of one thread, reused by every computation on it.
//
// The rule that keeps it sound: a pointer into the scratch lives only inside the computation that
// took dense_windows(), and while it lives no other computation runs on the thread (no inner node
// is computed, no kernel that takes dense_windows() itself is called); such a kernel gets the
// regions it may use as arguments. Otherwise the nested computation overwrites what the pointers
// show.
struct DenseWindows {
    static constexpr int Size = RealSequence::Size;
    // The length of every region: a window's values, with room for the vector loops to run up to
    // sixteen values past them.
    static constexpr int Stride = Size + 16;
    // From the region the sequences come from: a thread's first computation would otherwise
    // fault in the pages it uses one by one.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    alignas(16) float values[Stride];
    alignas(16) double sums[Stride];
    alignas(16) float variances[Stride];

    // Four further regions of Stride doubles, the same memory as eight of Stride floats: floats(2k)
    // and floats(2k + 1) overlay doubles(k), so a computation takes either view of a part, never both.
    double* doubles(int k) { return more_ + k * Stride; }
    float* floats(int k) { return reinterpret_cast<float*>(more_) + k * Stride; }

private:
    alignas(16) double more_[4 * Stride];
};
DenseWindows& dense_windows();

// Every value as it is: what the plain moving sums keep of a value.
struct KeepValue {
    float operator()(float v) const { return v; }
};

// Copies x[s][i, i + length) to to[s][k, k + length) for each of the N series (their values from
// position 0), four values at a time: up to three more are copied past the stretch while the
// series has them, as the dense arrays have room for them. Stretches between missing days are
// short, and a call of memcpy or an exact tail per stretch would cost more than the copy.
template <int N>
inline void copy_stretch(const float* const (&x)[N], int i, int length, float* const (&to)[N], int k)
{
    int j = 0;
#if defined(__SSE2__)
    const int whole = i + length + 3 <= RealSequence::Size ? length : length & ~3;
    for (; j < whole; j += 4)
#pragma GCC unroll 4
        for (int s = 0; s < N; ++s)
            _mm_storeu_ps(to[s] + k + j, _mm_loadu_ps(x[s] + i + j));
#endif
    for (; j < length; ++j)
        for (int s = 0; s < N; ++s)
            to[s][k + j] = x[s][i + j];
}

// The valid values of [from, to) of N series that share their days (invalid) side by side, gathered
// in one walk over the stretches of valid days: x[s] the series' values from position 0,
// to_values[s] with room for Size + 3 values.
template <int N>
int gather_valid_together(const float* const (&x)[N], const std::uint8_t* invalid, int from, int to,
                          float* const (&to_values)[N])
{
    // The addresses in locals: the copies cannot change them, so they stay in registers.
    const float* from_series[N];
    float* into[N];
    for (int s = 0; s < N; ++s) {
        from_series[s] = x[s];
        into[s] = to_values[s];
    }
    int count = 0;
    for (int i = first_valid(invalid, from, to); i < to;) {
        const int stretch_end = first_invalid(invalid, i, to);
        copy_stretch<N>(from_series, i, stretch_end - i, into, count);
        count += stretch_end - i;
        i = first_valid(invalid, stretch_end, to);
    }
    return count;
}

// Calls stretch(k, count, i) for the windows from k on, in order, given to the valid days from
// `first` on: each stretch of valid days i, i + 1, ... takes count windows at once.
template <class Stretch> void to_valid_days(const std::uint8_t* invalid, int first, int to, Stretch stretch)
{
    int k = 0;
    for (int i = first_valid(invalid, first, to); i < to;) {
        const int stretch_end = first_invalid(invalid, i, to);
        stretch(k, stretch_end - i, i);
        k += stretch_end - i;
        i = first_valid(invalid, stretch_end, to);
    }
}

#if defined(__SSE2__)
// sums[0] to sums[3] as floats.
inline __m128 four_as_floats(const double* sums)
{
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(sums)), _mm_cvtpd_ps(_mm_loadu_pd(sums + 2)));
}

// Marks the days of i to i + 3 whose lane of none is set.
inline void flag_lanes(__m128 none, std::uint8_t* flags, int i)
{
    const int lanes = _mm_movemask_ps(none);
    for (int b = 0; lanes >> b != 0; ++b)
        if ((lanes >> b & 1) != 0) flags[i + b] = 1;
}
#endif

// out[k] = sums[k] as a float divided by divisor, for k from 0 to count - 1.
void take_windows(const double* sums, int count, float divisor, float* out);

// sums[k] = v[k - n + 1] + ... + v[k] for k from n - 1 to count - 1, each exact (sums_exactly),
// so formed in any order: four windows at a time from the one before them.
void exact_window_sums(const float* v, int count, int n, double* sums);
// The same sums in the order of a walk that adds each entering value and then takes out the
// leaving one, for values whose sums are not exact.
void walked_window_sums(const float* v, int count, int n, double* sums);

// The first look of sums_exactly on values as they are made, four at a time or one, without
// another pass over them: the exponent fields of the nonzero values (0 adds nothing and counts as
// none). close() when every one is a normal, finite number and the largest exponent is at most 15
// above the smallest: their sums are then exact.
struct ExponentSpan {
#if defined(__SSE2__)
    __m128i low = _mm_set1_epi32(0xFF), high = _mm_setzero_si128();
    void add(__m128 v)
    {
        const __m128i bits = _mm_castps_si128(v);
        const __m128i exponent = _mm_and_si128(_mm_srli_epi32(bits, 23), _mm_set1_epi32(0xFF));
        const __m128i zero = _mm_cmpeq_epi32(_mm_slli_epi32(bits, 1), _mm_setzero_si128());
        // Fields below 2^15: the 16-bit minimum and maximum serve, as SSE2 has them.
        low = _mm_min_epi16(low, _mm_or_si128(exponent, _mm_and_si128(zero, _mm_set1_epi32(0xFF))));
        high = _mm_max_epi16(high, _mm_andnot_si128(zero, exponent));
    }
    // Lanes gathered elsewhere the same way (add), in wider registers folded to four.
    void merge(__m128i lows, __m128i highs)
    {
        low = _mm_min_epi16(low, lows);
        high = _mm_max_epi16(high, highs);
    }
#endif
    std::uint32_t lowest = 0xFF, highest = 0;
    void add(float v)
    {
        if (v == 0.0f) return;
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        const std::uint32_t exponent = bits >> 23 & 0xFF;
        lowest = exponent < lowest ? exponent : lowest;
        highest = exponent > highest ? exponent : highest;
    }
    bool close() const
    {
        std::uint32_t l = lowest, h = highest;
#if defined(__SSE2__)
        alignas(16) std::uint32_t lows[4], highs[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
        _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
        for (int k = 0; k < 4; ++k) {
            l = lows[k] < l ? lows[k] : l;
            h = highs[k] > h ? highs[k] : h;
        }
#endif
        return l > 0 && h < 0xFF && h <= l + 15;
    }
};

// The windows of two series whose sums are exact (sums_exactly) taken at once, without storing
// the sums: out[k - n + 1] = (the window sum of moved, as a float, negated when negate) / (that of
// total, as a float), for k from n - 1 to count - 1. Where a total's sum is 0 none[k - n + 1] is
// 1 and every other window's 0; none is written only when there is such a window: returns whether
// there is.
bool exact_window_quotients(const float* moved, const float* total, int count, int n, bool negate, float* out,
                            std::uint8_t* none);

// The window sums as the walk forms them (walked_window_sums), formed several windows at a time
// when they are exact (sums_exactly), which gives the same sums.
void window_sums(const float* v, int count, int n, double* sums);

// The valid values of the high, low and close side by side when the three share their range and
// days: in v[0] to v[2], the series' own values when no day is missing, else gathered in one walk
// into scratch (three regions of DenseWindows::Stride values, side by side). Their count, or -1
// when the ranges or days differ or the range is empty.
int shared_valid_values(const RealSequence& h, const RealSequence& l, const RealSequence& c, float* scratch,
                        const float* (&v)[3]);

// The valid values of x side by side: x's own values when none is missing, else gathered into
// to_values (a region of DenseWindows::Stride values: gather_all_valid). Their count in count.
const float* valid_values(const RealSequence& x, float* to_values, int& count);

// Whether every value is finite and none is -0: of equal values any is the extreme, bit for bit.
bool plain_extremes(const float* v, int count);
// out[k] = the extreme (sign -1: the highest, 1: the lowest) of v[k - n + 1] to v[k], for k from
// n - 1 to count - 1 (1 <= n <= count), values that are plain_extremes; spans0 and spans1 have
// room for count values each. The moving extremes' windows, side by side.
void window_extremes(const float* v, int count, int n, int sign, float* spans0, float* spans1, float* out);

// The position of the k-th valid value (from 1) from `from` on; there are at least k.
int nth_valid_position(const std::uint8_t* invalid, int from, int k);
int last_valid_position(const std::uint8_t* invalid, int from, int to);

// The valid values of x's range [from, to) side by side in to_values (a region of
// DenseWindows::Stride values: the gather may write up to three values past the count); their
// count. Sixteen days at a time: a block without a missing day is copied whole, any other without
// a branch per day.
int gather_all_valid(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values);
// gather_all_valid, and in exact whether the values gathered sum exactly (sums_exactly): in the
// same pass where the wide kernels serve.
int gather_exactly(const float* x, const std::uint8_t* invalid, int from, int to, float* to_values, bool& exact);
// The other way: dense[0], dense[1], ... to the valid days of [from, to) in order; the missing
// days keep what they hold.
void scatter_to_valid(const float* dense, const std::uint8_t* invalid, int from, int to, float* out);

// The windows of exact_window_sums taken at once, each sum as a float divided by divisor (as
// take_windows) into out[k - n + 1], without storing the sums; returns the last window's sum.
double exact_windows_taken(const float* v, int count, int n, float divisor, float* out);

} // namespace ledra::detail
