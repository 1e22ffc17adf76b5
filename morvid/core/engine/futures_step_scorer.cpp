#include "core/engine/futures_step_scorer.h"

#include "core/engine/pmorvid_futures.h"
#include "core/engine/signal_flags.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/engine/lanes.h"

// The walk of the lanes is the engine's quiet-bar step of the contract followed (StepTo with the
// trend step, the merge of its turn, the close-outs and adds) written lane by lane: every branch
// a mask and a choice, each lane computing exactly what the engine computes for its step, the
// same operations in the same order, never fused.

namespace morvid {

// One run's engine: the futures engine stepping its own copy of the bar table's rows, with the
// levels of its step.
class FuturesStepScorer::Lane : public PMorvidFutures {
public:
    using PMorvid::state_;
    using PMorvid::thirds_;
    using PMorvidFutures::current_;
    using PMorvidFutures::has2_;
    using PMorvidFutures::subs_;
    using PMorvidFutures::track_;

    // The start of a run, as RunWithCallback makes it.
    void Begin() {
        StartRun();
        runs_bar_ = -1;
    }
    // One bar through the engine's own step: the signed thirds after it.
    int Step(int i) {
        std::uint32_t flags = 0;
        return StepBar(i, flags);
    }
    // StepQuiet of a run still in neutral. The runs that rise into the bar, both ways, are
    // followed from bar to bar; a bar whose run is too short for a first turn (most are) only
    // moves the levels on, as the engine's neutral step then does, and any other searches the
    // earlier swings for a first turn from that run, as the engine's search would find it.
    int StepNeutral(int i) {
        FuturesSubEngine& sub = subs_[current_];
        const int a = i - sub.first_bar;
        if (sub.slot != 0 || sub.flags != 0 || a < 1) {
            runs_bar_ = -1;
            return StepQuiet(i);
        }
        if (runs_bar_ != i - 1 || runs_first_ != sub.first_bar) FindRuns(sub, i - 1);
        runs_bar_ = i;
        // A run goes on where it rises into the bar by more than the tolerance (the search's
        // levels turned by the direction), else starts on it.
        const double now = sub.LevelAt(track_, i), before = sub.LevelAt(track_, i - 1);
        if (!(a >= 3 && now - before > LEVEL_EPSILON)) {
            up_start_ = a;
            up_level_ = now;
        }
        if (!(a >= 3 && -now - -before > LEVEL_EPSILON)) {
            down_start_ = a;
            down_level_ = now;
        }
        const double cur = track_.level1[static_cast<std::size_t>(i)], prev = sub.cur;
        // The run the search would find, and whether it is long enough for a first turn.
        auto may_turn = [&](double s, int start, double level) {
            return start != a && start > 2 && FuturesSubEngine::RunCanTurn(s, cur, level);
        };
        const bool up = prev < cur;
        const bool turn_search =
            up ? may_turn(1, up_start_, up_level_) : prev > cur && may_turn(-1, down_start_, down_level_);
        sub.prev = prev;
        sub.cur = cur;
        sub.bars_alive += 1;
        sub.first_extreme_on_bar = 0;
        if (sub.bars_alive > 1) sub.confirmed = 1;
        if (turn_search) {
            // The engine's neutral step searches for a first turn from the run found here (its
            // level turned by the direction), rather than walking the run back again; a turn is
            // merged as StepQuiet merges it.
            if (up)
                sub.FirstTurnOfRun(track_, 1, i, up_start_, up_level_);
            else
                sub.FirstTurnOfRun(track_, -1, i, down_start_, -1.0 * down_level_);
            std::uint32_t flags = 0;
            if (sub.flags != 0) MergeTurns(flags);
        }
        return state_ == STATE_IN ? -thirds_ : thirds_;
    }
    // Step of a bar outside a roll that ends none: the contract followed alone.
    int StepQuiet(int i) {
        std::uint32_t flags = 0;
        return StepQuietBar(subs_[current_], i, track_.level1[static_cast<std::size_t>(i)], flags);
    }
    // The bar that ends a roll, before its step: the contract left is dropped, and so is what
    // the contract followed had due for a close-out; the step is then a quiet bar's.
    void EndRoll() {
        roll_active_ = 0;
        outgoing_ = -1;
        subs_[current_].close_pending = 0;
    }
    // The records of the bar a roll starts on, when the lanes stepped its contracts: the contract
    // followed becomes the one left and the new one is made (their fields then come from the
    // lanes).
    void StartRoll(int i) {
        BeginRoll();
        TakeNewContract(i);
    }
    FuturesSubEngine& followed() { return subs_[current_]; }
    // During a roll: the contract being left.
    FuturesSubEngine& leaving() { return subs_[outgoing_]; }

