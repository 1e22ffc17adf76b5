/*
 * Walks a series of levels bar by bar and works out the position and signal flags for each. Run
 * copies the inputs into a fresh object, and Walk hands each bar to Neutral, Yo or In by the
 * current state, or to Rebase when the bar is marked. Yo and In first update extremes and
 * counter-moves, then test for a turn, and look at adds and close-outs when there is none. A turn
 * goes through Enter, which resets the tracking for the new side. The order of steps within a bar
 * matters, because later tests read what earlier ones have just stored.
 */
#pragma once
// The position method as its rules are written, to check the engine against: the yo and the
// in step each spelled out for its own side, every comparison as the rules state it. Slow and
// plain on purpose; it shares nothing with the engine but the flag values and the tolerance.
#include "core/engine/signal_flags.h"

#include <cstdint>
#include <vector>

namespace morvid::test {

// State 0 is neutral, 1 yo and 2 in. Once Enter has run, the state stays 1 or 2, even when a
// close-out brings thirds down to 0; a later add can build the holding up again from there.
class WrittenRules {
public:
    // state_byte holds the state in the high four bits and the thirds in the low four: yo with two
    // thirds is 18, in with three is 35. On a re-base bar both fields stay 0, though the position
    // itself carries on.
    struct Bar {
        int state_byte = 0;
        std::uint32_t flags = 0;
    };

    // The state byte and flags of every bar, from the levels and marks (non-zero: a re-base
    // bar) of every bar.
    static std::vector<Bar> Run(const std::vector<double>& levels, const std::vector<int>& marks) {
        // marks needs an entry for every level, since both are read by the same bar index.
        WrittenRules rules;
        rules.x_ = levels;
        rules.m_ = marks;
        rules.out_.assign(levels.size(), Bar{});
        if (!levels.empty()) rules.Walk();
        return rules.out_;
    }

private:
    void Walk() {
        // With prev equal to the first level, bar 0 counts as neither a rise nor a fall.
        prev = extreme = again42Level = againNormalLevel = counterExtreme = x_[0];
        for (bar = 0; bar < static_cast<int>(x_.size()); ++bar) {
            cur = x_[bar];
            firstExtremeOnBar = 0;
            if (m_[bar] != 0) {
                Rebase();
            } else {
                if (state == 0)
                    Neutral();
                else if (state == 1)
                    Yo();
                else
                    In();
                out_[bar].state_byte = state * 16 + (thirds & 15);
            }
            // This runs after a re-base too, so the next bar is compared with the new level and
            // the jump between the two bases is never taken for a move.
            prev = cur;
        }
    }

    // A distance that falls short of its threshold by no more than LEVEL_EPSILON counts as
    // reached, so rounding in the levels cannot undo an exact 3, 4 or 12. Comparisons written with
    // plain < and > have no such margin.
    static bool AtLeast(double a, double b) { return a - b >= -LEVEL_EPSILON; }
    static bool AtMost(double a, double b) { return a - b <= LEVEL_EPSILON; }
    std::uint32_t& Flags() { return out_[bar].flags; }

    // Keeps state, thirds and bigMove, and drops each level measured on the old base. Zero means
    // "none" for the bases, watches, candidates and depth, so the rules that need them stay quiet
    // until new bars fill them again.
    void Rebase() {
        inCounterMove = trendRun = 0;
        base42 = pendingBase42 = 0;
        againNormalWatch = again42Watch = 0;
        againNormalLevel = again42Level = 0;
        // Yo and In do not run on this bar, so the count of bars since the turn is kept up here.
        barsSinceTurn += 1;
        extreme = prevExtreme = cur;
        // Zero here means no new extreme since the turn, which blocks adds. It has to stay zero,
        // or a re-base would unlock them early.
        if (prevPrevExtreme > 0) prevPrevExtreme = cur;
        addReference = cur;
        counterExtreme = cur;
        lastCounterDepth = counterStart = lastCounterEnd = 0;
        againNormalCandidate = again42Candidate = 0;
        // With the moves at zero, a close-out needs three fresh moves after the re-base.
        for (int i = 0; i < 3; ++i)
            moves[i] = movePrices[i] = 0;
    }

