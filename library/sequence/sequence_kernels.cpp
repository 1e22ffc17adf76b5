/*
 * Does arithmetic on runs of float or short values, where a parallel array of flag bytes marks a
 * position as valid (0) or not (anything else). Operations on one series change only valid
 * positions; those on two series compute the whole range, and an element with no defined result,
 * such as the root of a negative, gets its flag set. The operations come in a scalar and a vector
 * set, the vector one handing leftover ends and what SSE2 lacks to the scalar code. The shifts
 * move values between valid positions and narrow begin or end to match.
 */
#include <ledra/sequence_kernels.h>

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

namespace {

using std::uint8_t;

// 16-bit results wrap, as the vector instructions do.
inline short wrap16(int x) { return static_cast<short>(static_cast<std::uint16_t>(x)); }

// Flagged positions keep their old value, so f never sees one, and the flags themselves are not
// changed. An empty range, with from at or past to, does nothing.
template <class T, class F> void each_valid(T* v, const uint8_t* inv, int from, int to, F f)
{
    for (int i = from; i < to; ++i) {
        if (inv[i] == 0) v[i] = f(v[i]);
    }
}

// Rounds down, so 15 gives 3 and 16 gives 4; a double holds every short exactly, so perfect
// squares do not slip to the number below. A negative x has no root to convert, so callers flag it
// before they get here.
short integer_square_root(short x) { return static_cast<short>(std::sqrt(static_cast<double>(x))); }

// Counts how often x can be divided by 10 before it drops below 10, which is the logarithm rounded
// down: 999 goes to 99 and then 9, giving 2. Zero and negatives would give 0 as well, so callers
// flag them first.
short integer_log10(short x)
{
    short digits = 0;
    while (x >= 10) {
        x = static_cast<short>(x / 10);
        ++digits;
    }
    return digits;
}

// Size of the position array each shift keeps on the stack. The scan that fills it has no limit of
// its own, so a range given to a shift must not hold more valid positions than this.
constexpr int Positions = 8192;

// Declared ahead because the two shifts call each other when n is negative.
template <class K, class T> void shift_forward_by(T* v, const uint8_t* inv, int& begin, int& end, int n);

// The shifts walk the valid positions that the kernel set finds, so the vector form differs only
// in how it scans the flags.
template <class K, class T> void shift_backward_by(T* v, const uint8_t* inv, int& begin, int& end, int n)
{
    // The k-th valid position takes the value found n valid places before it; flagged positions in
    // between are neither read nor written. With valid positions 2, 3, 5, 6 and n = 1, v[6], v[5]
    // and v[3] take the values of v[5], v[3] and v[2], and begin becomes 3.
    if (n == 0) return;
    if (n < 0) {
        // -n would overflow for the smallest int, so n is cut at -Positions first. That changes no
        // result, since a range of at most Positions valid values is already used up by a shift
        // that long.
        shift_forward_by<K>(v, inv, begin, end, n < -Positions ? Positions : -n);
        return;
    }
    int positions[Positions];
    // An empty range is not scanned, and like one without valid positions it leaves begin and end
    // as they are.
    int m = begin < end ? K::valid_positions(inv, begin, end, positions) : 0;
    if (m == 0) return;
    if (m <= n) {
        // No valid position has a source this far back, so begin moves past the last of them and
        // the range is left without any. The values are not touched.
        begin = positions[m - 1] + 1;
        return;
    }
    // Runs from the high end down because each source lies below its target: going up would
    // overwrite values still to be read.
    for (int k = m - 1; k >= n; --k) v[positions[k]] = v[positions[k - n]];
    // The first n valid positions have no source and still hold their old values, so they are cut
    // from the range.
    begin = positions[n - 1] + 1;
}

template <class K, class T> void shift_forward_by(T* v, const uint8_t* inv, int& begin, int& end, int n)
{
    // Mirror image of the backward shift: with valid positions 2, 3, 5, 6 and n = 1, v[2], v[3]
    // and v[5] take the values of v[3], v[5] and v[6]. The last n valid positions have no source,
    // so end becomes 6 and cuts them off.
    if (n == 0) return;
    if (n < 0) {
        shift_backward_by<K>(v, inv, begin, end, n < -Positions ? Positions : -n);
        return;
    }
    int positions[Positions];
    int m = begin < end ? K::valid_positions(inv, begin, end, positions) : 0;
    if (m == 0) return;
    if (m <= n) {
        // end is exclusive, so setting it to the first valid position leaves none in the range.
        end = positions[0];
        return;
    }
    // Runs upward here, as each source lies above its target and must be read before it is
    // overwritten.
    for (int k = 0; k < m - n; ++k) v[positions[k]] = v[positions[k + n]];
    end = positions[m - n];
}

} // namespace

