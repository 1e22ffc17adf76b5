#include "stock/engine/pmorvid.h"

#include "core/engine/trend_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace morvid::stock {

namespace {

constexpr double LEVEL_ORIGIN = 10000;
// Whole numbers up to this size, and sums of three of them, are exact.
constexpr double EXACT_WHOLE = 0x1p51;

bool Whole(double x) {
    return std::abs(x) <= EXACT_WHOLE && x == std::floor(x);
}

// Whole numbers of at most `most` in size, added to and taken from `level` in any order, give
// exact sums: the level and they are all multiples of the level's last place (or of 1), and
// every such multiple below the level's next power of two is a double.
bool SumsExact(double level, double most) {
    if (!(most <= EXACT_WHOLE)) return false;
    if (Whole(level)) return true;
    int exponent = 0;
    std::frexp(level, &exponent);
    return std::abs(level) + most < std::ldexp(1.0, exponent);
}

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
    return TakeAndConvert(prices, bytes, true);
}

int PMorvid::InitAndRun(std::span<const double> prices, std::span<const unsigned char> bytes) {
    return TakeAndConvert(prices, bytes, false) && Run();
}

int PMorvid::TakeAndConvert(std::span<const double> prices, std::span<const unsigned char> bytes, bool blank_results) {
    if (divisor_ <= 0)
        for (int step : band_steps_)
            if (step <= 0) return 0;
    // The shared engine's checks and arrays; the band steps replace its own banded conversion.
    if (!TakeBars(prices, bytes, blank_results)) return 0;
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
    // and most bars stay in the band of the bar before: those are stepped in a loop of their own,
    // with the band's limits and step held.
    int g = BandOf(prices[0]);
    const std::size_t n = prices.size();
    for (std::size_t i = 1; i < n; ++i) {
        const double low = below[g], high = up_to[g], step = s[g];
        // A step of 1 over whole prices of the band above 0: every sum of the plain loop below
        // is exact (when SumsExact says so), so each level is the stretch's first level plus the
        // price's distance from where the stretch began, with no sum waiting on the one before.
        // The first price that is not whole leaves the rest to the plain loop.
        if (step == 1 && Whole(prices[i - 1]) && SumsExact(level, std::abs(prices[i - 1]) + high)) {
            const double from = std::max(low, 0.0), base = level - prices[i - 1];
            // Two prices at a time while both lie in the band and are whole (a price is whole
            // when its conversion to a 32-bit whole number and back gives it again).
            const __m128d from_pair = _mm_set1_pd(from), high_pair = _mm_set1_pd(high), base_pair = _mm_set1_pd(base);
            for (; i + 2 <= n; i += 2) {
                const __m128d f = _mm_loadu_pd(prices.data() + i);
                const __m128d in = _mm_and_pd(_mm_cmpgt_pd(f, from_pair), _mm_cmple_pd(f, high_pair));
                const __m128d whole = _mm_cmpeq_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(f)), f);
                if (_mm_movemask_pd(_mm_and_pd(in, whole)) != 3) break;
                const __m128d v = _mm_add_pd(base_pair, f);
                out[static_cast<std::ptrdiff_t>(i) * stride] = _mm_cvtsd_f64(v);
                out[static_cast<std::ptrdiff_t>(i + 1) * stride] = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
            }
            for (; i < n; ++i) {
                const double f = prices[i];
                if (!(f > from && f <= high) || static_cast<double>(static_cast<std::int64_t>(f)) != f) break;
                out[static_cast<std::ptrdiff_t>(i) * stride] = base + f;
            }
            level = out[static_cast<std::ptrdiff_t>(i - 1) * stride];
        }
        for (; i < n; ++i) {
            const double f = prices[i];
            if (!(f > low && f <= high)) break;
            level = level + (f - prices[i - 1]) / step;
            out[static_cast<std::ptrdiff_t>(i) * stride] = level;
        }
        if (i == n) break;
        const double c = prices[i - 1], f = prices[i];
        const int d = g;
        g = BandOf(f);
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

void PMorvid::StockNeutralStep() {
    const int before = state_;
    NeutralStep();
    if (state_ == before) return;
    // The shared step entered the trend; the stock entry adds its own fields.
    watch_.turn_bar_moved = state_ == STATE_YO ? prev_ < cur_ : prev_ > cur_;
    watch_.low_after_turn = 0;
}

