#include "core/engine/futures_holdings.h"

#include <algorithm>
#include <cmath>

namespace morvid {

void FuturesHoldings::Start(std::span<FuturesBar> bars, std::span<const std::int32_t> months,
                            const FuturesParameters& params, ContractPriceCallback callback, bool rollHoldings) {
    bars_ = bars;
    months_ = months;
    params_ = params;
    callback_ = std::move(callback);
    roll_holdings_ = rollHoldings;
    trades_.clear();
    sides_.clear();
    if (per_bar_) held_after_.assign(bars.size(), 0);
    // The answers kept, one per contract and bar (the table stays while the bars are the same).
    if (keep_prices_ && known_.size() != months_.size() * bars_.size())
        known_.assign(months_.size() * bars_.size(), {});
    trades_.reserve(8);
    last_closed_ = -1;
    equity_ = max_drawdown_ = max_run_up_ = equity_high_ = equity_low_ = 0;
}

void FuturesHoldings::KeepPrices(bool keep) {
    keep_prices_ = keep;
    answered_ += 2;
    if (answered_ < 2) {
        // Every mark has been given out: the table starts afresh.
        known_.clear();
        answered_ = 2;
    }
}

bool FuturesHoldings::Ask(std::int32_t contract, int bar, Quote& quote) const {
    if (!callback_ || contract < 0 || static_cast<std::size_t>(contract) >= months_.size()) return false;
    KnownPrice* known = nullptr;
    if (keep_prices_)
        known = &known_[static_cast<std::size_t>(contract) * bars_.size() + static_cast<std::size_t>(bar)];
    ContractDay day;
    const bool priced =
        callback_(months_[static_cast<std::size_t>(contract)], bars_[static_cast<std::size_t>(bar)].date, day) != 0 &&
        day.unit > 0 && std::isfinite(day.unit);
    // A price of 0 or less is none.
    quote.open = day.open > 0 ? day.open * day.unit : 0;
    quote.close = day.close > 0 ? day.close * day.unit : 0;
    if (known) {
        known->answer = answered_ + (priced ? 1 : 0);
        known->quote = quote;
    }
    return priced;
}

bool FuturesHoldings::LookForNextOpen(std::int32_t contract, int bar, Price& price) const {
    const int count = static_cast<int>(bars_.size());
    int j = bar + 1;
    if (keep_prices_ && callback_ && contract >= 0 && static_cast<std::size_t>(contract) < months_.size()) {
        // The kept answers of the contract's row, walked without asking again which row it is;
        // the first one not known yet goes the general way below.
        const KnownPrice* row = known_.data() + static_cast<std::size_t>(contract) * bars_.size();
        for (; j < count && row[j].answer >= answered_; ++j) {
            if (row[j].answer == answered_ + 1 && row[j].quote.open != 0) {
                price = {row[j].quote.open, bars_[static_cast<std::size_t>(j)].date};
                return true;
            }
        }
    }
    for (; j < count; ++j) {
        Quote quote;
        if (PriceOn(contract, j, quote) && quote.open != 0) {
            price = {quote.open, bars_[static_cast<std::size_t>(j)].date};
            return true;
        }
    }
    return false;
}

FuturesHoldings::Price FuturesHoldings::LastClose(std::int32_t contract, int bar) const {
    for (int j = bar; j >= 0; --j) {
        Quote quote;
        if (PriceOn(contract, j, quote) && quote.close != 0)
            return {quote.close, bars_[static_cast<std::size_t>(j)].date};
    }
    return {};
}

void FuturesHoldings::Close(int count, int bar) {
    count = std::min(count, OpenCount());
    // The holdings closed together mostly share a contract: with the answers kept, its price
    // is looked up once.
    std::int32_t priced_contract = -1;
    Price priced;
    for (int n = 0; n < count; ++n) {
        const std::size_t index = static_cast<std::size_t>(last_closed_ + 1);
        FuturesTrade& trade = trades_[index];
        Price price;
        if (keep_prices_ && n > 0 && trade.contract == priced_contract) {
            price = priced;
        } else {
            price = ClosingPrice(trade.contract, bar);
            priced_contract = trade.contract;
            priced = price;
        }
        // A contract that never has a price again closes where it opened.
        if (price.date == 0) price = {sides_[index] > 0 ? trade.buy : trade.sell, trade.open_date};
        (sides_[index] > 0 ? trade.sell : trade.buy) = price.money;
        trade.close_date = price.date;
        trade.profit = (trade.sell - trade.buy) * params_.multiplier - 2 * params_.commission;
        equity_ += trade.profit;
        last_closed_ = static_cast<int>(index);
    }
}

void FuturesHoldings::Open(int count, int side, std::int32_t contract, int bar, std::int32_t tag) {
    Price price;
    if (count <= 0 || !NextOpen(contract, bar, price)) return;
    for (int n = 0; n < count; ++n) {
        // Written in place: a record put together apart and copied in is read back before its
        // pieces are stored.
        FuturesTrade& trade = trades_.emplace_back();
        trade.contract = contract;
        trade.open_date = price.date;
        (side > 0 ? trade.buy : trade.sell) = price.money;
        trade.tag = tag;
        sides_.push_back(side);
    }
}

// During an overlap a long takes the contract being left when it is the dearer one, a short
// when it is the cheaper one. On the roll bar the position follows the new contract from the
// next bar on: a holding opened there goes into it, never into the contract that is left.
inline std::int32_t FuturesHoldings::ContractFor(int side, int bar, bool rollBar) const {
    const FuturesBar& b = bars_[static_cast<std::size_t>(bar)];
    if (!rollBar && b.day2.has_data() && b.contract2 >= 0) {
        const double p1 = b.day1.price(), p2 = b.day2.price();
        if (side > 0 ? p2 > p1 : p2 < p1) return b.contract2;
    }
    return b.contract1;
}

namespace {

// The trades of a step from `previous` thirds held to `next`: the held side closed down to what
// it keeps, what is held rolled on a roll bar, then the opening toward `next`. Step over the trade
// list and RunEquityFrom over its ring trade alike through it.
template <class Close, class Roll, class Open>
inline void TradeStep(int previous, int next, bool roll, Close&& close, Roll&& roll_held, Open&& open) {
    int kept = previous;
    if (previous > 0 && next < previous) {
        kept = std::max(next, 0);
        close(previous - kept);
    } else if (previous < 0 && next > previous) {
        kept = std::min(next, 0);
        close(kept - previous);
    }
    if (roll && kept != 0) roll_held(kept > 0 ? 1 : -1);
    if (next > kept && kept >= 0)
        open(next - kept, 1);
    else if (next < kept && kept <= 0)
        open(kept - next, -1);
}

} // namespace

void FuturesHoldings::Step(int bar, int previous, int next, bool rollNext) {
    const bool last = bar + 1 >= static_cast<int>(bars_.size());
    const bool roll_bar = rollNext && !last;
    if (next == previous && !(roll_holdings_ && roll_bar && previous != 0)) {
        // Nothing traded: the equity and its figures stand as the last step left them.
        if (per_bar_) Record(bar);
        return;
    }
    TradeStep(
        previous, next, roll_holdings_ && roll_bar, [&](int count) { Close(count, bar); },
        [&](int side) {
            const int count = OpenCount();
            Close(count, bar);
            Open(count, side, bars_[static_cast<std::size_t>(bar)].contract1, bar, TRADE_TAG_ROLL);
        },
        [&](int count, int side) { Open(count, side, ContractFor(side, bar, roll_bar), bar, 0); });

    equity_high_ = std::max(equity_high_, equity_);
    equity_low_ = std::min(equity_low_, equity_);
    max_drawdown_ = std::max(max_drawdown_, equity_high_ - equity_);
    max_run_up_ = std::max(max_run_up_, equity_ - equity_low_);
    if (per_bar_) Record(bar);
}

double FuturesHoldings::RunEquity(std::span<const HoldingsStep> steps, const std::uint8_t* rollNext) {
    return RunEquityFrom(steps, rollNext, 0, nullptr, nullptr);
}

double FuturesHoldings::RunEquityFrom(std::span<const HoldingsStep> steps, const std::uint8_t* rollNext,
                                      std::size_t start, const RunState* from, RunState* states) {
    constexpr unsigned RING = 4;
    RunState state;
    if (from) state = *from;
    RunState::Held* const held = state.held;
    unsigned first = state.first, open = state.open;
    double equity = state.equity;
    // What every price and profit reads, taken once: the stores of the run never change them.
    const FuturesBar* const bar_rows = bars_.data();
    const std::size_t bar_count = bars_.size();
    const bool kept_prices = keep_prices_ && callback_;
    const std::size_t contracts = months_.size();
    const KnownPrice* const known = known_.data();
    const std::uint32_t priced_answer = answered_ + 1;
    const double multiplier = params_.multiplier, commissions = 2 * params_.commission;
    // NextOpen, the answer kept for the next bar read here.
    auto next_open = [&](std::int32_t contract, int bar, Price& price) {
        const std::size_t next = static_cast<std::size_t>(bar) + 1;
        if (kept_prices && next < bar_count && contract >= 0 && static_cast<std::size_t>(contract) < contracts) {
            const KnownPrice& answer = known[static_cast<std::size_t>(contract) * bar_count + next];
            if (answer.answer == priced_answer && answer.quote.open != 0) {
                price = {answer.quote.open, bar_rows[next].date};
                return true;
            }
        }
        return LookForNextOpen(contract, bar, price);
    };
    // Close and Open of the trade list, the same prices and profits in the same order.
    auto close = [&](int count, int bar) {
        std::int32_t priced_contract = -1;
        Price priced;
        for (int n = 0; n < count && open > 0; ++n) {
            const RunState::Held& h = held[first % RING];
            Price price;
            if (keep_prices_ && n > 0 && h.contract == priced_contract) {
                price = priced;
            } else {
                if (!next_open(h.contract, bar, price)) price = LastClose(h.contract, bar);
                priced_contract = h.contract;
                priced = price;
            }
            if (price.date == 0) price = {h.money, h.date};
            const double sell = h.side > 0 ? price.money : h.money, buy = h.side > 0 ? h.money : price.money;
            const double profit = (sell - buy) * multiplier - commissions;
            equity += profit;
            ++first;
            --open;
        }
    };
    auto add = [&](int count, int side, std::int32_t contract, int bar) {
        Price price;
        if (count <= 0 || !next_open(contract, bar, price)) return;
        for (int n = 0; n < count; ++n)
            held[(first + open++) % RING] = {contract, price.date, price.money, side};
    };
    auto keep = [&](std::size_t index) {
        RunState& kept = states[index / KEPT_STATE_STEPS];
        for (unsigned k = 0; k < RING; ++k)
            kept.held[k] = held[k];
        kept.first = first;
        kept.open = open;
        kept.equity = equity;
    };
    const int bars = static_cast<int>(bar_count);
    const bool roll_holdings = roll_holdings_;
    for (std::size_t index = start; index < steps.size(); ++index) {
        if (states && index % KEPT_STATE_STEPS == 0) keep(index);
        const HoldingsStep& step = steps[index];
        const int bar = step.bar, previous = step.previous, next = step.next;
        const bool roll_bar = rollNext[bar] && bar + 1 < bars;
        if (next == previous && !(roll_holdings && roll_bar && previous != 0)) continue;
        TradeStep(
            previous, next, roll_holdings && roll_bar, [&](int count) { close(count, bar); },
            [&](int side) {
                const int count = static_cast<int>(open);
                close(count, bar);
                add(count, side, bar_rows[bar].contract1, bar);
            },
            [&](int count, int side) { add(count, side, ContractFor(side, bar, roll_bar), bar); });
    }
    // A run that goes on past this one's last step, from a whole group of them, starts from here.
    if (states && steps.size() % KEPT_STATE_STEPS == 0 && steps.size() >= start) keep(steps.size());
    if (bars > 0) {
        close(static_cast<int>(open), bars - 1);
        bars_[static_cast<std::size_t>(bars - 1)].open_equity = equity;
    }
    return equity;
}

void FuturesHoldings::Record(int bar) {
    held_after_[static_cast<std::size_t>(bar)] = OpenCount();
    FuturesBar& b = bars_[static_cast<std::size_t>(bar)];
    b.realized = equity_;
    b.drawdown = equity_high_ - equity_;
    b.max_drawdown = max_drawdown_;
    b.max_run_up = max_run_up_;
}

void FuturesHoldings::Finish() {
    if (bars_.empty()) return;
    const int last = static_cast<int>(bars_.size()) - 1;
    Close(OpenCount(), last);
    bars_[static_cast<std::size_t>(last)].open_equity = equity_;
}

} // namespace morvid
