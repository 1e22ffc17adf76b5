#pragma once
// Day-to-day signals: rises and falls, crossings of a level or of another sequence, peaks and
// valleys, and two break-out detectors. Each emits its signal value s on the days its condition
// holds and 0 on the others; the first valid positions that have no predecessor to compare with
// lie outside the output range. Cmp is std::less<float> or std::greater<float>.
#include <ledra/last2_iterator.h>
#include <ledra/last_n_iterator.h>
#include <ledra/sequence.h>

#include <functional>

namespace ledra {

// less: s when the value fell (x1 > x0); greater: s when it rose (x1 < x0).
template <class Cmp> class RealDelta : public LastNIterator<short, Positioning, 2> {
public:
    RealDelta(RealSequence& x, short s) : LastNIterator(x), signal_(s) {}
    RealDelta(const RealDelta&) = default;
    ~RealDelta() override = default;

protected:
    short elem(float const* const w) override { return Cmp()(w[0], w[1]) ? signal_ : short(0); }

    short signal_;
};

// greater: s when x crossed above the level (x0 > c, x1 <= c); less: below (x0 < c, x1 >= c).
template <class Cmp> class BreakConstant : public LastNIterator<short, Positioning, 2> {
public:
    BreakConstant(RealSequence& x, float c, short s) : LastNIterator(x), level_(c), signal_(s) {}
    BreakConstant(const BreakConstant&) = default;
    ~BreakConstant() override = default;

    // 2 = the level.
    int set_param(int index, float value) override {
        if (index != 2) return -1;
        level_ = value;
        return 0;
    }

protected:
    short elem(float const* const w) override {
        return Cmp()(w[0], level_) && !Cmp()(w[1], level_) ? signal_ : short(0);
    }

    float level_;
    short signal_;
};

// greater: s when yesterday was a peak (x1 > x0, x1 > x2); less: a valley (x1 < x0, x1 < x2).
template <class Cmp> class Reversal : public LastNIterator<short, Positioning, 3> {
public:
    Reversal(RealSequence& x, short s) : LastNIterator(x), signal_(s) {}
    Reversal(const Reversal&) = default;
    ~Reversal() override = default;

protected:
    short elem(float const* const w) override { return Cmp()(w[1], w[0]) && Cmp()(w[1], w[2]) ? signal_ : short(0); }

    short signal_;
};

// less: s when a crossed below b (a0 < b0, a1 >= b1); greater: above (a0 > b0, a1 <= b1). A touch
// (a0 = b0) is no crossing; the move beyond it the next day is.
template <class Cmp> class RealCross : public Last2Iterator2<short, Positioning> {
public:
    RealCross(RealSequence& a, RealSequence& b, short s) : Last2Iterator2(a, b), signal_(s) {}
    RealCross(const RealCross&) = default;
    ~RealCross() override = default;

    int set_node(int, int) override;

protected:
    short elem(float const* const a, float const* const b) override {
        return Cmp()(a[0], b[0]) && !Cmp()(a[1], b[1]) ? signal_ : short(0);
    }
    const TradeDayMap* listed_trade_day_map() const override { return &signal_days_; }

    short signal_;
    TradeDayMap signal_days_; // the days the last computation signalled on
};

// s1 when x fell through the lower level a; s2 when it rose through the upper level b, which is
// tested only on days at or above a.
class BreakOut : public LastNIterator<short, Positioning, 2> {
public:
    BreakOut(RealSequence& x, float a, float b, short s1, short s2);
    BreakOut(const BreakOut&) = default;
    ~BreakOut() override = default;

protected:
    short elem(float const* const w) override;

    float lower_;
    float upper_;
    short down_signal_;
    short up_signal_;
};

// With inputs x, y, z: s1 when x crossed below y; s2 when x crossed above z, tested only on days
// x is at or above y.
class BreakOut2 : public Last2Iterator3<short, Positioning> {
public:
    BreakOut2(RealSequence& x, RealSequence& y, RealSequence& z, short s1, short s2);
    BreakOut2(const BreakOut2&) = default;
    ~BreakOut2() override = default;

    int set_node(int begin, int end) override;

protected:
    short elem(float const* const x, float const* const y, float const* const z) override;

    short down_signal_;
    short up_signal_;
};

extern template class RealDelta<std::less<float>>;
extern template class RealDelta<std::greater<float>>;
extern template class BreakConstant<std::less<float>>;
extern template class BreakConstant<std::greater<float>>;
extern template class Reversal<std::less<float>>;
extern template class Reversal<std::greater<float>>;
extern template class RealCross<std::less<float>>;
extern template class RealCross<std::greater<float>>;

} // namespace ledra
