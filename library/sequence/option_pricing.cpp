/*
 * Prices an option for each usable day of an underlying's series, and in reverse derives the
 * volatility implied by quoted option prices. Both set_node methods first build a temporary
 * VolatilityEstimate over the requested range, then hand price, years left, sigma and rate to
 * BlackScholes day by day. The sign of the strike picks the kind: negative is a call, anything
 * else a put, and the magnitude is the strike itself. A day that cannot be computed is flagged
 * invalid instead of failing the whole node.
 */
#include <ledra/black_scholes.h>
#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/option_pricing.h>
#include <ledra/stock.h>

#include <cmath>
#include <memory>

namespace ledra {

namespace {

constexpr int PeriodsPerYear = 250;

// The volatility estimate both classes start from, built on the underlying's cached result.
struct VolatilityEstimate {
    // Must stay declared before volatility, whose initializer dereferences it.
    std::unique_ptr<RealChangeRatios> ratios;
    std::unique_ptr<Volatility> volatility;
    int result = -1;

    VolatilityEstimate(RealSequence& underlying, int days, int begin, int end)
        : ratios(new RealChangeRatios(underlying)), volatility(new Volatility(*ratios, days, PeriodsPerYear))
    {
        volatility->clear_filled_recursively();
        result = volatility->set_recursively(begin, end);
    }
    // The inner nodes unregister from the underlying: the estimate before the ratios.
    ~VolatilityEstimate()
    {
        volatility.reset();
        ratios.reset();
    }

    // A usable sigma at i: inside the estimate's range, valid, positive and finite.
    bool sigma_at(int i, float& sigma) const
    {
        if (!volatility->is_inbound(i) || !volatility->is_valid(i)) return false;
        sigma = volatility->get(i);
        // sigma has been overwritten by now even when this is false, so callers must test the
        // return value first.
        return sigma > 0 && std::isfinite(sigma);
    }
};

bool price_at(const RealSequence& s, int i, float& value)
{
    if (!s.is_inbound(i) || !s.is_valid(i)) return false;
    value = s.get(i);
    return true;
}

// Time to delivery counts calendar days, unlike the 250 periods that scale the volatility: 30 days
// left are 30 / 365.25, about 0.082 years.
constexpr float DaysPerYear = 365.25f;

} // namespace

FairValue::FairValue(RealSequence& underlying, Date delivery, float strike, int days, float rate)
    : underlying_(underlying), delivery_(delivery), strike_(strike), days_(days), rate_(rate)
{
    depends_on(underlying, days);
}

int FairValue::set_node(int begin, int end)
{
    VolatilityEstimate estimate(underlying_, days_, begin, end);
    if (estimate.result < 0) return estimate.result;
    const Volatility& volatility = *estimate.volatility;
    begin_ = volatility.begin();
    end_ = volatility.end();
    exp_ = 0;
    copy_invalid_flags(volatility);

    BlackScholes model;
    for (int i = begin_; i < end_; ++i) {
        if (invalid_[i]) continue;
        // Delivery day itself gives 0 and is still priced; a negative count means the option has
        // expired.
        const int days_left = delivery_ - Stock::date(i);
        if (days_left < 0) {
            // Cutting the range here drops all later days too; if the first day is already past
            // delivery, the range is empty and the result is 0.
            end_ = i;
            break;
        }
        float s = 0;
        float sigma = 0;
        if (!price_at(underlying_, i, s) || !estimate.sigma_at(i, sigma)) {
            invalid_[i] = 1;
            continue;
        }
        model.bs_prepare(s, static_cast<float>(days_left) / DaysPerYear, sigma, rate_);
        model.bs_prepare_strike(std::fabs(strike_));
        const float value = strike_ < 0 ? model.bs_call() : model.bs_put();
        if (!std::isfinite(value)) {
            invalid_[i] = 1;
            continue;
        }
        values_[i] = value;
    }
    return end_ - begin_;
}

ImpliedVolatility::ImpliedVolatility(RealSequence& underlying, RealSequence& option, Date delivery, float strike,
                                     int days, float rate)
    : underlying_(underlying), option_(option), delivery_(delivery), strike_(strike), days_(days), rate_(rate)
{
    exp_ = -2;
    depends_on(underlying, days);
    depends_on(option, 0);
}

int ImpliedVolatility::set_node(int begin, int end)
{
    VolatilityEstimate estimate(underlying_, days_, begin, end);
    if (estimate.result < 0) return estimate.result;
    // The range is the option's own, so the estimate may not cover it and each day has to be
    // checked against it.
    begin_ = option_.begin();
    end_ = option_.end();

    BlackScholes model;
    for (int i = begin_; i < end_; ++i) {
        // Flagged first and cleared only after a finite result is stored, so each early continue
        // leaves the day invalid.
        invalid_[i] = 1;
        float price = 0;
        float sigma = 0;
        const bool volatility_valid =
            estimate.volatility->is_inbound(i) && estimate.volatility->is_valid(i);
        if (!option_.is_valid(i) || !volatility_valid) continue;
        const int days_left = delivery_ - Stock::date(i);
        if (days_left < 0) {
            end_ = i;
            break;
        }
        float s = 0;
        if (!price_at(option_, i, price) || !price_at(underlying_, i, s) || !estimate.sigma_at(i, sigma)) continue;
        model.bs_prepare(s, static_cast<float>(days_left) / DaysPerYear, sigma, rate_);
        model.bs_prepare_strike(std::fabs(strike_));
        const float value = strike_ < 0 ? model.bs_iv_call(price, sigma) : model.bs_iv_put(price, sigma);
        if (!std::isfinite(value)) continue;
        values_[i] = value;
        invalid_[i] = 0;
    }
    return end_ - begin_;
}

} // namespace ledra
