#pragma once
// PMorvid: the engine of the position method. It converts the daily closes of one instrument
// into levels (prices measured in method steps) and runs the method's state machine over them,
// giving every bar a state byte (state x 16 + thirds held), a word of signal flags and a line
// of text. The runner CMorvid sets the step parameters, hands in the prices and reads the
// results; the futures engine derives from it.
#include "core/engine/signal_flags.h"
#include "core/engine/trend_rules.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvid {

// The turn search over levels x[0], x[Stride], ... (count of them) with their marks m: back from
// bar a, the run in the direction (> 0 up) and the earlier swing against it. 1 when a swing of at
// least 4 steps was found (its extreme, end and size in the outputs), else 0; runStart is set once
// the run has been measured. The searches never read before bar 0 and never walk across a marked
// bar, so no turn is built from levels on both sides of a re-base.
template <int Stride>
int FindEarlierSwing(const double* x, const std::int8_t* m, int count, int direction, int a, double& runStart,
                     double& swingExtreme, double& swingEnd, double& swingSize) {
    if (a < 0 || a >= count) return 0;
    const bool up = direction > 0;
    auto at = [x](int bar) { return x[static_cast<std::ptrdiff_t>(bar) * Stride]; };
    // In the upward search the current run rises and the earlier swing falls to its end; the
    // downward search is its mirror image.
    auto trend = [up](double later, double earlier) { return up ? later > earlier : later < earlier; };
    auto swing_continues = [up](double earlier, double later) {
        return up ? at_least(earlier, later) : at_most(earlier, later);
    };

    int j = a;
    while (j >= 3 && trend(at(j), at(j - 1)) && m[j - 1] == 0)
        --j;
    if (j == a || j <= 2 || m[j - 1] != 0) return 0;
    runStart = at(j);
    double extreme = at(j);
    for (;;) {
        int k = j - 1;
        while (k >= 2 && swing_continues(at(k - 1), at(k)) && m[k - 1] == 0)
            --k;
        if (k <= 1 || m[k - 1] != 0) return 0;
        int h = k - 1;
        while (h >= 1 && trend(at(h), at(h - 1)) && m[h - 1] == 0)
            --h;
        // Reaching bar 0 leaves nothing before it to end the swing.
        if (h == 0 || trend(at(h), at(h - 1))) return 0;
        if (up ? at(h) < extreme : at(h) > extreme) extreme = at(h);
        const double swing = up ? at(k) - at(h) : at(h) - at(k);
        if (rules::SwingCounts(swing)) {
            swingExtreme = extreme;
            swingEnd = at(k);
            swingSize = swing;
            return 1;
        }
        j = h;
    }
}

// What the method's steps carry from one bar to the next. An engine's loop may step a copy of
// it held in locals, which the compiler keeps in registers, and store it back when done.
struct TrendTracking {
    // +1 in yo, -1 in in: the direction of the trend.
    double Side() const { return state_ == STATE_IN ? -1.0 : 1.0; }

    // Pieces of the trend step that the stock engine's rules share, on the side s (Side(); a
    // loop that knows its side passes it as a constant, which the compiler folds away). The
    // checks add their signals to the bar's flags.
    void TrackTrendMove(double s);
    void TrackNewExtreme(double s, int* spare = nullptr);
    void TrackCounterMove(double s);
    // The same on a bar known to move with the trend (s * prev < s * cur): no counter-move
    // starts there, and an open one ends.
    void TrackCounterMoveOnTrendMove(double s);
    void EndCounterMove(double s);
    void FollowCandidates(double s);
    void CheckNormalRule(double s, std::uint32_t& flags);
    void AddAndClose(double s, std::uint32_t& flags);
    // Its two parts: an add into the open counter-move, or else a close-out.
    void AddIntoCounterMove(double s, std::uint32_t& flags);
    void CloseOut(double s, std::uint32_t& flags);
    // Entering yo or in at the turn bar, whose flags name the turn's rule.
    void EnterTrend(int state, std::uint32_t flags);

    std::uint8_t thirds_ = 0;
    int bar_ = 0;
    int state_ = STATE_NEUTRAL;
    int in_counter_move_ = 0;
    int first_extreme_on_bar_ = 0;
    int trend_run_ = 0;
    double base42_ = 0;
    double pending_base42_ = 0;
    int again_normal_watch_ = 0;
    int again42_watch_ = 0;
    int bars_since_turn_ = 0;
    double search_extreme_ = 0;
    double search_swing_end_ = 0;
    double search_swing_ = 0;
    double run_start_ = 0;
    double cur_ = 0;
    double prev_ = 0;
    double extreme_ = 0;
    double prev_extreme_ = 0;
    double prev_prev_extreme_ = 0;
    double again_normal_level_ = 0;
    double again42_level_ = 0;
    double counter_extreme_ = 0;
    int big_move_ = 0;
    double last_counter_depth_ = 0;
    double counter_start_ = 0;
    double last_counter_end_ = 0;
    double again_normal_candidate_ = 0;
    double again42_candidate_ = 0;
    double moves_[3] = {};
    double move_prices_[3] = {};
    double add_reference_ = 0;
};

