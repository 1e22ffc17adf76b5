#pragma once
// Trend indicators: MACD with its signal and histogram, the directional movement system (true
// range, directional movement, +DI, -DI, DX, ADX, ADXR), the parabolic stop-and-reverse, the four
// Ichimoku lines and the daily price-limit width.
#include <ledra/last2_iterator.h>
#include <ledra/sequence.h>
#include <ledra/sequence_operator.h>

#include <span>

namespace ledra {

// EMA(x, s) - EMA(x, l).
class MACD : public RealSequence {
public:
    MACD(RealSequence& x, int s, int l);
    MACD(const MACD&) = default;
    ~MACD() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

    // Computes each node as set_recursively (begin, end) would (its input first; a filled node
    // keeps its result), with the walks of those that compute moved side by side, one series a
    // lane of the vector registers: each walk is a few dependent chains of steps, and several
    // series' chains side by side cost little more than one's. For the walks that compute many
    // (the instruments of a search, the lengths of a sweep). Every node's values, flags and
    // result are those of its own computation, bit for bit; set_recursively then returns its
    // result.
    static void set_side_by_side(std::span<MACD* const> nodes, int begin, int end);

    // Fills this node, as its own computation would, with the series and result (as
    // set_recursively returned it) of a twin: a node of this class over the same input with the
    // lengths this one has, computed since that input last changed (a sweep's variants).
    void take_twin(const MACD& twin, int result);

private:
    RealSequence& x_;
    int s_;
    int l_;
};

// EMA(MACD(x, s, l), k).
class MACDSignal : public RealSequence {
public:
    MACDSignal(RealSequence& x, int s, int l, int k);
    MACDSignal(const MACDSignal&) = default;
    ~MACDSignal() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

    // Computes each node as set_recursively (begin, end) would (its input first; a filled node
    // keeps its result), with the walks of those that compute moved side by side, one series a
    // lane of the vector registers: each walk is a few dependent chains of steps, and several
    // series' chains side by side cost little more than one's. For the walks that compute many
    // (the instruments of a search, the lengths of a sweep). Every node's values, flags and
    // result are those of its own computation, bit for bit; set_recursively then returns its
    // result. The nodes may be signal lines and histograms alike.
    static void set_side_by_side(std::span<MACDSignal* const> nodes, int begin, int end);

    // Fills this node, as its own computation would, with the series and result (as
    // set_recursively returned it) of a twin: a node of this class (a histogram's of a histogram)
    // over the same input with the lengths this one has, computed since that input last changed
    // (a sweep's variants).
    void take_twin(const MACDSignal& twin, int result);

protected:
    // The signal line (line 1) or the histogram (line 2), computed in one walk with the averages.
    int walk(int line);

    RealSequence& x_;
    int s_;
    int l_;
    int k_;
};

// MACD(x, s, l) - EMA(MACD(x, s, l), k).
class MACDHistogram : public MACDSignal {
public:
    MACDHistogram(RealSequence& x, int s, int l, int k);
    MACDHistogram(const MACDHistogram&) = default;
    ~MACDHistogram() override = default;

    int set_node(int begin, int end) override;
};

// The day's range widened to the previous close.
class TrueRange : public Last2Iterator3<float, RealSequence> {
public:
    TrueRange(RealSequence& h, RealSequence& l, RealSequence& c);
    TrueRange(const TrueRange&) = default;
    ~TrueRange() override = default;

    int set_node(int begin, int end) override;

protected:
    float elem(float const* const h, float const* const l, float const* const c) override;
};

// Signed directional movement: positive for +DM, negative for -DM, 0 for neither.
class DirectionalMovement : public Last2Iterator2<float, RealSequence> {
public:
    DirectionalMovement(RealSequence& h, RealSequence& l);
    DirectionalMovement(const DirectionalMovement&) = default;
    ~DirectionalMovement() override = default;

