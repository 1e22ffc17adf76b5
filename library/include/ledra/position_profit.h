#pragma once
// PositionProfit: the profit of each closed trade of a Positioning on its closing day, valued
// against an entry price (opening, adding, daily valuation) and an exit price (closing, reducing).
// A negative holding is bought (long) and gains when the price rises; a positive one is sold.
// UnitProfit counts price points per unit, ProportionalProfit the return on the entry price.
#include <ledra/sequence.h>

namespace ledra {

class PositionProfit : public RealSequence {
public:
    PositionProfit(const PositionProfit&) = default;
    ~PositionProfit() override = default;

    // Returns the number of trades closed; the range ends early where a needed price is missing.
    int set_node(int begin, int end) override;

    // The value of trading n units at price p against the entry price e, less the cost c.
    virtual float inout(float price, float entry_price, int units, float cost) = 0;

protected:
    // daily: value the open position on every day it is held.
    PositionProfit(Positioning& p, RealSequence& entry, RealSequence& exit, bool daily, float cost);
    // The walk over the trades, each valued with value(price, entry price, units, cost).
    template <class Value> int value_trades(Value value);
    template <class Value> int value_trade_days(Value value);

    Positioning& p_;
    RealSequence& entry_;
    RealSequence& exit_;
    bool daily_;
    float cost_;
};

class UnitProfit : public PositionProfit {
public:
    UnitProfit(Positioning& p, RealSequence& entry, RealSequence& exit, bool daily, float cost)
        : PositionProfit(p, entry, exit, daily, cost) {}
    UnitProfit(const UnitProfit&) = default;
    ~UnitProfit() override = default;

    // n * p - c
    float inout(float price, float entry_price, int units, float cost) override;
};

class ProportionalProfit : public PositionProfit {
public:
    ProportionalProfit(Positioning& p, RealSequence& entry, RealSequence& exit, bool daily, float cost)
        : PositionProfit(p, entry, exit, daily, cost) {}
    ProportionalProfit(const ProportionalProfit&) = default;
    ~ProportionalProfit() override = default;

    // (p / e) * n - c
    float inout(float price, float entry_price, int units, float cost) override;
};

} // namespace ledra