    // StepNeutral's runs into bar runs_bar_ (-1: none) of the sub-engine that began on
    // runs_first_: where each starts (bars from its first) and the level it starts from. (The
    // walk steps the quiet bars of several neutral runs side by side from them.)
    int runs_bar_ = -1;
    int runs_first_ = 0;
    int up_start_ = 0, down_start_ = 0;
    double up_level_ = 0, down_level_ = 0;

private:
    // The runs that rise into bar, both ways, found afresh. (Out of line: the step of the bars
    // after it, where most neutral steps end, stays short.)
    [[gnu::noinline]] void FindRuns(const FuturesSubEngine& sub, int bar) {
        double y;
        up_start_ = sub.RisingRun(track_, 1, bar, y);
        up_level_ = y;
        down_start_ = sub.RisingRun(track_, -1, bar, y);
        down_level_ = -1.0 * y;
        runs_first_ = sub.first_bar;
    }
};

namespace {

constexpr double LEVEL_ORIGIN = 10000;
using Lane = FuturesStepScorer::Lane;
using Event = FuturesStepScorer::Event;

// What the walk needs of one group of lanes.
struct Walk {
    int count;
    const std::uint8_t* kinds;     // per bar: one of the scorer's kinds of bars
    const int* quiet_end;          // per bar and one more: the first bar from it that is not quiet
    const std::uint8_t* roll_next; // per bar
    const double* levels;          // W per bar: slot 1's level
    const double* levels2;         // W per bar: slot 2's level (where slot 2 has a contract)
    Lane* const* lanes;            // W
    Event* const* events;          // W: room for an event a bar
    int* event_counts;             // W: the events written
};

// The rows the levels of a group of runs are computed from and into.
struct LevelRows {
    int count;
    const double* price1;
    const double* price2;
    const double* rise1;
    const std::uint8_t* has2;
    const double* divisors; // W
    double* levels;         // W per bar
    double* levels2;        // W per bar, where slot 2 has a contract
    double* const* level1;  // W rows
    double* const* level2;
};

// The fields of the contract followed that the lanes carry: levels (which the lanes hold with the
// side's sign), other doubles, counts (exact as doubles), flags (masks). What no step reads (the
// run of new extremes, the 42 arming, the depth now, the first extreme of the bar) is left to the
// engine's own steps.
#define FUTURES_LANE_LEVELS(X)                                                                                         \
    X(cur, cur)                                                                                                        \
    X(prev, prev)                                                                                                      \
    X(ext, extreme)                                                                                                    \
    X(pe, prev_extreme)                                                                                                \
    X(ppe, prev_prev_extreme)                                                                                          \
    X(anl, again_normal_level)                                                                                         \
    X(a42l, again42_level)                                                                                             \
    X(anc, again_normal_candidate)                                                                                     \
    X(a42c, again42_candidate)                                                                                         \
    X(ce, counter_extreme)                                                                                             \
    X(base42, base42)                                                                                                  \
    X(pb42, pending_base42)                                                                                            \
    X(cs, counter_start)                                                                                               \
    X(lce, last_counter_end)                                                                                           \
    X(p0, move_prices[0])                                                                                              \
    X(p1, move_prices[1])                                                                                              \
    X(p2, move_prices[2])                                                                                              \
    X(add_ref, add_reference)                                                                                          \
    X(lat, low_after_turn)                                                                                             \
    X(b42s, base42_saved)
#define FUTURES_LANE_DOUBLES(X)                                                                                        \
    X(lcd, last_counter_depth)                                                                                         \
    X(m0, moves[0])                                                                                                    \
    X(m1, moves[1])                                                                                                    \
    X(m2, moves[2])
#define FUTURES_LANE_COUNTS(X)                                                                                         \
    X(trend_run, trend_run)                                                                                            \
    X(bst, bars_since_turn)                                                                                            \
    X(alive, bars_alive)                                                                                               \
    X(cp, close_pending)
#define FUTURES_LANE_MASKS(X)                                                                                          \
    X(anw, again_normal_watch)                                                                                         \
    X(a42w, again42_watch)                                                                                             \
    X(icm, in_counter_move)                                                                                            \
    X(big, big_move)                                                                                                   \
    X(conf, confirmed)                                                                                                 \
    X(inh, inherited)                                                                                                  \
    X(addp, add_pending)

#define LANE_WALK "core/engine/futures_lane_walk.inc"
// The walk keeps a contract's seven flags and the side as masks beside the bar's own: more than
// the mask registers hold.
#define LANE_WALK_WIDE lanes::WideWordLanes
#include "core/engine/lane_walks.inc"
#undef LANE_WALK_WIDE
#undef LANE_WALK

#undef FUTURES_LANE_DOUBLES
#undef FUTURES_LANE_COUNTS
#undef FUTURES_LANE_MASKS

// The events compared as the bytes they are (the same as field by field, without padding),
// which the library compares many at a time: a run's list is about eighty long.
bool SameEvents(std::span<const Event> a, std::span<const Event> b) {
    static_assert(std::has_unique_object_representations_v<Event>);
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Event)) == 0);
}

} // namespace

