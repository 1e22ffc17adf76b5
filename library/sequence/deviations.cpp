#include <ledra/deviations.h>
#include <ledra/moving_averages.h>
#include <ledra/sequence_operator.h>

#include "indicator_nodes.h"

#include <cmath>

namespace ledra {

using detail::computed;

// MovingStandardDeviation

MovingStandardDeviation::MovingStandardDeviation(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, n - 1);
}

int MovingStandardDeviation::set_node(int begin, int end)
{
    if (n_ < 2) return -1;
    auto squares = computed<SequenceBinaryOperator<RealSequence, multiply_equal>>(begin, end, x_, x_);
    if (!squares) return -1;
    auto s2 = computed<MovingSum>(begin, end, *squares, n_);
    if (!s2) return -1;
    auto s1 = computed<MovingSum>(begin, end, x_, n_);
    if (!s1) return -1;

    s1->square();
    *s1 /= static_cast<float>(n_);
    copy(*s2);
    *this -= *s1;
    *this /= static_cast<float>(n_ - 1);
    for (int i = begin_; i < end_; ++i) {
        if (invalid_[i] != 0) continue;
        // A constant window leaves a rounding residue that may fall just below 0: its deviation
        // is 0, not a missing value.
        values_[i] = values_[i] > 0 ? std::sqrt(values_[i]) : 0.0f;
    }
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
        n_ = truncate_param<int>(value);
        return 0;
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
    const float a = static_cast<float>(std::log(static_cast<double>(value)));
    sum_ += a;
    squares_ += a * a;
}

void Volatility::pop(float value)
{
    const float a = static_cast<float>(std::log(static_cast<double>(value)));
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