// ---- one position at a time ----

void ScalarKernels::add_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    each_valid(v, inv, from, to, [c](float x) { return x + c; });
}
void ScalarKernels::subtract_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    each_valid(v, inv, from, to, [c](float x) { return x - c; });
}
void ScalarKernels::multiply_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    each_valid(v, inv, from, to, [c](float x) { return x * c; });
}
void ScalarKernels::divide_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    // A c of 0 is not tested: the float division then gives infinity or NaN, and the flags,
    // read-only here, stay as they were.
    each_valid(v, inv, from, to, [c](float x) { return x / c; });
}
void ScalarKernels::abs(float* v, const uint8_t* inv, int from, int to)
{
    each_valid(v, inv, from, to, [](float x) { return std::fabs(x); });
}
void ScalarKernels::negate(float* v, const uint8_t* inv, int from, int to)
{
    each_valid(v, inv, from, to, [](float x) { return -x; });
}
void ScalarKernels::square(float* v, const uint8_t* inv, int from, int to)
{
    each_valid(v, inv, from, to, [](float x) { return x * x; });
}
// A negative value gets its flag set and stays in place unchanged. A NaN fails the comparison, so
// it goes through the root and remains a NaN without a flag.
void ScalarKernels::square_root(float* v, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (inv[i] != 0) continue;
        if (v[i] < 0.0f)
            inv[i] = 1;
        else
            v[i] = std::sqrt(v[i]);
    }
}
// Zero is flagged along with the negatives, since its logarithm would be minus infinity.
void ScalarKernels::log10(float* v, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (inv[i] != 0) continue;
        if (v[i] <= 0.0f)
            inv[i] = 1;
        else
            v[i] = std::log10(v[i]);
    }
}
// Takes no flags, so positions flagged in either series are computed too; or_flags is the separate
// step that merges the flags of two series.
void ScalarKernels::add(float* a, const float* b, int from, int to)
{
    for (int i = from; i < to; ++i) a[i] = a[i] + b[i];
}
void ScalarKernels::subtract(float* a, const float* b, int from, int to)
{
    for (int i = from; i < to; ++i) a[i] = a[i] - b[i];
}
void ScalarKernels::multiply(float* a, const float* b, int from, int to)
{
    for (int i = from; i < to; ++i) a[i] = a[i] * b[i];
}
// The division is done even where b is 0, so a holds infinity or NaN there and only the flag marks
// it as unusable. A flag that is already set is never cleared.
void ScalarKernels::divide(float* a, const float* b, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (b[i] == 0.0f) inv[i] = 1;
        a[i] = a[i] / b[i];
    }
}
// Gives the share lost in going from a to b: a = 100 and b = 80 give about 0.2. Here a is the
// divisor, so it is a that is tested for 0.
void ScalarKernels::drop_rate(float* a, const float* b, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (a[i] == 0.0f) inv[i] = 1;
        a[i] = 1.0f - b[i] / a[i];
    }
}

