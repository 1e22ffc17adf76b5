/*
 * Compares a sequence with a constant or with another sequence and writes a signal value where the
 * comparison holds, 0 elsewhere. A set_node method settles the range and the invalid flags, widens
 * the range to whole blocks of eight and calls set_vector, where the concrete class picks its
 * comparison. All of these run the one template compare_blocks, which takes the comparison and the
 * kind of right-hand operand as types, so neither is chosen again for each block.
 */
#include <ledra/comparators.h>

namespace ledra {

namespace {

// Each comparison in two forms: a vector one giving all-ones or all-zero 32-bit lanes, and a
// scalar one for builds without SSE2; both treat NaN as IEEE comparisons do.
struct Equal {
#if defined(__SSE2__)
    static __m128 mask(__m128 a, __m128 b) {
        return _mm_cmpeq_ps(a, b);
    }
#endif
    static bool test(float a, float b) {
        return a == b;
    }
};
// Unlike the other three, this one holds when either side is NaN, so a NaN here yields the signal.
struct NotEqual {
#if defined(__SSE2__)
    static __m128 mask(__m128 a, __m128 b) {
        return _mm_cmpneq_ps(a, b);
    }
#endif
    static bool test(float a, float b) {
        return a != b;
    }
};
struct Greater {
#if defined(__SSE2__)
    static __m128 mask(__m128 a, __m128 b) {
        return _mm_cmpgt_ps(a, b);
    }
#endif
    static bool test(float a, float b) {
        return a > b;
    }
};
struct Less {
#if defined(__SSE2__)
    static __m128 mask(__m128 a, __m128 b) {
        return _mm_cmplt_ps(a, b);
    }
#endif
    static bool test(float a, float b) {
        return a < b;
    }
};

// Eight positions per block: two float vectors of a and b, one vector of eight signals out.
template <class Cmp, class B>
void compare_blocks(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, B b, const Is16vec8& signal) {
    // Writes whole blocks only, so the caller must pass a range already rounded to multiples of
    // eight.
    for (; out < out_end; ++out, a += 2) {
#if defined(__SSE2__)
        __m128 m0 = Cmp::mask(a[0].vec, b(0));
        __m128 m1 = Cmp::mask(a[1].vec, b(1));
        // Lanes of all ones stay -1 and zero lanes 0 when packed to 16 bits.
        __m128i mask = _mm_packs_epi32(_mm_castps_si128(m0), _mm_castps_si128(m1));
        // The mask works as a choice without a branch: and with -1 keeps the signal, and with 0
        // clears it.
        out->vec = _mm_and_si128(mask, signal.vec);
#else
        for (int k = 0; k < 8; ++k) {
            // Position k lies in vector k / 4, lane k % 4; position 5 is lane 1 of the second
            // vector.
            bool hit = Cmp::test(a[k / 4].vec[k % 4], b(k / 4).vec[k % 4]);
            out->vec[k] = hit ? signal.vec[k] : 0;
        }
#endif
        b.advance();
    }
}

// The constant operand: the same vector for every block.
struct ConstantOperand {
    // A reference, not a copy: the vector must outlive the operand. The comparators pass their own
    // constant_, which does.
    const F32vec4& c;
#if defined(__SSE2__)
    __m128 operator()(int) const {
        return c.vec;
    }
#else
    const F32vec4& operator()(int) const {
        return c;
    }
#endif
    void advance() {}
};

// The sequence operand: two vectors per block.
struct SequenceOperand {
    const F32vec4* p;
#if defined(__SSE2__)
    __m128 operator()(int k) const {
        return p[k].vec;
    }
#else
    const F32vec4& operator()(int k) const {
        return p[k];
    }
#endif
    void advance() {
        p += 2;
    }
};

void replicate(Is16vec8& v, short s) {
#if defined(__SSE2__)
    v.vec = _mm_set1_epi16(s);
#else
    for (auto& e : v.vec)
        e = s;
#endif
}

// The blocks of eight that cover [begin, end).
int block_start(int begin) {
    // Clearing the low three bits rounds down, so 13 becomes 8. block_end adds 7 first to round
    // up: 21 becomes 24, while 24 stays 24.
    return begin & ~7;
}
int block_end(int end) {
    return (end + 7) & ~7;
}

} // namespace

RealSequenceConstantComparator::RealSequenceConstantComparator(RealSequence& x, float c, short s) : x_(x) {
    depends_on(x, 0);
    RealSequenceConstantComparator::set_param(2, c);
    replicate(signal_, s);
}

// The threshold is parameter 2; another index returns -1 and changes nothing. The value is copied
// to all four lanes, because set_vector compares whole vectors. Results already computed keep the
// old threshold until set_node runs again.
int RealSequenceConstantComparator::set_param(int index, float value) {
    if (index != 2) return -1;
#if defined(__SSE2__)
    constant_.vec = _mm_set1_ps(value);
#else
    for (auto& e : constant_.vec)
        e = value;
#endif
    return 0;
}

// Returns the number of positions in the range, and 0 for an empty input, before any flags or
// signals are written.
int RealSequenceConstantComparator::set_node(int, int) {
    begin_ = x_.begin();
    end_ = x_.end();
    exp_ = 0;
    if (begin_ >= end_) return 0;
    copy_invalid_flags(x_);
    const int from = block_start(begin_);
    const int to = block_end(end_);
    // The blocks may reach past the range on both sides. For 13 to 21 they cover 8 to 24, two
    // blocks, so up to seven extra positions at either end are read and written; begin_ and end_
    // still bound the result. Days flagged invalid are compared as well, and only their flags tell
    // them apart.
    set_vector(vvbegin(from), vvbegin(from) + (to - from) / 8, x_.vbegin(from));
    return end_ - begin_;
}

void RealSequenceConstantEqual::set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) {
    compare_blocks<Equal>(out, out_end, x, ConstantOperand{constant_}, signal_);
}