// The yo step (Yo) and its mirror, the in step, on a copy of the tracking held in locals: the
// bar's flags up to the turn decision (levels times the side, as the shared engine; the side is
// a constant here, so the products fold into plain comparisons). Up: the bar moves with the trend
// (s * prev < s * cur), so the walk branches once a bar on where it moved: such a bar starts no
// counter-move and ends an open one, so the parts that need one (the repeated turns, the normal
// rule, adds) pass it; any other bar is no trend move and closes out nothing.
template <bool Yo, bool Up> [[gnu::always_inline]] inline std::uint32_t PMorvid::TrendFlags(TrendTracking& t, Watch& w) {
    constexpr double s = Yo ? 1.0 : -1.0;
    std::uint32_t flags = 0;
    t.bars_since_turn_ += 1;
    t.TrackTrendMove(s);
    t.TrackNewExtreme(s, &w.turn_bar_moved);
    if (Up)
        t.TrackCounterMoveOnTrendMove(s);
    else
        t.TrackCounterMove(s);
    const bool in_counter_move = !Up && t.in_counter_move_;
    const double cur = t.cur_;
    if (s * cur < s * t.counter_extreme_ && !t.big_move_) t.counter_extreme_ = w.low_after_turn = cur;
    // pendingBase42 stays set: lowAfterTurn may still move it to base42Saved.
    if (t.pending_base42_ > 0 && !in_counter_move) t.base42_ = t.pending_base42_;
    if (w.low_after_turn > 0 && s * w.low_after_turn < s * cur) {
        w.low_after_turn = cur;
        if (t.pending_base42_ > 0) {
            w.base42_saved = t.pending_base42_;
            t.pending_base42_ = 0;
        }
    }

    constexpr std::uint32_t to_other = Yo ? SIG_TURN_IN : SIG_TURN_YO;
    if (in_counter_move) {
        if (t.again_normal_watch_ && rules::Beyond(s, cur, t.again_normal_level_, 3))
            flags |= to_other | SIG_AGAIN | SIG_AGAIN_NORMAL;
        if (t.again42_watch_ && t.again42_level_ > 0 && rules::Beyond(s, cur, t.again42_level_, 3))
            flags |= to_other | SIG_AGAIN | SIG_AGAIN_42;
    }
    if (w.low_after_turn > 0 && t.bars_since_turn_ < 36) {
        if (rules::FortyTwoRuleDue(s, cur, w.base42_saved, w.low_after_turn, t.bars_since_turn_, t.big_move_)) {
            flags |= Yo ? TURN_IN_42 : TURN_YO_42;
            t.again42_candidate_ = w.low_after_turn;
        }
    } else if (rules::FortyTwoRuleDue(s, cur, t.base42_, t.extreme_, t.bars_since_turn_, t.big_move_)) {
        flags |= Yo ? TURN_IN_42 : TURN_YO_42;
    }
    if (!Up) t.CheckNormalRule(s, flags);
    // Most bars raise no flag, which the fix-ups below leave as it is.
    if (flags == 0) return 0;

    // A plain turn wins over a repeat; a lone repeat then gets its rule bit.
    if ((flags & SIG_TURN_PLAIN) && (flags & SIG_AGAIN)) flags &= ~(SIG_AGAIN | SIG_AGAIN_42 | SIG_AGAIN_NORMAL);
    if (flags & SIG_AGAIN_42) flags |= SIG_RULE_42;
    if (flags & SIG_AGAIN_NORMAL) flags |= SIG_RULE_NORMAL;
    return flags;
}

// The bar's flags, with its add or close-out when it does not turn.
template <bool Yo, bool Up> [[gnu::always_inline]] inline std::uint32_t PMorvid::TrendBar(TrendTracking& t, Watch& w) {
    constexpr double s = Yo ? 1.0 : -1.0;
    std::uint32_t flags = TrendFlags<Yo, Up>(t, w);
    if (flags & (Yo ? SIG_TURN_IN : SIG_TURN_YO)) return flags;
    if (Up)
        t.CloseOut(s, flags);
    else if (t.in_counter_move_)
        t.AddIntoCounterMove(s, flags);
    return flags;
}

