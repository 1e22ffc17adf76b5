#pragma once
// LastNIterator: an engine whose output at each valid position comes from the input's value there
// and at the N - 1 valid positions before (day-to-day changes, one-input signals). The value type T
// is float for RealSequence outputs and short for Positioning outputs.
#include <ledra/sequence.h>

namespace ledra {

template <class T, class Output, int N> class LastNIterator : public Output {
public:
    int set_node(int, int) override
    {
        const int from = input_.begin();
        const int to = input_.end();
        this->begin_ = from;
        this->end_ = to;
        this->exp_ = 0;
        this->copy_invalid_flags(input_);
        float window[N] = {};
        int seen = 0;
        for (int i = from; i < to; ++i) {
            if (!input_.is_valid(i)) continue;
            window[0] = input_.get(i);
            if (seen < N - 1) {
                this->begin_ = i + 1;
                ++seen;
            } else {
                this->values_[i] = elem(window);
            }
            for (int k = N - 1; k > 0; --k) window[k] = window[k - 1];
        }
        return this->end_ - this->begin_ > 0 ? this->end_ - this->begin_ : -1;
    }

protected:
    explicit LastNIterator(RealSequence& input) : input_(input) { this->depends_on(input, N - 1); }
    LastNIterator(const LastNIterator&) = default;

    // window[0] is the current value, window[1] the previous valid one, window[2] the one before.
    virtual T elem(float const* const window) = 0;

    RealSequence& input_;
};

} // namespace ledra