    // The search for the run up to bar a and the earlier falling swing before it.
    bool SearchUp(int a) {
        // Walks backwards from a: j ends at the start of the rise, k at the peak before it, and h
        // at the trough before that peak. The swing is measured from h up to k. The results are
        // meaningful only when the search returns true; runStart may already have changed when it
        // returns false.
        const std::vector<double>& x = x_;
        int j = a;
        while (j >= 3 && x[j] > x[j - 1] && m_[j - 1] == 0)
            j = j - 1;
        // Fails when bar a does not end a rise, or when the rise reaches back to the first bars or
        // to a re-base bar.
        if (j == a || j <= 2 || m_[j - 1] != 0) return false;
        runStart = x[j];
        double low = x[j];
        for (;;) {
            int k = j - 1;
            while (k >= 2 && AtLeast(x[k - 1], x[k]) && m_[k - 1] == 0)
                k = k - 1;
            if (k <= 1 || m_[k - 1] != 0) return false;
            int h = k - 1;
            while (h >= 1 && x[h] > x[h - 1] && m_[h - 1] == 0)
                h = h - 1;
            if (h == 0) return false; // nothing before bar 0 ends the swing
            // Still rising at this point means a re-base bar stopped the walk, so the true trough
            // is unknown.
            if (x[h] > x[h - 1]) return false;
            if (x[h] < low) low = x[h];
            // A swing under 4 is passed over and the search goes on from its trough, while low
            // keeps the lowest trough met on the way.
            if (AtLeast(x[k] - x[h], 4)) {
                searchExtreme = low;
                searchSwingEnd = x[k];
                searchSwing = x[k] - x[h];
                return true;
            }
            j = h;
        }
    }

    bool SearchDown(int a) {
        // SearchUp turned over: k ends at a trough, h at the peak before it, and searchExtreme is
        // the highest peak met.
        const std::vector<double>& x = x_;
        int j = a;
        while (j >= 3 && x[j] < x[j - 1] && m_[j - 1] == 0)
            j = j - 1;
        if (j == a || j <= 2 || m_[j - 1] != 0) return false;
        runStart = x[j];
        double high = x[j];
        for (;;) {
            int k = j - 1;
            while (k >= 2 && AtMost(x[k - 1], x[k]) && m_[k - 1] == 0)
                k = k - 1;
            if (k <= 1 || m_[k - 1] != 0) return false;
            int h = k - 1;
            while (h >= 1 && x[h] < x[h - 1] && m_[h - 1] == 0)
                h = h - 1;
            if (h == 0) return false;
            if (x[h] < x[h - 1]) return false;
            if (x[h] > high) high = x[h];
            if (AtLeast(x[h] - x[k], 4)) {
                searchExtreme = high;
                searchSwingEnd = x[k];
                searchSwing = x[h] - x[k];
                return true;
            }
            j = h;
        }
    }

    void Neutral() {
        if (prev < cur) {
            // The search comes first because the other conditions read its results. Levels 100,
            // 100, 100, 105, 110, 104, 100, 110, 121 turn on the last bar: the swing is 110 - 100
            // = 10, the run 121 - 100 = 21 is more than twice that, and 121 is at least 3 above
            // 110.
            if (SearchUp(bar) && AtLeast(cur, searchSwingEnd + 3) && cur - runStart > 2 * searchSwing &&
                AtLeast(cur - runStart, 12)) {
                // The candidate and the flags must be set before Enter, which reads both to decide
                // which watches to start.
                againNormalCandidate = searchExtreme;
                Flags() |= SIG_TURN_YO | SIG_TURN_PLAIN | SIG_RULE_NORMAL;
                Enter(1);
                thirds = 1;
            }
        } else if (prev > cur) {
            if (SearchDown(bar) && AtMost(cur, searchSwingEnd - 3) && runStart - cur > 2 * searchSwing &&
                AtLeast(runStart - cur, 12)) {
                againNormalCandidate = searchExtreme;
                Flags() |= SIG_TURN_IN | SIG_TURN_PLAIN | SIG_RULE_NORMAL;
                Enter(2);
                thirds = 1;
            }
        }
    }

