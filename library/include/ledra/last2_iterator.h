#pragma once
// Last2Iterator2 and Last2Iterator3: engines over two or three inputs whose output at a position
// comes from each input's value there and at the previous position where all were valid.
#include <ledra/flag_scans.h>
#include <ledra/sequence.h>

#include <cstdint>

namespace ledra {

namespace detail {

// The walk of the two-day engines for an element that can be taken over a stretch at once, given
// the output's flags (combine_flags) over [from, to): all(i0, i1) gives every position of [i0, i1)
// its value from the position before, which is right wherever that position is valid; pair(i, p)
// gives a valid position after missing ones its value from p, the last valid one. The first valid
// position gives no value: the range begins after it. Returns the range's begin.
template <class All, class Pair> int walk_stretches(const std::uint8_t* flags, int from, int to, All all, Pair pair)
{
    const int first = first_valid(flags, from, to);
    if (first >= to) return from;
    const int begin = first + 1;
    all(begin, to);
    for_each_valid_after_invalid(flags, begin, to, [flags, pair](int i) {
        int p = i - 2;
        while (flags[p] != 0)
            --p;
        pair(i, p);
    });
    return begin;
}

} // namespace detail

template <class T, class Output> class Last2Iterator2 : public Output {
public:
    int set_node(int, int) override
    {
        return walk([this](float const* const a, float const* const b) { return elem(a, b); });
    }

protected:
    // The walk with the element given as a callable: a class whose element is known calls it from
    // its set_node with the element named directly, so the loop runs without a call per position.
    template <class Elem> int walk(Elem element)
    {
        int from = 0, to = 0;
        if (!start_range(from, to)) return -1;
        this->exp_ = 0;
        this->copy_invalid_flags(a_);
        float wa[2] = {}, wb[2] = {};
        bool first = true;
        for (int i = from; i < to; ++i) {
            if (!a_.is_valid(i)) continue;
            if (!b_.is_valid(i)) {
                this->invalid_[i] = 1;
                continue;
            }
            wa[0] = a_.get(i);
            wb[0] = b_.get(i);
            if (first) {
                first = false;
                this->begin_ = i + 1;
            } else {
                this->values_[i] = element(wa, wb);
            }
            wa[1] = wa[0];
            wb[1] = wb[0];
        }
        return this->begin_ < this->end_ ? this->end_ - this->begin_ : -1;
    }

    // As walk, for an element taken a stretch at a time (detail::walk_stretches).
    template <class All, class Pair> int walk_stretches(All all, Pair pair)
    {
        int from = 0, to = 0;
        if (!start_range(from, to)) return -1;
        this->exp_ = 0;
        detail::combine_flags(this->invalid_, a_.invalid_flags(), b_.invalid_flags(), nullptr, from, to);
        this->begin_ = detail::walk_stretches(this->invalid_, from, to, all, pair);
        return this->begin_ < this->end_ ? this->end_ - this->begin_ : -1;
    }

    // The range both inputs cover, [from, to), set as the output's; false when it is empty.
    bool start_range(int& from, int& to)
    {
        from = a_.begin() > b_.begin() ? a_.begin() : b_.begin();
        to = a_.end() < b_.end() ? a_.end() : b_.end();
        this->begin_ = from;
        this->end_ = to;
        return from < to;
    }

    Last2Iterator2(RealSequence& a, RealSequence& b) : a_(a), b_(b)
    {
        this->depends_on(a, 1);
        this->depends_on(b, 1);
    }
    Last2Iterator2(const Last2Iterator2&) = default;

    // Index 0 the current values, index 1 the previous ones.
    virtual T elem(float const* const a, float const* const b) = 0;

    RealSequence& a_;
    RealSequence& b_;
};

template <class T, class Output> class Last2Iterator3 : public Output {
public:
    int set_node(int, int) override
    {
        return walk([this](float const* const a, float const* const b, float const* const c) { return elem(a, b, c); });
    }

protected:
    // As Last2Iterator2::walk.
    template <class Elem> int walk(Elem element)
    {
        int from = 0, to = 0;
        if (!start_range(from, to)) return -1;
        this->exp_ = 0;
        this->copy_invalid_flags(a_);
        float wa[2] = {}, wb[2] = {}, wc[2] = {};
        bool first = true;
        for (int i = from; i < to; ++i) {
            if (!a_.is_valid(i)) continue;
            if (!b_.is_valid(i) || !c_.is_valid(i)) {
                this->invalid_[i] = 1;
                continue;
            }
            wa[0] = a_.get(i);
            wb[0] = b_.get(i);
            wc[0] = c_.get(i);
            if (first) {
                first = false;
                this->begin_ = i + 1;
            } else {
                this->values_[i] = element(wa, wb, wc);
            }
            wa[1] = wa[0];
            wb[1] = wb[0];
            wc[1] = wc[0];
        }
        return this->begin_ < this->end_ ? this->end_ - this->begin_ : -1;
    }

    // As walk, for an element taken a stretch at a time (detail::walk_stretches).
    template <class All, class Pair> int walk_stretches(All all, Pair pair)
    {
        int from = 0, to = 0;
        if (!start_range(from, to)) return -1;
        this->exp_ = 0;
        detail::combine_flags(this->invalid_, a_.invalid_flags(), b_.invalid_flags(), c_.invalid_flags(), from, to);
        this->begin_ = detail::walk_stretches(this->invalid_, from, to, all, pair);
        return this->begin_ < this->end_ ? this->end_ - this->begin_ : -1;
    }

    // The range all three inputs cover, [from, to), set as the output's; false when it holds no
    // two positions (one to start from and one to compute).
    bool start_range(int& from, int& to)
    {
        from = a_.begin() > b_.begin() ? a_.begin() : b_.begin();
        if (c_.begin() > from) from = c_.begin();
        to = a_.end() < b_.end() ? a_.end() : b_.end();
        if (c_.end() < to) to = c_.end();
        this->begin_ = from;
        this->end_ = to;
        return from < to - 1;
    }

    Last2Iterator3(RealSequence& a, RealSequence& b, RealSequence& c) : a_(a), b_(b), c_(c)
    {
        this->depends_on(a, 1);
        this->depends_on(b, 1);
        this->depends_on(c, 1);
    }
    Last2Iterator3(const Last2Iterator3&) = default;

    virtual T elem(float const* const a, float const* const b, float const* const c) = 0;

    RealSequence& a_;
    RealSequence& b_;
    RealSequence& c_;
};

} // namespace ledra
