#pragma once
// Input series for the signal tests: values laid out from a start position, with NaN (real) or
// Gap (signal) marking an invalid position; and a compact text of an output over a stretch of
// positions: the value, "*" for an invalid position, "-" outside the range.
#include <ledra/sequence.h>
#include <ledra/stock.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace sigtest {

constexpr float NA = NAN;
constexpr short Gap = -32768;

class Series : public ledra::RealSequence {
public:
    Series(int start, const std::vector<float>& values, int exp = 0) { load(start, values, exp); }
    // New contents, as another instrument would bring.
    void load(int start, const std::vector<float>& values, int exp = 0) {
        std::memset(invalid_, 1, sizeof invalid_);
        begin_ = start;
        end_ = start + static_cast<int>(values.size());
        exp_ = exp;
        for (int i = 0; i < static_cast<int>(values.size()); ++i) {
            values_[start + i] = std::isnan(values[i]) ? 0.0f : values[i];
            invalid_[start + i] = std::isnan(values[i]) ? 1 : 0;
        }
    }
    int set_node(int, int) override { return 0; }
    const ledra::Stock* base_stock() const override { return stock; }
    // A shorter range that keeps the values and flags around it, as a later instrument leaves them.
    void narrow(int start, int end) {
        begin_ = start;
        end_ = end;
    }

    const ledra::Stock* stock = nullptr;
};

class Signals : public ledra::Positioning {
public:
    Signals(int start, const std::vector<short>& values) { load(start, values); }
    void load(int start, const std::vector<short>& values) {
        std::memset(invalid_, 1, sizeof invalid_);
        begin_ = start;
        end_ = start + static_cast<int>(values.size());
        exp_ = 0;
        for (int i = 0; i < static_cast<int>(values.size()); ++i) {
            values_[start + i] = values[i] == Gap ? short(0) : values[i];
            invalid_[start + i] = values[i] == Gap ? 1 : 0;
        }
    }
    int set_node(int, int) override { return 0; }
    const ledra::Stock* base_stock() const override { return stock; }
    void narrow(int start, int end) {
        begin_ = start;
        end_ = end;
    }

    const ledra::Stock* stock = nullptr;
};

template <class T, class V> std::string render(const ledra::Sequence<T, V>& s, int from, int to) {
    std::ostringstream os;
    for (int i = from; i < to; ++i) {
        if (i > from) os << ' ';
        if (!s.is_inbound(i))
            os << '-';
        else if (!s.is_valid(i))
            os << '*';
        else
            os << +s.get(i);
    }
    return os.str();
}

} // namespace sigtest