    // Starts a position on either side; the caller sets thirds afterwards. The watches take their
    // levels from the candidates before those are overwritten with cur. lastCounterEnd keeps its
    // old value, which does no harm because the zero lastCounterDepth blocks the rule that uses
    // it.
    void Enter(int newState) {
        const std::uint32_t flags = Flags();
        if (flags & SIG_RULE_NORMAL) {
            againNormalWatch = 1;
            againNormalLevel = againNormalCandidate;
        } else {
            againNormalWatch = 0;
            againNormalLevel = 0;
        }
        if (flags & SIG_RULE_42) {
            again42Watch = 1;
            again42Level = again42Candidate;
        } else {
            again42Watch = 0;
            again42Level = 0;
        }
        againNormalCandidate = again42Candidate = cur;
        state = newState;
        inCounterMove = 0;
        trendRun = 1;
        base42 = pendingBase42 = 0;
        barsSinceTurn = 1;
        extreme = cur;
        prevExtreme = prev;
        // Zero marks that no new extreme has come since the turn; the first NewExtreme makes it
        // non-zero.
        prevPrevExtreme = 0;
        addReference = cur;
        counterExtreme = prev;
        bigMove = 0;
        lastCounterDepth = 0;
        // Moves are stored as positive sizes on both sides, so the close-out pattern can compare
        // them alike.
        moves[0] = newState == 1 ? cur - prev : prev - cur;
        moves[1] = moves[2] = 0;
        movePrices[0] = cur;
        movePrices[1] = movePrices[2] = 0;
    }

    // Keeps the last three moves in the trend's direction, newest first. They outlive the
    // counter-moves between them; trendRun tells whether they came on consecutive bars.
    void NewTrendMove(double move) {
        moves[2] = moves[1];
        moves[1] = moves[0];
        movePrices[2] = movePrices[1];
        movePrices[1] = movePrices[0];
        moves[0] = move;
        movePrices[0] = cur;
        trendRun += 1;
    }

    void NewExtreme() {
        // The first new extreme ends the normal watch but lets the 42 watch live if no
        // counter-move has been counted; the second ends that as well. The test must come before
        // the shift below, which makes prevPrevExtreme non-zero.
        if (prevPrevExtreme != 0) {
            again42Watch = 0;
        } else {
            firstExtremeOnBar = 1;
            if (again42Watch != 0 && lastCounterDepth != 0) again42Watch = 0;
        }
        prevPrevExtreme = prevExtreme;
        prevExtreme = extreme;
        extreme = cur;
        againNormalWatch = 0;
        againNormalCandidate = again42Candidate = cur;
    }

    void CounterMoveCounted(double depth, double candidate) {
        lastCounterDepth = depth;
        lastCounterEnd = prev;
        againNormalCandidate = candidate;
        // NewExtreme runs earlier in the same bar, before this depth is stored, so a counter-move
        // counted on the bar of the first new extreme has to end the 42 watch here.
        if (firstExtremeOnBar && again42Watch) again42Watch = 0;
    }

    // What is left of a bar's step once its rules have set their bits.
    void Resolve() {
        std::uint32_t& flags = Flags();
        // When a plain turn and a repeated one fall on the same bar, the plain one wins: the new
        // position starts with one third instead of two, and Enter starts no 42 watch.
        if ((flags & SIG_TURN_PLAIN) && (flags & SIG_AGAIN)) {
            flags &= ~SIG_AGAIN;
            if (flags & SIG_AGAIN_42) flags &= ~(SIG_AGAIN_42 | SIG_RULE_42);
        }
    }

