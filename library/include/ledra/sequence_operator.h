#pragma once
// Operator nodes: one sequence operation as a node of the network (a series moved by k days, scaled
// by a factor, the sum of two series ...), and the constant nodes NullSequence and ZeroSequence.
#include <ledra/sequence.h>

#include <type_traits>

namespace ledra {

// Operations of SequenceUnaryOperator: each applies itself to a copy of the input.
struct seq_negate {
    template <class S, class P> void operator()(S& s, P) const { s.negate(); }
};
struct seq_delay {
    template <class S, class P> void operator()(S& s, P n) const { s.shift_backward(n); }
};
struct seq_forward {
    template <class S, class P> void operator()(S& s, P n) const { s.shift_forward(n); }
};
struct seq_multiply {
    template <class S, class P> void operator()(S& s, P c) const { s *= c; }
};
struct seq_add {
    template <class S, class P> void operator()(S& s, P c) const { s += c; }
};
struct seq_subtract {
    template <class S, class P> void operator()(S& s, P c) const { s -= c; }
};
struct seq_divide {
    template <class S, class P> void operator()(S& s, P c) const { s /= c; }
};
struct seq_square {
    template <class S, class P> void operator()(S& s, P) const { s.square(); }
};
struct seq_square_root {
    template <class S, class P> void operator()(S& s, P) const { s.square_root(); }
};
struct seq_log10 {
    template <class S, class P> void operator()(S& s, P) const { s.log10(); }
};

// Operations of SequenceBinaryOperator: a op= b.
struct plus_equal {
    template <class S> void operator()(S& a, const S& b) const { a += b; }
};
struct minus_equal {
    template <class S> void operator()(S& a, const S& b) const { a -= b; }
};
struct multiply_equal {
    template <class S> void operator()(S& a, const S& b) const { a *= b; }
};
struct divide_equal {
    template <class S> void operator()(S& a, const S& b) const { a /= b; }
};
struct drop_rate {
    template <class S> void operator()(S& a, const S& b) const { a.drop_rate(b); }
};

// A node of type Seq computed from one input of the same type by Op with one parameter. With Lag 1
// the parameter is also the input's lag (a delay needs that many days before its first position).
template <class Seq, class Op, class Param, int Lag> class SequenceUnaryOperator : public Seq {
public:
    SequenceUnaryOperator(Seq& input, Param param) : input_(input), param_(param)
    {
        this->depends_on(input, Lag == 1 ? static_cast<int>(param) : 0);
    }
    SequenceUnaryOperator(const SequenceUnaryOperator&) = default;

    int set_node(int, int) override
    {
        this->copy(input_);
        Op()(static_cast<Seq&>(*this), param_);
        return this->begin() < this->end() ? 0 : -1;
    }

    int set_param(int index, float value) override
    {
        if (index != 2) return -1;
        if constexpr (std::is_integral_v<Param>)
            param_ = truncate_param<Param>(value);
        else
            param_ = static_cast<Param>(value);
        return 0;
    }

private:
    Seq& input_;
    Param param_;
};

// A node of type Seq computed as a op= b.
template <class Seq, class Op> class SequenceBinaryOperator : public Seq {
public:
    SequenceBinaryOperator(Seq& a, Seq& b) : a_(a), b_(b)
    {
        this->depends_on(a, 0);
        this->depends_on(b, 0);
    }
    SequenceBinaryOperator(const SequenceBinaryOperator&) = default;

    int set_node(int, int) override
    {
        this->copy(a_);
        Op()(static_cast<Seq&>(*this), b_);
        return this->begin() < this->end() ? 0 : -1;
    }

private:
    Seq& a_;
    Seq& b_;
};

// An empty series.
template <class Seq> class NullSequence : public Seq {
public:
    NullSequence()
    {
        this->begin_ = 0;
        this->end_ = 0;
        this->exp_ = 0;
    }
    NullSequence(const NullSequence&) = default;
    int set_node(int, int) override { return 0; }
};

// 0 at every position of the window, every position valid.
template <class Seq> class ZeroSequence : public Seq {
public:
    ZeroSequence()
    {
        this->begin_ = 0;
        this->end_ = Seq::Size;
        this->exp_ = 0;
        this->zero_all();
        this->validate_all();
    }
    ZeroSequence(const ZeroSequence&) = default;
    int set_node(int, int) override { return 0; }
};

// The positioning that never trades (an input a position manager is given for a signal it does
// not use): it tells its readers so with an empty map of trade days, and they need not look.
template <> class ZeroSequence<Positioning> : public Positioning {
public:
    ZeroSequence()
    {
        begin_ = 0;
        end_ = Size;
        exp_ = 0;
        zero_all();
        validate_all();
        listed_ = true;
    }
    ZeroSequence(const ZeroSequence&) = default;
    int set_node(int, int) override { return 0; }

protected:
    const TradeDayMap* listed_trade_day_map() const override
    {
        static constexpr TradeDayMap none{0, Size, {}};
        return &none;
    }
};

} // namespace ledra
