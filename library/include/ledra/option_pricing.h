#pragma once
// Option pricing on the network: FairValue, the model value of one option over time, and
// ImpliedVolatility, the volatility implied by the option's price over time. Both estimate the
// underlying's volatility from its last `days` daily returns (250 trading days a year) and stop
// at the first trading day after delivery. A position has no value where the estimate is not a
// positive finite number or the model gives no finite result.
#include <ledra/date.h>
#include <ledra/sequence.h>

namespace ledra {

// A negative strike prices a call, a positive one a put. Shown without decimals.
class FairValue : public RealSequence {
public:
    FairValue(RealSequence& underlying, Date delivery, float strike, int days, float rate);
    FairValue(const FairValue&) = default;
    ~FairValue() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& underlying_;
    Date delivery_;
    float strike_;
    int days_;
    float rate_;
};

// Over the option price's range; 1.0 = 100 %.
class ImpliedVolatility : public PercentageSequence {
public:
    ImpliedVolatility(RealSequence& underlying, RealSequence& option, Date delivery, float strike, int days,
                      float rate);
    ImpliedVolatility(const ImpliedVolatility&) = default;
    ~ImpliedVolatility() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& underlying_;
    RealSequence& option_;
    Date delivery_;
    float strike_;
    int days_;
    float rate_;
};

} // namespace ledra
