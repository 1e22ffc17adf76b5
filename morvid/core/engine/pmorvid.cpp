#include "core/engine/pmorvid.h"

#include "core/engine/signal_texts.h"
#include "core/engine/trend_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvid {

namespace {

// Start of every level series: far enough above 0 that no run of prices reaches it.
constexpr double LEVEL_ORIGIN = 10000;

// Unit of the standard step: one step per unit below 1000, per 10 up to 10000, per 100 above.
int BandUnit(double price) {
    if (price < 1000) return 1;
    if (price < 10000) return 10;
    return 100;
}

// Every price a finite number above 0 (at most the largest double; not a NaN). Two prices are
// compared at once where the machine can.
bool AllPositiveNumbers(std::span<const double> prices) {
    constexpr double most = std::numeric_limits<double>::max();
    const double* p = prices.data();
    const std::size_t n = prices.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd(), top = _mm_set1_pd(most);
    __m128d ok = _mm_cmpeq_pd(zero, zero);
    for (; i + 2 <= n; i += 2) {
        const __m128d x = _mm_loadu_pd(p + i);
        ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmpgt_pd(x, zero), _mm_cmple_pd(x, top)));
    }
    if (_mm_movemask_pd(ok) != 3) return false;
#endif
    for (; i < n; ++i)
        if (!(p[i] > 0 && p[i] <= most)) return false;
    return true;
}

} // namespace

void PMorvid::set_step_parameters(int divisor, double upperStep, double lowerStep, int refPrice) {
    divisor_ = divisor;
    upper_step_ = upperStep;
    lower_step_ = lowerStep;
    ref_price_ = refPrice;
}

int PMorvid::Init(std::span<const double> prices, std::span<const unsigned char> bytes) {
    if (!TakeBars(prices, bytes)) return 0;
    if (divisor_ > 0) return ConvertVariableStep(prices);
    if (upper_step_ > 0 || lower_step_ > 0) return ConvertTwoStep(prices);
    ConvertBanded(prices);
    return 1;
}

bool PMorvid::TakeBars(std::span<const double> prices, std::span<const unsigned char> bytes, bool blank_results) {
    if (prices.empty()) return false;
    if (!bytes.empty() && bytes.size() != prices.size()) return false;
    // A level is a sum of price ratios: a price that is not a positive number has no level.
    if (!AllPositiveNumbers(prices)) return false;
    if (prices.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    count_ = static_cast<int>(prices.size());
    // Every conversion writes every level: the last run's are not blanked first.
    levels_.resize(prices.size());
    if (blank_results) {
        flags_.assign(prices.size(), 0);
        state_bytes_.assign(prices.size(), 0);
    } else {
        flags_.resize(prices.size());
        state_bytes_.resize(prices.size());
    }
    // 100 is an ordinary bar; the wrap to 8 bits makes any other byte a non-zero mark.
    if (bytes.empty()) {
        marks_.assign(prices.size(), 0);
    } else {
        marks_.resize(prices.size());
        std::int8_t* marks = marks_.data();
        for (std::size_t i = 0; i < bytes.size(); ++i)
            marks[i] = static_cast<std::int8_t>(static_cast<std::uint8_t>(bytes[i] - 100));
    }
    return true;
}

int PMorvid::ConvertVariableStep(std::span<const double> prices) {
    const double n = divisor_;
    // Each bar's move in steps first (independent of each other, so the divisions run side by
    // side), then their running sum in bar order: the same operations in the same order.
    double* levels = levels_.data();
    const double* p = prices.data();
    const std::size_t count = prices.size();
    for (std::size_t i = 1; i < count; ++i)
        levels[i] = (p[i] - p[i - 1]) / (p[i] / n);
    double level = LEVEL_ORIGIN;
    levels[0] = level;
    for (std::size_t i = 1; i < count; ++i) {
        level = level + levels[i];
        levels[i] = level;
    }
    return 1;
}

int PMorvid::ConvertTwoStep(std::span<const double> prices) {
    const double upper = upper_step_, lower = lower_step_, ref = ref_price_;
    double previousPrice = 0, previousStep = lower, previousLevel = LEVEL_ORIGIN;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const double price = prices[i];
        const double step = price < ref ? lower : upper;
        double level;
        if (step == previousStep) {
            if (!(step > 0)) return 0;
            level = previousLevel + (price - previousPrice) / step;
        } else {
            // The move crosses the reference price: each side is measured in its own step.
            if (!(upper > 0) || !(lower > 0)) return 0;
            if (price > previousPrice)
                level = previousLevel + (ref - previousPrice) / lower + (price - ref) / upper;
            else
                level = previousLevel - (previousPrice - ref) / upper - (ref - price) / lower;
        }
        previousStep = step;
        previousPrice = price;
        previousLevel = level;
        levels_[i] = level;
    }
    return 1;
}

