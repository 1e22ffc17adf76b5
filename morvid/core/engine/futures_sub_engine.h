#pragma once
// One method state per contract of the futures engine: the tracking of the position method
// over one contract's levels, with the futures engine's own rules. The engine keeps two (the
// contract followed and, during a roll, the contract being left), steps them over the common
// state and merges their turns into one position; it reads and sets their fields directly.
#include "core/engine/futures_records.h"

#include <cstdint>
#include <span>

namespace morvid {

struct FuturesSubEngine {
    // Starts over at the level of bar in slot (0: slot 1, 1: slot 2) with every tracking
    // field cleared; from a predecessor (at a roll) it carries the adds' reference, the bar
    // count and a pending add.
    void Create(std::span<const FuturesBar> bars, int bar, int slot, const FuturesSubEngine* predecessor);
    // Loads the bar's level from the slot and applies the rules of the common state.
    // outgoing: this is the contract being left; other: the other sub-engine during a roll.
    void Step(std::span<const FuturesBar> bars, int bar, int state, bool outgoing, FuturesSubEngine* other);
    // Enters yo or in with the merged turn bits in flags.
    void Enter(int state, bool outgoing);
    // The upward (direction > 0) or downward turn search over this contract's own history
    // back from bar: 1 with the search fields set, else 0.
    int TurnSearch(std::span<const FuturesBar> bars, int direction, int bar);
    // Fewer than three trend moves since the turn.
    bool lacks_three_moves() const { return moves[2] == 0; }

    int slot = 0;
    std::int32_t contract = -1;
    int first_bar = 0;
    std::uint32_t flags = 0; // the bar's turn bits until the merge
    double cur = 0;
    double prev = 0;
    double extreme = 0;
    double prev_extreme = 0;
    double prev_prev_extreme = 0;
    int again_normal_watch = 0;
    int again42_watch = 0;
    double again_normal_level = 0;
    double again42_level = 0;
    double again_normal_candidate = 0;
    double again42_candidate = 0;
    double counter_extreme = 0;
    int in_counter_move = 0;
    int first_extreme_on_bar = 0;
    int trend_run = 0;
    double base42 = 0;
    double pending_base42 = 0;
    int bars_since_turn = 0;
    int big_move = 0;
    double last_counter_depth = 0;
    double counter_start = 0;
    double last_counter_end = 0;
    double moves[3] = {};
    double move_prices[3] = {};
    double add_reference = 0;
    double search_extreme = 0;
    double search_swing_end = 0;
    double search_swing = 0;
    double run_start = 0;
    int confirmed = 0;
    int bars_alive = 0;
    int new_extreme_run = 0;
    int armed42 = 0;
    int inherited = 0;
    double low_after_turn = 0; // 0: none
    double base42_saved = 0;   // 0: none
    int add_pending = 0;
    int close_pending = 0; // 3 (III), 2 (II), 1 (I), 0 none
    double counter_depth_now = 0;

private:
    double LevelAt(std::span<const FuturesBar> bars, int bar) const;
    void NeutralStep(std::span<const FuturesBar> bars, int bar);
    void TrendStep(int state, bool outgoing, FuturesSubEngine* other);
    void AddAndCloseCheck(int state);
};

} // namespace morvid