void ScalarKernels::add_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    // The sum is worked out as an int and then cut to 16 bits: 32767 + 1 comes out as -32768.
    each_valid(v, inv, from, to, [c](short x) { return wrap16(x + c); });
}
void ScalarKernels::subtract_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    each_valid(v, inv, from, to, [c](short x) { return wrap16(x - c); });
}
void ScalarKernels::multiply_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    // The product of two shorts fits an int, so only the cut to 16 bits can lose anything: 200 *
    // 200 = 40000 becomes -25536.
    each_valid(v, inv, from, to, [c](short x) { return wrap16(x * c); });
}
void ScalarKernels::divide_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    // Integer division by 0 is undefined, so the whole call does nothing then: values and flags
    // both stay as they are.
    if (c == 0) return;
    // The quotient is rounded toward zero, and -32768 / -1 = 32768 wraps back to -32768.
    each_valid(v, inv, from, to, [c](short x) { return wrap16(x / c); });
}
void ScalarKernels::abs(short* v, const uint8_t* inv, int from, int to)
{
    each_valid(v, inv, from, to, [](short x) { return wrap16(x < 0 ? -x : x); });
}
void ScalarKernels::negate(short* v, const uint8_t* inv, int from, int to)
{
    each_valid(v, inv, from, to, [](short x) { return wrap16(-x); });
}
void ScalarKernels::square(short* v, const uint8_t* inv, int from, int to)
{
    each_valid(v, inv, from, to, [](short x) { return wrap16(x * x); });
}
void ScalarKernels::square_root(short* v, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (inv[i] != 0) continue;
        if (v[i] < 0)
            inv[i] = 1;
        else
            v[i] = integer_square_root(v[i]);
    }
}
// Values from 1 to 9 become 0, which is an ordinary valid result; only the flag tells a failed
// position apart.
void ScalarKernels::log10(short* v, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (inv[i] != 0) continue;
        if (v[i] <= 0)
            inv[i] = 1;
        else
            v[i] = integer_log10(v[i]);
    }
}
void ScalarKernels::add(short* a, const short* b, int from, int to)
{
    for (int i = from; i < to; ++i) a[i] = wrap16(a[i] + b[i]);
}
void ScalarKernels::subtract(short* a, const short* b, int from, int to)
{
    for (int i = from; i < to; ++i) a[i] = wrap16(a[i] - b[i]);
}
void ScalarKernels::multiply(short* a, const short* b, int from, int to)
{
    for (int i = from; i < to; ++i) a[i] = wrap16(a[i] * b[i]);
}
// Unlike the float form, this leaves a unchanged where the divisor is 0, because an integer
// division by 0 must not be carried out at all.
void ScalarKernels::divide(short* a, const short* b, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (b[i] == 0)
            inv[i] = 1;
        else
            a[i] = wrap16(a[i] / b[i]);
    }
}
// b / a is rounded toward zero before the subtraction, so the rate is a whole number: a = 10 and b
// = 35 give 1 - 3 = -2.
void ScalarKernels::drop_rate(short* a, const short* b, uint8_t* inv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (a[i] == 0)
            inv[i] = 1;
        else
            a[i] = wrap16(1 - b[i] / a[i]);
    }
}

// A position comes out valid only when both flags are 0. Each output byte is written after its two
// inputs are read, so out may be a or b itself.
void ScalarKernels::or_flags(uint8_t* out, const uint8_t* a, const uint8_t* b, int from, int to)
{
    for (int i = from; i < to; ++i) out[i] = static_cast<uint8_t>(a[i] | b[i]);
}

// Writes indexes counted from the start of inv, not from from, and returns how many there are.
// They come in rising order, which the shifts rely on, and out needs room for up to to - from of
// them.
int ScalarKernels::valid_positions(const uint8_t* inv, int from, int to, int* out)
{
    int m = 0;
    for (int i = from; i < to; ++i) {
        if (inv[i] == 0) out[m++] = i;
    }
    return m;
}

void ScalarKernels::shift_backward(float* v, const uint8_t* inv, int& begin, int& end, int n)
{
    // Passing the class itself as K makes the shared shift code scan with this set's
    // valid_positions.
    shift_backward_by<ScalarKernels>(v, inv, begin, end, n);
}
void ScalarKernels::shift_forward(float* v, const uint8_t* inv, int& begin, int& end, int n)
{
    shift_forward_by<ScalarKernels>(v, inv, begin, end, n);
}
void ScalarKernels::shift_backward(short* v, const uint8_t* inv, int& begin, int& end, int n)
{
    shift_backward_by<ScalarKernels>(v, inv, begin, end, n);
}
void ScalarKernels::shift_forward(short* v, const uint8_t* inv, int& begin, int& end, int n)
{
    shift_forward_by<ScalarKernels>(v, inv, begin, end, n);
}

