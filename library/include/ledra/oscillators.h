#pragma once
// Oscillators: the psychological line, the relative strength and its index (plain ratios of the
// window sums of rises and falls, without smoothing), the rank correlation index, the
// stochastics and the percentage range.
#include <ledra/day_changes.h>
#include <ledra/moving_fifo.h>
#include <ledra/moving_iterator.h>
#include <ledra/sequence.h>

#include <vector>

namespace ledra {

// Share of rising days among the last n changes.
class PsychologicalLine : public MovingFIFO<float, RealChanges, PercentageSequence> {
public:
    PsychologicalLine(RealChanges& d, int n);
    PsychologicalLine(const PsychologicalLine&) = default;
    ~PsychologicalLine() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float d) override;
    bool get_elem(float& out) override;
    void pop(float d) override;

private:
    int rises_ = 0;
};

// The window sums of rises and of falls (as magnitudes) that both relative strengths keep.
struct RiseFallSums {
    float rises = 0;
    float falls = 0;
    void reset() { rises = falls = 0; }
    // Defined beside the strengths, which alone use them: their walks inline them.
    inline void push(float d);
    inline void pop(float d);
};

// Sum of rises / sum of falls; invalid without falls.
class RelativeStrength : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    RelativeStrength(RealChanges& d, int n);
    RelativeStrength(const RelativeStrength&) = default;
    ~RelativeStrength() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float d) override;
    bool get_elem(float& out) override;
    void pop(float d) override;

private:
    RiseFallSums sums_;
};

// Sum of rises / (sum of rises + sum of falls); invalid without any change.
class RelativeStrengthIndex : public MovingFIFO<float, RealSequence, PercentageSequence> {
public:
    RelativeStrengthIndex(RealChanges& d, int n);
    RelativeStrengthIndex(const RelativeStrengthIndex&) = default;
    ~RelativeStrengthIndex() override = default;

    int set_node(int begin, int end) override;

protected:
    void push(float d) override;
    bool get_elem(float& out) override;
    void pop(float d) override;

private:
    RiseFallSums sums_;
};

// Spearman's rank correlation between time and price over the last n values, with average ranks
// and the tie correction; +100 % when prices rose on every day, -100 % when they fell.
class RankCorrelationIndex : public MovingIterator<float, RealSequence, PercentageSequence> {
public:
    RankCorrelationIndex(RealSequence& x, int n);
    RankCorrelationIndex(const RankCorrelationIndex&) = default;
    ~RankCorrelationIndex() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

protected:
    void first(float value) override;
    void push(float value) override;
    bool get_elem(float& out) override;

private:
    void resize();

    std::vector<float> values_window_;
    std::vector<float> ranks_;
    int write_ = 0;
    float norm_ = 0;
};

// (C - lowest low) / (highest high - lowest low) over n.
class StochasticsFastK : public PercentageSequence {
public:
    StochasticsFastK(RealSequence& h, RealSequence& l, RealSequence& c, int n);
    StochasticsFastK(const StochasticsFastK&) = default;
    ~StochasticsFastK() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    RealSequence& c_;
    int n_;
};

// Sum over m of (C - lowest low) / sum over m of (highest high - lowest low).
class StochasticsFastD : public PercentageSequence {
public:
    StochasticsFastD(RealSequence& h, RealSequence& l, RealSequence& c, int n, int m);
    StochasticsFastD(const StochasticsFastD&) = default;
    ~StochasticsFastD() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    RealSequence& c_;
    int n_;
    int m_;
};

// The moving average over k of the fast %D.
class StochasticsSlowD : public PercentageSequence {
public:
    StochasticsSlowD(RealSequence& h, RealSequence& l, RealSequence& c, int n, int m, int k);
    StochasticsSlowD(const StochasticsSlowD&) = default;
    ~StochasticsSlowD() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    RealSequence& c_;
    int n_;
    int m_;
    int k_;
};

// (highest high - C) / (highest high - lowest low) over n.
class PercentageRange : public PercentageSequence {
public:
    PercentageRange(RealSequence& h, RealSequence& l, RealSequence& c, int n);
    PercentageRange(const PercentageRange&) = default;
    ~PercentageRange() override = default;

    int set_node(int begin, int end) override;
    int set_param(int index, float value) override;

private:
    RealSequence& h_;
    RealSequence& l_;
    RealSequence& c_;
    int n_;
};

} // namespace ledra
