#pragma once
// Moving extremes (the highest or lowest of the last n valid values), the same computed window
// by window, and the running extreme of a newly listed instrument.
//
// The comparator decides which incoming value displaces the current extreme: std::greater gives
// the minimum (an extreme greater than the new value is displaced), std::less the maximum. Sign
// is 1 for the minimum and -1 for the maximum; the extreme starts from Sign times the largest
// finite float.
#include <ledra/moving_fifo.h>
#include <ledra/moving_iterator.h>
#include <ledra/sequence.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace ledra {

namespace detail {

// The moving extreme of x over n valid values (sign -1: the highest, 1: the lowest) for values
// whose extreme is plain to see: all finite and none -0. Writes the flags, range and exponent the
// walk gives and the value of every valid day from the n-th valid value on; returns the count of
// valid values, or 0 (nothing that counts written) for fewer than n valid values or any other
// value, which the walk's own comparisons decide.
int moving_extremes(const RealSequence& x, int n, int sign, float* values, std::uint8_t* flags, int& begin, int& end,
                    int& exp);

} // namespace detail

template <class Compare, int Sign> class LocalMinMax : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    LocalMinMax(RealSequence& x, int n) : MovingFIFO(x, n), buffer_(ring_size(n)) {}
    LocalMinMax(const LocalMinMax&) = default;
    ~LocalMinMax() override = default;

    int set_node(int, int) override
    {
        // A window longer than the whole series never fills.
        if (length() < 1 || length() > Size) return -1;
        // Windows several at a time over the valid values side by side, the ring left as the walk
        // leaves it.
        if (const int count = detail::moving_extremes(input_, length(), Sign, values_, invalid_, begin_, end_, exp_)) {
            ring_after(count);
            return end_ - begin_ > 0 ? end_ - begin_ : -1;
        }
        // The walk keeps its state in locals, so the loop holds it in registers.
        Ring ring{buffer_.data(), length(), 0, start()};
        const int r = slide([&ring](float v) { ring.push(v); },
                            [&ring](float& out) {
                                out = ring.extreme;
                                return true;
                            },
                            [&ring](float v) { ring.pop(v); });
        write_ = ring.write;
        extreme_ = ring.extreme;
        return r;
    }

    // A longer window needs a larger ring; a shorter one keeps the ring it has.
    int set_param(int index, float value) override
    {
        int r = MovingFIFO::set_param(index, value);
        if (r == 0 && length() > static_cast<int>(buffer_.size())) buffer_.assign(ring_size(length()), 0.0f);
        return r;
    }

    int capacity() const { return static_cast<int>(buffer_.size()); }

protected:
    void push(float value) override
    {
        with_ring([value](Ring& ring) { ring.push(value); });
    }
    bool get_elem(float& out) override
    {
        out = extreme_;
        return true;
    }
    void pop(float value) override
    {
        with_ring([value](Ring& ring) { ring.pop(value); });
    }

private:
    static constexpr float start() { return Sign * std::numeric_limits<float>::max(); }

    // The last n values and their extreme.
    struct Ring {
        float* buffer;
        int n;
        int write;
        float extreme;

        void push(float value)
        {
            if (Compare()(extreme, value)) extreme = value;
            buffer[write] = value;
            if (++write == n) write = 0;
        }
        // The value leaving the window sits at the write index; only when it was the extreme do
        // the others need looking at again.
        void pop(float value)
        {
            if (value != extreme) return;
            extreme = start();
            for (int i = 0; i < n; ++i) {
                if (i != write && Compare()(extreme, buffer[i])) extreme = buffer[i];
            }
        }
    };

    // After a walk of count (at least n) valid values: the last n in the ring, the oldest at the
    // write index, and the extreme of the others.
    void ring_after(int count)
    {
        const int n = length();
        int slot = count % n;
        for (int i = input_.end() - 1, taken = 0; taken < n; --i) {
            if (!input_.is_valid(i)) continue;
            slot = slot == 0 ? n - 1 : slot - 1;
            buffer_[slot] = input_.get(i);
            ++taken;
        }
        write_ = count % n;
        extreme_ = start();
        for (int i = 0; i < n; ++i)
            if (i != write_ && Compare()(extreme_, buffer_[i])) extreme_ = buffer_[i];
    }

    template <class F> void with_ring(F f)
    {
        Ring ring{buffer_.data(), length(), write_, extreme_};
        f(ring);
        write_ = ring.write;
        extreme_ = ring.extreme;
    }
    // No window holds more than the series' positions, so no ring needs more.
    static std::size_t ring_size(int n) { return n < 1 ? 0 : n < Size ? n : Size; }

    std::vector<float> buffer_;
    int write_ = 0;
    float extreme_ = start();
};

