#include <ledra/deviations.h>
#include <ledra/moving_averages.h>

#include "indicator_nodes.h"

#include <cmath>

namespace ledra {

using detail::computed;

// MovingStandardDeviation

namespace {

// The window's mean and sum of squared deviations from it, updated in double as values enter and
// leave. Squaring the prices themselves would cancel most of the digits at index levels.
class WindowDeviation : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    WindowDeviation(RealSequence& x, int n) : MovingFIFO(x, n) {}

protected:
    void push(float value) override
    {
        const double x = value;
        ++count_;
        const double d = x - mean_;
        mean_ += d / count_;
        squares_ += d * (x - mean_);
    }
    void pop(float value) override
    {
        const double x = value;
        --count_;
        if (count_ == 0) {
            mean_ = 0;
            squares_ = 0;
            return;
        }
        const double d = x - mean_;
        mean_ -= d / count_;
        squares_ -= d * (x - mean_);
    }
    bool get_elem(float& out) override
    {
        const double variance = squares_ / (count_ - 1);
        // A constant window may leave a rounding residue just below 0: its deviation is 0.
        out = variance > 0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
        return true;
    }

private:
    int count_ = 0;
    double mean_ = 0;
    double squares_ = 0;
};

} // namespace

MovingStandardDeviation::MovingStandardDeviation(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, n - 1);
}

int MovingStandardDeviation::set_node(int begin, int end)
{
    if (n_ < 2) return -1;
    auto deviation = computed<WindowDeviation>(begin, end, x_, n_);
    if (!deviation) return -1;
    copy(*deviation);
    return begin_ < end_ ? 0 : -1;
}

// BollingerBand

BollingerBand::BollingerBand(RealSequence& x, int n, float k) : x_(x), n_(n), k_(k)
{
    depends_on(x, n - 1);
}

int BollingerBand::set_node(int begin, int end)
{
    if (n_ < 2) return -1;
    auto ma = computed<MovingAverage>(begin, end, x_, n_);
    if (!ma) return -1;
    auto sd = computed<MovingStandardDeviation>(begin, end, x_, n_);
    if (!sd) return -1;
    *sd *= k_;
    copy(*ma);
    *this += *sd;
    return begin_ < end_ ? 0 : -1;
}

int BollingerBand::set_param(int index, float value)
{
    if (index == 2) {
        return set_int_param(n_, value);
    }
    if (index == 3) {
        k_ = value;
        return 0;
    }
    return RealSequence::set_param(index, value);
}

// Volatility

Volatility::Volatility(RealChangeRatios& r, int n, int f) : MovingFIFO(r, n), f_(f) {}

int Volatility::set_node(int begin, int end)
{
    if (length() < 2) return -1;
    sum_ = 0;
    squares_ = 0;
    return MovingFIFO::set_node(begin, end);
}

void Volatility::push(float value)
{
    const double a = std::log(static_cast<double>(value));
    sum_ += a;
    squares_ += a * a;
}

void Volatility::pop(float value)
{
    const double a = std::log(static_cast<double>(value));
    sum_ -= a;
    squares_ -= a * a;
}

bool Volatility::get_elem(float& out)
{
    const long double n = length();
    const long double s = sum_;
    const long double v = ((static_cast<long double>(squares_) * n - s * s) * f_ / n) / (n - 1);
    const float variance = static_cast<float>(v);
    // Steady ratios leave a rounding residue that may fall below 0; their volatility is 0.
    out = variance > 0 ? std::sqrt(variance) : 0.0f;
    return true;
}

} // namespace ledra
