/*
 * Values options with the Black-Scholes formulas in single precision, gives their sensitivities,
 * and searches for the volatility that matches a price. Terms that do not depend on the strike are
 * computed once, then those of one strike, and the const methods only read these stored members.
 * So bs_prepare must run first and bs_prepare_strike second, before any result is read.
 */
#include <ledra/black_scholes.h>

#include <cmath>

namespace ledra {

float BlackScholes::normdist(float x) { return std::exp(-x * x / 2.0f) * 0.3989423f; }

// Approximates the normal distribution function by a polynomial in t times the density. The
// polynomial holds for x >= 0 and gives the upper tail q, so a negative x uses symmetry. At x = 0,
// t is 1, poly is about 1.25331 and q about 0.5.
float BlackScholes::snormdist(float x)
{
    const float ax = std::fabs(x);
    const float t = 1.0f / (1.0f + 0.2316419f * ax);
    const float poly = t * (0.3193815f + t * (-0.3565638f + t * (1.7814779f + t * (-1.8212559f + t * 1.3302745f))));
    const float q = normdist(ax) * poly;
    return x < 0 ? q : 1.0f - q;
}

// Leaves the strike's terms untouched: after a new call, d1_, d2_ and k_discount_ still belong to
// the old inputs until bs_prepare_strike runs again. One call serves many strikes.
void BlackScholes::bs_prepare(float s, float t, float sigma, float r)
{
    s_ = s;
    t_ = t;
    sigma_ = sigma;
    r_ = r;
    sqrt_t_ = t > 0 ? std::sqrt(t) : 0.0f;
    sigma_sqrt_t_ = sigma * sqrt_t_;
    drift_t_ = t * (r + sigma * sigma / 2.0f);
    discount_ = std::exp(-r * t);
    s_sqrt_t_ = s * sqrt_t_;
}

void BlackScholes::bs_prepare_strike(float k)
{
    k_ = k;
    log_s_k_ = std::log(s_ / k);
    k_discount_ = k * discount_;
    // Without time value the formulas divide by zero; nothing reads d1 and d2 then.
    if (expired()) {
        d1_ = d2_ = 0;
        return;
    }
    d1_ = (log_s_k_ + drift_t_) / sigma_sqrt_t_;
    d2_ = d1_ - sigma_sqrt_t_;
}

float BlackScholes::bs_call() const
{
    if (expired()) return s_ > k_ ? s_ - k_ : 0.0f;
    return s_ * snormdist(d1_) - k_discount_ * snormdist(d2_);
}

float BlackScholes::bs_put() const
{
    if (expired()) return k_ > s_ ? k_ - s_ : 0.0f;
    return k_discount_ * snormdist(-d2_) - s_ * snormdist(-d1_);
}

float BlackScholes::bs_delta_call() const
{
    if (expired()) return s_ > k_ ? 1.0f : 0.0f;
    return snormdist(d1_);
}

float BlackScholes::bs_delta_put() const
{
    if (expired()) return s_ < k_ ? -1.0f : 0.0f;
    return snormdist(d1_) - 1.0f;
}

float BlackScholes::bs_gamma() const
{
    if (expired()) return 0;
    return normdist(d1_) / (s_ * sigma_sqrt_t_);
}

// The change in value per 1.00 of sigma, the same for calls and puts; divide by 100 for one
// percentage point.
float BlackScholes::bs_kappa() const
{
    if (expired()) return 0;
    return normdist(d1_) * s_sqrt_t_;
}

float BlackScholes::bs_theta_call() const
{
    if (expired()) return 0;
    return -s_ * normdist(d1_) * sigma_ / (2.0f * sqrt_t_) - r_ * k_discount_ * snormdist(d2_);
}

float BlackScholes::bs_theta_put() const
{
    if (expired()) return 0;
    return -s_ * normdist(d1_) * sigma_ / (2.0f * sqrt_t_) + r_ * k_discount_ * snormdist(-d2_);
}

// Prices at another sigma without touching the prepared state: only terms free of sigma are
// reused, and d1 and d2 are worked out afresh.
float BlackScholes::value_at(float sigma, bool call) const
{
    if (expired()) return call ? bs_call() : bs_put();
    const float d1 = ((sigma * sigma / 2.0f + r_) * t_ + log_s_k_) / sigma / sqrt_t_;
    const float d2 = d1 - sigma * sqrt_t_;
    if (call) return s_ * snormdist(d1) - k_discount_ * snormdist(d2);
    return k_discount_ * snormdist(-d2) - s_ * snormdist(-d1);
}

float BlackScholes::implied(float price, float guess, bool call) const
{
    float sigma = 2.0f * guess;
    for (int step_count = 0; step_count < 21; ++step_count) {
        const float value = value_at(sigma, call);
        const float d1 = ((sigma * sigma / 2.0f + r_) * t_ + log_s_k_) / sigma / sqrt_t_;
        const float vega = normdist(d1) * s_sqrt_t_;
        const float step = (price - value) / vega;
        // A step this small ends the search. A NaN step fails both comparisons, so it runs out the
        // loop and reaches the scan below.
        if (-0.0001f < step && step < 0.0001f) return sigma;
        sigma += step;
        if (sigma < 0) break;
    }
    // The scan stops where v no longer decreases: a guess so large (or infinite) that 0.001
    // is lost in its rounding would otherwise never reach 0.
    float best_error = 1e10f;
    float previous = 0;
    // Fallback when Newton's method leaves the positive range or does not settle: tries guess,
    // guess - 0.001 and so on, so a volatility found here never exceeds guess. On equal errors the
    // larger one stays.
    for (int k = 0;; ++k) {
        const float v = guess - 0.001f * static_cast<float>(k);
        if (!(v > 0) || (k > 0 && !(v < previous))) break;
        previous = v;
        const float error = std::fabs(price - value_at(v, call));
        if (error < best_error) {
            best_error = error;
            sigma = v;
        }
    }
    return sigma;
}

float BlackScholes::bs_iv_call(float price, float guess) const { return implied(price, guess, true); }

float BlackScholes::bs_iv_put(float price, float guess) const { return implied(price, guess, false); }

} // namespace ledra