void PMorvid::ConvertBanded(std::span<const double> prices) {
    double previousPrice = 0, previousLevel = LEVEL_ORIGIN;
    int previousUnit = 1;
    for (std::size_t i = 0; i < prices.size(); ++i) {
        const double price = prices[i];
        const int unit = BandUnit(price);
        double level;
        // A move into another band counts each band's part in that band's unit (the difference
        // of the units tells which bands it crosses); 900 is the number of steps between 1000
        // and 10000.
        switch (unit - previousUnit) {
        case 9:
            level = previousLevel + (1000 - previousPrice) + (price - 1000) / 10;
            break;
        case 90:
            level = previousLevel + (10000 - previousPrice) / 10 + (price - 10000) / 100;
            break;
        case 99:
            level = previousLevel + (1000 - previousPrice) + 900 + (price - 10000) / 100;
            break;
        case -9:
            level = previousLevel - (previousPrice - 1000) / 10 - (1000 - price);
            break;
        case -90:
            level = previousLevel - (previousPrice - 10000) / 100 - (10000 - price) / 10;
            break;
        case -99:
            level = previousLevel - (previousPrice - 10000) / 100 - 900 - (1000 - price);
            break;
        default:
            level = previousLevel + (price - previousPrice) / unit;
            break;
        }
        previousUnit = unit;
        previousPrice = price;
        previousLevel = level;
        levels_[i] = level;
    }
}

std::uint8_t PMorvid::GetStateByte(int bar) const {
    return state_bytes_[static_cast<std::size_t>(bar)];
}

std::span<const std::uint8_t> PMorvid::GetStateBytes() const {
    return state_bytes_;
}

void PMorvid::GetState(int bar, int& state, int& thirds) const {
    const std::uint8_t byte = GetStateByte(bar);
    state = byte >> 4;
    thirds = byte & 15;
}

double PMorvid::GetLevel(int bar) const {
    return levels_[static_cast<std::size_t>(bar)];
}

std::span<const double> PMorvid::GetLevels() const {
    return levels_;
}

std::uint32_t PMorvid::GetFlags(int bar) const {
    return flags_[static_cast<std::size_t>(bar)];
}

std::span<const std::uint32_t> PMorvid::GetFlagArray() const {
    return flags_;
}

void PMorvid::ResetTracking() {
    thirds_ = 0;
    bar_ = 0;
    state_ = STATE_NEUTRAL;
    in_counter_move_ = first_extreme_on_bar_ = trend_run_ = 0;
    base42_ = pending_base42_ = 0;
    again_normal_watch_ = again42_watch_ = 0;
    bars_since_turn_ = 0;
    search_extreme_ = search_swing_end_ = search_swing_ = run_start_ = 0;
    cur_ = prev_ = extreme_ = prev_extreme_ = prev_prev_extreme_ = 0;
    again_normal_level_ = again42_level_ = counter_extreme_ = 0;
    big_move_ = 0;
    last_counter_depth_ = counter_start_ = last_counter_end_ = 0;
    again_normal_candidate_ = again42_candidate_ = 0;
    std::fill(std::begin(moves_), std::end(moves_), 0.0);
    std::fill(std::begin(move_prices_), std::end(move_prices_), 0.0);
    add_reference_ = 0;
}

int PMorvid::Run() {
    if (levels_.empty()) return 0;
    ResetTracking();
    std::fill(flags_.begin(), flags_.end(), 0);
    std::fill(state_bytes_.begin(), state_bytes_.end(), 0);
    prev_ = extreme_ = again42_level_ = again_normal_level_ = counter_extreme_ = levels_[0];
    for (bar_ = 0; bar_ < count_; ++bar_) {
        const auto i = static_cast<std::size_t>(bar_);
        cur_ = levels_[i];
        first_extreme_on_bar_ = 0;
        if (marks_[i] != 0) {
            // A re-base bar keeps the state and thirds; its own state byte stays 0.
            Rebase();
        } else {
            switch (state_) {
            case STATE_NEUTRAL:
                NeutralStep();
                break;
            case STATE_YO:
            case STATE_IN:
                TrendStep();
                break;
            default:
                return 0;
            }
            state_bytes_[i] = static_cast<std::uint8_t>(state_ * 16 + (thirds_ & 15));
        }
        prev_ = cur_;
    }
    return 1;
}

void PMorvid::Rebase() {
    in_counter_move_ = trend_run_ = 0;
    base42_ = pending_base42_ = 0;
    again_normal_watch_ = again42_watch_ = 0;
    again_normal_level_ = again42_level_ = 0;
    bars_since_turn_ += 1;
    extreme_ = prev_extreme_ = cur_;
    if (prev_prev_extreme_ > 0) prev_prev_extreme_ = cur_;
    add_reference_ = counter_extreme_ = cur_;
    last_counter_depth_ = counter_start_ = last_counter_end_ = 0;
    again_normal_candidate_ = again42_candidate_ = 0;
    std::fill(std::begin(moves_), std::end(moves_), 0.0);
    std::fill(std::begin(move_prices_), std::end(move_prices_), 0.0);
}

