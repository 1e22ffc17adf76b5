#pragma once
// Lanes of doubles side by side for the step scorers' walks: one type per register width with the
// same operations, so that one walk, written once against them, runs at every width with the same
// results. A walk instantiated for QuadLanes or WideLanes must itself be compiled for the
// processor features named below (lane_walks.inc makes every width's walk so) and called only
// when ProcessorLanes says the processor has them.

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace morvid::lanes {

// Lanes of doubles, one at a time.
struct PlainLanes {
    using D = double;
    using M = bool;
    static constexpr int W = 1;
    static D set(double x) { return x; }
    static D load(const double* p) { return *p; }
    static void store(double* p, D v) { *p = v; }
    static D add(D a, D b) { return a + b; }
    static D sub(D a, D b) { return a - b; }
    static D mul(D a, D b) { return a * b; }
    static D div(D a, D b) { return a / b; }
    static M lt(D a, D b) { return a < b; }
    static M le(D a, D b) { return a <= b; }
    static M gt(D a, D b) { return a > b; }
    static M ge(D a, D b) { return a >= b; }
    static M eq(D a, D b) { return a == b; }
    static M ne(D a, D b) { return a != b; }
    static D sel(M m, D a, D b) { return m ? a : b; }
    static D keep(M m, D a) { return m ? a : 0.0; }
    static D clear(M m, D a) { return m ? 0.0 : a; }
    static D min(D a, D b) { return a < b ? a : b; }
    static D max(D a, D b) { return a > b ? a : b; }
    // The side's sign (-1 where the mask is set) and a value with it.
    static D side(M m) { return m ? -1.0 : 1.0; }
    static D flip(D sign, D a) { return sign * a; }
    // A mask and a comparison, in one step where the registers have one.
    static M and_lt(M m, D a, D b) { return and_(m, lt(a, b)); }
    static M and_le(M m, D a, D b) { return and_(m, le(a, b)); }
    static M and_gt(M m, D a, D b) { return and_(m, gt(a, b)); }
    static M and_ge(M m, D a, D b) { return and_(m, ge(a, b)); }
    static M and_ne(M m, D a, D b) { return and_(m, ne(a, b)); }
    static M none() { return false; }
    static M and_(M a, M b) { return a & b; }
    static M or_(M a, M b) { return a | b; }
    static M andn(M a, M b) { return a & !b; }
    static unsigned bits(M m) { return m ? 1u : 0u; }
    static M from_bits(unsigned b) { return (b & 1) != 0; }
    static void store_masked(double* p, M m, D v) {
        if (m) *p = v;
    }
};

#if defined(__x86_64__)
// Two lanes in the registers every x86-64 processor has; a mask is a lane of all ones.
struct PairLanes {
    using D = __m128d;
    using M = __m128d;
    static constexpr int W = 2;
    static D set(double x) { return _mm_set1_pd(x); }
    static D load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, D v) { _mm_storeu_pd(p, v); }
    static D add(D a, D b) { return _mm_add_pd(a, b); }
    static D sub(D a, D b) { return _mm_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm_mul_pd(a, b); }
    static D div(D a, D b) { return _mm_div_pd(a, b); }
    static M lt(D a, D b) { return _mm_cmplt_pd(a, b); }
    static M le(D a, D b) { return _mm_cmple_pd(a, b); }
    static M gt(D a, D b) { return _mm_cmpgt_pd(a, b); }
    static M ge(D a, D b) { return _mm_cmpge_pd(a, b); }
    static M eq(D a, D b) { return _mm_cmpeq_pd(a, b); }
    static M ne(D a, D b) { return _mm_cmpneq_pd(a, b); }
    // b with a's bits where the mask is set: in place on b, the mask kept, so that two-operand
    // code copies neither.
    static D sel(M m, D a, D b) { return _mm_xor_pd(b, _mm_and_pd(m, _mm_xor_pd(a, b))); }
    static D keep(M m, D a) { return _mm_and_pd(m, a); }
    static D clear(M m, D a) { return _mm_andnot_pd(m, a); }
    static D min(D a, D b) { return _mm_min_pd(a, b); }
    static D max(D a, D b) { return _mm_max_pd(a, b); }
    // The side's sign bit (set where the mask is) and a value with it: the same as a product
    // with -1 or 1.
    static D side(M m) { return _mm_and_pd(m, _mm_set1_pd(-0.0)); }
    static D flip(D sign, D a) { return _mm_xor_pd(a, sign); }
    // A mask and a comparison, in one step where the registers have one.
    static M and_lt(M m, D a, D b) { return and_(m, lt(a, b)); }
    static M and_le(M m, D a, D b) { return and_(m, le(a, b)); }
    static M and_gt(M m, D a, D b) { return and_(m, gt(a, b)); }
    static M and_ge(M m, D a, D b) { return and_(m, ge(a, b)); }
    static M and_ne(M m, D a, D b) { return and_(m, ne(a, b)); }
    static M none() { return _mm_setzero_pd(); }
    static M and_(M a, M b) { return _mm_and_pd(a, b); }
    static M or_(M a, M b) { return _mm_or_pd(a, b); }
    static M andn(M a, M b) { return _mm_andnot_pd(b, a); }
    static unsigned bits(M m) { return static_cast<unsigned>(_mm_movemask_pd(m)); }
    static M from_bits(unsigned b) {
        return _mm_castsi128_pd(_mm_set_epi64x(-static_cast<long long>((b >> 1) & 1), -static_cast<long long>(b & 1)));
    }
    static void store_masked(double* p, M m, D v) {
        double lanes[2];
        _mm_storeu_pd(lanes, v);
        const unsigned b = bits(m);
        if (b & 1) p[0] = lanes[0];
        if (b & 2) p[1] = lanes[1];
    }
};

