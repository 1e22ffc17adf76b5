#pragma once
// Deviations: the moving sample standard deviation, the Bollinger band built on it, and the
// annualised volatility of day-to-day price ratios. Each needs at least two values per window.
#include <ledra/day_changes.h>
#include <ledra/moving_fifo.h>
#include <ledra/sequence.h>

namespace ledra {

// Sample standard deviation of the last n valid values; 0 where rounding leaves the variance at
// or below 0.
class MovingStandardDeviation : public RealSequence {
public:
    MovingStandardDeviation(RealSequence& x, int n);
    MovingStandardDeviation(const MovingStandardDeviation&) = default;
    ~MovingStandardDeviation() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& x_;
    int n_;
};

// Moving average plus k standard deviations; a negative k gives the lower band.
class BollingerBand : public RealSequence {
public:
    BollingerBand(RealSequence& x, int n, float k);
    BollingerBand(const BollingerBand&) = default;
    ~BollingerBand() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& x_;
    int n_;
    float k_;
};

// Annualised standard deviation of the logarithms of the last n ratios, with f periods a year.
class Volatility : public MovingFIFO<float, RealChangeRatios, PercentageSequence> {
public:
    Volatility(RealChangeRatios& r, int n, int f);
    Volatility(const Volatility&) = default;
    ~Volatility() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float value) override;
    bool get_elem(float& out) override;
    void pop(float value) override;

private:
    int f_;
    double sum_ = 0;
    double squares_ = 0;
};

} // namespace ledra
