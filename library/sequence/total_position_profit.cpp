#include <ledra/stock.h>
#include <ledra/total_position_profit.h>

#include "indicator_nodes.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

using detail::added_if;

namespace {

const char LogFile[] = "position_log.lqn";

} // namespace

TotalPositionProfit::TotalPositionProfit() {
    init(false);
}

TotalPositionProfit::TotalPositionProfit(PositionProfit& pp, Positioning& p, bool log, RealSequence* ref)
    : TotalPositionProfit(static_cast<RealSequence&>(pp), p, log, ref, 0) {}

TotalPositionProfit::TotalPositionProfit(RealSequence& profit, Positioning& p, bool log, RealSequence* ref, int)
    : profit_(&profit), p_(&p), ref_(ref) {
    init(log);
    depends_on(profit, 0);
    depends_on(p, 0);
    if (ref != nullptr) depends_on(*ref, 0);
}

TotalPositionProfit::TotalPositionProfit(const TotalPositionProfit& other)
    : RealSequence(other), wins_(other.wins_), losses_(other.losses_), win_sum_(other.win_sum_),
      loss_sum_(other.loss_sum_), holding_days_(other.holding_days_), profit_(other.profit_), p_(other.p_),
      ref_(other.ref_) {}

TotalPositionProfit::~TotalPositionProfit() {
    if (log_) log_->close();
}

void TotalPositionProfit::init(bool log) {
    begin_ = Size;
    end_ = 0;
    exp_ = 0;
    std::memset(values_, 0, sizeof values_);
    std::memset(invalid_, 1, sizeof invalid_);
    wins_ = losses_ = 0;
    win_sum_ = loss_sum_ = 0;
    holding_days_ = 0;
    if (log) log_ = std::make_unique<std::ofstream>(LogFile, std::ios::out | std::ios::trunc);
}

void TotalPositionProfit::count_trade(float profit) {
    if (profit > 0) {
        ++wins_;
        win_sum_ += profit;
    } else {
        ++losses_;
        loss_sum_ += profit;
    }
}

void TotalPositionProfit::take_range(int begin, int end, const RealSequence& profit) {
    if (begin < 0) begin = 0;
    if (end > Size) end = Size;
    if (begin < begin_) begin_ = begin;
    if (end > end_) end_ = end;
    exp_ = profit.exp();
}

void TotalPositionProfit::write_instrument(const Stock* instrument) {
    if (instrument != nullptr)
        instrument->show_info(*log_, false);
    else
        *log_ << '*';
}

void TotalPositionProfit::write_reference(const RealSequence* ref, int pos) {
    if (ref == nullptr) return;
    *log_ << '\t';
    if (ref->is_inbound(pos) && ref->is_valid(pos))
        *log_ << ref->get(pos);
    else
        *log_ << '*';
}

int TotalPositionProfit::set_node(int begin, int end) {
    // A result read from a text has no inputs: it keeps what it holds.
    if (profit_ == nullptr) return num_trades();
    return add_profits(begin, end, *profit_, *p_, ref_, profit_->base_stock());
}

namespace {

// v[d] + add[d] over [from, to): the runs outside the profits' range.
void add_each(float* v, const float* add, int from, int to) {
    int i = from;
#if defined(__SSE2__)
    for (; i + 4 <= to; i += 4)
        _mm_storeu_ps(v + i, _mm_add_ps(_mm_loadu_ps(v + i), _mm_loadu_ps(add + i)));
#endif
    for (; i < to; ++i)
        v[i] += add[i];
}

// (v[d] + add[d]) + (x[d] where x is valid, else 0) over [from, to), as two walks would add them.
// Sixteen days at a time: one load of their flags for four additions.
void add_each_and_valid(float* v, const float* add, const float* x, const std::uint8_t* invalid, int from, int to) {
    int i = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto add4 = [=](int d, __m128i valid) {
        const __m128 realised = _mm_add_ps(_mm_loadu_ps(v + d), _mm_loadu_ps(add + d));
        _mm_storeu_ps(v + d, _mm_add_ps(realised, _mm_and_ps(_mm_castsi128_ps(valid), _mm_loadu_ps(x + d))));
    };
    for (; i + 16 <= to; i += 16) {
        const __m128i valid = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(invalid + i)), zero);
        const __m128i low = _mm_unpacklo_epi8(valid, valid), high = _mm_unpackhi_epi8(valid, valid);
        add4(i, _mm_unpacklo_epi16(low, low));
        add4(i + 4, _mm_unpackhi_epi16(low, low));
        add4(i + 8, _mm_unpacklo_epi16(high, high));
        add4(i + 12, _mm_unpackhi_epi16(high, high));
    }