    void Yo() {
        barsSinceTurn += 1;
        if (prev < cur) {
            NewTrendMove(cur - prev);
            // The level from which the last two consecutive rises began: for 100, 110, 121 it is
            // 121 - 11 - 10 = 100.
            if (trendRun >= 2) pendingBase42 = cur - moves[0] - moves[1];
            // counterExtreme is the lowest level since the turn, starting from the bar before it,
            // or since a later re-base. A rise of more than 120 from it lifts the 36-bar wait of
            // the 42 rule.
            if (cur - counterExtreme > 120) bigMove = 1;
        } else {
            trendRun = 0;
        }
        if (cur > extreme) NewExtreme();
        if (addReference < cur) addReference = cur;
        // A counter-move starts on the first falling bar and is measured from the level before it.
        // The first bar that no longer falls, a flat one included, ends it; a depth under 4 leaves
        // the earlier record in place.
        if (prev > cur && inCounterMove == 0) {
            inCounterMove = 1;
            counterStart = prev;
        } else if (cur - prev >= -LEVEL_EPSILON && inCounterMove == 1) {
            const double depth = counterStart - prev;
            if (AtLeast(depth, 4)) CounterMoveCounted(depth, counterStart < cur ? cur : counterStart);
            inCounterMove = 0;
        }
        if (againNormalCandidate > 0 && againNormalCandidate < cur) againNormalCandidate = cur;
        if (again42Candidate > 0 && again42Candidate < cur) again42Candidate = cur;
        if (cur < counterExtreme) counterExtreme = cur;
        if (pendingBase42 > 0 && inCounterMove == 0) {
            base42 = pendingBase42;
            pendingBase42 = 0;
        }
        // Each rule adds its bits without looking at the others, so several can hit on one bar;
        // Resolve then settles the conflict between plain and repeated turns.
        if (againNormalWatch && inCounterMove && AtMost(cur, againNormalLevel - 3)) Flags() |= 0x1082;
        if (again42Watch && inCounterMove && again42Level > 0 && AtMost(cur, again42Level - 3)) Flags() |= 0x4182;
        if (base42 != 0 && AtMost(cur, base42 - 3) && AtLeast(extreme - cur, 42) && (barsSinceTurn >= 36 || bigMove))
            Flags() |= 0x2102;
        if (inCounterMove) {
            counterDepth = counterStart - cur;
            // Turns when a counter-move is more than twice as deep as the last one counted. If
            // that one fell from 125 to 112, its depth is 13; a fall from 115 to 85 is 30 deep,
            // more than 26, and 85 is at least 3 below 112.
            if (AtMost(cur, lastCounterEnd - 3) && AtLeast(lastCounterDepth, 4) && AtLeast(counterDepth, 12) &&
                counterDepth > 2 * lastCounterDepth)
                Flags() |= 0x3002;
        }
        Resolve();
        if (Flags() & SIG_TURN_IN) {
            // The extreme has to be saved before Enter, which copies the candidate into the watch
            // level and then resets extreme to cur.
            if ((Flags() & SIG_AGAIN) && (Flags() & SIG_RULE_NORMAL)) againNormalCandidate = extreme;
            Enter(2);
            thirds = (Flags() & SIG_AGAIN) ? 2 : 1;
            return;
        }
        if (inCounterMove) {
            // Adds wait for a first new extreme after the turn, and one bar adds one third at
            // most, however far it falls. Moving addReference to cur asks for another 6 each time:
            // from a high of 125, both 118 and 112 add.
            if (prevPrevExtreme != 0 && thirds < 3 && AtLeast(addReference - cur, 6)) {
                Flags() |= SIG_ADD;
                addReference = cur;
                thirds += 1;
            }
            return;
        }
        if (thirds == 0) return;
        const double top = movePrices[1] > movePrices[2] ? movePrices[1] : movePrices[2];
        auto pattern = [&](double size) {
            // The newest move must be the largest and end at least 3 above the other two. The old
            // moves are still stored on a flat bar, so trendRun != 0 makes sure this bar is itself
            // a rise.
            return AtLeast(moves[0], size) && AtLeast(moves[1], size) && AtLeast(moves[2], size) &&
                   moves[0] > moves[1] && moves[0] > moves[2] && trendRun != 0 && AtLeast(movePrices[0], top + 3);
        };
        CloseOut(pattern);
    }