// ---- sixteen bytes at a time ----

#if defined(__SSE2__)

namespace {

// All-ones lanes where the flag is 0, for the four floats from inv[0].
inline __m128 valid_mask4(const uint8_t* inv)
{
    std::int32_t bytes;
    // Copying reads exactly four bytes from any address, where a load through a cast pointer would
    // need alignment and break the aliasing rules.
    std::memcpy(&bytes, inv, sizeof bytes);
    const __m128i zero = _mm_setzero_si128();
    // Each flag byte is widened with zeros to 32 bits so that it lines up with its float: flags 0,
    // 1, 0, 0 give lanes on, off, on, on.
    __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    return _mm_castsi128_ps(_mm_cmpeq_epi32(wide, zero));
}

// All-ones lanes where the flag is 0, for the eight shorts from inv[0].
inline __m128i valid_mask8(const uint8_t* inv)
{
    const __m128i zero = _mm_setzero_si128();
    // Loads just the eight flag bytes, with no alignment needed, and widens each to the 16 bits of
    // its short.
    __m128i wide = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(inv)), zero);
    return _mm_cmpeq_epi16(wide, zero);
}

// Picks bit by bit, as SSE2 has no blend instruction of its own. Each lane of the mask must
// therefore be all ones or all zeros, or the bits of the two values would mix.
inline __m128 blend(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

inline __m128i blend(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Runs an operation on the valid positions of [from, to): whole aligned vectors through vec, the
// partial vectors at either end through one, so the result is that of the scalar loop.
template <int Lanes, class T, class Vec, class One>
void valid_stretch(T* v, const uint8_t* inv, int from, int to, Vec vec, One one)
{
    // This loop lines up the index, not the address, so v itself must start on a 16-byte boundary
    // for the aligned loads in vec. With Lanes = 4, from = 3 and to = 14, position 3 goes through
    // one, 4 to 11 through two vectors, and 12 and 13 through one again.
    int i = from;
    for (; i < to && (i % Lanes) != 0; ++i) {
        if (inv[i] == 0) v[i] = one(v[i]);
    }
    // The flags are not looked at here: vec gets them and has to keep the flagged lanes itself.
    for (; i + Lanes <= to; i += Lanes) vec(v + i, inv + i);
    for (; i < to; ++i) {
        if (inv[i] == 0) v[i] = one(v[i]);
    }
}

// op runs on all four lanes, flagged ones included, and the blend then puts the old x back where
// the flag is set. op and one must agree on every value, or a result would depend on where in the
// range it lies.
template <class Op, class One> void float_unary(float* v, const uint8_t* inv, int from, int to, Op op, One one)
{
    valid_stretch<4>(
        v, inv, from, to,
        [op](float* p, const uint8_t* f) {
            __m128 x = _mm_load_ps(p);
            _mm_store_ps(p, blend(valid_mask4(f), op(x), x));
        },
        one);
}

template <class Op, class One> void short_unary(short* v, const uint8_t* inv, int from, int to, Op op, One one)
{
    valid_stretch<8>(
        v, inv, from, to,
        [op](short* p, const uint8_t* f) {
            __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
            _mm_store_si128(reinterpret_cast<__m128i*>(p), blend(valid_mask8(f), op(x), x));
        },
        one);
}

// There is no scalar head or tail: a + from and b + from must lie on 16-byte boundaries, and the
// last vector may reach past to, so both arrays need room up to its end. from = 0 and to = 6
// rewrites a[0] to a[7].
template <class Op> void float_binary(float* a, const float* b, int from, int to, Op op)
{
    for (int i = from; i < to; i += 4) _mm_store_ps(a + i, op(_mm_load_ps(a + i), _mm_load_ps(b + i)));
}

template <class Op> void short_binary(short* a, const short* b, int from, int to, Op op)
{
    // Needs the same alignment and spare room as float_binary, but in steps of eight: from = 0 and
    // to = 10 rewrites up to a[15].
    for (int i = from; i < to; i += 8) {
        __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_store_si128(reinterpret_cast<__m128i*>(a + i), op(x, y));
    }
}

// Sets the flags of the four lanes whose bit is set in a _mm_movemask_ps result.
inline void flag_lanes(uint8_t* inv, int bits)
{
    // Bit k stands for lane k, so bits = 5 flags inv[0] and inv[2]. The other flags are left
    // alone, not cleared.
    for (int k = 0; k < 4; ++k) {
        if ((bits >> k) & 1) inv[k] = 1;
    }
}

// Just the top bit of each float, which holds its sign. Clearing it gives the absolute value and
// flipping it the negative, with no comparison, so zeros and infinities need no special case.
inline __m128 sign_bit() { return _mm_castsi128_ps(_mm_set1_epi32(static_cast<int>(0x80000000u))); }

} // namespace

void VectorKernels::add_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    // The constant is used in two forms: k for whole vectors and c for the single positions at
    // either end.
    const __m128 k = _mm_set1_ps(c);
    float_unary(v, inv, from, to, [k](__m128 x) { return _mm_add_ps(x, k); }, [c](float x) { return x + c; });
}
void VectorKernels::subtract_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    const __m128 k = _mm_set1_ps(c);
    float_unary(v, inv, from, to, [k](__m128 x) { return _mm_sub_ps(x, k); }, [c](float x) { return x - c; });
}
void VectorKernels::multiply_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    const __m128 k = _mm_set1_ps(c);
    float_unary(v, inv, from, to, [k](__m128 x) { return _mm_mul_ps(x, k); }, [c](float x) { return x * c; });
}
void VectorKernels::divide_constant(float* v, const uint8_t* inv, int from, int to, float c)
{
    const __m128 k = _mm_set1_ps(c);
    float_unary(v, inv, from, to, [k](__m128 x) { return _mm_div_ps(x, k); }, [c](float x) { return x / c; });
}
void VectorKernels::abs(float* v, const uint8_t* inv, int from, int to)
{
    float_unary(v, inv, from, to, [](__m128 x) { return _mm_andnot_ps(sign_bit(), x); },
                [](float x) { return std::fabs(x); });
}
void VectorKernels::negate(float* v, const uint8_t* inv, int from, int to)
{
    float_unary(v, inv, from, to, [](__m128 x) { return _mm_xor_ps(sign_bit(), x); }, [](float x) { return -x; });
}
void VectorKernels::square(float* v, const uint8_t* inv, int from, int to)
{
    float_unary(v, inv, from, to, [](__m128 x) { return _mm_mul_ps(x, x); }, [](float x) { return x * x; });
}
void VectorKernels::square_root(float* v, uint8_t* inv, int from, int to)
{
    // Rounds from up to a multiple of 4, as 5 to 8, so that the vector loop starts aligned if v
    // does. When the range ends sooner, as in 5 to 7, head is cut to 7 and the first scalar call
    // does all the work.
    int head = (from + 3) & ~3;
    if (head > to) head = to;
    ScalarKernels::square_root(v, inv, from, head);
    const __m128 zero = _mm_setzero_ps();
    int i = head;
    for (; i + 4 <= to; i += 4) {
        __m128 x = _mm_load_ps(v + i);
        __m128 valid = valid_mask4(inv + i);
        __m128 negative = _mm_and_ps(valid, _mm_cmplt_ps(x, zero));
        flag_lanes(inv + i, _mm_movemask_ps(negative));
        // The root of a negative lane would be NaN, so the blend keeps the old value there, as it
        // does for lanes flagged before. This matches what the scalar loop leaves behind.
        _mm_store_ps(v + i, blend(_mm_andnot_ps(negative, valid), _mm_sqrt_ps(x), x));
    }
    ScalarKernels::square_root(v, inv, i, to);
}
void VectorKernels::log10(float* v, uint8_t* inv, int from, int to)
{
    // SSE2 has no logarithm.
    ScalarKernels::log10(v, inv, from, to);
}
void VectorKernels::add(float* a, const float* b, int from, int to)
{
    float_binary(a, b, from, to, [](__m128 x, __m128 y) { return _mm_add_ps(x, y); });
}
void VectorKernels::subtract(float* a, const float* b, int from, int to)
{
    float_binary(a, b, from, to, [](__m128 x, __m128 y) { return _mm_sub_ps(x, y); });
}
void VectorKernels::multiply(float* a, const float* b, int from, int to)
{
    float_binary(a, b, from, to, [](__m128 x, __m128 y) { return _mm_mul_ps(x, y); });
}
void VectorKernels::divide(float* a, const float* b, uint8_t* inv, int from, int to)
{
    // Zero divisors are found with a compare mask: the compiler does not keep the floating-point
    // exception flags reliable enough to test them instead.
    const __m128 zero = _mm_setzero_ps();
    // Works in whole vectors like float_binary, and may also set flags in lanes past to, so inv
    // needs the same spare room as a and b.
    for (int i = from; i < to; i += 4) {
        __m128 y = _mm_load_ps(b + i);
        flag_lanes(inv + i, _mm_movemask_ps(_mm_cmpeq_ps(y, zero)));
        // Lanes with a zero divisor are divided as well, leaving the same infinity or NaN as the
        // scalar form.
        _mm_store_ps(a + i, _mm_div_ps(_mm_load_ps(a + i), y));
    }
}
void VectorKernels::drop_rate(float* a, const float* b, uint8_t* inv, int from, int to)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    for (int i = from; i < to; i += 4) {
        // The old a is the divisor and is loaded once, before the store at the end of the step
        // replaces it.
        __m128 x = _mm_load_ps(a + i);
        flag_lanes(inv + i, _mm_movemask_ps(_mm_cmpeq_ps(x, zero)));
        _mm_store_ps(a + i, _mm_sub_ps(one, _mm_div_ps(_mm_load_ps(b + i), x)));
    }
}