class PMorvid : protected TrendTracking {
public:
    PMorvid() = default;
    PMorvid(const PMorvid&) = delete;
    PMorvid& operator=(const PMorvid&) = delete;

    // Step parameters, set before Init: divisor > 0 selects the variable step of one N-th of
    // the price; otherwise a step above 0 selects the two steps around refPrice; otherwise the
    // standard (banded) step.
    void set_step_parameters(int divisor, double upperStep, double lowerStep, int refPrice);

    // Takes the bars: prices (each finite and above 0) and per-bar marker bytes (100 an
    // ordinary bar, any other value a re-base bar; empty: all ordinary). Converts the prices to
    // levels with the conversion the step parameters choose. 0 when there are no prices, a
    // price is not above 0, the marker count differs or a step the conversion needs is not
    // above 0; an empty or refused input leaves the arrays of the last Init untouched.
    int Init(std::span<const double> prices, std::span<const unsigned char> bytes = {});
    int count() const { return count_; }

    // The upward (direction > 0) or downward turn search back from bar a: 1 when an earlier
    // swing of at least 4 steps was found (results in the search fields), else 0.
    int TurnSearch(int direction, int a);

    // Results. The bar index must lie in 0..count()-1; no range check.
    virtual std::uint8_t GetStateByte(int bar) const;
    virtual std::span<const std::uint8_t> GetStateBytes() const;
    virtual void GetState(int bar, int& state, int& thirds) const;
    virtual double GetLevel(int bar) const;
    virtual std::span<const double> GetLevels() const;
    virtual std::uint32_t GetFlags(int bar) const;
    virtual std::span<const std::uint32_t> GetFlagArray() const;
    // Computes states, thirds and flags of every bar: 1, or 0 without levels.
    virtual int Run();
    virtual ~PMorvid() = default;
    // The bar's line (replaces text): 1 when it names an event, 0 for the prefix alone.
    virtual int GetSignalText(int bar, std::string& text) const;

protected:
    // Init's checks and arrays without the conversion (the levels are left for the caller to
    // write): false, and nothing touched, where Init refuses the bars. Without blank_results the
    // flags and state bytes keep what they hold, for a run that writes every bar straight after.
    bool TakeBars(std::span<const double> prices, std::span<const unsigned char> bytes, bool blank_results = true);
    // Conversions of Init.
    int ConvertVariableStep(std::span<const double> prices);
    int ConvertTwoStep(std::span<const double> prices);
    void ConvertBanded(std::span<const double> prices);

    void ResetTracking();
    void Rebase();
    void NeutralStep();
    void Enter(int state);
    void TrendStep();

    int divisor_ = 0;
    double upper_step_ = 0;
    double lower_step_ = 0;
    int ref_price_ = 0;
    int count_ = 0;
    std::vector<double> levels_;
    std::vector<std::uint32_t> flags_;
    std::vector<std::uint8_t> state_bytes_;
    std::vector<std::int8_t> marks_;
};

// The pieces of the trend step run on every trend bar of every engine: defined here so that each
// engine's step compiles them into its own.

// The trend bar's moves, the 42 rule's pending base and the big move.
inline void TrendTracking::TrackTrendMove(double s) {
    if (s * prev_ < s * cur_) {
        rules::PushTrendMove(moves_, move_prices_, s * (cur_ - prev_), cur_);
        trend_run_ += 1;
        // The 42 rule measures from the level two trend bars back.
        if (trend_run_ >= 2) pending_base42_ = rules::TwoTrendBarsBack(s, cur_, moves_);
        if (rules::BigMove(s, cur_, counter_extreme_)) big_move_ = 1;
    } else {
        trend_run_ = 0;
    }
}

// A new extreme of the trend. With spare set (the stock rules' turn bar that already moved
// the new way) a later extreme spends the spare instead of ending the repeated 42 watch.
inline void TrendTracking::TrackNewExtreme(double s, int* spare) {
    if (!(s * cur_ > s * extreme_)) return;
    if (prev_prev_extreme_ != 0) {
        if (spare && *spare)
            *spare = 0;
        else
            again42_watch_ = 0;
    } else {
        first_extreme_on_bar_ = 1;
        if (again42_watch_ != 0 && last_counter_depth_ != 0) again42_watch_ = 0;
    }
    prev_prev_extreme_ = prev_extreme_;
    prev_extreme_ = extreme_;
    extreme_ = cur_;
    again_normal_watch_ = 0;
    again_normal_candidate_ = again42_candidate_ = cur_;
}

