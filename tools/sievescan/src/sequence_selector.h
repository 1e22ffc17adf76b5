#pragma once
// Nodes of the condition language that the library does not have: a series that takes one of two
// inputs position by position as a positioning says, and the smaller or larger of two series.
#include <ledra/sequence.h>

#include <algorithm>
#include <functional>

namespace sievescan {

template <class S> class SequenceSelector;

// A where P is not 0, B where P is 0; valid only where all three are.
template <> class SequenceSelector<ledra::RealSequence> : public ledra::RealSequence {
public:
    SequenceSelector(ledra::Positioning& p, ledra::RealSequence& a, ledra::RealSequence& b) : p_(p), a_(a), b_(b) {
        depends_on(p, 0);
        depends_on(a, 0);
        depends_on(b, 0);
    }
    SequenceSelector(const SequenceSelector&) = default;

    int set_node(int, int) override {
        begin_ = std::max({p_.begin(), a_.begin(), b_.begin()});
        end_ = std::min({p_.end(), a_.end(), b_.end()});
        if (begin_ >= end_) return -1;
        exp_ = a_.exp();
        for (int i = begin_; i < end_; ++i) {
            invalid_[i] = a_.is_valid(i) ? 0 : 1;
            if (invalid_[i]) continue;
            if (!p_.is_valid(i) || !b_.is_valid(i)) {
                invalid_[i] = 1;
                continue;
            }
            values_[i] = p_.get(i) != 0 ? a_.get(i) : b_.get(i);
        }
        return end_ - begin_;
    }

private:
    ledra::Positioning& p_;
    ledra::RealSequence& a_;
    ledra::RealSequence& b_;
};

// The value Compare prefers of A and B: std::less keeps the smaller, std::greater the larger.
template <class T, class S, class Compare> class SequenceBinarySelector : public S {
public:
    SequenceBinarySelector(S& a, S& b) : a_(a), b_(b) {
        this->depends_on(a, 0);
        this->depends_on(b, 0);
    }
    SequenceBinarySelector(const SequenceBinarySelector&) = default;

    int set_node(int, int) override {
        this->begin_ = std::max(a_.begin(), b_.begin());
        this->end_ = std::min(a_.end(), b_.end());
        if (this->begin_ >= this->end_) return -1;
        this->exp_ = 0;
        for (int i = this->begin_; i < this->end_; ++i) {
            this->invalid_[i] = a_.is_valid(i) ? 0 : 1;
            if (this->invalid_[i]) continue;
            if (!b_.is_valid(i)) {
                this->invalid_[i] = 1;
                continue;
            }
            const T x = a_.get(i), y = b_.get(i);
            this->values_[i] = Compare()(y, x) ? y : x;
        }
        return this->end_ - this->begin_;
    }

private:
    S& a_;
    S& b_;
};

} // namespace sievescan
