#include <ledra/position_profit.h>

#include "indicator_nodes.h"

#include <cstdint>
#include <optional>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

using detail::sign;

namespace {

// The valuations of the two kinds, named so that their walks need no call per trade.
float unit_value(float price, float, int units, float cost) {
    return units * price - cost;
}

float proportional_value(float price, float entry_price, int units, float cost) {
    return price / entry_price * units - cost;
}

} // namespace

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
    if (typeid(*this) == typeid(UnitProfit))
        return value_trades([](float price, float entry_price, int units, float cost) {
            return unit_value(price, entry_price, units, cost);
        });
    if (typeid(*this) == typeid(ProportionalProfit))
        return value_trades([](float price, float entry_price, int units, float cost) {
            return proportional_value(price, entry_price, units, cost);
        });
    return value_trades([this](float price, float entry_price, int units, float cost) {
        return inout(price, entry_price, units, cost);
    });
}

namespace {

// Whether a day of [from, to) has a trade value and no entry price.
bool any_held_without(const std::uint8_t* trades_missing, const std::uint8_t* entry_missing, int from, int to) {
    int i = from;
    unsigned found = 0;
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    for (; i + 16 <= to; i += 16) {
        const __m128i trade = _mm_loadu_si128(reinterpret_cast<const __m128i*>(trades_missing + i));
        const __m128i price = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry_missing + i));
        any = _mm_or_si128(any, _mm_andnot_si128(trade, price));
    }
    found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128()))) != 0xFFFFu;
#endif
    for (; i < to; ++i)
        found |= trades_missing[i] == 0 && entry_missing[i] != 0;
    return found != 0;
}

} // namespace

template <class Value> int PositionProfit::value_trades(Value value) {
    const short* const trades = p_.dptr(0);
    const std::uint8_t* const trades_missing = p_.invalid_flags();
    // Without a daily value and with a price for every day of the positioning, only the trade days
    // count: a walk over their list (the one the positioner made, when it made one).
    if (!daily_ && !any_held_without(trades_missing, entry_.invalid_flags(), begin_, end_))
        return value_trade_days(value);
    int held = 0;
    float entry_price = 0;
    float open_sum = 0; // what the trade events of the open position have brought so far
    int count = 0;
    const auto trade_days = detail::DayMap::trades(trades, trades_missing, begin_, end_);
    // The days held without a value need the price that is missing: the range ends there.
    std::optional<detail::DayMap> unpriced;
    if (!daily_) unpriced.emplace(detail::DayMap::held_without(trades_missing, entry_.invalid_flags(), begin_, end_));
    for (int i = begin_; i < end_; ++i) {
        if (held == 0 || !daily_) {
            // Between trades nothing changes but the day: flat, a day without a trade is passed
            // over; holding without a daily value, such a day only needs its price. Straight on
            // to the next trade, or to a day held without a price, where the range ends.
            const int next = trade_days.next(i);
            i = held == 0 ? next : unpriced->next(i, next);
            if (i >= end_) break;
        }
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
            values_[i] = value(price, entry_price, -held, cost_) + open_sum;
            invalid_[i] = 0;
            ++count;
            t += held;
            held = 0;
            open_sum = 0;
            closed = true;
        }
        if (t != 0) {
            open_sum += value(price, entry_price, t, cost_);
            held += t;
        }
        if (daily_ && held != 0 && !closed) {
            values_[i] = value(price, entry_price, -held, cost_) + open_sum;
            invalid_[i] = 0;
        }
    }
    return count;
}

// The walk above over the trade days alone. Whether a trade opens, closes or reverses a holding
// follows the positioner's rules, which a branch predictor learns (a positioner of one unit
// alternates opening and closing); the days between trades, which fall at random, are no branch.
template <class Value> int PositionProfit::value_trade_days(Value value) {
    const short* const trades = p_.dptr(0);
    const float* const entry = entry_.dptr(0);
    const float* const exit = exit_.dptr(0);
    const std::uint8_t* const entry_missing = entry_.invalid_flags();
    const std::uint8_t* const exit_missing = exit_.invalid_flags();
    const float cost = cost_; // in a register: the stores into the values could change a member
    int held = 0;
    float entry_price = 0;
    float open_sum = 0; // what the trade events of the open position have brought so far
    int count = 0;
    for (const int i : detail::TradeDayWalk(p_, begin_, end_)) {
        int t = trades[i];
        const bool against = held != 0 && (t ^ held) < 0;
        if ((against ? exit_missing[i] : entry_missing[i]) != 0) {
            end_ = i;
            break;
        }
        const float price = against ? exit[i] : entry[i];
        if (!against) entry_price = price;
        if ((held < 0 && t >= -held) || (held > 0 && t <= -held)) {
            values_[i] = value(price, entry_price, -held, cost) + open_sum;
            invalid_[i] = 0;
            ++count;
            t += held;
            held = 0;
            open_sum = 0;
        }
        if (t != 0) {
            open_sum += value(price, entry_price, t, cost);
            held += t;
        }
    }
    return count;
}

float UnitProfit::inout(float price, float entry_price, int units, float cost) {
    return unit_value(price, entry_price, units, cost);
}

float ProportionalProfit::inout(float price, float entry_price, int units, float cost) {
    return proportional_value(price, entry_price, units, cost);
}

} // namespace ledra
