#pragma once
// The n-day exponential moving average of a double sequence: seeded with the mean of the first n
// valid values, then ema += 2 / (n + 1) x (x - ema) at each valid position.
#include "engine/real_sequence.h"

namespace corspr {

class ExpMovingAverage : public RealSequence {
public:
    ExpMovingAverage(RealSequence& input, int n);
    ExpMovingAverage(const ExpMovingAverage&) = delete;

    int set_node(int begin, int end) override;

private:
    RealSequence& input_;
    int n_;
};

} // namespace corspr