#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Four lanes in the 256-bit registers; a mask is a lane of all ones.
struct QuadLanes {
    using D = __m256d;
    using M = __m256d;
    static constexpr int W = 4;
    static D set(double x) { return _mm256_set1_pd(x); }
    static D load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, D v) { _mm256_storeu_pd(p, v); }
    static D add(D a, D b) { return _mm256_add_pd(a, b); }
    static D sub(D a, D b) { return _mm256_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D div(D a, D b) { return _mm256_div_pd(a, b); }
    static M lt(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static M le(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static M gt(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static M ge(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static M eq(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static M ne(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_UQ); }
    static D sel(M m, D a, D b) { return _mm256_blendv_pd(b, a, m); }
    static D keep(M m, D a) { return _mm256_and_pd(m, a); }
    static D clear(M m, D a) { return _mm256_andnot_pd(m, a); }
    static D min(D a, D b) { return _mm256_min_pd(a, b); }
    static D max(D a, D b) { return _mm256_max_pd(a, b); }
    static D side(M m) { return _mm256_and_pd(m, _mm256_set1_pd(-0.0)); }
    static D flip(D sign, D a) { return _mm256_xor_pd(a, sign); }
    // A mask and a comparison, in one step where the registers have one.
    static M and_lt(M m, D a, D b) { return and_(m, lt(a, b)); }
    static M and_le(M m, D a, D b) { return and_(m, le(a, b)); }
    static M and_gt(M m, D a, D b) { return and_(m, gt(a, b)); }
    static M and_ge(M m, D a, D b) { return and_(m, ge(a, b)); }
    static M and_ne(M m, D a, D b) { return and_(m, ne(a, b)); }
    static M none() { return _mm256_setzero_pd(); }
    static M and_(M a, M b) { return _mm256_and_pd(a, b); }
    static M or_(M a, M b) { return _mm256_or_pd(a, b); }
    static M andn(M a, M b) { return _mm256_andnot_pd(b, a); }
    static unsigned bits(M m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
    static M from_bits(unsigned b) {
        const __m256i lane_bits = _mm256_setr_epi64x(1, 2, 4, 8);
        const __m256i set = _mm256_and_si256(_mm256_set1_epi64x(b), lane_bits);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(set, lane_bits));
    }
    static void store_masked(double* p, M m, D v) { _mm256_maskstore_pd(p, _mm256_castpd_si256(m), v); }
};

#pragma GCC diagnostic pop
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw")
// GCC 12's headers make "undefined" registers from themselves (__Y = __Y), which its own
// initialisation checks then report in every function that inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Eight lanes in the widest registers, with a bit per lane for each mask.
struct WideLanes {
    using D = __m512d;
    using M = __mmask8;
    static constexpr int W = 8;
    static D set(double x) { return _mm512_set1_pd(x); }
    static D load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, D v) { _mm512_storeu_pd(p, v); }
    static D add(D a, D b) { return _mm512_add_pd(a, b); }
    static D sub(D a, D b) { return _mm512_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm512_mul_pd(a, b); }
    static D div(D a, D b) { return _mm512_div_pd(a, b); }
    static M lt(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static M le(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static M gt(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static M ge(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
    static M eq(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static M ne(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_NEQ_UQ); }
    static D sel(M m, D a, D b) { return _mm512_mask_blend_pd(m, b, a); }
    static D keep(M m, D a) { return _mm512_maskz_mov_pd(m, a); }
    static D clear(M m, D a) { return _mm512_maskz_mov_pd(static_cast<M>(~m), a); }
    static D min(D a, D b) { return _mm512_min_pd(a, b); }
    static D max(D a, D b) { return _mm512_max_pd(a, b); }
    static D side(M m) { return _mm512_maskz_mov_pd(m, _mm512_set1_pd(-0.0)); }
    static D flip(D sign, D a) { return _mm512_xor_pd(a, sign); }
    // A mask and a comparison in one step: the comparison under the mask.
    static M and_lt(M m, D a, D b) { return _mm512_mask_cmp_pd_mask(m, a, b, _CMP_LT_OQ); }
    static M and_le(M m, D a, D b) { return _mm512_mask_cmp_pd_mask(m, a, b, _CMP_LE_OQ); }
    static M and_gt(M m, D a, D b) { return _mm512_mask_cmp_pd_mask(m, a, b, _CMP_GT_OQ); }
    static M and_ge(M m, D a, D b) { return _mm512_mask_cmp_pd_mask(m, a, b, _CMP_GE_OQ); }
    static M and_ne(M m, D a, D b) { return _mm512_mask_cmp_pd_mask(m, a, b, _CMP_NEQ_UQ); }
    static M none() { return 0; }
    static M and_(M a, M b) { return _kand_mask8(a, b); }
    static M or_(M a, M b) { return _kor_mask8(a, b); }
    static M andn(M a, M b) { return _kandn_mask8(b, a); }
    static unsigned bits(M m) { return m; }
    static M from_bits(unsigned b) { return static_cast<M>(b); }
    static void store_masked(double* p, M m, D v) { _mm512_mask_storeu_pd(p, m, v); }
};

// The widest lanes with their masks combined as the words they are, by the integer units, for a
// walk that keeps more masks than the mask registers hold: the compiler then keeps the rest in
// general registers and combines them there, on units the vector work leaves idle, instead of
// moving each into a mask register and back around every combination.
struct WideWordLanes : WideLanes {
    static M and_(M a, M b) { return static_cast<M>(a & b); }
    static M or_(M a, M b) { return static_cast<M>(a | b); }
    static M andn(M a, M b) { return static_cast<M>(a & ~b); }
};

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif

// The most lanes the processor runs side by side: 8, 4, 2, or 1 where it has no vector registers
// the walks know.
inline int ProcessorLanes() {
#if defined(__x86_64__)
    static const int widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw"))
            return 8;
        if (__builtin_cpu_supports("avx2")) return 4;
        return 2;
    }();
    return widest;
#else
    return 1;
#endif
}

// The widest power of two of lanes that both the processor and `asked` allow.
inline int LanesFor(int asked) {
    int width = 1;
    while (width * 2 <= std::min(asked, ProcessorLanes()))
        width *= 2;
    return width;
}

} // namespace morvid::lanes
