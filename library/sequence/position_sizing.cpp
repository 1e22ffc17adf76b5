/*
 * Turns a series of trades counted in signals into trades counted in units, sized by what the
 * budget buys at the day's price. set_node narrows itself to the days both inputs share, asks
 * units for the day's count and multiplies. With every_ set, trades are sized alone; otherwise the
 * count fixed at the opening holds until the position is closed or reversed.
 */
#include <ledra/position_sizing.h>

#include <cmath>

namespace ledra {

namespace {

// Unit counts and trades stop at the largest magnitude a position value holds: wrapping would turn
// a large purchase into a sale.
constexpr long long Largest = 32767;

short saturate(long long v) {
    if (v > Largest) return static_cast<short>(Largest);
    if (v < -Largest) return static_cast<short>(-Largest);
    return static_cast<short>(v);
}

} // namespace

short LargestPositions::units(float budget, float price) {
    const float quotient = budget / price;
    long long u;
    if (std::isnan(quotient))
        u = 0;
    else if (quotient >= static_cast<float>(Largest))
        u = Largest;
    else if (quotient <= static_cast<float>(-Largest))
        u = -Largest;
    else
        u = static_cast<long long>(quotient);
    const long long magnitude = u < 0 ? -u : u;
    long long step = 1;
    if (magnitude > 10000)
        step = 10000;
    else if (magnitude > 1000)
        step = 1000;
    else if (magnitude > 100)
        step = 100;
    else if (magnitude > 10)
        step = 10;
    // Integer division drops the remainder toward zero, so 2345 has step 1000 and becomes 2000,
    // and 87 has step 10 and becomes 80.
    return static_cast<short>(u / step * step);
}

LargestPositions::LargestPositions(Positioning& p, RealSequence& price, float budget, bool every)
    : p_(p), price_(price), budget_(budget), every_(every) {
    depends_on(p, 0);
    depends_on(price, 0);
}

int LargestPositions::set_node(int, int) {
    exp_ = 0;
    if (!set_common_range(p_, price_)) return -1;
    copy_invalid_flags(p_);
    zero_all();
    long long signals = 0;
    long long unit = 0;
    for (int i = begin_; i < end_; ++i) {
        if (!p_.is_valid(i) || p_.get(i) == 0) continue;
        const long long p = p_.get(i);
        if (!price_.is_valid(i) || price_.get(i) == 0) {
            invalid_[i] = 1;
            continue;
        }
        const long long u = units(budget_, price_.get(i));
        if (every_) {
            values_[i] = saturate(p * u);
            continue;
        }
        const long long next = signals + p;
        if (signals * next > 0) {
            // An addition or a partial close keeps the unit count of the opening.
            values_[i] = saturate(p * unit);
        } else {
            // Closes the old holding at its own count and opens the new one at today's. Holding 1
            // signal at 200 units, a trade of -2 at 300 units gives -200 - 300 = -500. From flat
            // the first term is 0; on an exact close the second is.
            values_[i] = saturate(-signals * unit + next * u);
            unit = u;
        }
        signals = next;
    }
    return 0;
}

} // namespace ledra
