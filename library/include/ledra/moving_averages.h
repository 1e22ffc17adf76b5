#pragma once
// Moving-window averages: moving sums and averages, the exponential average, momentum, rate of
// change, the envelope, the divergence from a reference and the Heikin-Ashi open.
//
// Every indicator registers each input with the exact number of trading days of history it needs
// (its lag), so that price sources read just enough of the database. A length below 1 makes the
// computation fail instead of dividing by zero.
#include <ledra/moving_fifo.h>
#include <ledra/sequence.h>

#include <memory>
#include <span>

namespace ledra {

// The sums of an input's valid values from its first value on, formed once for averages of
// several lengths over that input: each window's sum is the difference of two of them. The room
// for them is its own, or (inside the library) the thread's scratch.
class MovingAverageSums {
public:
    MovingAverageSums();
    ~MovingAverageSums();
    MovingAverageSums(const MovingAverageSums&) = delete;
    MovingAverageSums& operator=(const MovingAverageSums&) = delete;

private:
    friend class MovingAverage;
    MovingAverageSums(float* values, double* sums);

    std::unique_ptr<float[]> own_values_;
    std::unique_ptr<double[]> own_sums_;
    float* values_;
    double* sums_;
    const RealSequence* input_ = nullptr;
    const float* dense_ = nullptr; // the valid values side by side
    int count_ = 0;
    bool gap_free_ = false;
};

// Sum of the last n valid values, kept in double precision while the window slides.
class MovingSum : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    MovingSum(RealSequence& x, int n);
    MovingSum(const MovingSum&) = default;
    ~MovingSum() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float value) override;
    bool get_elem(float& out) override;
    void pop(float value) override;

    // The walk of the family: keep gives what a value adds to the running sum, and a window's
    // value is its sum as a float divided by divisor.
    template <class Keep> int slide_sum(Keep keep, float divisor);

    double sum_ = 0;
};

// Sum of the values above 0 among the last n.
class MovingPositiveSum : public MovingSum {
public:
    MovingPositiveSum(RealSequence& x, int n);
    MovingPositiveSum(const MovingPositiveSum&) = default;
    ~MovingPositiveSum() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float value) override;
    void pop(float value) override;
};

// Sum of the values below 0 among the last n.
class MovingNegativeSum : public MovingSum {
public:
    MovingNegativeSum(RealSequence& x, int n);
    MovingNegativeSum(const MovingNegativeSum&) = default;
    ~MovingNegativeSum() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float value) override;
    void pop(float value) override;
};

class MovingAverage : public MovingSum {
public:
    MovingAverage(RealSequence& x, int n);
    MovingAverage(const MovingAverage&) = default;
    ~MovingAverage() override = default;

    int set_node(int begin, int end) override;

    // Computes each node as set_recursively (begin, end) would (its input first; a filled node
    // keeps its result). Averages of several lengths over one input (the lengths of a sweep) share
    // the work: where the sums of the input's valid values are exact, the sums from its first
    // value on are formed once, and each window's sum is the difference of two of them, the very
    // sum the node's own walk forms. Every node's values, flags and result are those of its own
    // computation, bit for bit; set_recursively then returns its result.
    static void set_side_by_side(std::span<MovingAverage* const> nodes, int begin, int end);

    // Fills this node, as its own computation would, with the series, state and result (as
    // set_recursively returned it) of a twin: a node of this class over the same input with the
    // length this one has, computed since that input last changed. A sweep computes its variants'
    // nodes side by side and moves each into the network's own node in turn.
    void take_twin(const MovingAverage& twin, int result);

    // For a sweep that sets one length after another: computes the input as set_recursively
    // (begin, end) would and forms the sums of its valid values in sums. False when the input
    // fails or sums of its values depend on their order: each length then computes as its own.
    bool form_sums(int begin, int end, MovingAverageSums& sums);
    // Fills this node, as its own computation with its length would, from sums formed for its
    // input since that input last changed, and keeps its result.
    void take_sums(const MovingAverageSums& sums);

private:
    // The nodes of set_side_by_side that read one input, none of them filled.
    static void set_lengths(std::span<MovingAverage* const> nodes);
    // The sums of x's valid values; false when they are not exact.
    static bool sums_of(const RealSequence& x, MovingAverageSums& sums);
};

// Seeded with the plain average of the first n valid values; the running value is carried in
// double precision so that long series do not drift with the rounding of the stored floats.
class ExpMovingAverage : public RealSequence {
public:
    ExpMovingAverage(RealSequence& x, int n);
    ExpMovingAverage(const ExpMovingAverage&) = default;
    ~ExpMovingAverage() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

    // Computes each node as set_recursively (begin, end) would (its inputs first; a filled node
    // keeps its result), with the day-by-day walks of those that compute moved side by side, one
    // series a lane of the vector registers: each walk is one dependent chain of steps, and
    // several chains side by side cost little more than one. For the walks that compute many
    // averages (the instruments of a search, the lengths of a sweep). Every node's values, flags
    // and result are those of its own computation, bit for bit; set_recursively then returns its
    // result. Nodes whose inputs are among the nodes are computed first, as inputs, on their own.
    static void set_side_by_side(std::span<ExpMovingAverage* const> nodes, int begin, int end);

    // Fills this node, as its own computation would, with the series and result (as
    // set_recursively returned it) of a twin: a node of this class over the same input with the
    // length this one has, computed since that input last changed (set_side_by_side computes a
    // sweep's variants so, and each then moves into the network's own node in turn).
    void take_twin(const ExpMovingAverage& twin, int result);

private:
    // The range up to the first average, at the n-th valid value: false when there is no day after it.
    bool seed(double& average, int& day);

    RealSequence& x_;
    int n_;
};

// x(t) - x(n valid values back).
class Momentum : public RealSequence {
public:
    Momentum(RealSequence& x, int n);
    Momentum(const Momentum&) = default;
    ~Momentum() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& x_;
    int n_;
};

// x(t) / x(n valid values back); invalid where the earlier value is 0.
class RateOfChange : public PercentageSequence {
public:
    RateOfChange(RealSequence& x, int n);
    RateOfChange(const RateOfChange&) = default;
    ~RateOfChange() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& x_;
    int n_;
};

// k times the moving average of x over n.
class Envelope : public RealSequence {
public:
    Envelope(RealSequence& x, int n, float k);
    Envelope(const Envelope&) = default;
    ~Envelope() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& x_;
    int n_;
    float k_;
};

// (x - ref) / ref; invalid where ref is 0.
class Divergence : public PercentageSequence {
public:
    Divergence(RealSequence& x, RealSequence& ref);
    Divergence(const Divergence&) = default;
    ~Divergence() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& x_;
    RealSequence& ref_;
};

// The Heikin-Ashi open: the average of the previous open and the previous value of a (usually
// the previous Heikin-Ashi close); b gives the value the recursion starts from. A running value of
// exactly 0 means "not started", so the recursion starts again from b there.
class HeikinAshiOpen : public RealSequence {
public:
    HeikinAshiOpen(RealSequence& a, RealSequence& b);
    HeikinAshiOpen(const HeikinAshiOpen&) = default;
    ~HeikinAshiOpen() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& a_;
    RealSequence& b_;
};

} // namespace ledra
