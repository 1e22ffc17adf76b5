#pragma once
// The method's rules where every engine agrees. The plain engine, its stock variant and the
// futures engine's per-contract sub-engines each keep their own steps (they differ by
// definition), but state each shared threshold and comparison through these, so that none of
// them can drift from the others. Levels go in as they are; s is the side (+1 in yo, -1 in in;
// from neutral, the direction of the search): every comparison is made on levels times s,
// which is exact, so each gives what the rule written out for that side gives. In the turn
// and close-out rules the parts that follow the prices bar by bar, which no branch predicts,
// are joined with & and |: together they are rarely met, so one branch on the joined result
// costs less than a branch on each. The parts that hold for long stretches (a base, the bars
// since the turn, a trend run) still come first with && and ||, and spare the others.
#include "core/engine/signal_flags.h"

namespace morvid::rules {

// A first turn out of neutral: the run from runStart has passed the earlier swing's end by 3
// steps, is longer than twice that swing, and at least 12 steps long.
constexpr bool FirstTurnDue(double s, double cur, double runStart, double swingEnd, double swing) {
    const double run = s * (cur - runStart);
    return at_least(s * cur, s * swingEnd + 3) && run > 2 * swing && at_least(run, 12);
}

// An earlier swing found by a turn search counts from 4 steps on.
constexpr bool SwingCounts(double swing) {
    return at_least(swing, 4);
}

// cur has gone at least n steps against the trend from level.
constexpr bool Beyond(double s, double cur, double level, double n) {
    return at_most(s * cur, s * level - n);
}

// The 42 rule: 3 steps back past its base and 42 steps back from `from` (the extreme, or the
// level watched after the turn), once 36 bars have passed since the turn or after a big move.
constexpr bool FortyTwoRuleDue(double s, double cur, double base, double from, int barsSinceTurn, int bigMove) {
    return base != 0 && (barsSinceTurn >= 36 || bigMove) && (Beyond(s, cur, base, 3) & at_least(s * (from - cur), 42));
}

// The normal rule: a counter-move of at least 12 steps and more than twice the last one
// (itself at least 4 steps), 3 steps past where the last one ended.
constexpr bool NormalRuleDue(double s, double cur, double lastCounterEnd, double lastCounterDepth,
                             double counterDepth) {
    return at_least(lastCounterDepth, 4) &&
           (Beyond(s, cur, lastCounterEnd, 3) & at_least(counterDepth, 12) & (counterDepth > 2 * lastCounterDepth));
}

// A trend bar's move shifts the last three moves and their levels one place older.
inline void PushTrendMove(double (&moves)[3], double (&levels)[3], double move, double level) {
    moves[2] = moves[1];
    moves[1] = moves[0];
    levels[2] = levels[1];
    levels[1] = levels[0];
    moves[0] = move;
    levels[0] = level;
}

// The 42 rule's base after a second trend bar in a row: the level two trend bars back.
constexpr double TwoTrendBarsBack(double s, double cur, const double (&moves)[3]) {
    return cur - s * moves[0] - s * moves[1];
}

// A trend bar more than 120 steps beyond the opposite extreme since the turn.
constexpr bool BigMove(double s, double cur, double counterExtreme) {
    return s * (cur - counterExtreme) > 120;
}

// A counter-move ends on a bar that does not move against the trend.
constexpr bool CounterMoveEnds(double s, double prev, double cur) {
    return at_least(s * cur, s * prev);
}

// A finished counter-move counts from 4 steps on.
constexpr bool CounterMoveCounts(double depth) {
    return at_least(depth, 4);
}

// The level the normal repeated turn watches after a counted counter-move: its start, or cur
// when cur is already beyond it in the trend's direction.
constexpr double AfterCounterMove(double s, double counterStart, double cur) {
    return s * counterStart < s * cur ? cur : counterStart;
}

// A watched candidate (0: none) follows cur in the trend's direction.
constexpr double Follow(double s, double candidate, double cur) {
    return candidate > 0 && s * candidate < s * cur ? cur : candidate;
}

// A third is added once cur has come 6 steps back from the adds' reference.
constexpr bool AddDue(double s, double addReference, double cur) {
    return at_least(s * (addReference - cur), 6);
}

// The close-out the last three trend moves call for: 3 (III) when all reach 27 steps, 2 (II)
// at 18, 1 (I) at 9, 0 none. The newest move must be the largest, its bar part of a trend run
// and 3 steps beyond the other two.
constexpr int CloseOutLevel(double s, const double (&moves)[3], const double (&levels)[3], int trendRun) {
    if (trendRun == 0) return 0;
    const double edge = s * levels[1] > s * levels[2] ? s * levels[1] : s * levels[2];
    // Every level needs the older two moves at 9 steps (the newest, above them, then reaches 9
    // too): joined with the newest move's tests, they make a test met on few bars, where each
    // alone follows the prices.
    if (!at_least(s * levels[0], edge + 3) | !(moves[0] > moves[1]) | !(moves[0] > moves[2]) |
        !at_least(moves[1], 9) | !at_least(moves[2], 9))
        return 0;
    auto all_reach = [&moves](double size) {
        return at_least(moves[0], size) && at_least(moves[1], size) && at_least(moves[2], size);
    };
    if (all_reach(27)) return 3;
    if (all_reach(18)) return 2;
    return all_reach(9) ? 1 : 0;
}

} // namespace morvid::rules