int FuturesStepScorer::processor_lanes() {
    return lanes::ProcessorLanes();
}

FuturesStepScorer::FuturesStepScorer(int lanes) : lanes_(lanes::LanesFor(std::min(lanes, MAX_LANES))) {
    for (int k = 0; k < lanes_; ++k)
        runs_.push_back(std::make_unique<Lane>());
    events_.resize(static_cast<std::size_t>(lanes_));
    event_counts_.resize(static_cast<std::size_t>(lanes_));
}

FuturesStepScorer::~FuturesStepScorer() = default;

void FuturesStepScorer::Prepare(PMorvidFutures& engine) {
    engine_ = &engine;
    const std::size_t n = engine.bars_.size();
    // Each run steps its own copy of the rows the steps read, with the levels of its step.
    for (auto& run : runs_) {
        run->track_.contract1 = engine.track_.contract1;
        run->track_.contract2 = engine.track_.contract2;
        run->track_.level1.resize(n);
        run->track_.level2.resize(n);
        run->has2_ = engine.has2_;
    }
    kinds_.assign(n, BAR_FIRST);
    for (std::size_t i = 1; i < n; ++i) {
        if (engine.has2_[i])
            kinds_[i] = engine.has2_[i - 1] ? BAR_OF_ROLL : BAR_STARTING_ROLL;
        else
            kinds_[i] = engine.has2_[i - 1] ? BAR_ENDING_ROLL : BAR_QUIET;
    }
    quiet_end_.resize(n + 1);
    quiet_end_[n] = static_cast<int>(n);
    // (A bar before a roll, on which every run's holdings step, ends a stretch too.)
    for (std::size_t i = n; i-- > 0;)
        quiet_end_[i] = kinds_[i] == BAR_QUIET && !engine.roll_next_[i] ? quiet_end_[i + 1] : static_cast<int>(i);
    levels_.resize(n * static_cast<std::size_t>(lanes_));
    levels2_.resize(n * static_cast<std::size_t>(lanes_));
    // The kept runs' room serves the next table's runs.
    traded_count_ = traded_next_ = traded_last_ = 0;
}