#endif
    for (; i < to; ++i)
        v[i] = (v[i] + add[i]) + (invalid[i] != 0 ? 0.0f : x[i]);
}

// The days of [from, to) take a: written 32 days at a time from from, whatever the run's length
// (the days past to belong to later runs, written after it, or lie past the range), so that only
// the runs longer than that need a loop that ends where no branch predictor foresees.
constexpr int RunBlock = 32;
void fill_run(float* days, int from, int to, float a) {
#if defined(__SSE2__)
    const __m128 four = _mm_set1_ps(a);
    for (int k = 0; k < RunBlock; k += 4)
        _mm_storeu_ps(days + from + k, four);
    for (int i = from + RunBlock; i < to; i += 4)
        _mm_storeu_ps(days + i, four);
#else
    for (int i = from; i < to; ++i)
        days[i] = a;
#endif
}

// Valid wherever the other flags are valid.
void validate_where_valid(std::uint8_t* flags, const std::uint8_t* other, int from, int to) {
    int i = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= to; i += 16) {
        const __m128i valid = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(other + i)), zero);
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), _mm_andnot_si128(valid, old));
    }
#endif
    for (; i < to; ++i)
        if (other[i] == 0) flags[i] = 0;
}

} // namespace

// Each day from the first the inputs give on takes the realised profit of the trades before it,
// then the day's profit: (total + realised) + profit, as a day-by-day walk adds them. First the
// trades (whether one opens or closes follows the positioner's rules, which a branch predictor
// learns), each close giving the realised profit of the run of days before it, counted without a
// branch on whether it wins, then the days all at once: the days between trades, which fall at
// random, are no branch. A day without a profit adds 0, which leaves a sum as it is (none is -0:
// sums that start at +0 never become -0).
int TotalPositionProfit::add_profits(int begin, int end, const RealSequence& net, const Positioning& p,
                                     const RealSequence* ref, const Stock* instrument) {
    take_range(begin, end, net);
    // Outside their ranges the flags of the inputs say nothing (they may still hold another
    // instrument's values), so only positions inside count. Before the first of them nothing is
    // added yet.
    const int net_begin = net.begin(), net_end = net.end();
    const int p_begin = std::max(p.begin(), begin_), p_end = std::min(p.end(), end_);
    int first = end_;
    if (net_begin < net_end) first = std::min(first, net_begin);
    if (p_begin < p_end) first = std::min(first, p_begin);
    first = std::max(first, begin_);

    const short* const units = p.dptr(0);
    const float* const profits = net.dptr(0);
    const std::uint8_t* const no_profit = net.invalid_flags();
    const detail::TradeDayWalk trades(p, p_begin, p_end);
    // The realised profit each day of [first, end_) adds: -0 until the first close.
    alignas(16) float realised_on[RealSequence::Size + RunBlock];
    float realised = 0;
    int run = first;
    // The counts in locals: stored into the members each close, they would wait on the stores.
    int wins = wins_, losses = losses_, holding_days = holding_days_;
    float win_sum = win_sum_, loss_sum = loss_sum_;
    int held = 0;
    int entry = -1;
    for (const int t : trades) {
        // A trade on day t: its realised profit counts from the next day on.
        const int u = units[t];
        if (held == 0) {
            entry = t;
            held = u;
            continue;
        }
        if (((held < 0 && u >= -held) || (held > 0 && u <= -held)) && net_begin <= t && t < net_end &&
            no_profit[t] == 0) {
            // A close: the run of days since the last one takes the profit realised before it.
            const float profit = profits[t];
            if (log_) {
                write_instrument(instrument);
                *log_ << '\t' << Stock::date(entry) << '\t' << Stock::date(t);
                write_reference(ref, entry);
                *log_ << '\t' << profit << '\n';
            }
            fill_run(realised_on, run, t + 1, added_if(realised != 0.0f, realised));
            run = t + 1;
            realised += profit;
            const bool win = profit > 0;
            wins += win;
            losses += !win;
            win_sum += added_if(win, profit);
            loss_sum += added_if(!win, profit);
            holding_days += t - entry;
            held += u;
            entry = held != 0 ? t : -1;
        } else {
            held += u;
        }
    }
    wins_ = wins;
    losses_ = losses;
    win_sum_ = win_sum;
    loss_sum_ = loss_sum;
    holding_days_ = holding_days;
    if (first < end_) fill_run(realised_on, run, end_, added_if(realised != 0.0f, realised));

    const int with_profit = std::max(first, net_begin), without_profit = std::min(end_, net_end);
    if (with_profit < without_profit) {
        add_each(values_, realised_on, first, with_profit);
        add_each_and_valid(values_, realised_on, profits, no_profit, with_profit, without_profit);
        add_each(values_, realised_on, without_profit, end_);
    } else {
        add_each(values_, realised_on, first, end_);
    }
    // A day the positioning covers is a day of the curve.
    validate_where_valid(invalid_, p.invalid_flags(), std::max(first, p_begin), p_end);
    return num_trades();
}

