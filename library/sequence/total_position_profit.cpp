#include <ledra/stock.h>
#include <ledra/total_position_profit.h>

#include <cfloat>
#include <cstring>

namespace ledra {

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

int TotalPositionProfit::add_profits(int begin, int end, const RealSequence& net, const Positioning& p,
                                     const RealSequence* ref, const Stock* instrument) {
    take_range(begin, end, net);
    float realised = 0;
    int held = 0;
    int entry = -1;
    // The inputs' ranges in locals: the flag stores below would otherwise make the compiler read
    // them again at every position.
    const int net_begin = net.begin(), net_end = net.end();
    const int p_begin = p.begin(), p_end = p.end();
    for (int i = begin_; i < end_; ++i) {
        values_[i] += realised;
        // Outside their ranges the flags of the inputs say nothing (they may still hold another
        // instrument's values), so only positions inside count.
        const bool has_profit = net_begin <= i && i < net_end && net.is_valid(i);
        const float profit = has_profit ? net.get(i) : 0.0f;
        if (has_profit) values_[i] += profit;
        if (i < p_begin || i >= p_end || !p.is_valid(i)) continue;
        invalid_[i] = 0;
        const int u = p.get(i);
        if (u == 0) continue;
        if (held == 0) {
            entry = i;
            held = u;
        } else if (((held < 0 && u >= -held) || (held > 0 && u <= -held)) && has_profit) {
            if (log_) {
                write_instrument(instrument);
                *log_ << '\t' << Stock::date(entry) << '\t' << Stock::date(i);
                write_reference(ref, entry);
                *log_ << '\t' << profit << '\n';
            }
            realised += profit;
            count_trade(profit);
            holding_days_ += i - entry;
            held += u;
            entry = held != 0 ? i : -1;
        } else {
            held += u;
        }
    }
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