// The bars from `bar` on while the state stays yo (Yo) or in, up to a turn (taken here) or
// `end` (a re-base bar or the end): the bar to go on from.
template <bool Yo> [[gnu::always_inline]] inline int PMorvid::TrendSteps(TrendTracking& t, Watch& w, int bar, int end) {
    constexpr double s = Yo ? 1.0 : -1.0;
    constexpr int state = Yo ? STATE_YO : STATE_IN, other = Yo ? STATE_IN : STATE_YO;
    const double* levels = levels_.data();
    std::uint32_t* flag_array = flags_.data();
    std::uint8_t* state_bytes = state_bytes_.data();
    for (; bar < end; ++bar) {
        t.cur_ = levels[bar];
        t.first_extreme_on_bar_ = 0;
        std::uint32_t flags = s * t.prev_ < s * t.cur_ ? TrendBar<Yo, true>(t, w) : TrendBar<Yo, false>(t, w);
        if (flags & (Yo ? SIG_TURN_IN : SIG_TURN_YO)) {
            flag_array[bar] = flags;
            if ((flags & SIG_AGAIN) && (flags & SIG_RULE_NORMAL)) t.again_normal_candidate_ = t.extreme_;
            t.EnterTrend(other, flags);
            // The stock entry's own fields.
            w.turn_bar_moved = Yo ? t.prev_ > t.cur_ : t.prev_ < t.cur_;
            w.low_after_turn = 0;
            t.thirds_ = (flags & SIG_AGAIN) ? 2 : 1;
            state_bytes[bar] = static_cast<std::uint8_t>(other * 16 + (t.thirds_ & 15));
            t.prev_ = t.cur_;
            return bar + 1;
        }
        flag_array[bar] = flags;
        state_bytes[bar] = static_cast<std::uint8_t>(state * 16 + (t.thirds_ & 15));
        t.prev_ = t.cur_;
    }
    return bar;
}

// The trend bars from `bar` on, through its turns, up to a re-base bar or the end: the
// tracking is stepped in locals, copied in here and stored back when done. The bar to go on
// from. Also compiled for processors with AVX2, chosen when the program loads: its three-operand
// instructions spare the copies of the many levels the step keeps (a tenth fewer instructions),
// the arithmetic the same (no product is fused with a sum without FMA).
__attribute__((target_clones("avx2", "default"))) int PMorvid::TrendRun(int bar) {
    // The run ends at the next re-base bar, found once rather than checked on every bar.
    const std::int8_t* marks = marks_.data();
    const int count = count_;
    int end = bar;
    for (std::uint64_t eight; end + 8 <= count; end += 8) {
        std::memcpy(&eight, marks + end, sizeof eight);
        if (eight != 0) break;
    }
    while (end < count && marks[end] == 0)
        ++end;
    TrendTracking t = *this;
    Watch w = watch_;
    while (bar < end)
        bar = t.state_ == STATE_YO ? TrendSteps<true>(t, w, bar, end) : TrendSteps<false>(t, w, bar, end);
    t.bar_ = bar;
    static_cast<TrendTracking&>(*this) = t;
    watch_ = w;
    return bar;
}

void PMorvid::OtherBar(int bar) {
    bar_ = bar;
    cur_ = levels_[static_cast<std::size_t>(bar)];
    first_extreme_on_bar_ = 0;
    flags_[static_cast<std::size_t>(bar)] = 0;
    std::uint8_t byte = 0;
    if (marks_[static_cast<std::size_t>(bar)] != 0) {
        // A re-base bar keeps the state and thirds; its own state byte stays 0.
        Rebase();
        // The levels watched after the turn belong to the prices before the re-base.
        watch_.low_after_turn = watch_.base42_saved = 0;
    } else {
        StockNeutralStep();
        byte = static_cast<std::uint8_t>(state_ * 16 + (thirds_ & 15));
    }
    state_bytes_[static_cast<std::size_t>(bar)] = byte;
    prev_ = cur_;
}

// Every bar's flags and state byte are written: none is blanked first.
int PMorvid::Run() {
    if (levels_.empty()) return 0;
    ResetTracking();
    watch_ = Watch{};
    prev_ = extreme_ = again42_level_ = again_normal_level_ = counter_extreme_ = levels_[0];
    const int count = count_;
    int bar = 0;
    while (bar < count) {
        if (marks_[static_cast<std::size_t>(bar)] == 0 && state_ != STATE_NEUTRAL)
            bar = TrendRun(bar);
        else
            OtherBar(bar++);
    }
    bar_ = count;
    return 1;
}

} // namespace morvid::stock
