#pragma once
// The wave method reads a price series as alternating waves between confirmed turning points: a
// low is confirmed once the price has risen from it by a change rate, a high once it has fallen by
// it. Change rates are symmetric: from a to b the rate is (b - a) * 2 / (a + b).
//
// TWMinMax marks the turning points, DeltaTW gives each day's change rate against the last turning
// point, TWPositioning trades on that rate with an entry/add/exit rule, and TWPositioningSoar is a
// rule for sharp rises that also looks at the instrument's prices and volumes.
#include <ledra/sequence.h>
#include <ledra/sequence_operator.h>

namespace ledra {

class Stock;

// A confirmed high holds the position at which it was confirmed, a confirmed low that position
// negated; every other value is 0. The computation returns the position of the last confirmed
// turning point, or -1 when there is none.
class TWMinMax : public Positioning {
public:
    TWMinMax(RealSequence& x, float r);
    TWMinMax(const TWMinMax&) = default;
    ~TWMinMax() override = default;

    int set_node(int begin, int end) override;
    // 2 = the rate threshold.
    int set_param(int index, float value) override;

private:
    // The days of history a rate asks for: the rate in thousandths.
    static int lag(float r);

    RealSequence& x_;
    float rate_;
};

// The change rate of each day's price against the last turning point's price (two decimals, shown
// as a percentage); before the first turning point there is none.
class DeltaTW : public PercentageSequence {
public:
    DeltaTW(TWMinMax& m, RealSequence& x);
    DeltaTW(const DeltaTW&) = default;
    ~DeltaTW() override = default;

    int set_node(int begin, int end) override;

private:
    TWMinMax& turns_;
    RealSequence& x_;
};

class TWPositioning : public Positioning {
public:
    struct TWPositioningProperty {
        float entry_level = -0.7f;      // entry when the change rate crosses below it
        float add_level = -0.9f;        // addition when the change rate crosses below it
        float stop_level = -1.1f;       // exit when the change rate crosses below it
        float exit_level = 0.2f;        // exit on every day the change rate is above it
        float difference_limit = -0.1f; // entries and additions only while the difference is below it
        float upper_bound = 400;        // entries only while the first filter is below it
        float lower_bound = 100;        // entries only while the first filter is above it
        float floor_level = 100;        // entries only while the second filter is above it
        int hold_days = 21;             // maximum holding days
    };

    TWPositioning(DeltaTW& d, SequenceBinaryOperator<RealSequence, minus_equal>& diff, RealSequence& f1,
                  RealSequence& f2, const TWPositioningProperty& prop);
    TWPositioning(const TWPositioning&) = default;
    ~TWPositioning() override = default;

    // Builds the entry, addition and exit signals and a position manager on them (holding at most
    // two units), and takes the manager's trades.
    int set_node(int begin, int end) override;

    const TWPositioningProperty& property() const { return prop_; }

private:
    DeltaTW& delta_;
    SequenceBinaryOperator<RealSequence, minus_equal>& diff_;
    RealSequence& filter1_;
    RealSequence& filter2_;
    TWPositioningProperty prop_;
};

// Its values come only from set; as a node of a network it has nothing to compute and fails.
class TWPositioningSoar : public Positioning {
public:
    TWPositioningSoar() = default;
    TWPositioningSoar(const TWPositioningSoar&) = default;
    ~TWPositioningSoar() override = default;

    int set_node(int begin, int end) override;
    using Positioning::set;
    // Fills the trades from the change rate d of the instrument's prices; returns the number of
    // entries.
    int set(const DeltaTW& d, const Stock& stock, float enter_at, float add_step, float stop_step, float exit_at,
            float min_slope, int max_days);
};

} // namespace ledra