void VectorKernels::add_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    const __m128i k = _mm_set1_epi16(c);
    short_unary(v, inv, from, to, [k](__m128i x) { return _mm_add_epi16(x, k); },
                [c](short x) { return wrap16(x + c); });
}
void VectorKernels::subtract_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    const __m128i k = _mm_set1_epi16(c);
    short_unary(v, inv, from, to, [k](__m128i x) { return _mm_sub_epi16(x, k); },
                [c](short x) { return wrap16(x - c); });
}
void VectorKernels::multiply_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    const __m128i k = _mm_set1_epi16(c);
    // The multiply keeps the low 16 bits of each product, which is the same cut that wrap16 makes.
    short_unary(v, inv, from, to, [k](__m128i x) { return _mm_mullo_epi16(x, k); },
                [c](short x) { return wrap16(x * c); });
}
void VectorKernels::divide_constant(short* v, const uint8_t* inv, int from, int to, short c)
{
    // SSE2 has no integer division.
    ScalarKernels::divide_constant(v, inv, from, to, c);
}
void VectorKernels::abs(short* v, const uint8_t* inv, int from, int to)
{
    // max(x, -x) leaves -32768 as it is, as the wrapping scalar form does.
    short_unary(v, inv, from, to, [](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); },
                [](short x) { return wrap16(x < 0 ? -x : x); });
}
void VectorKernels::negate(short* v, const uint8_t* inv, int from, int to)
{
    short_unary(v, inv, from, to, [](__m128i x) { return _mm_sub_epi16(_mm_setzero_si128(), x); },
                [](short x) { return wrap16(-x); });
}
void VectorKernels::square(short* v, const uint8_t* inv, int from, int to)
{
    short_unary(v, inv, from, to, [](__m128i x) { return _mm_mullo_epi16(x, x); },
                [](short x) { return wrap16(x * x); });
}
// SSE2 has no square root or logarithm for integers either, so both go to the scalar loops.
void VectorKernels::square_root(short* v, uint8_t* inv, int from, int to) { ScalarKernels::square_root(v, inv, from, to); }
void VectorKernels::log10(short* v, uint8_t* inv, int from, int to) { ScalarKernels::log10(v, inv, from, to); }
void VectorKernels::add(short* a, const short* b, int from, int to)
{
    short_binary(a, b, from, to, [](__m128i x, __m128i y) { return _mm_add_epi16(x, y); });
}
void VectorKernels::subtract(short* a, const short* b, int from, int to)
{
    short_binary(a, b, from, to, [](__m128i x, __m128i y) { return _mm_sub_epi16(x, y); });
}
void VectorKernels::multiply(short* a, const short* b, int from, int to)
{
    short_binary(a, b, from, to, [](__m128i x, __m128i y) { return _mm_mullo_epi16(x, y); });
}
void VectorKernels::divide(short* a, const short* b, uint8_t* inv, int from, int to)
{
    // Every divisor of each vector is tested: lanes with a divisor of 0 are flagged, never divided.
    const __m128i zero = _mm_setzero_si128();
    for (int i = from; i < to; i += 8) {
        __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(b + i));
        // The mask has one bit per byte and so two per short: a zero divisor in lane 3 sets bits 6
        // and 7, and the loop below tests the lower one of each pair.
        int zeros = _mm_movemask_epi8(_mm_cmpeq_epi16(y, zero));
        for (int k = 0; k < 8; ++k) {
            if ((zeros >> (2 * k)) & 1)
                inv[i + k] = 1;
            else
                a[i + k] = wrap16(a[i + k] / b[i + k]);
        }
    }
}
void VectorKernels::drop_rate(short* a, const short* b, uint8_t* inv, int from, int to)
{
    const __m128i zero = _mm_setzero_si128();
    for (int i = from; i < to; i += 8) {
        __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(a + i));
        // The zero test covers all eight lanes before the loop writes any of them, since a is both
        // the divisor and the output.
        int zeros = _mm_movemask_epi8(_mm_cmpeq_epi16(x, zero));
        for (int k = 0; k < 8; ++k) {
            if ((zeros >> (2 * k)) & 1)
                inv[i + k] = 1;
            else
                a[i + k] = wrap16(1 - b[i + k] / a[i + k]);
        }
    }
}