    // Yo turned over, step for step: falls are the trend, rises the counter-moves, and extreme is
    // the lowest level. A change to a rule in one has to be made in the other to keep the two
    // sides alike.
    void In() {
        barsSinceTurn += 1;
        if (prev > cur) {
            NewTrendMove(prev - cur);
            // For 200, 190, 179 this is 179 + 11 + 10 = 200, the level where the two falls began.
            if (trendRun >= 2) pendingBase42 = cur + moves[0] + moves[1];
            if (counterExtreme - cur > 120) bigMove = 1;
        } else {
            trendRun = 0;
        }
        if (cur < extreme) NewExtreme();
        if (addReference > cur) addReference = cur;
        if (prev < cur && inCounterMove == 0) {
            inCounterMove = 1;
            counterStart = prev;
        } else if (cur - prev <= LEVEL_EPSILON && inCounterMove == 1) {
            const double depth = prev - counterStart;
            if (AtLeast(depth, 4)) CounterMoveCounted(depth, counterStart <= cur ? counterStart : cur);
            inCounterMove = 0;
        }
        if (againNormalCandidate > 0 && againNormalCandidate > cur) againNormalCandidate = cur;
        if (again42Candidate > 0 && again42Candidate > cur) again42Candidate = cur;
        if (cur > counterExtreme) counterExtreme = cur;
        if (pendingBase42 > 0 && inCounterMove == 0) {
            base42 = pendingBase42;
            pendingBase42 = 0;
        }
        if (againNormalWatch && inCounterMove && AtLeast(cur, againNormalLevel + 3)) Flags() |= 0x1081;
        if (again42Watch && inCounterMove && again42Level > 0 && AtLeast(cur, again42Level + 3)) Flags() |= 0x4181;
        if (base42 != 0 && AtLeast(cur, base42 + 3) && AtLeast(cur - extreme, 42) && (barsSinceTurn >= 36 || bigMove))
            Flags() |= 0x2101;
        if (inCounterMove) {
            counterDepth = cur - counterStart;
            if (AtLeast(cur, lastCounterEnd + 3) && AtLeast(lastCounterDepth, 4) && AtLeast(counterDepth, 12) &&
                counterDepth > 2 * lastCounterDepth)
                Flags() |= 0x3001;
        }
        Resolve();
        if (Flags() & SIG_TURN_YO) {
            if ((Flags() & SIG_AGAIN) && (Flags() & SIG_RULE_NORMAL)) againNormalCandidate = extreme;
            Enter(1);
            thirds = (Flags() & SIG_AGAIN) ? 2 : 1;
            return;
        }
        if (inCounterMove) {
            if (prevPrevExtreme != 0 && thirds < 3 && AtLeast(cur - addReference, 6)) {
                Flags() |= SIG_ADD;
                addReference = cur;
                thirds += 1;
            }
            return;
        }
        if (thirds == 0) return;
        const double bottom = movePrices[1] < movePrices[2] ? movePrices[1] : movePrices[2];
        auto pattern = [&](double size) {
            return AtLeast(moves[0], size) && AtLeast(moves[1], size) && AtLeast(moves[2], size) &&
                   moves[0] > moves[1] && moves[0] > moves[2] && trendRun != 0 && AtMost(movePrices[0], bottom - 3);
        };
        CloseOut(pattern);
    }

    // The largest size is tested first because a pattern of 27 also passes 18 and 9. The 27 closes
    // whatever is held, the 18 leaves one third and the 9 takes one from a full three. Moves of
    // 10, 10 and 11 up to 122, 132 and 143 with three thirds held leave two.
    template <typename Pattern> void CloseOut(const Pattern& pattern) {
        if (pattern(27)) {
            Flags() |= SIG_CLOSE_3;
            thirds = 0;
        } else if (pattern(18) && thirds >= 2) {
            Flags() |= SIG_CLOSE_2;
            thirds = 1;
        } else if (pattern(9) && thirds == 3) {
            Flags() |= SIG_CLOSE_1;
            thirds = 2;
        }
    }

    std::vector<double> x_;
    std::vector<int> m_;
    std::vector<Bar> out_;
    int bar = 0, state = 0, thirds = 0;
    int inCounterMove = 0, firstExtremeOnBar = 0, trendRun = 0;
    int againNormalWatch = 0, again42Watch = 0, barsSinceTurn = 0, bigMove = 0;
    double base42 = 0, pendingBase42 = 0;
    // Results of SearchUp and SearchDown, read by Neutral straight after a successful search.
    double searchExtreme = 0, searchSwingEnd = 0, searchSwing = 0, runStart = 0;
    double cur = 0, prev = 0, extreme = 0, prevExtreme = 0, prevPrevExtreme = 0;
    double againNormalLevel = 0, again42Level = 0, counterExtreme = 0;
    double lastCounterDepth = 0, counterStart = 0, lastCounterEnd = 0;
    double againNormalCandidate = 0, again42Candidate = 0;
    double moves[3] = {}, movePrices[3] = {};
    double addReference = 0, counterDepth = 0;
};

} // namespace morvid::test
