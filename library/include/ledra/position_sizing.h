#pragma once
// LargestPositions: turns signals in units into trades in shares or contracts that a budget buys at
// the day's price.
#include <ledra/sequence.h>

namespace ledra {

class LargestPositions : public Positioning {
public:
    // every: size each signal at its own day's price; otherwise additions and partial closes use
    // the unit count fixed when the position was opened.
    LargestPositions(Positioning& p, RealSequence& price, float budget, bool every);
    LargestPositions(const LargestPositions&) = default;
    ~LargestPositions() override = default;

    int set_node(int begin, int end) override;

    // The units the budget buys at a price, rounded toward zero to a coarse step; beyond the range
    // of a position value it stays at +-32767 before rounding.
    static short units(float budget, float price);

private:
    Positioning& p_;
    RealSequence& price_;
    float budget_;
    bool every_;
};

} // namespace ledra