int PMorvid::TurnSearch(int direction, int a) {
    return FindEarlierSwing<1>(levels_.data(), marks_.data(), count_, direction, a, run_start_, search_extreme_,
                               search_swing_end_, search_swing_);
}

void PMorvid::NeutralStep() {
    std::uint32_t& flags = flags_[static_cast<std::size_t>(bar_)];
    if (prev_ < cur_) {
        if (TurnSearch(1, bar_) && rules::FirstTurnDue(1, cur_, run_start_, search_swing_end_, search_swing_)) {
            again_normal_candidate_ = search_extreme_;
            flags |= SIG_TURN_YO | SIG_TURN_PLAIN | SIG_RULE_NORMAL;
            Enter(STATE_YO);
            thirds_ = 1;
        }
    } else if (prev_ > cur_) {
        if (TurnSearch(-1, bar_) && rules::FirstTurnDue(-1, cur_, run_start_, search_swing_end_, search_swing_)) {
            again_normal_candidate_ = search_extreme_;
            flags |= SIG_TURN_IN | SIG_TURN_PLAIN | SIG_RULE_NORMAL;
            Enter(STATE_IN);
            thirds_ = 1;
        }
    }
}

// Entering yo or in at the turn bar.
void PMorvid::Enter(int state) {
    EnterTrend(state, flags_[static_cast<std::size_t>(bar_)]);
}

// The yo step, and the in step as its mirror image: every level is multiplied by the side
// (+1 in yo, -1 in in), so "rising" reads "moving with the trend" in both. Negation is exact,
// so each comparison gives what the rule written out for that side gives.
void PMorvid::TrendStep() {
    const double s = Side();
    const bool yo = state_ == STATE_YO;
    std::uint32_t& flags = flags_[static_cast<std::size_t>(bar_)];
    bars_since_turn_ += 1;
    TrackTrendMove(s);
    TrackNewExtreme(s);
    TrackCounterMove(s);
    if (s * cur_ < s * counter_extreme_) counter_extreme_ = cur_;
    if (pending_base42_ > 0 && in_counter_move_ == 0) {
        base42_ = pending_base42_;
        pending_base42_ = 0;
    }

    if (again_normal_watch_ && in_counter_move_ && rules::Beyond(s, cur_, again_normal_level_, 3))
        flags |= yo ? TURN_IN_AGAIN_NORMAL : TURN_YO_AGAIN_NORMAL;
    if (again42_watch_ && in_counter_move_ && again42_level_ > 0 && rules::Beyond(s, cur_, again42_level_, 3))
        flags |= yo ? TURN_IN_AGAIN_42 : TURN_YO_AGAIN_42;
    if (rules::FortyTwoRuleDue(s, cur_, base42_, extreme_, bars_since_turn_, big_move_))
        flags |= yo ? TURN_IN_42 : TURN_YO_42;
    CheckNormalRule(s, flags);

    flags = ResolveTurn(flags);
    if (flags & (yo ? SIG_TURN_IN : SIG_TURN_YO)) {
        if ((flags & SIG_AGAIN) && (flags & SIG_RULE_NORMAL)) again_normal_candidate_ = extreme_;
        Enter(yo ? STATE_IN : STATE_YO);
        thirds_ = (flags & SIG_AGAIN) ? 2 : 1;
    } else {
        AddAndClose(s, flags);
    }
}

int PMorvid::GetSignalText(int bar, std::string& text) const {
    const SignalTextPieces& t = SIGNAL_TEXTS;
    const std::uint32_t flags = GetFlags(bar);
    int state = 0, thirds = 0;
    GetState(bar, state, thirds);
    const bool yo = state == STATE_YO;
    char line[128];
    int length =
        std::snprintf(line, sizeof line, t.prefix_format, thirds, t.side[state >= 0 && state <= 2 ? state : 0]);
    auto append = [&](const char* format, const char* a, const char* b, const char* c = nullptr) {
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof line) return;
        const std::size_t at = static_cast<std::size_t>(length);
        length += std::snprintf(line + at, sizeof line - at, format, a, b, c);
    };
    // A close-out in yo puts the hyphen last; an add in yo puts it first.
    int written = 1;
    if (flags & SIG_CLOSE_1)
        append(t.event_format, t.close_word, yo ? t.marks_second[0] : t.marks_first[0]);
    else if (flags & SIG_CLOSE_2)
        append(t.event_format, t.close_word, yo ? t.marks_second[1] : t.marks_first[1]);
    else if (flags & SIG_CLOSE_3)
        append(t.event_format, t.close_word, yo ? t.marks_second[2] : t.marks_first[2]);
    else if (flags & SIG_ADD)
        append(t.event_format, t.add_word, yo ? t.marks_first[0] : t.marks_second[0]);
    else if (flags & (SIG_TURN_YO | SIG_TURN_IN))
        append(t.turn_format, RuleWord(flags), (flags & SIG_AGAIN) ? t.repeat_word : "",
               t.turn_words[(flags & SIG_TURN_YO) ? 0 : 1]);
    else
        written = 0;
    text.assign(line);
    return written;
}

} // namespace morvid
