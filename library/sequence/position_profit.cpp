#include <ledra/position_profit.h>

#include "indicator_nodes.h"

namespace ledra {

using detail::sign;

PositionProfit::PositionProfit(Positioning& p, RealSequence& entry, RealSequence& exit, bool daily, float cost)
    : p_(p), entry_(entry), exit_(exit), daily_(daily), cost_(cost) {
    depends_on(p, 0);
    depends_on(entry, 0);
    depends_on(exit, 0);
}

int PositionProfit::set_node(int, int) {
    exp_ = entry_.exp() < exit_.exp() ? entry_.exp() : exit_.exp();
    if (!set_common_range(p_, entry_)) return -1;
    if (!set_common_range(exit_)) return -1;
    invalidate_all();
    int held = 0;
    float entry_price = 0;
    float open_sum = 0; // what the trade events of the open position have brought so far
    int count = 0;
    for (int i = begin_; i < end_; ++i) {
        if (!p_.is_valid(i)) continue;
        int t = p_.get(i);
        if (t == 0 && held == 0) continue;
        const bool against = sign(t) * sign(held) < 0;
        const RealSequence& source = against ? exit_ : entry_;
        if (!source.is_valid(i)) {
            end_ = i;
            break;
        }
        const float price = source.get(i);
        if (t != 0 && !against) entry_price = price;
        bool closed = false;
        if (t != 0 && ((held < 0 && t >= -held) || (held > 0 && t <= -held))) {
            values_[i] = inout(price, entry_price, -held, cost_) + open_sum;
            invalid_[i] = 0;
            ++count;
            t += held;
            held = 0;
            open_sum = 0;
            closed = true;
        }
        if (t != 0) {
            open_sum += inout(price, entry_price, t, cost_);
            held += t;
        }
        if (daily_ && held != 0 && !closed) {
            values_[i] = inout(price, entry_price, -held, cost_) + open_sum;
            invalid_[i] = 0;
        }
    }
    return count;
}

float UnitProfit::inout(float price, float, int units, float cost) {
    return units * price - cost;
}

float ProportionalProfit::inout(float price, float entry_price, int units, float cost) {
    return price / entry_price * units - cost;
}

} // namespace ledra
