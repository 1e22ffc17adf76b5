#include <ledra/deviations.h>

#include "indicator_nodes.h"

#include <cmath>

namespace ledra {

using detail::computed;

// MovingStandardDeviation

namespace {

// The window's mean and sum of squared deviations from it, updated in double as values enter and
// leave. Squaring the prices themselves would cancel most of the digits at index levels.
struct RunningDeviation {
    int count = 0;
    double mean = 0;
    double squares = 0;

    void push(float value)
    {
        const double x = value;
        ++count;
        const double d = x - mean;
        mean += d / count;
        squares += d * (x - mean);
    }
    void pop(float value)
    {
        const double x = value;
        --count;
        if (count == 0) {
            mean = 0;
            squares = 0;
            return;
        }
        const double d = x - mean;
        mean -= d / count;
        squares -= d * (x - mean);
    }
    float deviation() const
    {
        const double variance = squares / (count - 1);
        // A constant window may leave a rounding residue just below 0: its deviation is 0.
        return variance > 0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
    }
};

// The deviation of the window, or with a band factor the Bollinger band: the moving average
// (the double sum divided as a float by the length) plus factor times the deviation, in one walk.
// The running state lives in locals so the loop keeps it in registers.
class WindowDeviation final : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    WindowDeviation(RealSequence& x, int n) : MovingFIFO(x, n) {}
    WindowDeviation(RealSequence& x, int n, float factor) : MovingFIFO(x, n), band_(true), factor_(factor) {}

    int set_node(int, int) override
    {
        RunningDeviation w;
        if (!band_) {
            return slide([&w](float v) { w.push(v); },
                         [&w](float& out) {
                             out = w.deviation();
                             return true;
                         },
                         [&w](float v) { w.pop(v); });
        }
        double sum = 0;
        const float n = static_cast<float>(length());
        const float k = factor_;
        return slide(
            [&w, &sum](float v) {
                sum += v;
                w.push(v);
            },
            [&w, &sum, n, k](float& out) {
                const float average = static_cast<float>(sum) / n;
                out = average + w.deviation() * k;
                return true;
            },
            [&w, &sum](float v) {
                sum -= v;
                w.pop(v);
            });
    }

protected:
    // The engine's own walk is never used: set_node walks with the state above.
    void push(float value) override { state_.push(value); }
    void pop(float value) override { state_.pop(value); }
    bool get_elem(float& out) override
    {
        out = state_.deviation();
        return true;
    }

private:
    RunningDeviation state_;
    bool band_ = false;
    float factor_ = 0;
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
    auto band = computed<WindowDeviation>(begin, end, x_, n_, k_);
    if (!band) return -1;
    copy(*band);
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

int Volatility::set_node(int, int)
{
    if (length() < 2) return -1;
    sum_ = 0;
    squares_ = 0;
    return slide([this](float v) { Volatility::push(v); }, [this](float& out) { return Volatility::get_elem(out); },
                 [this](float v) { Volatility::pop(v); });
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