void VectorKernels::or_flags(uint8_t* out, const uint8_t* a, const uint8_t* b, int from, int to)
{
    int i = from;
    // These loads and stores need no alignment, so the flag arrays may start anywhere. The last
    // positions, at most 15, go to the scalar loop, so nothing past to is touched.
    for (; i + 16 <= to; i += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(x, y));
    }
    ScalarKernels::or_flags(out, a, b, i, to);
}

int VectorKernels::valid_positions(const uint8_t* inv, int from, int to, int* out)
{
    const __m128i zero = _mm_setzero_si128();
    int m = 0;
    int i = from;
    for (; i + 16 <= to; i += 16) {
        // Bit k of valid is set when inv[i + k] is 0.
        int valid = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(inv + i)), zero));
        if (valid == 0) continue;
        // A block with no flag set is copied out as sixteen consecutive indexes, which saves the
        // bit search below.
        if (valid == 0xffff) {
            for (int k = 0; k < 16; ++k) out[m++] = i + k;
            continue;
        }
        // Takes the lowest set bit each time round, so positions come out rising: i = 32 and valid
        // = 20, with bits 2 and 4 set, give 34 and then 36. The loop test also keeps 0 away from
        // __builtin_ctz, which is undefined for it.
        while (valid != 0) {
            out[m++] = i + __builtin_ctz(static_cast<unsigned>(valid));
            valid &= valid - 1;
        }
    }
    // The tail is appended after the m positions found so far, and its count is added to them.
    return m + ScalarKernels::valid_positions(inv, i, to, out + m);
}

