#pragma once
// Classes that combine and transform trade signals (Positioning: a value is a trade of that many
// units, negative buying and positive selling; the holding is the running sum): scaling a value by
// a signal, holding a value or a signal, set/reset, dropping repeated signals, an entry/add/exit
// position manager, and the holding itself.
#include <ledra/sequence.h>

namespace ledra {

// x multiplied by the signal, on the intersection of the two ranges.
class RealPositioningMultiplier : public RealSequence {
public:
    RealPositioningMultiplier(RealSequence& x, Positioning& p);
    RealPositioningMultiplier(const RealPositioningMultiplier&) = default;
    ~RealPositioningMultiplier() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& x_;
    Positioning& p_;
};

// x on the last day P signalled, carried forward; invalid before the first signal.
class Latch : public RealSequence {
public:
    Latch(RealSequence& x, Positioning& p);
    Latch(const Latch&) = default;
    ~Latch() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& x_;
    Positioning& p_;
};

// The last set signal, held until a reset day; reset wins on a day with both.
class FlipFlop : public Positioning {
public:
    FlipFlop(Positioning& set, Positioning& reset);
    FlipFlop(const FlipFlop&) = default;
    ~FlipFlop() override = default;

    int set_node(int begin, int end) override;

private:
    Positioning& set_;
    Positioning& reset_;
};

// A signal held on its own day and the n following valid days. A signal in the other direction
// replaces the held one at once; a smaller one in the same direction does not restart the hold.
class Sustainer : public Positioning {
public:
    Sustainer(Positioning& p, int n);
    Sustainer(const Sustainer&) = default;
    ~Sustainer() override = default;

    int set_node(int begin, int end) override;

private:
    Positioning& p_;
    int days_;
};

// Passes the first-th to last-th signals after each non-zero day of the reset sequence Q. Without
// every, a run of consecutive signal days counts once.
class DuplicationDropper : public Positioning {
public:
    DuplicationDropper(Positioning& p, Positioning& reset, int first, int last, bool every);
    DuplicationDropper(const DuplicationDropper&) = default;
    ~DuplicationDropper() override = default;

    int set_node(int begin, int end) override;

private:
    Positioning& p_;
    Positioning& reset_;
    int first_;
    int last_;
    bool every_;
};

// A position manager: enters (or reverses) on E, adds on A in the direction held, reduces or
// closes on X, and closes on the first valid exit day once the holding is days old. The holding
// never exceeds +-limit. The output is the trade of each day.
class ReversalPositioner : public Positioning {
public:
    ReversalPositioner(Positioning& entry, Positioning& add, Positioning& exit, int limit, int days, bool closeall);
    ReversalPositioner(const ReversalPositioner&) = default;
    ~ReversalPositioner() override = default;

    int set_node(int begin, int end) override;
    // 4 = limit, 5 = days.
    int set_param(int index, float value) override;

protected:
    const TradeDays* listed_trade_days() const override { return &trade_days_; }

private:
    Positioning& entry_;
    Positioning& add_;
    Positioning& exit_;
    int limit_;
    int days_;
    bool closeall_;
    TradeDays trade_days_; // the days the last computation traded on
};

// The holding: the running sum of the trades.
class CurrentPosition : public Positioning {
public:
    explicit CurrentPosition(Positioning& p);
    CurrentPosition(const CurrentPosition&) = default;
    ~CurrentPosition() override = default;

    int set_node(int begin, int end) override;

private:
    Positioning& p_;
};

} // namespace ledra
