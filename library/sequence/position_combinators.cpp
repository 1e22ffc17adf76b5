#include <ledra/position_combinators.h>

#include "indicator_nodes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

using detail::sign;

namespace {

bool opposite(int a, int b) {
    return sign(a) * sign(b) < 0;
}
// opposite for two values known not to be 0: their sign bits differ. The walk over the signal days
// asks it every day with the holding, which the day before set: the product of signs would lie
// on that chain from one day to the next.
bool against(int a, int b) {
    return (a ^ b) < 0;
}
// Whether two series have a value on every day of [from, to): 64 days at a time, up to the first
// stretch with a missing one.
bool all_valid(const std::uint8_t* a, const std::uint8_t* b, int from, int to) {
    int i = from;
#if defined(__SSE2__)
    auto either16 = [a, b](int d) {
        return _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + d)),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + d)));
    };
    for (; i + 64 <= to; i += 64) {
        const __m128i any = _mm_or_si128(_mm_or_si128(either16(i), either16(i + 16)),
                                         _mm_or_si128(either16(i + 32), either16(i + 48)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF) return false;
    }
#endif
    unsigned missing = 0;
    for (; i < to; ++i)
        missing |= a[i] | b[i];
    return missing == 0;
}
// The words of the map of trade days the node of p made, when it made one that covers [from, to);
// else null, and the days must be found in p's values and flags.
const std::uint64_t* listed_days(const Positioning& p, int from, int to) {
    const Positioning::TradeDayMap* map = p.trade_day_map();
    return map != nullptr && map->from <= from && to <= map->to ? map->words : nullptr;
}
bool signalled(const Positioning& s, int i) {
    return s.is_inbound(i) && s.is_valid(i) && s.get(i) != 0;
}

} // namespace

RealPositioningMultiplier::RealPositioningMultiplier(RealSequence& x, Positioning& p) : x_(x), p_(p) {
    depends_on(x, 0);
    depends_on(p, 0);
}

int RealPositioningMultiplier::set_node(int, int) {
    exp_ = x_.exp();
    if (!set_common_range(x_, p_)) return -1;
    copy_invalid_flags(x_);
    for (int i = begin_; i < end_; ++i) {
        if (!x_.is_valid(i)) continue;
        if (!p_.is_valid(i)) {
            invalid_[i] = 1;
            continue;
        }
        values_[i] = x_.get(i) * p_.get(i);
    }
    return 0;
}

Latch::Latch(RealSequence& x, Positioning& p) : x_(x), p_(p) {
    depends_on(x, 0);
    depends_on(p, 0);
}

int Latch::set_node(int, int) {
    const int from = x_.begin();
    begin_ = from + 1;
    end_ = x_.end();
    exp_ = x_.exp();
    if (begin_ >= end_) return -1;
    copy_invalid_flags(x_);
    bool held = false;
    float value = 0;
    for (int i = from; i < end_; ++i) {
        if (!x_.is_valid(i)) continue;
        if (signalled(p_, i)) {
            value = x_.get(i);
            held = true;
        }
        if (held)
            values_[i] = value;
        else
            invalid_[i] = 1;
    }
    return end_ - begin_;
}

FlipFlop::FlipFlop(Positioning& set, Positioning& reset) : set_(set), reset_(reset) {
    depends_on(set, 0);
    depends_on(reset, 0);
}

int FlipFlop::set_node(int, int) {
    const int from = set_.begin();
    begin_ = from + 1;
    end_ = set_.end();
    exp_ = set_.exp();
    if (begin_ >= end_) return -1;
    validate_all();
    short held = 0;
    for (int i = from; i < end_; ++i) {
        if (signalled(reset_, i))
            held = 0;
        else if (set_.is_valid(i) && set_.get(i) != 0)
            held = set_.get(i);
        values_[i] = held;
    }
    return end_ - begin_;
}

Sustainer::Sustainer(Positioning& p, int n) : p_(p), days_(n) {
    depends_on(p, n);
}

int Sustainer::set_node(int, int) {
    const int from = p_.begin();
    begin_ = from + 1;
    end_ = p_.end();
    exp_ = p_.exp();
    if (begin_ >= end_) return -1;
    copy_invalid_flags(p_);
    short held = 0;
    int left = -1;
    for (int i = from; i < end_; ++i) {
        if (!p_.is_valid(i)) continue;
        const short p = p_.get(i);
        if (p != 0 && (held == 0 || opposite(p, held) || std::abs(p) >= std::abs(held))) {
            held = p;
            left = days_;
        }
        values_[i] = held;
        if (left >= 0 && --left < 0) held = 0;
    }
    return end_ - begin_;
}

