#pragma once
// The signals of a contract pair as the search lists them, computed straight from the two
// contracts' closes: the same values, in the same double arithmetic, as the positioning the
// sequence network builds (make_signal_positioning over the first closes minus the second and the
// second closes), without a 72 KB series per input. The search computes thousands of pairs; the
// two-contract document keeps the network.
#include <ledra/date.h>
#include <ledra/stock.h>

#include <cstdint>
#include <vector>

namespace corspr {

// The closes of one contract over its whole term, as CloseSequence reads them: an untraded day
// carries the last close, a closed day and the days before the first trade are invalid. With
// their exponential average of the signal rule, which a contract needs as the second leg of each
// of its pairs: computed once per contract instead of once per pair.
struct ContractCloses {
    int begin = 0;
    int end = 0;
    std::vector<double> values;      // position p at p - begin
    std::vector<std::uint8_t> valid; // the same
    // The average from its first position on, valid where the close is; -1 when the closes are
    // too few for one (as the network's average then fails).
    int average_begin = -1;
    std::vector<double> averages; // position p at p - begin

    // Reads the stock's whole term through its cursor, then sets the average; false when it
    // cannot be read.
    bool read(ledra::Stock& stock);
    // Computes the average of the values and flags held.
    void set_average();
    bool is_valid(int p) const { return valid[static_cast<std::size_t>(p - begin)] != 0; }
    double get(int p) const { return values[static_cast<std::size_t>(p - begin)]; }
};

// The month of every trading-day position, as the delivery test compares it.
class PositionMonths {
public:
    // Taken from the calendar as it is now.
    PositionMonths();
    // True when the position's month is the delivery's month or later.
    bool is_delivering(int p, ledra::Date delivery) const {
        return delivery && months_[static_cast<std::size_t>(p)] >= (delivery.value() >> 5);
    }

private:
    std::vector<std::uint16_t> months_;
};

struct PairSignal {
    int position;
    int value; // +1 opens the spread, -1 closes it
};

// The pair's signals at positions [from, to), in position order, appended to out; false when the
// network would give no positioning (too few closes for the averages, no common range).
bool pair_signals(const ContractCloses& first, const ContractCloses& second, ledra::Date delivery,
                  const PositionMonths& months, int from, int to, std::vector<PairSignal>& out);

} // namespace corspr
