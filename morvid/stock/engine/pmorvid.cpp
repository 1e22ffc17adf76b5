#include "stock/engine/pmorvid.h"

#include "core/engine/trend_rules.h"

#include <cmath>

namespace morvid::stock {

namespace {

constexpr double LEVEL_ORIGIN = 10000;

} // namespace

int BandOf(double price) {
    for (int band = 0; band < BAND_COUNT - 1; ++band)
        if (price <= static_cast<double>(BAND_UPPER[band])) return band;
    return BAND_COUNT - 1;
}

std::int64_t BandLower(int band) {
    return band <= 0 ? 0 : BAND_UPPER[band - 1];
}

void BandRange(int& first, int& last, double low, double high) {
    first = BandOf(low);
    last = BAND_COUNT - 1;
    while (last > 0 && static_cast<double>(BandLower(last)) >= high)
        --last;
}

void PMorvid::set_band_steps(int divisor, const BandSteps& steps) {
    set_step_parameters(divisor, 0, 0, 0);
    band_steps_ = steps;
}

int PMorvid::Init(std::span<const double> prices, std::span<const unsigned char> bytes) {
    if (divisor_ <= 0)
        for (int step : band_steps_)
            if (step <= 0) return 0;
    // The shared engine's checks and arrays; the band steps replace its own banded conversion.
    if (!TakeBars(prices, bytes)) return 0;
    if (divisor_ > 0) return ConvertVariableStep(prices);
    ConvertBandSteps(prices);
    return 1;
}

void ConvertBandLevels(std::span<const double> prices, const BandSteps& s, double* out, std::ptrdiff_t stride) {
    if (prices.empty()) return;
    // Steps across the whole bands strictly between two bands, computed once.
    double whole[BAND_COUNT][BAND_COUNT] = {};
    for (int from = 0; from < BAND_COUNT; ++from)
        for (int to = from + 2; to < BAND_COUNT; ++to) {
            double sum = 0;
            for (int band = from + 1; band < to; ++band)
                sum += static_cast<double>(BAND_UPPER[band] - BandLower(band)) / s[band];
            whole[from][to] = whole[to][from] = sum;
        }
    // Each band's limits, open at both ends: a price above below[b] and at most up_to[b] lies in
    // band b, as BandOf finds.
    double below[BAND_COUNT], up_to[BAND_COUNT];
    for (int band = 0; band < BAND_COUNT; ++band) {
        below[band] = band == 0 ? -HUGE_VAL : static_cast<double>(BAND_UPPER[band - 1]);
        up_to[band] = band == BAND_COUNT - 1 ? HUGE_VAL : static_cast<double>(BAND_UPPER[band]);
    }
    double level = LEVEL_ORIGIN;
    out[0] = level;
    // Each price's band is found once: a bar's band is the next bar's band of its previous price,
    // and most bars stay in the band of the bar before.
    int g = BandOf(prices[0]);
    for (std::size_t i = 1; i < prices.size(); ++i) {
        const double c = prices[i - 1], f = prices[i];
        const int d = g;
        if (!(f > below[d] && f <= up_to[d])) g = BandOf(f);
        double move;
        if (g == d) {
            move = (f - c) / s[g];
        } else if (g > d) {
            move = (static_cast<double>(BAND_UPPER[d]) - c) / s[d] + whole[d][g] +
                   (f - static_cast<double>(BandLower(g))) / s[g];
        } else {
            move = -((c - static_cast<double>(BandLower(d))) / s[d] + whole[d][g] +
                     (static_cast<double>(BAND_UPPER[g]) - f) / s[g]);
        }
        level = level + move;
        out[static_cast<std::ptrdiff_t>(i) * stride] = level;
    }
}

void PMorvid::ConvertBandSteps(std::span<const double> prices) {
    ConvertBandLevels(prices, band_steps_, levels_.data(), 1);
}

inline void PMorvid::StockNeutralStep() {
    const int before = state_;
    NeutralStep();
    if (state_ == before) return;
    // The shared step entered the trend; the stock entry adds its own fields.
    turn_bar_moved_ = state_ == STATE_YO ? prev_ < cur_ : prev_ > cur_;
    low_after_turn_ = 0;
}

void PMorvid::StockEnter(int state) {
    Enter(state);
    turn_bar_moved_ = state == STATE_YO ? prev_ < cur_ : prev_ > cur_;
    low_after_turn_ = 0;
}

// The yo step and its mirror, the in step (levels times the side, as the shared engine).
[[gnu::always_inline]] inline void PMorvid::StockTrendStep() {
    const double s = Side();
    const bool yo = state_ == STATE_YO;
    std::uint32_t& flags = flags_[static_cast<std::size_t>(bar_)];
    bars_since_turn_ += 1;
    TrackTrendMove();
    TrackNewExtreme(&turn_bar_moved_);
    TrackCounterMove();
    if (s * cur_ < s * counter_extreme_ && !big_move_) counter_extreme_ = low_after_turn_ = cur_;
    // pendingBase42 stays set: lowAfterTurn may still move it to base42Saved.
    if (pending_base42_ > 0 && in_counter_move_ == 0) base42_ = pending_base42_;
    if (low_after_turn_ > 0 && s * low_after_turn_ < s * cur_) {
        low_after_turn_ = cur_;
        if (pending_base42_ > 0) {
            base42_saved_ = pending_base42_;
            pending_base42_ = 0;
        }
    }

    const std::uint32_t to_other = yo ? SIG_TURN_IN : SIG_TURN_YO;
    if (again_normal_watch_ && in_counter_move_ && rules::Beyond(s, cur_, again_normal_level_, 3))
        flags |= to_other | SIG_AGAIN | SIG_AGAIN_NORMAL;
    if (again42_watch_ && in_counter_move_ && again42_level_ > 0 && rules::Beyond(s, cur_, again42_level_, 3))
        flags |= to_other | SIG_AGAIN | SIG_AGAIN_42;
    if (low_after_turn_ > 0 && bars_since_turn_ < 36) {
        if (rules::FortyTwoRuleDue(s, cur_, base42_saved_, low_after_turn_, bars_since_turn_, big_move_)) {
            flags |= yo ? TURN_IN_42 : TURN_YO_42;
            again42_candidate_ = low_after_turn_;
        }
    } else if (rules::FortyTwoRuleDue(s, cur_, base42_, extreme_, bars_since_turn_, big_move_)) {
        flags |= yo ? TURN_IN_42 : TURN_YO_42;
    }
    CheckNormalRule();

    // A plain turn wins over a repeat; a lone repeat then gets its rule bit.
    if ((flags & SIG_TURN_PLAIN) && (flags & SIG_AGAIN)) flags &= ~(SIG_AGAIN | SIG_AGAIN_42 | SIG_AGAIN_NORMAL);
    if (flags & SIG_AGAIN_42) flags |= SIG_RULE_42;
    if (flags & SIG_AGAIN_NORMAL) flags |= SIG_RULE_NORMAL;

    if (flags & to_other) {
        if ((flags & SIG_AGAIN) && (flags & SIG_RULE_NORMAL)) again_normal_candidate_ = extreme_;
        StockEnter(yo ? STATE_IN : STATE_YO);
        thirds_ = (flags & SIG_AGAIN) ? 2 : 1;
    } else {
        AddAndClose();
    }
}

// The steps above compile into this loop: one bar costs no call.
int PMorvid::Run() {
    if (levels_.empty()) return 0;
    ResetTracking();
    turn_bar_moved_ = 0;
    low_after_turn_ = base42_saved_ = 0;
    std::fill(flags_.begin(), flags_.end(), 0);
    std::fill(state_bytes_.begin(), state_bytes_.end(), 0);
    prev_ = extreme_ = again42_level_ = again_normal_level_ = counter_extreme_ = levels_[0];
    // The arrays through plain pointers: the state byte written may alias anything.
    const double* levels = levels_.data();
    const std::int8_t* marks = marks_.data();
    std::uint8_t* state_bytes = state_bytes_.data();
    const int count = count_;
    for (int bar = 0; bar < count; ++bar) {
        bar_ = bar;
        cur_ = levels[bar];
        first_extreme_on_bar_ = 0;
        if (marks[bar] != 0) {
            Rebase();
            // The levels watched after the turn belong to the prices before the re-base.
            low_after_turn_ = base42_saved_ = 0;
        } else {
            if (state_ == STATE_NEUTRAL)
                StockNeutralStep();
            else
                StockTrendStep();
            state_bytes[bar] = static_cast<std::uint8_t>(state_ * 16 + (thirds_ & 15));
        }
        prev_ = cur_;
    }
    bar_ = count;
    return 1;
}

} // namespace morvid::stock