// The same extremes rebuilt from the whole window at every position.
class IteratedLocalExtreme : public MovingIterator<float, RealSequence, RealSequence> {
public:
    IteratedLocalExtreme(const IteratedLocalExtreme&) = default;
    ~IteratedLocalExtreme() override = default;

    int set_node(int begin, int end) override;

protected:
    IteratedLocalExtreme(RealSequence& x, int n) : MovingIterator(x, n) {}

    void first(float value) override { extreme_ = value; }
    bool get_elem(float& out) override
    {
        out = extreme_;
        return true;
    }

    float extreme_ = 0;
};

class IteratedLocalMinimum : public IteratedLocalExtreme {
public:
    IteratedLocalMinimum(RealSequence& x, int n) : IteratedLocalExtreme(x, n) {}
    IteratedLocalMinimum(const IteratedLocalMinimum&) = default;
    ~IteratedLocalMinimum() override = default;

protected:
    void push(float value) override
    {
        if (value < extreme_) extreme_ = value;
    }
};

class IteratedLocalMaximum : public IteratedLocalExtreme {
public:
    IteratedLocalMaximum(RealSequence& x, int n) : IteratedLocalExtreme(x, n) {}
    IteratedLocalMaximum(const IteratedLocalMaximum&) = default;
    ~IteratedLocalMaximum() override = default;

protected:
    void push(float value) override
    {
        if (value > extreme_) extreme_ = value;
    }
};

// The lowest (highest) value since the instrument's first valid value, for instruments listed
// fewer than n trading days before the requested begin; older instruments fail, and the output
// covers only the first n valid positions, since this serves to find new listings.
template <class Compare, int Sign> class MinMaxEver : public RealSequence {
public:
    MinMaxEver(RealSequence& x, int n) : x_(x), n_(n) { depends_on(x, n < Size ? n + 1 : Size); }
    MinMaxEver(const MinMaxEver&) = default;
    ~MinMaxEver() override = default;

    int set_node(int begin, int end) override
    {
        if (n_ < 1) return -1;
        const int s = x_.begin();
        if (s < begin - n_) return -1;
        begin_ = s;
        end_ = x_.end() < end ? x_.end() : end;
        exp_ = x_.exp();
        copy_invalid_flags(x_);
        float m = Sign * std::numeric_limits<float>::max();
        int seen = 0;
        for (int i = begin_; i < end_; ++i) {
            if (!x_.is_valid(i)) continue;
            if (Compare()(m, x_.get(i))) m = x_.get(i);
            values_[i] = m;
            if (++seen > n_) {
                end_ = i;
                break;
            }
        }
        return end_ - begin_;
    }

    int set_param(int index, float value) override
    {
        if (index != 2) return RealSequence::set_param(index, value);
        return set_int_param(n_, value);
    }

private:
    RealSequence& x_;
    int n_;
};

using LocalMinimum = LocalMinMax<std::greater<float>, 1>;
using LocalMaximum = LocalMinMax<std::less<float>, -1>;
using MinimumEver = MinMaxEver<std::greater<float>, 1>;
using MaximumEver = MinMaxEver<std::less<float>, -1>;

} // namespace ledra
