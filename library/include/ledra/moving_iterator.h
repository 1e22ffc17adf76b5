#pragma once
// MovingIterator: a window engine that rebuilds its window of n valid values from scratch for
// every output, for window values that cannot be updated one value at a time (ranks, iterated
// extremes).
#include <ledra/sequence.h>

namespace ledra {

template <class T, class Input, class Output> class MovingIterator : public Output {
public:
    // Ignores begin and end. Returns the length of the output range, or -1 when no window was
    // completed.
    int set_node(int, int) override
    {
        const int from = input_.begin();
        const int to = input_.end();
        this->begin_ = from;
        this->end_ = to;
        this->exp_ = input_.exp();
        this->copy_invalid_flags(input_);
        bool completed = false;
        for (int s = from; s < to; ++s) {
            if (!input_.is_valid(s)) continue;
            first(input_.get(s));
            int j = s;
            for (int pushed = 0, count = n_ > 1 ? n_ - 1 : 0; pushed < count; ++pushed) {
                do {
                    ++j;
                } while (j < to && !input_.is_valid(j));
                if (j >= to) return completed ? this->end_ - this->begin_ : -1;
                push(input_.get(j));
            }
            if (!get_elem(this->values_[j])) this->invalid_[j] = 1;
            if (!completed) {
                completed = true;
                this->begin_ = j;
            }
        }
        return completed ? this->end_ - this->begin_ : -1;
    }

    int set_param(int index, float value) override
    {
        if (index != 2) return Output::set_param(index, value);
        return set_int_param(n_, value);
    }

protected:
    MovingIterator(Input& input, int n) : input_(input), n_(n) { this->depends_on(input, n - 1); }
    MovingIterator(const MovingIterator&) = default;

    int length() const { return n_; }

    virtual void first(T value) = 0;
    virtual void push(T value) = 0;
    virtual bool get_elem(T& out) = 0;

    Input& input_;

private:
    int n_;
};

} // namespace ledra