TotalDaytradeProfit::TotalDaytradeProfit(RealSequence& net, Positioning& p, bool log, RealSequence* ref)
    : TotalPositionProfit(net, p, log, ref, 0) {}

int TotalDaytradeProfit::add_profits(int begin, int end, const RealSequence& profit, const Positioning& p,
                                     const RealSequence* ref, const Stock* instrument) {
    take_range(begin, end, profit);
    float realised = 0;
    for (int i = begin_; i < end_; ++i) {
        values_[i] += realised;
        if (!profit.is_inbound(i) || !profit.is_valid(i)) continue;
        const float net = profit.get(i);
        values_[i] += net;
        if (!p.is_inbound(i) || !p.is_valid(i)) continue;
        invalid_[i] = 0;
        if (p.get(i) == 0) continue;
        if (log_) {
            write_instrument(instrument);
            *log_ << '\t' << Stock::date(i);
            write_reference(ref, i);
            *log_ << '\t' << net << '\n';
        }
        realised += net;
        count_trade(net);
    }
    return num_trades();
}

void TotalPositionProfit::get_drawdowns(int& peak, int& trough, int& flat_start, int& flat_end) const {
    peak = trough = flat_start = flat_end = -1;
    int top = -1;
    float top_value = -FLT_MAX;
    float largest_drop = 0;
    int longest_flat = 0;
    for (int i = begin_; i < end_; ++i) {
        if (!is_valid(i)) continue;
        const float value = values_[i];
        if (value > top_value) {
            top = i;
            top_value = value;
            continue;
        }
        // A curve that starts at the lowest float (or below) has no peak yet: nothing can fall from it.
        if (top < 0) continue;
        const float drop = value - top_value;
        if (drop < largest_drop) {
            largest_drop = drop;
            peak = top;
            trough = i;
        }
        if (i - top > longest_flat) {
            longest_flat = i - top;
            flat_start = top;
            flat_end = i;
        }
    }
}

TotalPositionProfit& TotalPositionProfit::operator+=(const TotalPositionProfit& other) {
    wins_ += other.wins_;
    losses_ += other.losses_;
    win_sum_ += other.win_sum_;
    loss_sum_ += other.loss_sum_;
    holding_days_ += other.holding_days_;
    Sequence<float, F32vec4>::operator+=(other);
    return *this;
}

namespace {

// The first index with the largest net profit; at(i) is the i-th result.
template <class At> int first_max_profit(int count, At at) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (best < 0 || at(i).net_profit() > at(best).net_profit()) best = i;
    }
    return best;
}

} // namespace

int TotalPositionProfit::max_profit_elem(const TotalPositionProfit* array, int count) {
    return first_max_profit(count, [array](int i) -> const TotalPositionProfit& { return array[i]; });
}

int TotalPositionProfit::max_profit_elem(const TotalPositionProfit* const* array, int count) {
    return first_max_profit(count, [array](int i) -> const TotalPositionProfit& { return *array[i]; });
}

} // namespace ledra