void RealSequenceConstantNotEqual::set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) {
    compare_blocks<NotEqual>(out, out_end, x, ConstantOperand{constant_}, signal_);
}

void RealSequenceConstantGreater::set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) {
    compare_blocks<Greater>(out, out_end, x, ConstantOperand{constant_}, signal_);
}

void RealSequenceConstantLess::set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) {
    compare_blocks<Less>(out, out_end, x, ConstantOperand{constant_}, signal_);
}

RealSequenceBinaryComparator::RealSequenceBinaryComparator(RealSequence& a, RealSequence& b, short s) : a_(a), b_(b) {
    depends_on(a, 0);
    depends_on(b, 0);
    replicate(signal_, s);
}

// Works on the range both inputs share and returns -1 if there is none, where the constant form
// returns 0 for an empty input. The range must be set first, as the block limits are taken from
// begin_ and end_. Both inputs are read from the same position, so equal days meet in equal lanes.
int RealSequenceBinaryComparator::set_node(int, int) {
    exp_ = 0;
    if (!set_common_range(a_, b_)) return -1;
    set_common_invalid(a_, b_);
    const int from = block_start(begin_);
    const int to = block_end(end_);
    set_vector(vvbegin(from), vvbegin(from) + (to - from) / 8, a_.vbegin(from), b_.vbegin(from));
    return end_ - begin_;
}

void RealSequenceEqual::set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, const F32vec4* b) {
    compare_blocks<Equal>(out, out_end, a, SequenceOperand{b}, signal_);
}

void RealSequenceGreater::set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, const F32vec4* b) {
    compare_blocks<Greater>(out, out_end, a, SequenceOperand{b}, signal_);
}

void RealSequenceLess::set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, const F32vec4* b) {
    compare_blocks<Less>(out, out_end, a, SequenceOperand{b}, signal_);
}

// Turns a percentage into the factor handed to the base class: p = 5 gives 1.05.
RealSequenceConstantAbove::RealSequenceConstantAbove(RealSequence& x, float p)
    : SequenceUnaryOperator(x, 1.0f + p / 100.0f) {}

// Takes a percentage like the constructor and converts it the same way, so callers never pass the
// factor itself.
int RealSequenceConstantAbove::set_param(int index, float value) {
    return SequenceUnaryOperator::set_param(index, 1.0f + value / 100.0f);
}

// The mirror case: p = 5 gives 0.95, and p = 100 gives 0.
RealSequenceConstantBelow::RealSequenceConstantBelow(RealSequence& x, float p)
    : SequenceUnaryOperator(x, 1.0f - p / 100.0f) {}

int RealSequenceConstantBelow::set_param(int index, float value) {
    return SequenceUnaryOperator::set_param(index, 1.0f - value / 100.0f);
}

} // namespace ledra
