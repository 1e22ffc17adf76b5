#include "core/engine/futures_sub_engine.h"

#include "core/engine/signal_flags.h"
#include "core/engine/trend_rules.h"

#include <algorithm>

namespace morvid {

namespace {

double SideOf(int state) {
    return state == STATE_IN ? -1.0 : 1.0;
}

} // namespace

void FuturesSubEngine::Create(std::span<const FuturesBar> bars, int bar, int fromSlot,
                              const FuturesSubEngine* predecessor) {
    // The predecessor may be read only before this record is cleared.
    const double predecessor_prev_prev = predecessor ? predecessor->prev_prev_extreme : 0;
    const int predecessor_bars = predecessor ? predecessor->bars_since_turn : 0;
    const int predecessor_add = predecessor ? predecessor->add_pending : 0;
    const FuturesBar& b = bars[static_cast<std::size_t>(bar)];
    *this = FuturesSubEngine{};
    slot = fromSlot;
    contract = fromSlot ? b.contract2 : b.contract1;
    first_bar = bar;
    const double level = fromSlot ? b.level2 : b.level1;
    cur = prev = extreme = prev_extreme = counter_extreme = add_reference = move_prices[0] = level;
    new_extreme_run = 1;
    if (predecessor) {
        // The new contract carries on the position: adds count from where it starts.
        if (predecessor_prev_prev != 0) prev_prev_extreme = add_reference = level;
        bars_since_turn = predecessor_bars - 1;
        inherited = 1;
        add_pending = predecessor_add;
    }
}

double FuturesSubEngine::LevelAt(std::span<const FuturesBar> bars, int bar) const {
    const FuturesBar& b = bars[static_cast<std::size_t>(bar)];
    return b.contract2 == contract && b.day2.has_data() ? b.level2 : b.level1;
}

// The search of the engine over this contract's own history only (from its first bar in the
// table), with a tolerance on the rising runs.
int FuturesSubEngine::TurnSearch(std::span<const FuturesBar> bars, int direction, int bar) {
    if (bar < first_bar || bar >= static_cast<int>(bars.size())) return 0;
    const double s = direction > 0 ? 1.0 : -1.0;
    // y(k): the k-th level of the history, turned so that the search looks for a rise.
    // Each walk keeps the level it stands on and reads each level once.
    auto y = [&](int k) { return s * LevelAt(bars, first_bar + k); };
    const int a = bar - first_bar;
    int j = a;
    double yj = y(j);
    while (j >= 3) {
        const double before = y(j - 1);
        if (!(yj - before > LEVEL_EPSILON)) break; // the run rises into j
        --j;
        yj = before;
    }
    if (j == a || j <= 2) return 0;
    run_start = s * yj;
    double low = yj;
    for (;;) {
        int k = j - 1;
        double yk = y(k);
        while (k >= 2) {
            const double before = y(k - 1);
            if (!(before >= yk)) break;
            --k;
            yk = before;
        }
        if (k <= 1) return 0;
        int h = k - 1;
        double yh = y(h);
        while (h >= 1) {
            const double before = y(h - 1);
            if (!(yh - before > LEVEL_EPSILON)) break;
            --h;
            yh = before;
        }
        // The swing's start may not be the first level collected (a walk that stopped short of
        // it stopped where the levels no longer rise).
        if (h == 0) return 0;
        low = std::min(low, yh);
        const double swing = yk - yh;
        if (rules::SwingCounts(swing)) {
            search_extreme = s * low;
            search_swing_end = s * yk;
            search_swing = swing;
            return 1;
        }
        j = h;
    }
}

void FuturesSubEngine::Step(std::span<const FuturesBar> bars, int bar, int state, bool outgoing,
                            FuturesSubEngine* other) {
    const FuturesBar& b = bars[static_cast<std::size_t>(bar)];
    prev = cur;
    cur = slot ? b.level2 : b.level1;
    bars_alive += 1;
    first_extreme_on_bar = 0;
    const bool against = state == STATE_YO ? cur < prev : state == STATE_IN ? cur > prev : false;
    if (bars_alive > 1 && !against) confirmed = 1;
    if (state == STATE_NEUTRAL)
        NeutralStep(bars, bar);
    else
        TrendStep(state, outgoing, other);
}

void FuturesSubEngine::NeutralStep(std::span<const FuturesBar> bars, int bar) {
    if (prev < cur) {
        if (TurnSearch(bars, 1, bar) && rules::FirstTurnDue(1, cur, run_start, search_swing_end, search_swing)) {
            flags |= TURN_YO_NORMAL;
            counter_start = again_normal_candidate = search_extreme;
        }
    } else if (prev > cur) {
        if (TurnSearch(bars, -1, bar) && rules::FirstTurnDue(-1, cur, run_start, search_swing_end, search_swing)) {
            flags |= TURN_IN_NORMAL;
            counter_start = again_normal_candidate = search_extreme;
        }
    }
}

void FuturesSubEngine::Enter(int state, bool outgoing) {
    const double s = SideOf(state);
    again_normal_watch = (flags & SIG_RULE_NORMAL) ? 1 : 0;
    again_normal_level = again_normal_watch ? again_normal_candidate : 0;
    // A contract that took over at a roll watches a 42 repeat only once it earned one itself.
    again42_watch = (flags & SIG_RULE_42) && (!inherited || outgoing) ? 1 : 0;
    again42_level = again42_watch ? again42_candidate : 0;
    if (again42_watch) armed42 = 1;
    again_normal_candidate = again42_candidate = cur;
    in_counter_move = 0;
    trend_run = 1;
    base42 = pending_base42 = 0;
    bars_since_turn = 1;
    extreme = cur;
    prev_extreme = prev;
    prev_prev_extreme = 0;
    add_reference = cur;
    counter_extreme = prev;
    big_move = 0;
    last_counter_depth = 0;
    moves[0] = s * (cur - prev);
    moves[1] = moves[2] = 0;
    move_prices[0] = cur;
    move_prices[1] = move_prices[2] = 0;
    confirmed = 1;
    low_after_turn = base42_saved = 0;
    // Adds and close-outs due on the old side never apply on the new one.
    add_pending = close_pending = 0;
}

// The trend step of the engine, every level multiplied by the side (+1 in yo, -1 in in), with
// the futures differences.
void FuturesSubEngine::TrendStep(int state, bool outgoing, FuturesSubEngine* other) {
    const double s = SideOf(state);
    const bool yo = state == STATE_YO;
    bars_since_turn += 1;

    if (s * prev < s * cur) {
        rules::PushTrendMove(moves, move_prices, s * (cur - prev), cur);
        trend_run += 1;
        if (trend_run >= 2) pending_base42 = rules::TwoTrendBarsBack(s, cur, moves);
        if (rules::BigMove(s, cur, counter_extreme)) big_move = 1;
    } else {
        trend_run = 0;
    }

    bool new_extreme = false;
    if (s * cur > s * extreme) {
        if (prev_prev_extreme != 0) {
            again42_watch = 0;
        } else {
            first_extreme_on_bar = 1;
            if (again42_watch != 0 && last_counter_depth != 0) again42_watch = 0;
        }
        prev_prev_extreme = prev_extreme;
        prev_extreme = extreme;
        extreme = cur;
        again_normal_watch = 0;
        again_normal_candidate = again42_candidate = cur;
        new_extreme = true;
        new_extreme_run += 1;
        // The old contract still making new extremes ends the new one's inheritance.
        if (outgoing && other) other->inherited = 0;
    } else {
        new_extreme_run = 0;
    }

    if (s * add_reference < s * cur) add_reference = cur;

    if (s * prev > s * cur && in_counter_move == 0) {
        // A fall before the contract showed its own direction is not a counter-move.
        if (confirmed) {
            in_counter_move = 1;
            counter_start = prev;
        }
    } else if (rules::CounterMoveEnds(s, prev, cur) && in_counter_move == 1) {
        const double depth = s * (counter_start - prev);
        if (rules::CounterMoveCounts(depth)) {
            last_counter_depth = depth;
            last_counter_end = prev;
            again_normal_candidate = rules::AfterCounterMove(s, counter_start, cur);
            if (first_extreme_on_bar && again42_watch) again42_watch = 0;
        }
        in_counter_move = 0;
    }

    again_normal_candidate = rules::Follow(s, again_normal_candidate, cur);
    again42_candidate = rules::Follow(s, again42_candidate, cur);

    // Before a big move the opposite extreme is also the low watched after the turn, which
    // then follows the price back and saves the 42 base met on the way.
    if (!big_move && s * cur < s * counter_extreme) {
        counter_extreme = cur;
        low_after_turn = cur;
    } else if (low_after_turn != 0 && s * cur > s * low_after_turn) {
        low_after_turn = cur;
        base42_saved = pending_base42;
    }
    if (pending_base42 > 0 && new_extreme) {
        base42 = pending_base42;
        if (low_after_turn == 0) pending_base42 = 0;
    }

    if (again_normal_watch && in_counter_move && again_normal_level != 0 &&
        rules::Beyond(s, cur, again_normal_level, 3))
        flags |= (yo ? SIG_TURN_IN : SIG_TURN_YO) | SIG_AGAIN | SIG_FUTURES_AGAIN_NORMAL;
    if (again42_watch && in_counter_move && again42_level > 0 && rules::Beyond(s, cur, again42_level, 3))
        flags |= (yo ? SIG_TURN_IN : SIG_TURN_YO) | SIG_AGAIN | SIG_AGAIN_42;
    bool fired42 = false;
    if (low_after_turn != 0 && bars_since_turn <= 35) {
        // Measured from the base saved and the level watched after the turn.
        if (rules::FortyTwoRuleDue(s, cur, base42_saved, low_after_turn, bars_since_turn, big_move)) {
            fired42 = true;
            again42_candidate = low_after_turn;
        }
    } else if (rules::FortyTwoRuleDue(s, cur, base42, extreme, bars_since_turn, big_move)) {
        fired42 = true;
    }
    if (fired42) {
        flags |= yo ? TURN_IN_42 : TURN_YO_42;
        armed42 = 1;
        inherited = 0;
    }
    counter_depth_now = 0;
    if (in_counter_move) {
        counter_depth_now = s * (counter_start - cur);
        if (rules::NormalRuleDue(s, cur, last_counter_end, last_counter_depth, counter_depth_now))
            flags |= yo ? TURN_IN_NORMAL : TURN_YO_NORMAL;
    }

    if (!(flags & (SIG_TURN_YO | SIG_TURN_IN))) AddAndCloseCheck(state);
}

// Marks an add or a close-out as due; the engine applies it to the combined position.
void FuturesSubEngine::AddAndCloseCheck(int state) {
    const double s = SideOf(state);
    if (prev_prev_extreme != 0 && rules::AddDue(s, add_reference, cur)) add_pending = 1;
    if (in_counter_move) return;
    close_pending = rules::CloseOutLevel(s, moves, move_prices, trend_run);
}

} // namespace morvid