// The adds' reference, the counter-move's start and end, and the candidates following cur.
inline void TrendTracking::TrackCounterMove(double s) {
    if (s * add_reference_ < s * cur_) add_reference_ = cur_;
    if (s * prev_ > s * cur_ && in_counter_move_ == 0) {
        in_counter_move_ = 1;
        counter_start_ = prev_;
    } else if (rules::CounterMoveEnds(s, prev_, cur_) && in_counter_move_ == 1) {
        EndCounterMove(s);
    }
    FollowCandidates(s);
}

inline void TrendTracking::TrackCounterMoveOnTrendMove(double s) {
    if (s * add_reference_ < s * cur_) add_reference_ = cur_;
    if (in_counter_move_ == 1) EndCounterMove(s);
    FollowCandidates(s);
}

inline void TrendTracking::EndCounterMove(double s) {
    const double depth = s * (counter_start_ - prev_);
    if (rules::CounterMoveCounts(depth)) {
        last_counter_depth_ = depth;
        last_counter_end_ = prev_;
        again_normal_candidate_ = rules::AfterCounterMove(s, counter_start_, cur_);
        if (first_extreme_on_bar_ && again42_watch_) again42_watch_ = 0;
    }
    in_counter_move_ = 0;
}

inline void TrendTracking::FollowCandidates(double s) {
    again_normal_candidate_ = rules::Follow(s, again_normal_candidate_, cur_);
    again42_candidate_ = rules::Follow(s, again42_candidate_, cur_);
}

// The normal rule: a counter-move of more than twice the last one, past its end.
inline void TrendTracking::CheckNormalRule(double s, std::uint32_t& flags) {
    if (!in_counter_move_) return;
    const double depth = s * (counter_start_ - cur_);
    if (rules::NormalRuleDue(s, cur_, last_counter_end_, last_counter_depth_, depth))
        flags |= s > 0 ? TURN_IN_NORMAL : TURN_YO_NORMAL;
}

inline void TrendTracking::EnterTrend(int state, std::uint32_t flags) {
    // The turn's own rule arms its repeated form, watching the level the candidate kept.
    again_normal_watch_ = (flags & SIG_RULE_NORMAL) ? 1 : 0;
    again_normal_level_ = again_normal_watch_ ? again_normal_candidate_ : 0;
    again42_watch_ = (flags & SIG_RULE_42) ? 1 : 0;
    again42_level_ = again42_watch_ ? again42_candidate_ : 0;
    again_normal_candidate_ = again42_candidate_ = cur_;
    state_ = state;
    in_counter_move_ = 0;
    trend_run_ = 1;
    base42_ = pending_base42_ = 0;
    bars_since_turn_ = 1;
    extreme_ = cur_;
    prev_extreme_ = prev_;
    prev_prev_extreme_ = 0;
    add_reference_ = cur_;
    counter_extreme_ = prev_;
    big_move_ = 0;
    last_counter_depth_ = 0;
    moves_[0] = Side() * (cur_ - prev_);
    moves_[1] = moves_[2] = 0;
    move_prices_[0] = cur_;
    move_prices_[1] = move_prices_[2] = 0;
}

// Run only when the bar did not turn.
inline void TrendTracking::AddAndClose(double s, std::uint32_t& flags) {
    // Thirds are added into a counter-move, never closed during one.
    if (in_counter_move_)
        AddIntoCounterMove(s, flags);
    else
        CloseOut(s, flags);
}

inline void TrendTracking::AddIntoCounterMove(double s, std::uint32_t& flags) {
    if (prev_prev_extreme_ != 0 && thirds_ < 3 && rules::AddDue(s, add_reference_, cur_)) {
        flags |= SIG_ADD;
        add_reference_ = cur_;
        thirds_ += 1;
    }
}

inline void TrendTracking::CloseOut(double s, std::uint32_t& flags) {
    if (thirds_ == 0) return;
    const int level = rules::CloseOutLevel(s, moves_, move_prices_, trend_run_);
    if (level == 3) {
        flags |= SIG_CLOSE_3;
        thirds_ = 0;
    } else if (level >= 2 && thirds_ >= 2) {
        flags |= SIG_CLOSE_2;
        thirds_ = 1;
    } else if (level >= 1 && thirds_ == 3) {
        flags |= SIG_CLOSE_1;
        thirds_ = 2;
    }
}

} // namespace morvid
