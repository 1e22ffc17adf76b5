#include "core/engine/futures_sub_engine.h"

#include "core/engine/signal_flags.h"
#include "core/engine/trend_rules.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace morvid {

namespace {

double SideOf(int state) {
    return state == STATE_IN ? -1.0 : 1.0;
}

// A record as constructed (assigning a fresh one clears a temporary first, then copies that).
const FuturesSubEngine BLANK_SUB_ENGINE{};

// Copies the blank record over record in pieces of 128 bytes, which the compiler writes as
// plain stores: the whole record in one copy becomes a string instruction, which on this
// machine's processors takes about three times as long for a copy this short.
void Blank(FuturesSubEngine& record) {
    static_assert(std::is_trivially_copyable_v<FuturesSubEngine>);
    constexpr std::size_t PIECE = 128, SIZE = sizeof(FuturesSubEngine);
    auto* to = reinterpret_cast<unsigned char*>(&record);
    const auto* from = reinterpret_cast<const unsigned char*>(&BLANK_SUB_ENGINE);
    for (std::size_t at = 0; at < SIZE; at += PIECE)
        std::memcpy(to + at, from + at, std::min(PIECE, SIZE - at));
}

} // namespace

void FuturesTrack::TakeContracts(std::span<const FuturesBar> bars) {
    contract1.resize(bars.size());
    contract2.resize(bars.size());
    level1.resize(bars.size());
    level2.resize(bars.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        contract1[i] = bars[i].contract1;
        contract2[i] = Slot2Contract(bars[i]);
    }
}

FuturesTrack FuturesTrack::Of(std::span<const FuturesBar> bars) {
    FuturesTrack track;
    track.TakeContracts(bars);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        track.level1[i] = bars[i].level1;
        track.level2[i] = bars[i].level2;
    }
    return track;
}

void FuturesSubEngine::Create(const FuturesTrack& track, int bar, int fromSlot, const FuturesSubEngine* predecessor) {
    // The predecessor may be read only before this record is cleared.
    const double predecessor_prev_prev = predecessor ? predecessor->prev_prev_extreme : 0;
    const int predecessor_bars = predecessor ? predecessor->bars_since_turn : 0;
    const int predecessor_add = predecessor ? predecessor->add_pending : 0;
    const auto at = static_cast<std::size_t>(bar);
    Blank(*this);
    slot = fromSlot;
    contract = fromSlot ? track.contract2[at] : track.contract1[at];
    first_bar = bar;
    const double level = fromSlot ? track.level2[at] : track.level1[at];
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

// The search of the engine over this contract's own history only (from its first bar in the
// table), with a tolerance on the rising runs.
int FuturesSubEngine::TurnSearch(const FuturesTrack& track, int direction, int bar, bool firstTurn) {
    int j;
    double yj;
    if (!FindRun(track, direction, bar, j, yj)) return 0;
    if (firstTurn && !RunCanTurn(direction > 0 ? 1.0 : -1.0, cur, run_start)) return 0;
    return SearchSwings(track, direction, j, yj);
}

int FuturesSubEngine::SearchSwings(const FuturesTrack& track, int direction, int j, double yj) {
    const double s = direction > 0 ? 1.0 : -1.0;
    auto y = [&](int k) { return s * LevelAt(track, first_bar + k); };
    // The earlier swings from j back, until the first of at least 4 steps. What the walk finds
    // from a start depends on that start alone: the memo keeps it for every start passed, for
    // the later bars whose walks reach one of them.
    SwingMemo* memo = memos ? &memos[direction > 0 ? 0 : 1] : nullptr;
    if (memo) memo->chain.clear();
    double low = yj;
    bool found = false, ended = false; // ended: by a swing of its own (not by the memo)
    double swing_end = 0, swing_size = 0, lowest = 0;
    for (;;) {
        if (memo && memo->stamp[static_cast<std::size_t>(first_bar + j)] == generation) {
            const auto at = static_cast<std::size_t>(first_bar + j);
            found = memo->found[at] != 0;
            swing_end = memo->swing_end[at];
            swing_size = memo->swing[at];
            lowest = memo->low[at];
            // The first of equal levels stays, as the walk would keep it.
            if (found) low = std::min(low, lowest);
            break;
        }
        int k = j - 1;
        double yk = y(k);
        while (k >= 2) {
            const double before = y(k - 1);
            if (!(before >= yk)) break;
            --k;
            yk = before;
        }
        int h = k - 1;
        double yh = 0;
        if (k > 1) {
            yh = y(h);
            while (h >= 1) {
                const double before = y(h - 1);
                if (!(yh - before > LEVEL_EPSILON)) break;
                --h;
                yh = before;
            }
        }
        if (memo) memo->chain.push_back({j, yh});
        // The swing's start may not be the first level collected (a walk that stopped short of
        // it stopped where the levels no longer rise).
        if (k <= 1 || h == 0) break;
        low = std::min(low, yh);
        const double swing = yk - yh;
        if (rules::SwingCounts(swing)) {
            found = ended = true;
            swing_end = yk;
            swing_size = swing;
            lowest = yh;
            break;
        }
        j = h;
    }
    if (memo) {
        // Back along the starts passed: each one's lowest swing start on its own walk.
        for (auto it = memo->chain.rbegin(); it != memo->chain.rend(); ++it) {
            if (found && !(ended && it == memo->chain.rbegin())) lowest = std::min(it->second, lowest);
            const auto at = static_cast<std::size_t>(first_bar + it->first);
            memo->stamp[at] = generation;
            memo->found[at] = found ? 1 : 0;
            memo->swing_end[at] = swing_end;
            memo->swing[at] = swing_size;
            memo->low[at] = lowest;
        }
    }
    if (!found) return 0;
    search_extreme = s * low;
    search_swing_end = s * swing_end;
    search_swing = swing_size;
    return 1;
}

void FuturesSubEngine::FirstTurnFrom(const FuturesTrack& track, int direction, int j, double yj) {
    if (SearchSwings(track, direction, j, yj) &&
        rules::FirstTurnDue(direction, cur, run_start, search_swing_end, search_swing)) {
        flags |= direction > 0 ? TURN_YO_NORMAL : TURN_IN_NORMAL;
        counter_start = again_normal_candidate = search_extreme;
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

} // namespace morvid
