#pragma once
// The closes of one instrument as doubles, read through the instrument's cursor without ex-rights
// adjustment: an untraded day carries the last close, a day without record and the days before
// the first trade are invalid.
#include "engine/real_sequence.h"

#include <ledra/stock.h>

namespace corspr {

class CloseSequence : public RealSequence {
public:
    explicit CloseSequence(ledra::Stock& stock) : stock_(stock) {}
    CloseSequence(const CloseSequence&) = delete;

    int set_node(int begin, int end) override;
    const ledra::Stock* base_stock() const override { return &stock_; }

    // Multiplies every valid value of [begin, end) by the ratio (1 leaves the closes as read).
    void scale(int ratio);
    // Becomes this minus the other sequence on the common range; a position where the other is
    // invalid becomes invalid.
    void subtract(const RealSequence& other);

private:
    ledra::Stock& stock_;
    // Values changed in place are no longer the instrument's closes: recomputing the network
    // above them (a signal positioning is computed with set) must keep them, not re-read.
    bool held_ = false;
};

} // namespace corspr
