#pragma once
// Trading signals of a calendar spread, this program's own rule. With g = spread - its average,
// compared with g of the previous valid position:
// - flat: g falls from >= 0 to < 0 while the second contract's close is at or above its average
//   and its delivery month has not begun: +1 (sell the first contract, buy the second);
// - open: g rises from <= 0 to > 0, or the second contract's delivery month has begun: -1.
// A position where any input is invalid is invalid and leaves the state as it was. The range is
// the inputs' common range.
#include "engine/real_sequence.h"

#include <ledra/date.h>
#include <ledra/sequence.h>

namespace corspr {

class Vaskos13bPositioning : public ledra::Positioning {
public:
    Vaskos13bPositioning(RealSequence& spread, RealSequence& spread_average, RealSequence& closes,
                         RealSequence& closes_average, ledra::Date delivery);
    Vaskos13bPositioning(const Vaskos13bPositioning&) = delete;
    ~Vaskos13bPositioning() override = default;

    int set_node(int begin, int end) override;

private:
    RealSequence& spread_;
    RealSequence& spread_average_;
    RealSequence& closes_;
    RealSequence& closes_average_;
    ledra::Date delivery_;
};

} // namespace corspr
