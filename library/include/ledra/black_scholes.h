#pragma once
// BlackScholes: European option values, greeks and implied volatilities under the
// Black-Scholes model, all in single precision. bs_prepare fixes the underlying's price S, the
// time to delivery T in years, the volatility sigma and the interest rate r (1.0 = 100 %);
// bs_prepare_strike fixes the strike K; every other function reads that state.
//
// At or after delivery (T <= 0) there is no time value left: the values are the intrinsic
// values and the greeks their limits (delta 0 or +-1, gamma, kappa and theta 0), never the
// infinities or NaNs the formulas would give there.
namespace ledra {

class BlackScholes {
public:
    // The standard normal density.
    static float normdist(float x);
    // The cumulative standard normal distribution, by the polynomial approximation 26.2.17 of
    // Abramowitz and Stegun.
    static float snormdist(float x);

    void bs_prepare(float s, float t, float sigma, float r);
    void bs_prepare_strike(float k);

    float bs_call() const;
    float bs_put() const;
    float bs_delta_call() const;
    float bs_delta_put() const;
    float bs_gamma() const;
    // The sensitivity to sigma.
    float bs_kappa() const;
    float bs_theta_call() const;
    float bs_theta_put() const;
    // The sigma at which the option is worth price: Newton steps from twice the guess, then, when
    // they do not settle, a scan down from the guess in steps of 0.001 for the smallest error.
    // The sigma given to bs_prepare is not used.
    float bs_iv_call(float price, float guess) const;
    float bs_iv_put(float price, float guess) const;

protected:
    float s_ = 0;
    float t_ = 0;
    float sigma_ = 0;
    float r_ = 0;
    float sqrt_t_ = 0;
    float sigma_sqrt_t_ = 0;
    float drift_t_ = 0; // T (r + sigma^2 / 2)
    float discount_ = 1; // e^(-rT)
    float s_sqrt_t_ = 0;
    float k_ = 0;
    float log_s_k_ = 0;
    float k_discount_ = 0; // K e^(-rT)
    float d1_ = 0;
    float d2_ = 0;

private:
    bool expired() const { return !(t_ > 0); }
    float value_at(float sigma, bool call) const;
    float implied(float price, float guess, bool call) const;
};

} // namespace ledra