#else

// Without SSE2 the vector set runs the scalar loops.
#define LEDRA_FORWARD(ret, name, params, args)                                                                         \
    ret VectorKernels::name params { return ScalarKernels::name args; }
// The parameter and argument lists come in their own parentheses, so that their commas do not
// split the macro's arguments. The shifts are not in this list because they are defined below for
// both builds.
LEDRA_FORWARD(void, add_constant, (float* v, const uint8_t* inv, int f, int t, float c), (v, inv, f, t, c))
LEDRA_FORWARD(void, subtract_constant, (float* v, const uint8_t* inv, int f, int t, float c), (v, inv, f, t, c))
LEDRA_FORWARD(void, multiply_constant, (float* v, const uint8_t* inv, int f, int t, float c), (v, inv, f, t, c))
LEDRA_FORWARD(void, divide_constant, (float* v, const uint8_t* inv, int f, int t, float c), (v, inv, f, t, c))
LEDRA_FORWARD(void, abs, (float* v, const uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, negate, (float* v, const uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, square, (float* v, const uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, square_root, (float* v, uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, log10, (float* v, uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, add, (float* a, const float* b, int f, int t), (a, b, f, t))
LEDRA_FORWARD(void, subtract, (float* a, const float* b, int f, int t), (a, b, f, t))
LEDRA_FORWARD(void, multiply, (float* a, const float* b, int f, int t), (a, b, f, t))
LEDRA_FORWARD(void, divide, (float* a, const float* b, uint8_t* inv, int f, int t), (a, b, inv, f, t))
LEDRA_FORWARD(void, drop_rate, (float* a, const float* b, uint8_t* inv, int f, int t), (a, b, inv, f, t))
LEDRA_FORWARD(void, add_constant, (short* v, const uint8_t* inv, int f, int t, short c), (v, inv, f, t, c))
LEDRA_FORWARD(void, subtract_constant, (short* v, const uint8_t* inv, int f, int t, short c), (v, inv, f, t, c))
LEDRA_FORWARD(void, multiply_constant, (short* v, const uint8_t* inv, int f, int t, short c), (v, inv, f, t, c))
LEDRA_FORWARD(void, divide_constant, (short* v, const uint8_t* inv, int f, int t, short c), (v, inv, f, t, c))
LEDRA_FORWARD(void, abs, (short* v, const uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, negate, (short* v, const uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, square, (short* v, const uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, square_root, (short* v, uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, log10, (short* v, uint8_t* inv, int f, int t), (v, inv, f, t))
LEDRA_FORWARD(void, add, (short* a, const short* b, int f, int t), (a, b, f, t))
LEDRA_FORWARD(void, subtract, (short* a, const short* b, int f, int t), (a, b, f, t))
LEDRA_FORWARD(void, multiply, (short* a, const short* b, int f, int t), (a, b, f, t))
LEDRA_FORWARD(void, divide, (short* a, const short* b, uint8_t* inv, int f, int t), (a, b, inv, f, t))
LEDRA_FORWARD(void, drop_rate, (short* a, const short* b, uint8_t* inv, int f, int t), (a, b, inv, f, t))
LEDRA_FORWARD(void, or_flags, (uint8_t* o, const uint8_t* a, const uint8_t* b, int f, int t), (o, a, b, f, t))
LEDRA_FORWARD(int, valid_positions, (const uint8_t* inv, int f, int t, int* out), (inv, f, t, out))
#undef LEDRA_FORWARD

#endif

void VectorKernels::shift_backward(float* v, const uint8_t* inv, int& begin, int& end, int n)
{
    // Both sets list the same positions in the same order, so values, begin and end come out as in
    // the scalar shift. The values themselves still move one at a time.
    shift_backward_by<VectorKernels>(v, inv, begin, end, n);
}
void VectorKernels::shift_forward(float* v, const uint8_t* inv, int& begin, int& end, int n)
{
    shift_forward_by<VectorKernels>(v, inv, begin, end, n);
}
void VectorKernels::shift_backward(short* v, const uint8_t* inv, int& begin, int& end, int n)
{
    shift_backward_by<VectorKernels>(v, inv, begin, end, n);
}
void VectorKernels::shift_forward(short* v, const uint8_t* inv, int& begin, int& end, int n)
{
    shift_forward_by<VectorKernels>(v, inv, begin, end, n);
}

} // namespace ledra