void FuturesStepScorer::Score(std::span<const FuturesStep> steps, const ContractPriceCallback& callback,
                              std::span<double> equity, std::span<bool> ran) {
    const int w = lanes_;
    const int count = static_cast<int>(std::min<std::size_t>(steps.size(), static_cast<std::size_t>(w)));
    int first_valid = -1;
    FuturesStep step_of[MAX_LANES];
    bool valid[MAX_LANES] = {};
    PMorvidFutures* engine = engine_;
    const std::size_t n = engine ? engine->bars_.size() : 0;
    for (int k = 0; k < count; ++k) {
        const FuturesStep& s = steps[static_cast<std::size_t>(k)];
        // Without a divisor every level is a price over the step: no step, no levels.
        valid[k] = n > 0 && (s.divisor > 0 || s.step > 0);
        equity[static_cast<std::size_t>(k)] = std::numeric_limits<double>::quiet_NaN();
        ran[static_cast<std::size_t>(k)] = valid[k];
        step_of[k] = s;
        if (valid[k] && first_valid < 0) first_valid = k;
    }
    if (first_valid < 0) return;
    // Lanes without a run of their own repeat one that has.
    for (int k = 0; k < w; ++k)
        if (k >= count || !valid[k]) step_of[k] = step_of[first_valid];

    // Each lane's levels, as the engine's run computes them: the divisors' side by side, a
    // level step's (the standard step) on its own.
    double divisors[MAX_LANES];
    double* level1[MAX_LANES];
    double* level2[MAX_LANES];
    for (int k = 0; k < w; ++k) {
        Lane& lane = *runs_[static_cast<std::size_t>(k)];
        divisors[k] = step_of[k].divisor > 0 ? step_of[k].divisor : 1;
        level1[k] = lane.track_.level1.data();
        level2[k] = lane.track_.level2.data();
        if (events_[static_cast<std::size_t>(k)].size() < n) events_[static_cast<std::size_t>(k)].resize(n);
    }
    const LevelRows rows{static_cast<int>(n),
                         engine->price1_.data(),
                         engine->price2_.data(),
                         engine->rise1_.data(),
                         engine->has2_.data(),
                         divisors,
                         levels_.data(),
                         levels2_.data(),
                         level1,
                         level2};
    switch (w) {
#if defined(__x86_64__)
    case 8:
        wide::Levels(rows);
        break;
    case 4:
        quad::Levels(rows);
        break;
    case 2:
        pair::Levels(rows);
        break;
#endif
    default:
        plain::Levels(rows);
        break;
    }
    const double* price1 = engine->price1_.data();
    const double* price2 = engine->price2_.data();
    for (int k = 0; k < w; ++k) {
        if (step_of[k].divisor > 0) continue;
        // Without a divisor every level is a price over the step.
        const double step = step_of[k].step;
        for (std::size_t i = 0; i < n; ++i) {
            level1[k][i] = price1[i] / step;
            level2[k][i] = price2[i] / step;
            levels_[i * static_cast<std::size_t>(w) + static_cast<std::size_t>(k)] = level1[k][i];
            levels2_[i * static_cast<std::size_t>(w) + static_cast<std::size_t>(k)] = level2[k][i];
        }
    }

    Lane* lanes[MAX_LANES];
    Event* events[MAX_LANES];
    for (int k = 0; k < w; ++k) {
        lanes[k] = runs_[static_cast<std::size_t>(k)].get();
        events[k] = events_[static_cast<std::size_t>(k)].data();
    }
    const Walk walk{static_cast<int>(n),
                    kinds_.data(),
                    quiet_end_.data(),
                    engine->roll_next_.data(),
                    levels_.data(),
                    levels2_.data(),
                    lanes,
                    events,
                    event_counts_.data()};
    switch (w) {
#if defined(__x86_64__)
    case 8:
        wide::WalkLanes(walk);
        break;
    case 4:
        quad::WalkLanes(walk);
        break;
    case 2:
        pair::WalkLanes(walk);
        break;
#endif
    default:
        plain::WalkLanes(walk);
        break;
    }

    // The holdings of each run, stepped where its thirds change or a roll comes.
    FuturesHoldings& holdings = engine->holdings_;
    holdings.RecordPerBar(false);
    // The holdings start once for the runs below that simulate them: each run of the table with
    // the callback starts from the state it is handed, and reads nothing else of the last one's.
    bool started = false;
    for (int k = 0; k < count; ++k) {
        if (!valid[k]) continue;
        const std::span<const Event> events(events_[static_cast<std::size_t>(k)].data(),
                                            static_cast<std::size_t>(event_counts_[static_cast<std::size_t>(k)]));
        if (callback) {
            const auto kept = traded_.begin() + static_cast<std::ptrdiff_t>(traded_count_);
            auto same = std::find_if(traded_.begin(), kept,
                                     [&events](const Traded& run) { return SameEvents(run.events, events); });
            if (same != kept) {
                equity[static_cast<std::size_t>(k)] = same->equity;
                continue;
            }
        }
        if (!callback || !started)
            holdings.Start(engine->bars_, engine->contract_months_, engine->params_, callback, callback ? 1 : 0);
        started = true;
        engine->bars_.back().open_equity = 0;
        if (callback) {
            constexpr std::size_t EVERY = FuturesHoldings::KEPT_STATE_STEPS;
            const bool any = traded_count_ > 0;
            if (traded_count_ < KEPT_RUNS) {
                if (traded_.size() == traded_count_) traded_.emplace_back();
                ++traded_count_;
            }
            Traded& run = traded_[traded_next_];
            // The states are room: each is written before it is read, so the room only grows
            // (grown, it would be cleared first for nothing).
            const std::size_t states = events.size() / EVERY + 1;
            if (run.states.size() < states) run.states.resize(states);
            // The steps this run shares with the last one simulated (never the one written over):
            // the states kept within them are this run's too, and it goes on from the latest.
            std::size_t start = 0;
            if (any) {
                const Traded& last = traded_[traded_last_];
                const std::size_t shared = static_cast<std::size_t>(
                    std::mismatch(events.begin(), events.end(), last.events.begin(), last.events.end()).first -
                    events.begin());
                start = shared / EVERY * EVERY;
                std::copy_n(last.states.begin(), start / EVERY + (start > 0 ? 1 : 0), run.states.begin());
            }
            holdings.RunEquityFrom(events, engine->roll_next_.data(), start,
                                   start > 0 ? &run.states[start / EVERY] : nullptr, run.states.data());
            equity[static_cast<std::size_t>(k)] = engine->bars_.back().open_equity;
            run.events.assign(events.begin(), events.end());
            run.equity = equity[static_cast<std::size_t>(k)];
            traded_last_ = traded_next_;
            traded_next_ = (traded_next_ + 1) % KEPT_RUNS;
        } else {
            equity[static_cast<std::size_t>(k)] = engine->bars_.back().open_equity;
        }
    }
}

} // namespace morvid
