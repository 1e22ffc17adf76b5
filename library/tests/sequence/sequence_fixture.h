#pragma once
// Sequences for tests: a range, an exponent and the valid positions with their values; every other
// position of the range is invalid.
#include <ledra/sequence.h>

#include <initializer_list>
#include <utility>

namespace ledra::test {

template <class Base, class T> class Fixed : public Base {
public:
    Fixed() = default;
    Fixed(int begin, int end, std::initializer_list<std::pair<int, T>> values, int exp = 0)
    {
        fill(begin, end, values, exp);
    }

    void fill(int begin, int end, std::initializer_list<std::pair<int, T>> values, int exp = 0)
    {
        this->begin_ = begin;
        this->end_ = end;
        this->exp_ = exp;
        this->invalidate_all();
        for (auto [pos, value] : values) {
            this->values_[pos] = value;
            this->invalid_[pos] = 0;
        }
    }
    // A value at a position without touching its flag.
    void put(int pos, T value) { this->values_[pos] = value; }
    int set_node(int, int) override { return 0; }
};

using Real = Fixed<RealSequence, float>;
using Percent = Fixed<PercentageSequence, float>;
using Signals = Fixed<Positioning, short>;
using Doubles = Fixed<Sequence<double>, double>;

} // namespace ledra::test