DuplicationDropper::DuplicationDropper(Positioning& p, Positioning& reset, int first, int last, bool every)
    : p_(p), reset_(reset), first_(first), last_(last), every_(every) {
    depends_on(p, 42);
    depends_on(reset, 42);
}

int DuplicationDropper::set_node(int, int) {
    exp_ = 0;
    if (!set_common_range(p_, reset_)) return -1;
    copy_invalid_flags(p_);
    zero_all();
    int count = 0;
    bool run_ended = true;
    for (int i = begin_; i < end_; ++i) {
        if (!p_.is_valid(i)) continue;
        const short p = p_.get(i);
        if (p != 0) {
            if (every_ || run_ended) {
                ++count;
                if (first_ <= count && count <= last_) values_[i] = p;
            }
            run_ended = false;
        } else {
            run_ended = true;
        }
        if (reset_.is_valid(i) && reset_.get(i) != 0) count = 0;
    }
    return end_ - begin_;
}

ReversalPositioner::ReversalPositioner(Positioning& entry, Positioning& add, Positioning& exit, int limit, int days,
                                       bool closeall)
    : entry_(entry), add_(add), exit_(exit), limit_(limit), days_(days), closeall_(closeall) {
    depends_on(entry, days);
    depends_on(add, days);
    depends_on(exit, days);
}

int ReversalPositioner::set_param(int index, float value) {
    switch (index) {
    case 4:
        return set_int_param(limit_, value);
    case 5:
        return set_int_param(days_, value);
    default:
        return -1;
    }
}

