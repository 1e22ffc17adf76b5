#pragma once
// Accumulators of holdings and day trades over the instruments of a verification run: computing the
// node once per instrument leaves at each date the sum over instruments.
#include <ledra/sequence.h>

namespace ledra {

class TotalNumPositions : public Positioning {
public:
    explicit TotalNumPositions(Positioning& p);
    // An empty accumulator without an input: the target of reading a performance text.
    TotalNumPositions();
    TotalNumPositions(const TotalNumPositions&) = default;
    ~TotalNumPositions() override = default;

    // Adds the holding on each valid day of the input; the range only grows.
    int set_node(int begin, int end) override;

    // The positioning an instrument's holdings are taken from.
    Positioning* input() const { return p_; }
    // Adds one instrument's holdings from the given positioning, as set_node adds them from the
    // input (for a run that computes each instrument's input apart).
    virtual int add_holdings(const Positioning& p);

    // Empty range (start 8192, end 0), every value 0 and invalid.
    void init();
    // Marks the node filled so that later computations of the network keep its totals.
    void unlock() { set_filled(); }

protected:
    // The range grows to take in p's; false when p's is empty.
    bool take_range(const Positioning& p);

    Positioning* p_ = nullptr;
};

class TotalNumDaytrades : public TotalNumPositions {
public:
    explicit TotalNumDaytrades(Positioning& p);
    TotalNumDaytrades(const TotalNumDaytrades&) = default;
    ~TotalNumDaytrades() override = default;

    // Adds each day's trade itself instead of the holding.
    int add_holdings(const Positioning& p) override;
};

} // namespace ledra
