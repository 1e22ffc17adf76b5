#pragma once
// MovingFIFO and MovingFIFO2: window engines over the last n valid values of one input (or of two
// inputs valid together), updated one value in and one out per position. An indicator derives from
// an engine, keeps its running state and answers the hooks; the engine owns the walk, the range
// and the flags of the output.
#include <ledra/sequence.h>

namespace ledra {

template <class T, class Input, class Output> class MovingFIFO : public Output {
public:
    // Ignores begin and end: works over the range the input produced. Returns the length of the
    // output range, or -1 when fewer than n values are valid or the range is empty.
    int set_node(int, int) override
    {
        return slide([this](T value) { push(value); }, [this](T& out) { return get_elem(out); },
                     [this](T value) { pop(value); });
    }

    int set_param(int index, float value) override
    {
        if (index != 2) return Output::set_param(index, value);
        return set_int_param(n_, value);
    }

protected:
    MovingFIFO(Input& input, int n) : input_(input), n_(n) { this->depends_on(input, n - 1); }
    MovingFIFO(const MovingFIFO&) = default;

    int length() const { return n_; }

    // The walk itself, with the hooks given as callables: a class whose hooks are known calls it
    // from its set_node with them named directly, so the loop runs without a call per position.
    template <class Push, class Get, class Pop> int slide(Push push_value, Get get_value, Pop pop_value)
    {
        const int from = input_.begin();
        const int to = input_.end();
        this->begin_ = from;
        this->end_ = to;
        this->exp_ = input_.exp();
        this->copy_invalid_flags(input_);
        T* const out = this->values_;
        std::uint8_t* const flags = this->invalid_;
        int skip = n_ > 1 ? n_ - 1 : 0;
        int i = from;
        // The first n - 1 valid values only fill the window.
        for (; i < to && skip > 0; ++i) {
            if (!input_.is_valid(i)) continue;
            push_value(input_.get(i));
            --skip;
            this->begin_ = i + 1;
        }
        if (skip > 0) return -1;
        int tail = from - 1;
        for (; i < to; ++i) {
            if (!input_.is_valid(i)) continue;
            push_value(input_.get(i));
            if (!get_value(out[i])) flags[i] = 1;
            do {
                ++tail;
            } while (!input_.is_valid(tail));
            pop_value(input_.get(tail));
        }
        if (this->end_ - this->begin_ <= 0) return -1;
        return this->end_ - this->begin_;
    }

    virtual void push(T value) = 0;
    virtual bool get_elem(T& out) = 0;
    virtual void pop(T value) = 0;

    Input& input_;

private:
    int n_;
};

template <class T, class Input, class Output> class MovingFIFO2 : public Output {
public:
    int set_node(int, int) override
    {
        const int from = a_.begin() > b_.begin() ? a_.begin() : b_.begin();
        const int to = a_.end() < b_.end() ? a_.end() : b_.end();
        this->begin_ = from;
        this->end_ = to;
        if (from >= to) return -1;
        this->exp_ = a_.exp();
        this->copy_invalid_flags(a_);
        int skip = n_ > 1 ? n_ - 1 : 0;
        int tail = from - 1;
        for (int i = from; i < to; ++i) {
            if (!a_.is_valid(i)) continue;
            if (!b_.is_valid(i)) {
                this->invalid_[i] = 1;
                continue;
            }
            push(a_.get(i), b_.get(i));
            if (skip > 0) {
                --skip;
                this->begin_ = i + 1;
                continue;
            }
            if (!get_elem(this->values_[i])) this->invalid_[i] = 1;
            do {
                ++tail;
            } while (!a_.is_valid(tail) || !b_.is_valid(tail));
            pop(a_.get(tail), b_.get(tail));
        }
        if (skip > 0 || this->end_ - this->begin_ <= 0) return -1;
        return this->end_ - this->begin_;
    }

    int set_param(int index, float value) override
    {
        if (index != 3) return Output::set_param(index, value);
        return set_int_param(n_, value);
    }

protected:
    MovingFIFO2(Input& a, Input& b, int n) : a_(a), b_(b), n_(n)
    {
        this->depends_on(a, n - 1);
        this->depends_on(b, n - 1);
    }
    MovingFIFO2(const MovingFIFO2&) = default;

    int length() const { return n_; }

    virtual void push(T a, T b) = 0;
    virtual bool get_elem(T& out) = 0;
    virtual void pop(T a, T b) = 0;

    Input& a_;
    Input& b_;

private:
    int n_;
};

} // namespace ledra