int ReversalPositioner::set_node(int begin, int end) {
    listed_ = false;
    exp_ = 0;
    if (!set_common_range(entry_, add_)) return -1;
    if (!set_common_range(exit_)) return -1;
    if (begin > begin_) begin_ = begin;
    if (end < end_) end_ = end;
    if (begin_ >= end_) return -1;
    copy_invalid_flags(entry_);
    zero_all();
    int held = 0;
    int age = 0;
    // Keeps the holding within +-limit, taking the excess off the trade.
    auto limit = [this, &held](int& trade) {
        if (held > limit_) {
            trade -= held - limit_;
            held = limit_;
        } else if (held < -limit_) {
            trade -= held + limit_;
            held = -limit_;
        }
    };
    // The inputs in locals: the stores below cannot change them, so they stay in registers.
    const short* const entry = entry_.dptr(0);
    const short* const exit = exit_.dptr(0);
    const short* const add = add_.dptr(0);
    const std::uint8_t* const entry_missing = entry_.invalid_flags();
    const std::uint8_t* const exit_missing = exit_.invalid_flags();
    const std::uint8_t* const add_missing = add_.invalid_flags();
    short* const out = values_;
    std::uint8_t* const flags = invalid_;
    // An exit signal against the holding: it closes the whole holding (always with closeall, or
    // when larger than the holding) or takes its size off it. Returns the trade.
    auto exit_by = [this, &held](int x) {
        if (closeall_ || std::abs(x) > std::abs(held)) {
            const int trade = -held;
            held = 0;
            return trade;
        }
        held += x;
        return x;
    };
    // An addition on day i in the holding's direction, kept within the limit; 0 when there is none.
    auto add_on = [&](int i) {
        if (add_missing[i] != 0 || held == 0 || sign(add[i]) != sign(held)) return 0;
        int trade = add[i];
        held += trade;
        limit(trade);
        return trade;
    };
    // The trade days as they come, for the nodes that read the trades (a day's trade is final
    // once the walk has passed it; the days come in order).
    if (trade_days_.days.size() < Size) trade_days_.days.resize(Size);
    std::int16_t* const first_day = trade_days_.days.data();
    std::int16_t* listed_day = first_day;
    auto listed = [this, first_day, &listed_day] {
        trade_days_.from = begin_;
        trade_days_.to = end_;
        trade_days_.count = static_cast<int>(listed_day - first_day);
        listed_ = true;
        return 0;
    };
    const std::uint64_t* const entry_listed = listed_days(entry_, begin_, end_);
    const std::uint64_t* const exit_listed = listed_days(exit_, begin_, end_);
    const std::uint64_t* const add_listed = listed_days(add_, begin_, end_);
    if (all_valid(entry_missing, exit_missing, begin_, end_)) {
        // Entry and exit have a value every day, so the holding ages a day a day and only the days
        // some input signals on, and the day the holding reaches its age limit, can trade: a walk
        // over those days alone.
        const long long age_limit = std::max(days_, 1);
        long long expires = 0; // the day the holding reaches its age limit
        const auto signal_days = entry_listed != nullptr && exit_listed != nullptr && add_listed != nullptr
                                     ? detail::DayMap::listed(begin_, end_, entry_listed, exit_listed, add_listed)
                                     : detail::DayMap::trades_of_any(entry, entry_missing, exit, exit_missing, add,
                                                                     add_missing, begin_, end_);
        for (const int i : detail::DayList<std::int16_t>(signal_days, begin_, end_)) {
            if (held != 0 && expires < i) {
                out[expires] = static_cast<short>(-held);
                *listed_day++ = static_cast<std::int16_t>(expires);
                held = 0;
            }
            int trade = 0;
            bool traded = false;
            const int e = entry[i];
            if (e != 0 && (held == 0 || against(e, held))) {
                trade = e - held;
                held = e;
                limit(trade);
                expires = i + age_limit;
                traded = true;
            }
            if (!traded && held != 0) {
                const int x = exit[i];
                if (i >= expires) {
                    trade = -held;
                    held = 0;
                    traded = true;
                } else if (x != 0 && against(x, held)) {
                    trade = exit_by(x);
                    traded = true;
                }
            }
            if (!traded) trade = add_on(i);
            if (trade != 0) {
                out[i] = static_cast<short>(trade);
                *listed_day++ = static_cast<std::int16_t>(i);
            }
        }
        if (held != 0 && expires < end_) {
            out[expires] = static_cast<short>(-held);
            *listed_day++ = static_cast<std::int16_t>(expires);
        }
        return listed();
    }
    auto days_of = [this](const std::uint64_t* listed, const short* u, const std::uint8_t* missing) {
        return listed != nullptr ? detail::DayMap::listed(begin_, end_, listed)
                                 : detail::DayMap::trades(u, missing, begin_, end_);
    };
    const auto entry_days = days_of(entry_listed, entry, entry_missing);
    const auto entry_valid = detail::DayMap::valid(entry_missing, begin_, end_);
    const auto exit_days = days_of(exit_listed, exit, exit_missing);
    const auto add_days = days_of(add_listed, add, add_missing);
    int next_entry = -1, next_exit = -1, next_add = -1;
    for (int i = begin_; i < end_; ++i) {
        // The next signal of each input at or after i, found once and kept until i passes it.
        if (next_entry < i) next_entry = entry_days.next(i);
        if (held == 0) {
            // Flat: no exit or addition trades, only an entry, and the age counts for nothing
            // until one does (it starts afresh then). Straight on to the next entry signal.
            i = next_entry;
            if (i >= end_) break;
        } else {
            // Holding: a day without a signal in any input only ages the holding, and the days
            // before the age could reach the limit are passed over, their age counted.
            if (next_exit < i) next_exit = exit_days.next(i);
            if (next_add < i) next_add = add_days.next(i);
            int quiet = std::min({next_entry, next_exit, next_add});
            const long long room = static_cast<long long>(days_) - 1 - age;
            if (room < quiet - i) quiet = room > 0 ? i + static_cast<int>(room) : i;
            if (i < quiet) {
                age += entry_valid.count(i, quiet);
                i = quiet;
            }
            if (i >= end_) break;
        }
        int trade = 0;
        bool traded = false;
        if (entry_missing[i] == 0) {
            ++age;
            const int e = entry[i];
            if (e != 0 && (held == 0 || opposite(e, held))) {
                trade = e - held;
                held = e;
                limit(trade);
                age = 0;
                traded = true;
            }
        }
        if (!traded && exit_missing[i] == 0) {
            const int x = exit[i];
            if (age >= days_) {
                trade = -held;
                held = 0;
                traded = true;
            } else if (opposite(x, held)) {
                trade = exit_by(x);
                traded = true;
            }
        }
        if (!traded) trade = add_on(i);
        if (trade != 0) {
            out[i] = static_cast<short>(trade);
            // An exit or addition may fall on a day the entry sequence has no value: the trade
            // still happens, so the day must not read as missing.
            flags[i] = 0;
            *listed_day++ = static_cast<std::int16_t>(i);
        }
    }
    return listed();
}

CurrentPosition::CurrentPosition(Positioning& p) : p_(p) {
    depends_on(p, 0);
}

int CurrentPosition::set_node(int, int) {
    begin_ = p_.begin();
    end_ = p_.end();
    exp_ = 0;
    if (begin_ >= end_) return -1;
    copy_invalid_flags(p_);
    short held = 0;
    for (int i = begin_; i < end_; ++i) {
        if (!p_.is_valid(i)) continue;
        held = static_cast<short>(held + p_.get(i));
        values_[i] = held;
    }
    return end_ - begin_;
}

} // namespace ledra