    int set_node(int begin, int end) override;

protected:
    float elem(float const* const h, float const* const l) override;
};

// Sum of +DM over n / sum of the true range over n.
class PlusDirectionalIndicator : public PercentageSequence {
public:
    PlusDirectionalIndicator(RealSequence& h, RealSequence& l, RealSequence& c, int n);
    PlusDirectionalIndicator(const PlusDirectionalIndicator&) = default;
    ~PlusDirectionalIndicator() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    RealSequence& c_;
    int n_;
};

// Sum of -DM (as a magnitude) over n / sum of the true range over n.
class MinusDirectionalIndicator : public PercentageSequence {
public:
    MinusDirectionalIndicator(RealSequence& h, RealSequence& l, RealSequence& c, int n);
    MinusDirectionalIndicator(const MinusDirectionalIndicator&) = default;
    ~MinusDirectionalIndicator() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    RealSequence& c_;
    int n_;
};

// |sum +DM - sum -DM| / (sum +DM + sum -DM) over n.
class DirectionalIndex : public PercentageSequence {
public:
    DirectionalIndex(RealSequence& h, RealSequence& l, int n);
    DirectionalIndex(const DirectionalIndex&) = default;
    ~DirectionalIndex() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    int n_;
};

// Moving average over m of DX(n).
class AverageDirectionalIndex : public PercentageSequence {
public:
    AverageDirectionalIndex(RealSequence& h, RealSequence& l, int n, int m);
    AverageDirectionalIndex(const AverageDirectionalIndex&) = default;
    ~AverageDirectionalIndex() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    int n_;
    int m_;
};

// (ADX + ADX k valid positions earlier) / 2.
class AverageDirectionalIndexR : public PercentageSequence {
public:
    AverageDirectionalIndexR(RealSequence& h, RealSequence& l, int n, int m, int k);
    AverageDirectionalIndexR(const AverageDirectionalIndexR&) = default;
    ~AverageDirectionalIndexR() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    int n_;
    int m_;
    int k_;
};

// The parabolic stop-and-reverse. The acceleration starts at step, grows by step with each new
// extreme up to maximum, and restarts at a reversal; a step of 0 or less cannot be computed.
class StopAndReverse : public RealSequence {
public:
    StopAndReverse(RealSequence& h, RealSequence& l, float step, float maximum);
    StopAndReverse(const StopAndReverse&) = default;
    ~StopAndReverse() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

    // The history the computation settles in: 2 / step days.
    static int lag(float step);

private:
    RealSequence& h_;
    RealSequence& l_;
    float step_;
    float maximum_;
};

// (highest high + lowest low) / 2 over n.
class IchimokuBaseLine : public RealSequence {
public:
    IchimokuBaseLine(RealSequence& h, RealSequence& l, int n);
    IchimokuBaseLine(const IchimokuBaseLine&) = default;
    ~IchimokuBaseLine() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

protected:
    // For the spans that shift the line and so need lag more days.
    IchimokuBaseLine(RealSequence& h, RealSequence& l, int n, int lag);

    RealSequence& h_;
    RealSequence& l_;
    int n_;
};

// The base line over n, shown m - 1 trading days after the day it was computed for.
class IchimokuLeadingSpan2 : public IchimokuBaseLine {
public:
    IchimokuLeadingSpan2(RealSequence& h, RealSequence& l, int n, int m);
    IchimokuLeadingSpan2(const IchimokuLeadingSpan2&) = default;
    ~IchimokuLeadingSpan2() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    int m_;
};

// The average of the base lines over p and q, shown m - 1 trading days later.
class IchimokuLeadingSpan1 : public RealSequence {
public:
    IchimokuLeadingSpan1(RealSequence& h, RealSequence& l, int p, int q, int m);
    IchimokuLeadingSpan1(const IchimokuLeadingSpan1&) = default;
    ~IchimokuLeadingSpan1() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    int p_;
    int q_;
    int m_;
};

// x moved n - 1 trading days earlier. Its parameter 2 is the shift itself.
class IchimokuLaggingSpan : public SequenceUnaryOperator<RealSequence, seq_forward, int, 0> {
public:
    IchimokuLaggingSpan(RealSequence& x, int n);
    IchimokuLaggingSpan(const IchimokuLaggingSpan&) = default;
    ~IchimokuLaggingSpan() override = default;
};

// The daily price-limit width for the price at each position.
class ChangeLimit : public RealSequence {
public:
    explicit ChangeLimit(RealSequence& x);
    ChangeLimit(const ChangeLimit&) = default;
    ~ChangeLimit() override = default;

    int set_node(int begin, int end) override;

    static float width(double price);

private:
    RealSequence& x_;
};

} // namespace ledra
