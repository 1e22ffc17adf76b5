#pragma once
// Comparators: a real sequence against a constant or against another sequence, turned into a
// Positioning signal (the signal value where the comparison holds, 0 elsewhere), and the two
// percentage bands such comparisons are usually made against.
//
// The comparisons run eight positions per step: the constant and the signal are kept replicated in
// 16-byte vectors, four floats are compared per vector and two vectors of masks make the eight
// 16-bit masks that select the signal.
#include <ledra/sequence.h>
#include <ledra/sequence_operator.h>
#include <ledra/vector_types.h>

namespace ledra {

class RealSequenceConstantComparator : public Positioning {
public:
    RealSequenceConstantComparator(const RealSequenceConstantComparator&) = default;
    ~RealSequenceConstantComparator() override = default;

    // The output takes x's range and flags; positions where x is invalid are computed as well but
    // stay invalid. Returns the range length.
    int set_node(int begin, int end) override;
    // 2 = the constant.
    int set_param(int index, float value) override;

protected:
    RealSequenceConstantComparator(RealSequence& x, float c, short s);

    // Fills the output blocks [out, out_end) of eight positions each from the matching input
    // values (two float vectors per block).
    virtual void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) = 0;

    RealSequence& x_;
    F32vec4 constant_;
    Is16vec8 signal_;
};

class RealSequenceConstantEqual : public RealSequenceConstantComparator {
public:
    RealSequenceConstantEqual(RealSequence& x, float c, short s) : RealSequenceConstantComparator(x, c, s) {}
    RealSequenceConstantEqual(const RealSequenceConstantEqual&) = default;
    ~RealSequenceConstantEqual() override = default;

protected:
    void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) override;
};

class RealSequenceConstantNotEqual : public RealSequenceConstantComparator {
public:
    RealSequenceConstantNotEqual(RealSequence& x, float c, short s) : RealSequenceConstantComparator(x, c, s) {}
    RealSequenceConstantNotEqual(const RealSequenceConstantNotEqual&) = default;
    ~RealSequenceConstantNotEqual() override = default;

protected:
    void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) override;
};

class RealSequenceConstantGreater : public RealSequenceConstantComparator {
public:
    RealSequenceConstantGreater(RealSequence& x, float c, short s) : RealSequenceConstantComparator(x, c, s) {}
    RealSequenceConstantGreater(const RealSequenceConstantGreater&) = default;
    ~RealSequenceConstantGreater() override = default;

protected:
    void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) override;
};

class RealSequenceConstantLess : public RealSequenceConstantComparator {
public:
    RealSequenceConstantLess(RealSequence& x, float c, short s) : RealSequenceConstantComparator(x, c, s) {}
    RealSequenceConstantLess(const RealSequenceConstantLess&) = default;
    ~RealSequenceConstantLess() override = default;

protected:
    void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* x) override;
};

class RealSequenceBinaryComparator : public Positioning {
public:
    RealSequenceBinaryComparator(const RealSequenceBinaryComparator&) = default;
    ~RealSequenceBinaryComparator() override = default;

    // The output range is the intersection of a's and b's (-1 when empty); a position is invalid
    // where a or b is. Returns the range length.
    int set_node(int begin, int end) override;

protected:
    RealSequenceBinaryComparator(RealSequence& a, RealSequence& b, short s);

    virtual void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, const F32vec4* b) = 0;

    RealSequence& a_;
    RealSequence& b_;
    Is16vec8 signal_;
};

class RealSequenceEqual : public RealSequenceBinaryComparator {
public:
    RealSequenceEqual(RealSequence& a, RealSequence& b, short s) : RealSequenceBinaryComparator(a, b, s) {}
    RealSequenceEqual(const RealSequenceEqual&) = default;
    ~RealSequenceEqual() override = default;

protected:
    void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, const F32vec4* b) override;
};

class RealSequenceGreater : public RealSequenceBinaryComparator {
public:
    RealSequenceGreater(RealSequence& a, RealSequence& b, short s) : RealSequenceBinaryComparator(a, b, s) {}
    RealSequenceGreater(const RealSequenceGreater&) = default;
    ~RealSequenceGreater() override = default;

protected:
    void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, const F32vec4* b) override;
};

class RealSequenceLess : public RealSequenceBinaryComparator {
public:
    RealSequenceLess(RealSequence& a, RealSequence& b, short s) : RealSequenceBinaryComparator(a, b, s) {}
    RealSequenceLess(const RealSequenceLess&) = default;
    ~RealSequenceLess() override = default;

protected:
    void set_vector(Is16vec8* out, const Is16vec8* out_end, const F32vec4* a, const F32vec4* b) override;
};

// x multiplied by 1 + p/100: a band p percent above x.
class RealSequenceConstantAbove : public SequenceUnaryOperator<RealSequence, seq_multiply, float, 0> {
public:
    RealSequenceConstantAbove(RealSequence& x, float p);
    RealSequenceConstantAbove(const RealSequenceConstantAbove&) = default;
    ~RealSequenceConstantAbove() override = default;

    // 2 = p, converted like the constructor's.
    int set_param(int index, float value) override;
};

// x multiplied by 1 - p/100: a band p percent below x.
class RealSequenceConstantBelow : public SequenceUnaryOperator<RealSequence, seq_multiply, float, 0> {
public:
    RealSequenceConstantBelow(RealSequence& x, float p);
    RealSequenceConstantBelow(const RealSequenceConstantBelow&) = default;
    ~RealSequenceConstantBelow() override = default;

    int set_param(int index, float value) override;
};

} // namespace ledra
