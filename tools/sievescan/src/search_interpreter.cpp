/*
 * Turns SEQUENCE and ACTIVEXSEQUENCE calls of a Lisp-style script into ledra network nodes and
 * owns those nodes. A static table gives each keyword its argument letters, a factory and an
 * optional check. type_arguments sorts the evaluated values by kind, take fits them to the
 * letters, and create_node repairs the values, builds the node and adopts it into nodes_. An
 * argument whose kind does not fit its letter is reported and replaced by a default, so building
 * goes on. Script atoms hold plain node pointers, so they are good only until destroy_nodes.
 * Later, set_param changes one constructor argument and renews the node's lags.
 */
#include "search_interpreter.h"

#include "sequence_selector.h"

#include "sexp/library_atoms.h"
#include "sexp/sexp_heap.h"

#include <ledra/activex_indicator.h>
#include <ledra/calendar_indicators.h>
#include <ledra/comparators.h>
#include <ledra/crossing_signals.h>
#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/period_unifiers.h>
#include <ledra/position_combinators.h>
#include <ledra/position_profit.h>
#include <ledra/position_sizing.h>
#include <ledra/price_sequence.h>
#include <ledra/sequence_operator.h>
#include <ledra/stock.h>
#include <ledra/total_position_profit.h>
#include <ledra/trend_indicators.h>
#include <ledra/volume_indicators.h>
#include <ledra/wave_method.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <ostream>

namespace sievescan {

using namespace ledra;

namespace {

// An argument after it was taken by its letter: the field its letter fills.
struct Taken {
    // take fills only the field its letter names and leaves the others at these defaults. A misfit
    // r, i, l, a or h argument therefore goes on as 0 and a misfit b as false, which the later
    // zero checks in create_node and the table then see.
    Stock* instrument = nullptr;        // S
    RealSequence* series = nullptr;     // R and N (N may stay null)
    Positioning* positioning = nullptr; // P
    float number = 0;                   // r
    int integer = 0;                    // i, l, a, h
    bool flag = false;                  // b
};

using Args = std::vector<Taken>;
using NodePtr = std::unique_ptr<SequenceNetworkNode>;
using Factory = std::function<NodePtr(Args&)>;
// Checks of one keyword beyond the letters' own: (interpreter, arguments) after they were taken.
using Check = std::function<void(SvInterpreter&, Args&)>;

// One row of the keyword table. The letters in keyword decide what take puts in each Taken, and
// make reads those fields by index without checking again, so letters and factory must be changed
// together.
struct Entry {
    SequenceKeyword keyword;
    Factory make;
    Check check;
};

// What a misfit P argument gets. It is a function-local static, so it is built on first use,
// shared by all interpreters of the process, and never part of nodes_, which means destroy_nodes
// leaves it alone.
Positioning& default_positioning() {
    static ZeroSequence<Positioning> node;
    return node;
}

// The input node is a static too and finishes construction before this one, since it is evaluated
// as the constructor argument. Statics are destroyed in reverse, so the input outlives the node
// that refers to it.
RealChangeRatios& default_change_ratios() {
    static RealChangeRatios node(default_real_sequence());
    return node;
}

RealChanges& default_changes() {
    static RealChanges node(default_real_sequence());
    return node;
}

TWMinMax& default_turning_points() {
    static TWMinMax node(default_real_sequence(), 1.0f);
    return node;
}

// POSITIONPROFIT is a class requirement and not a keyword of the table, so a concrete UnitProfit
// serves as the default for it.
PositionProfit& default_position_profit() {
    static UnitProfit node(default_positioning(), default_real_sequence(), default_real_sequence(), false, 0.0f);
    return node;
}

template <class T, class... A> NodePtr make(A&&... a) {
    return std::make_unique<T>(std::forward<A>(a)...);
}

// The taken arguments the factories below read.
RealSequence& real(Args& v, int k) {
    // Dereferences without a test. That holds for the letter R, where take leaves a sequence in
    // every case, but not for N, whose series may be null and has to be read as v[k].series.
    return *v[k].series;
}
Positioning& positioning(Args& v, int k) {
    return *v[k].positioning;
}
Stock& instrument(Args& v, int k) {
    return *v[k].instrument;
}

// Makes a check that replaces a zero in argument k by 1. The text carries the script position,
// which is k + 2 because the class name is argument 1: k = 2 goes with "argument 4". Only the
// pointer to the text is captured, so it has to be a literal or live as long as the table. A
// misfit argument arrives here as 0 and is reported a second time.
Check zero_real(int k, const char* text) {
    return [k, text](SvInterpreter& in, Args& v) {
        if (v[k].number == 0) {
            in.message(text);
            v[k].number = 1;
        }
    };
}

// An empty std::function tests false, which is how create_node knows to skip the check.
const Check no_check;

using Real = RealSequence;
template <class Op, class Param, int Lag = 0> using RealUnary = SequenceUnaryOperator<Real, Op, Param, Lag>;
template <class Op, class Param, int Lag = 0> using PosUnary = SequenceUnaryOperator<Positioning, Op, Param, Lag>;

// The sign of n picks the operator, so a script may pass either direction: delaying by 3 uses
// seq_delay with 3, delaying by -3 uses seq_forward with 3. Zero takes the second branch and
// becomes a forward of 0. In both helpers seq_delay goes with a Lag of 1 and seq_forward with 0.
template <class Seq> NodePtr delay(Seq& x, int n) {
    if (n > 0) return make<SequenceUnaryOperator<Seq, seq_delay, int, 1>>(x, n);
    return make<SequenceUnaryOperator<Seq, seq_forward, int, 0>>(x, -n);
}

// The mirror of delay. Here zero ends up as a seq_delay of 0, with a Lag of 1.
template <class Seq> NodePtr forward(Seq& x, int n) {
    if (n > 0) return make<SequenceUnaryOperator<Seq, seq_forward, int, 0>>(x, n);
    return make<SequenceUnaryOperator<Seq, seq_delay, int, 1>>(x, -n);
}

// The weekly keywords differ only in the unifier template. Fixing the day_of_week member and the
// count here keeps their grouping the same.
template <template <class, class> class U> NodePtr weekly(Real& x) {
    return make<U<float, Real>>(x, &Date::day_of_week, 5);
}

// Built once on first use and never changed afterwards. entry_map, the keyword pointers in nodes_
// and the rebuild functions of create_node all point into this vector, so an entry added later
// could reallocate it and leave them dangling.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        // Letters are listed in the order of the script arguments: S stock, R real sequence, N
        // real sequence or NIL, P positioning, r real, b boolean, l length of at least 1, a 16-bit
        // action that is never 0, h 16-bit integer, i plain integer. input_class, when given,
        // constrains the first argument only.
        auto add = [&t](const char* keyword, const char* letters, Factory f, Check c = no_check,
                        const char* input_class = nullptr) {
            t.push_back(Entry{SequenceKeyword{keyword, letters, input_class}, std::move(f), std::move(c)});
        };
        // Price sources.
        add("OPEN", "Sb", [](Args& v) -> NodePtr { return make<OpenSequence>(instrument(v, 0), v[1].flag); });
        add("HIGH", "Sb", [](Args& v) -> NodePtr { return make<HighSequence>(instrument(v, 0), v[1].flag); });
        add("LOW", "Sb", [](Args& v) -> NodePtr { return make<LowSequence>(instrument(v, 0), v[1].flag); });
        add("CLOSE", "Sb", [](Args& v) -> NodePtr { return make<CloseSequence>(instrument(v, 0), v[1].flag); });
        add("VOLUME", "Sb", [](Args& v) -> NodePtr { return make<VolumeSequence>(instrument(v, 0), v[1].flag); });
        add("OPENINTEREST", "Sb",
            [](Args& v) -> NodePtr { return make<OpenInterestSequence>(instrument(v, 0), v[1].flag); });
        add("UNITADJUSTEDOPEN", "Sb",
            [](Args& v) -> NodePtr { return make<UnitAdjustedOpenSequence>(instrument(v, 0), v[1].flag); });
        add("UNITADJUSTEDHIGH", "Sb",
            [](Args& v) -> NodePtr { return make<UnitAdjustedHighSequence>(instrument(v, 0), v[1].flag); });
        add("UNITADJUSTEDLOW", "Sb",
            [](Args& v) -> NodePtr { return make<UnitAdjustedLowSequence>(instrument(v, 0), v[1].flag); });
        add("UNITADJUSTEDCLOSE", "Sb",
            [](Args& v) -> NodePtr { return make<UnitAdjustedCloseSequence>(instrument(v, 0), v[1].flag); });
        add("UNITADJUSTEDVOLUME", "Sb",
            [](Args& v) -> NodePtr { return make<UnitAdjustedVolumeSequence>(instrument(v, 0), v[1].flag); });
        add("UNITADJUSTEDOPENINTEREST", "Sb",
            [](Args& v) -> NodePtr { return make<UnitAdjustedOpenInterestSequence>(instrument(v, 0), v[1].flag); });
        add("CLOSEREFERENCE", "i", [](Args& v) -> NodePtr { return make<CloseReference>(v[0].integer); });

        // Indicators.
        add("MOVINGAVERAGE", "Rl", [](Args& v) -> NodePtr { return make<MovingAverage>(real(v, 0), v[1].integer); });
        add("MOVINGSTANDARDDEVIATION", "Rl",
            [](Args& v) -> NodePtr { return make<MovingStandardDeviation>(real(v, 0), v[1].integer); });
        add("EXPMOVINGAVERAGE", "Rl", [](Args& v) -> NodePtr { return make<ExpMovingAverage>(real(v, 0), v[1].integer); });
        add("MOMENTUM", "Rl", [](Args& v) -> NodePtr { return make<Momentum>(real(v, 0), v[1].integer); });
        add("RATEOFCHANGE", "Rl", [](Args& v) -> NodePtr { return make<RateOfChange>(real(v, 0), v[1].integer); });
        add("RANKCORRELATIONINDEX", "Rl",
            [](Args& v) -> NodePtr { return make<RankCorrelationIndex>(real(v, 0), v[1].integer); });
        // The check runs after take, so a zero factor has become 1 by the time the factory reads
        // it.
        add(
            "BOLLINGERBAND", "Rlr", [](Args& v) -> NodePtr { return make<BollingerBand>(real(v, 0), v[1].integer, v[2].number); },
            zero_real(2, "argument 4: zero factor"));
        add("DIVERGENCE", "RR", [](Args& v) -> NodePtr { return make<Divergence>(real(v, 0), real(v, 1)); });
        add("HEIKINASHIOPEN", "RR", [](Args& v) -> NodePtr { return make<HeikinAshiOpen>(real(v, 0), real(v, 1)); });
        add("ONBALANCEVOLUME", "RR", [](Args& v) -> NodePtr { return make<OnBalanceVolume>(real(v, 0), real(v, 1)); });
        add("REALCHANGES", "R", [](Args& v) -> NodePtr { return make<RealChanges>(real(v, 0)); });
        add("REALCHANGERATIOS", "R", [](Args& v) -> NodePtr { return make<RealChangeRatios>(real(v, 0)); });
        // The static_cast is valid only because of the input class at the end of this entry:
        // create_node puts default_change_ratios() in place of any other sequence before the
        // factory runs. The other entries that downcast their first argument depend on the same
        // step. The 250 has no letter, so a script cannot give it.
        add(
            "VOLATILITY", "Rl",
            [](Args& v) -> NodePtr {
                return make<Volatility>(static_cast<RealChangeRatios&>(real(v, 0)), v[1].integer, 250);
            },
            no_check, "REALCHANGERATIOS");
        add(
            "PSYCHOLOGICALLINE", "Rl",
            [](Args& v) -> NodePtr { return make<PsychologicalLine>(static_cast<RealChanges&>(real(v, 0)), v[1].integer); },
            no_check, "REALCHANGES");
        add(
            "RELATIVESTRENGTHINDEX", "Rl",
            [](Args& v) -> NodePtr {
                return make<RelativeStrengthIndex>(static_cast<RealChanges&>(real(v, 0)), v[1].integer);
            },
            no_check, "REALCHANGES");
        // Only the first of the two sequences must be a REALCHANGES. The second stays an ordinary
        // real sequence, because the class check looks at v[0] alone.
        add(
            "VOLUMERATIO", "RRl",
            [](Args& v) -> NodePtr {
                return make<VolumeRatio>(static_cast<RealChanges&>(real(v, 0)), real(v, 1), v[2].integer);
            },
            no_check, "REALCHANGES");
        add(
            "WAKOVOLUMERATIO", "RRl",
            [](Args& v) -> NodePtr {
                return make<WakoVolumeRatio>(static_cast<RealChanges&>(real(v, 0)), real(v, 1), v[2].integer);
            },
            no_check, "REALCHANGES");
        add("STOCHASTICSFASTK", "RRRl",
            [](Args& v) -> NodePtr { return make<StochasticsFastK>(real(v, 0), real(v, 1), real(v, 2), v[3].integer); });
        add("STOCHASTICSFASTD", "RRRll", [](Args& v) -> NodePtr {
            return make<StochasticsFastD>(real(v, 0), real(v, 1), real(v, 2), v[3].integer, v[4].integer);
        });
        add("STOCHASTICSSLOWD", "RRRlll", [](Args& v) -> NodePtr {
            return make<StochasticsSlowD>(real(v, 0), real(v, 1), real(v, 2), v[3].integer, v[4].integer, v[5].integer);
        });
        add("PERCENTAGERANGE", "RRRl",
            [](Args& v) -> NodePtr { return make<PercentageRange>(real(v, 0), real(v, 1), real(v, 2), v[3].integer); });
        add("PLUSDIRECTIONALINDICATOR", "RRRl", [](Args& v) -> NodePtr {
            return make<PlusDirectionalIndicator>(real(v, 0), real(v, 1), real(v, 2), v[3].integer);
        });
        add("MINUSDIRECTIONALINDICATOR", "RRRl", [](Args& v) -> NodePtr {
            return make<MinusDirectionalIndicator>(real(v, 0), real(v, 1), real(v, 2), v[3].integer);
        });
        add("DIRECTIONALINDEX", "RRl",
            [](Args& v) -> NodePtr { return make<DirectionalIndex>(real(v, 0), real(v, 1), v[2].integer); });
        add("AVERAGEDIRECTIONALINDEX", "RRll",
            [](Args& v) -> NodePtr { return make<AverageDirectionalIndex>(real(v, 0), real(v, 1), v[2].integer, v[3].integer); });
        add("AVERAGEDIRECTIONALINDEXR", "RRlll", [](Args& v) -> NodePtr {
            return make<AverageDirectionalIndexR>(real(v, 0), real(v, 1), v[2].integer, v[3].integer, v[4].integer);
        });
        add("MACD", "Rll", [](Args& v) -> NodePtr { return make<MACD>(real(v, 0), v[1].integer, v[2].integer); });
        add("MACDSIGNAL", "Rlll",
            [](Args& v) -> NodePtr { return make<MACDSignal>(real(v, 0), v[1].integer, v[2].integer, v[3].integer); });
        add("MACDHISTOGRAM", "Rlll",
            [](Args& v) -> NodePtr { return make<MACDHistogram>(real(v, 0), v[1].integer, v[2].integer, v[3].integer); });
        add("STOPANDREVERSE", "RRrr",
            [](Args& v) -> NodePtr { return make<StopAndReverse>(real(v, 0), real(v, 1), v[2].number, v[3].number); });
        add("ICHIMOKUBASELINE", "RRl",
            [](Args& v) -> NodePtr { return make<IchimokuBaseLine>(real(v, 0), real(v, 1), v[2].integer); });
        add("ICHIMOKULEADINGSPAN1", "RRlll", [](Args& v) -> NodePtr {
            return make<IchimokuLeadingSpan1>(real(v, 0), real(v, 1), v[2].integer, v[3].integer, v[4].integer);
        });
        add("ICHIMOKULEADINGSPAN2", "RRll",
            [](Args& v) -> NodePtr { return make<IchimokuLeadingSpan2>(real(v, 0), real(v, 1), v[2].integer, v[3].integer); });
        add("ICHIMOKULAGGINGSPAN", "Rl",
            [](Args& v) -> NodePtr { return make<IchimokuLaggingSpan>(real(v, 0), v[1].integer); });
        // The minimum pairs std::greater with 1 and the maximum std::less with -1, here and in the
        // LOCAL entries. This is the opposite of VALLEY, PEAK, BREAKDOWN and BREAKUP, where less
        // belongs to the downward signal, so the comparators cannot be copied from one group to
        // the other.
        add("MINIMUMEVER", "Rl",
            [](Args& v) -> NodePtr { return make<MinMaxEver<std::greater<float>, 1>>(real(v, 0), v[1].integer); });
        add("MAXIMUMEVER", "Rl",
            [](Args& v) -> NodePtr { return make<MinMaxEver<std::less<float>, -1>>(real(v, 0), v[1].integer); });
        add("LOCALMINIMUM", "Rl",
            [](Args& v) -> NodePtr { return make<LocalMinMax<std::greater<float>, 1>>(real(v, 0), v[1].integer); });
        add("LOCALMAXIMUM", "Rl",
            [](Args& v) -> NodePtr { return make<LocalMinMax<std::less<float>, -1>>(real(v, 0), v[1].integer); });
        add("DAYOFWEEK", "", [](Args&) -> NodePtr { return make<DayOfWeek>(); });
        add(
            "TWMINMAX", "Rr", [](Args& v) -> NodePtr { return make<TWMinMax>(real(v, 0), v[1].number); },
            zero_real(1, "argument 3: zero TW ratio"));
        // The first letter is P, so the class requirement is met through the positioning field: a
        // positioning of another class is replaced by default_turning_points(), which makes the
        // downcast valid.
        add(
            "DELTATW", "PR",
            [](Args& v) -> NodePtr { return make<DeltaTW>(static_cast<TWMinMax&>(positioning(v, 0)), real(v, 1)); },
            no_check, "TWMINMAX");

        // Comparators and position combinators.
        add("REALSEQUENCECONSTANTEQUAL", "Rra", [](Args& v) -> NodePtr {
            return make<RealSequenceConstantEqual>(real(v, 0), v[1].number, static_cast<short>(v[2].integer));
        });
        add("REALSEQUENCECONSTANTNOTEQUAL", "Rra", [](Args& v) -> NodePtr {
            return make<RealSequenceConstantNotEqual>(real(v, 0), v[1].number, static_cast<short>(v[2].integer));
        });
        add("REALSEQUENCECONSTANTLESS", "Rra", [](Args& v) -> NodePtr {
            return make<RealSequenceConstantLess>(real(v, 0), v[1].number, static_cast<short>(v[2].integer));
        });
        add("REALSEQUENCECONSTANTGREATER", "Rra", [](Args& v) -> NodePtr {
            return make<RealSequenceConstantGreater>(real(v, 0), v[1].number, static_cast<short>(v[2].integer));
        });
        add("REALSEQUENCEEQUAL", "RRa", [](Args& v) -> NodePtr {
            return make<RealSequenceEqual>(real(v, 0), real(v, 1), static_cast<short>(v[2].integer));
        });
        add("REALSEQUENCELESS", "RRa", [](Args& v) -> NodePtr {
            return make<RealSequenceLess>(real(v, 0), real(v, 1), static_cast<short>(v[2].integer));
        });
        add("REALSEQUENCEGREATER", "RRa", [](Args& v) -> NodePtr {
            return make<RealSequenceGreater>(real(v, 0), real(v, 1), static_cast<short>(v[2].integer));
        });
        add("REALDECREASING", "Ra", [](Args& v) -> NodePtr {
            return make<RealDelta<std::less<float>>>(real(v, 0), static_cast<short>(v[1].integer));
        });
        add("REALINCREASING", "Ra", [](Args& v) -> NodePtr {
            return make<RealDelta<std::greater<float>>>(real(v, 0), static_cast<short>(v[1].integer));
        });
        add("VALLEY", "Ra", [](Args& v) -> NodePtr {
            return make<Reversal<std::less<float>>>(real(v, 0), static_cast<short>(v[1].integer));
        });
        add("PEAK", "Ra", [](Args& v) -> NodePtr {
            return make<Reversal<std::greater<float>>>(real(v, 0), static_cast<short>(v[1].integer));
        });
        add("BREAKDOWN", "Rra", [](Args& v) -> NodePtr {
            return make<BreakConstant<std::less<float>>>(real(v, 0), v[1].number, static_cast<short>(v[2].integer));
        });
        add("BREAKUP", "Rra", [](Args& v) -> NodePtr {
            return make<BreakConstant<std::greater<float>>>(real(v, 0), v[1].number, static_cast<short>(v[2].integer));
        });
        add("BREAKDOWN2", "RRa", [](Args& v) -> NodePtr {
            return make<RealCross<std::less<float>>>(real(v, 0), real(v, 1), static_cast<short>(v[2].integer));
        });
        add("BREAKUP2", "RRa", [](Args& v) -> NodePtr {
            return make<RealCross<std::greater<float>>>(real(v, 0), real(v, 1), static_cast<short>(v[2].integer));
        });
        add("LATCH", "RP", [](Args& v) -> NodePtr { return make<Latch>(real(v, 0), positioning(v, 1)); });
        add("REALPOSITIONINGMULTIPLIER", "RP",
            [](Args& v) -> NodePtr { return make<RealPositioningMultiplier>(real(v, 0), positioning(v, 1)); });
        add("FLIPFLOP", "PP", [](Args& v) -> NodePtr { return make<FlipFlop>(positioning(v, 0), positioning(v, 1)); });
        add("SUSTAINER", "Pl", [](Args& v) -> NodePtr { return make<Sustainer>(positioning(v, 0), v[1].integer); });
        add("LARGESTPOSITIONS", "PRrb",
            [](Args& v) -> NodePtr { return make<LargestPositions>(positioning(v, 0), real(v, 1), v[2].number, v[3].flag); });
        add(
            "DUPLICATIONDROPPER", "PPiib",
            [](Args& v) -> NodePtr {
                return make<DuplicationDropper>(positioning(v, 0), positioning(v, 1), v[2].integer, v[3].integer, v[4].flag);
            },
            [](SvInterpreter& in, Args& v) {
                // The letter i has no range of its own in create_node, so the lower bound of the
                // first hit is enforced here. v[2] is script argument 4.
                if (v[2].integer <= 0) {
                    in.message("argument 4: first hit should be more than zero");
                    v[2].integer = 1;
                }
                if (v[3].integer < v[2].integer) {
                    in.message("argument 5: last hit should be more than first");
                    v[3].integer = 1;
                }
            });
        add(
            "REVERSALPOSITIONER", "PPPiib",
            [](Args& v) -> NodePtr {
                return make<ReversalPositioner>(positioning(v, 0), positioning(v, 1), positioning(v, 2), v[3].integer, v[4].integer,
                                                v[5].flag);
            },
            [](SvInterpreter& in, Args& v) {
                // Zero is also what take leaves for an argument that is no integer, so such an
                // argument gets its kind message, then this one, and continues as 1, or as 10 for
                // the days.
                if (v[3].integer == 0) {
                    in.message("argument 5: zero max_units");
                    v[3].integer = 1;
                }
                if (v[4].integer == 0) {
                    in.message("argument 6: zero max_days_hold");
                    v[4].integer = 10;
                }
            });

        // Profits.
        add("UNITPROFIT", "PRRbr", [](Args& v) -> NodePtr {
            return make<UnitProfit>(positioning(v, 0), real(v, 1), real(v, 2), v[3].flag, v[4].number);
        });
        add("PROPORTIONALPROFIT", "PRRbr", [](Args& v) -> NodePtr {
            return make<ProportionalProfit>(positioning(v, 0), real(v, 1), real(v, 2), v[3].flag, v[4].number);
        });
        // The fourth argument may be NIL, so its pointer is passed on as it is instead of going
        // through real(). create_node clears the flag at index 2 by number, both when trade logs
        // are off and when it rebuilds the node for its lags, so the b has to stay in third place
        // in this entry and the next.
        add(
            "TOTALPOSITIONPROFIT", "RPbN",
            [](Args& v) -> NodePtr {
                return make<TotalPositionProfit>(static_cast<PositionProfit&>(real(v, 0)), positioning(v, 1), v[2].flag,
                                                 v[3].series);
            },
            no_check, "POSITIONPROFIT");
        // Unlike TOTALPOSITIONPROFIT this accepts any real sequence as its first argument, so
        // there is no input class and no downcast.
        add("TOTALDAYTRADEPROFIT", "RPbN", [](Args& v) -> NodePtr {
            return make<TotalDaytradeProfit>(real(v, 0), positioning(v, 1), v[2].flag, v[3].series);
        });

        // Operators and constants.
        add("REALSEQUENCEADDER", "RR",
            [](Args& v) -> NodePtr { return make<SequenceBinaryOperator<Real, plus_equal>>(real(v, 0), real(v, 1)); });
        add("REALSEQUENCESUBTRACTOR", "RR",
            [](Args& v) -> NodePtr { return make<SequenceBinaryOperator<Real, minus_equal>>(real(v, 0), real(v, 1)); });
        add("REALSEQUENCEMULTIPLIER", "RR", [](Args& v) -> NodePtr {
            return make<SequenceBinaryOperator<Real, multiply_equal>>(real(v, 0), real(v, 1));
        });
        add("REALSEQUENCEDIVIDER", "RR", [](Args& v) -> NodePtr {
            return make<SequenceBinaryOperator<Real, divide_equal>>(real(v, 0), real(v, 1));
        });
        add("REALSEQUENCEDROPRATE", "RR",
            [](Args& v) -> NodePtr { return make<SequenceBinaryOperator<Real, drop_rate>>(real(v, 0), real(v, 1)); });
        add("POSITIONINGADDER", "PP", [](Args& v) -> NodePtr {
            return make<SequenceBinaryOperator<Positioning, plus_equal>>(positioning(v, 0), positioning(v, 1));
        });
        add("POSITIONINGMULTIPLIER", "PP", [](Args& v) -> NodePtr {
            return make<SequenceBinaryOperator<Positioning, multiply_equal>>(positioning(v, 0), positioning(v, 1));
        });
        // The script has to give an integer here although the node works in float. A real argument
        // is reported by take and goes on as 0, whereas the multiplier and divider below take
        // reals.
        add("REALSEQUENCECONSTANTADDER", "Ri",
            [](Args& v) -> NodePtr { return make<RealUnary<seq_add, float>>(real(v, 0), static_cast<float>(v[1].integer)); });
        add("REALSEQUENCECONSTANTSUBTRACTOR", "Ri", [](Args& v) -> NodePtr {
            return make<RealUnary<seq_subtract, float>>(real(v, 0), static_cast<float>(v[1].integer));
        });
        add("REALSEQUENCECONSTANTMULTIPLIER", "Rr",
            [](Args& v) -> NodePtr { return make<RealUnary<seq_multiply, float>>(real(v, 0), v[1].number); });
        add("REALSEQUENCECONSTANTDIVIDER", "Rr",
            [](Args& v) -> NodePtr { return make<RealUnary<seq_divide, float>>(real(v, 0), v[1].number); });
        add("REALSEQUENCECONSTANTABOVE", "Rr",
            [](Args& v) -> NodePtr { return make<RealSequenceConstantAbove>(real(v, 0), v[1].number); });
        add("REALSEQUENCECONSTANTBELOW", "Rr",
            [](Args& v) -> NodePtr { return make<RealSequenceConstantBelow>(real(v, 0), v[1].number); });
        // The letter h shares the 16-bit range of a, but a zero passes without a warning: adding 0
        // is a valid request, while a zero action is replaced.
        add("POSITIONINGCONSTANTADDER", "Ph", [](Args& v) -> NodePtr {
            return make<PosUnary<seq_add, short>>(positioning(v, 0), static_cast<short>(v[1].integer));
        });
        // The operator template wants a parameter even where the keyword has none, so the factory
        // passes 0. SQUARE, SQUAREROOT and LOG10 do the same.
        add("POSITIONINGNEGATER", "P",
            [](Args& v) -> NodePtr { return make<PosUnary<seq_negate, int>>(positioning(v, 0), 0); });
        add("SQUARE", "R", [](Args& v) -> NodePtr { return make<RealUnary<seq_square, int>>(real(v, 0), 0); });
        add("SQUAREROOT", "R", [](Args& v) -> NodePtr { return make<RealUnary<seq_square_root, int>>(real(v, 0), 0); });
        add("LOG10", "R", [](Args& v) -> NodePtr { return make<RealUnary<seq_log10, int>>(real(v, 0), 0); });
        add("REALSEQUENCEDELAY", "Ri", [](Args& v) -> NodePtr { return delay(real(v, 0), v[1].integer); });
        add("REALSEQUENCEFORWARDER", "Ri", [](Args& v) -> NodePtr { return forward(real(v, 0), v[1].integer); });
        add("POSITIONINGDELAY", "Pi", [](Args& v) -> NodePtr { return delay(positioning(v, 0), v[1].integer); });
        add("POSITIONINGFORWARDER", "Pi", [](Args& v) -> NodePtr { return forward(positioning(v, 0), v[1].integer); });
        add("NULLREALSEQUENCE", "", [](Args&) -> NodePtr { return make<NullSequence<Real>>(); });
        add("ZEROREALSEQUENCE", "", [](Args&) -> NodePtr { return make<ZeroSequence<Real>>(); });
        add("ZEROPOSITIONING", "", [](Args&) -> NodePtr { return make<ZeroSequence<Positioning>>(); });

        // Weekly unifiers.
        add("WEEKLYOPENUNIFIER", "R", [](Args& v) -> NodePtr { return weekly<SequenceOpenUnifier>(real(v, 0)); });
        add("WEEKLYHIGHUNIFIER", "R", [](Args& v) -> NodePtr { return weekly<SequenceHighUnifier>(real(v, 0)); });
        add("WEEKLYLOWUNIFIER", "R", [](Args& v) -> NodePtr { return weekly<SequenceLowUnifier>(real(v, 0)); });
        add("WEEKLYCLOSEUNIFIER", "R", [](Args& v) -> NodePtr { return weekly<SequenceCloseUnifier>(real(v, 0)); });
        add("WEEKLYVOLUMEUNIFIER", "R", [](Args& v) -> NodePtr { return weekly<SequenceVolumeUnifier>(real(v, 0)); });

        // Selectors.
        add("REALSEQUENCESELECTOR", "PRR",
            [](Args& v) -> NodePtr { return make<SequenceSelector<Real>>(positioning(v, 0), real(v, 1), real(v, 2)); });
        add("REALSEQUENCELESSSELECTOR", "RR", [](Args& v) -> NodePtr {
            return make<SequenceBinarySelector<float, Real, std::less<float>>>(real(v, 0), real(v, 1));
        });
        add("REALSEQUENCEGREATERSELECTOR", "RR", [](Args& v) -> NodePtr {
            return make<SequenceBinarySelector<float, Real, std::greater<float>>>(real(v, 0), real(v, 1));
        });
        return t;
    }();
    return table;
}

// Index by keyword into entries(). The pointers stay good because the table is complete before the
// first of them is taken. emplace keeps the first of two equal keywords, so a repeated keyword
// would still show up in sequence_keywords() while its second factory could not be reached.
const std::map<std::string, const Entry*, std::less<>>& entry_map() {
    static const std::map<std::string, const Entry*, std::less<>> map = [] {
        std::map<std::string, const Entry*, std::less<>> m;
        for (const Entry& e : entries())
            m.emplace(e.keyword.keyword, &e);
        return m;
    }();
    return map;
}

// Tests the actual type of the node, so a class derived from the required one passes as well. An
// unknown class name returns true: a new input class in the table needs a branch here and one in
// use_default_of_class, or the factory's static_cast would run without a check.
bool is_required_class(const SequenceNetworkNode* node, const char* input_class) {
    const std::string_view c(input_class);
    if (c == "REALCHANGERATIOS") return dynamic_cast<const RealChangeRatios*>(node) != nullptr;
    if (c == "REALCHANGES") return dynamic_cast<const RealChanges*>(node) != nullptr;
    if (c == "POSITIONPROFIT") return dynamic_cast<const PositionProfit*>(node) != nullptr;
    if (c == "TWMINMAX") return dynamic_cast<const TWMinMax*>(node) != nullptr;
    return true;
}

// Fills the field that the first letter of the entry reads: series for the three real classes,
// positioning for TWMINMAX. A default put in the other field would go unnoticed by the factory.
void use_default_of_class(Taken& t, const char* input_class) {
    const std::string_view c(input_class);
    if (c == "REALCHANGERATIOS") t.series = &default_change_ratios();
    if (c == "REALCHANGES") t.series = &default_changes();
    if (c == "POSITIONPROFIT") t.series = &default_position_profit();
    if (c == "TWMINMAX") t.positioning = &default_turning_points();
}

// Takes argument k (position k + 2) by its letter, writing the kind message when it does not fit.
Taken take(SvInterpreter& in, char letter, const SequenceArgument& a, int position) {
    // A misfit never stops the caller. It writes one message and returns a usable value, so
    // create_node can report all the misfit arguments of a call in one pass.
    Taken t;
    auto kind_error = [&](const char* text) { in.message_prefix() << text << position << '\n'; };
    // There is no default case: a letter not listed here would yield an empty Taken without a
    // message, so a new letter in the table needs its case added.
    switch (letter) {
    case 'S':
        if (a.kind == ArgumentKind::instrument && a.stock) {
            t.instrument = a.stock;
        } else {
            kind_error("Base stock is expected for the argument ");
            t.instrument = &default_instrument();
        }
        break;
    case 'R':
    case 'N':
        // The dynamic_cast proves the type, which makes the static_cast on the next line valid. A
        // positioning node given for R fails here although it is a sequence as well.
        if (a.kind == ArgumentKind::sequence && dynamic_cast<RealSequence*>(a.node)) {
            t.series = static_cast<RealSequence*>(a.node);
        } else if (letter == 'N' && a.kind == ArgumentKind::boolean && !a.boolean) {
            // NIL arrives from type_arguments as the boolean false. T has the same kind but the
            // value true, so it falls through to the error and gets the default sequence, not
            // null.
            t.series = nullptr;
        } else {
            kind_error(letter == 'R' ? "Real sequence is expected for the argument "
                                     : "Real sequence or NIL is expected for the argument ");
            t.series = &default_real_sequence();
        }
        break;
    case 'P':
        if (a.kind == ArgumentKind::sequence && dynamic_cast<Positioning*>(a.node)) {
            t.positioning = static_cast<Positioning*>(a.node);
        } else {
            kind_error("Positioning is expected for the argument ");
            t.positioning = &default_positioning();
        }
        break;
    case 'r':
        // An integer is accepted where a real is wanted, so 2 becomes 2.0. The reverse is not
        // done.
        if (a.kind == ArgumentKind::real)
            t.number = a.real;
        else if (a.kind == ArgumentKind::integer)
            t.number = static_cast<float>(a.integer);
        else
            kind_error("Real is expected for the argument ");
        break;
    case 'i':
    case 'h':
    case 'l':
    case 'a':
        // A real is not rounded or truncated: 20.0 for a length is reported and leaves 0, which
        // create_node then reports as a zero length and turns into 1.
        if (a.kind == ArgumentKind::integer)
            t.integer = a.integer;
        else
            kind_error("Integer is expected for the argument ");
        break;
    case 'b':
        if (a.kind == ArgumentKind::boolean)
            t.flag = a.boolean;
        else
            kind_error("Bool is expected for the argument ");
        break;
    }
    return t;
}

// A 64-bit real as the 32-bit real of an argument: beyond the largest finite float it is an
// infinity of that sign (the plain conversion of such a value is undefined).
float to_float(double x) {
    if (x > FLT_MAX) return std::numeric_limits<float>::infinity();
    if (x < -FLT_MAX) return -std::numeric_limits<float>::infinity();
    // A NaN fails both comparisons above and stays a NaN through this conversion, while 1e39 has
    // already been returned as infinity.
    return static_cast<float>(x);
}

} // namespace

// The table's keywords in table order, copied once. Nodes keep pointers to the originals inside
// entries(), so a keyword from this list has to be compared with a node's by content and not by
// address.
const std::vector<SequenceKeyword>& sequence_keywords() {
    static const std::vector<SequenceKeyword> list = [] {
        std::vector<SequenceKeyword> l;
        for (const Entry& e : entries())
            l.push_back(e.keyword);
        return l;
    }();
    return list;
}

// The stock behind all the default nodes. Being reached through a function, it is constructed
// before the first default sequence that needs it, whatever the order of calls.
Stock& default_instrument() {
    static Stock stock(0, Stock::Days);
    return stock;
}

RealSequence& default_real_sequence() {
    static CloseSequence close(default_instrument(), false);
    return close;
}

// Sorts already evaluated arguments by kind, without knowing what the class wants; take judges
// that later. The first element must be a symbol and becomes the name. The results are appended to
// typed, which is not cleared, so callers pass it in empty. On false, name and typed may be partly
// filled.
bool type_arguments(SvInterpreter& interpreter, const Sexp& arguments, std::string& name,
                    std::vector<SequenceArgument>& typed) {
    SexpRef rest = arguments.get();
    SexpRef first = car_of(rest);
    if (!is_list(rest) || !is_symbol(first)) {
        interpreter.message("SEQUENCE: argument 1: class name expected");
        return false;
    }
    name = symbol_name(first);
    // The class name counts as argument 1, so the first value after it is reported as argument 2,
    // the same numbering that create_node uses with k + 2.
    int position = 1;
    for (rest = cdr_of(rest); is_list(rest); rest = cdr_of(rest)) {
        ++position;
        SexpRef value = car_of(rest);
        SequenceArgument a;
        // An empty reference is NIL. This test has to come first, because the branches further
        // down dereference value to read its type.
        if (!value) {
            a.kind = ArgumentKind::boolean;
            a.boolean = false;
        } else if (value == symbol_t()) {
            a.kind = ArgumentKind::boolean;
            a.boolean = true;
        } else if (SequenceAtom* s = as_sequence_atom(value)) {
            a.kind = ArgumentKind::sequence;
            a.node = s->node();
        } else if (StockAtom* s = as_stock_atom(value)) {
            a.kind = ArgumentKind::instrument;
            a.stock = s->stock();
        } else if (value->type() == type_word::integer) {
            // The type word has just been tested, which is what makes the static_cast to the atom
            // class valid here and in the real branch.
            a.kind = ArgumentKind::integer;
            a.integer = static_cast<IntegerAtom*>(value)->value();
        } else if (value->type() == type_word::real) {
            a.kind = ArgumentKind::real;
            a.real = to_float(static_cast<RealAtom*>(value)->value());
        } else {
            interpreter.message_prefix() << "SEQUENCE '" << name << ": argument " << position
                                         << ": sequence or number expected\n";
            return false;
        }
        typed.push_back(a);
    }
    return true;
}

SearchInterpreter::SearchInterpreter(std::istream& input, std::ostream& messages, std::ostream& output)
    : SvInterpreter(input, messages, output) {
    base_stock_ = make_constant_symbol("*BASE-STOCK*");
    // Follows the calling rule of the built-in functions registered here: -1 reports failure and
    // leaves result alone, 0 means result was set. The downcast holds because this constructor
    // registers the function on a SearchInterpreter.
    register_function("SEQUENCE", true, [](Sexp& result, const Sexp& arguments, SvInterpreter& interpreter) {
        auto& self = static_cast<SearchInterpreter&>(interpreter);
        std::string keyword;
        std::vector<SequenceArgument> typed;
        if (!type_arguments(self, arguments, keyword, typed)) return -1;
        SequenceNetworkNode* node = self.create_node(keyword, typed);
        if (!node) return -1;
        // The atom receives only the pointer; nodes_ owns the node. The node thus stays alive even
        // when no script value refers to it any more, for other nodes may still read it.
        result = make_sequence_atom(node);
        return 0;
    });
    push_frame();
    register_function("ACTIVEXSEQUENCE", true, [](Sexp& result, const Sexp& arguments, SvInterpreter& interpreter) {
        auto& self = static_cast<SearchInterpreter&>(interpreter);
        std::string progid;
        std::vector<SequenceArgument> typed;
        if (!type_arguments(self, arguments, progid, typed)) return -1;
        // The count is checked before the loop that indexes typed, since take has no notion of a
        // missing argument. All nine have to be given, even if the indicator uses fewer
        // parameters.
        if (typed.size() != 9) {
            self.message_prefix() << 9 << " arguments are expected where " << typed.size() << " given\n";
            return -1;
        }
        Taken t[9];
        // The first six are the real sequences passed to init, and the last three are numbers.
        for (int k = 0; k < 9; ++k)
            t[k] = take(self, k < 6 ? 'R' : 'r', typed[k], k + 2);
        auto node = std::make_unique<ActiveXIndicator>();
        // A result other than 0 means failure. The unique_ptr still owns the node at this point,
        // so returning destroys it and nothing reaches nodes_.
        if (node->init(progid.c_str(), t[0].series, t[1].series, t[2].series, t[3].series, t[4].series, t[5].series) != 0) {
            self.message_prefix() << "ACTIVEXSEQUENCE: initializing class " << progid << " failed\n";
            return -1;
        }
        // Only as many numbers are handed over as the indicator says it has: with 2 parameters the
        // third number is taken from the script but never set.
        const long n = node->num_params();
        if (n >= 1) node->set_param1(t[6].number);
        if (n >= 2) node->set_param2(t[7].number);
        if (n >= 3) node->set_param3(t[8].number);
        // A null keyword marks a node outside the table. set_param then passes its value straight
        // to the node, and build_like returns null for it.
        result = make_sequence_atom(self.adopt_built(std::move(node), nullptr));
        return 0;
    });
}

SearchInterpreter::~SearchInterpreter() {
    // The body runs before the base class is destroyed, so the nodes go while the rest of the
    // interpreter still exists.
    destroy_nodes();
}

// Removes the newest node first. A node is built from nodes that already exist, so its inputs
// stand earlier in nodes_ and are still alive when it goes. The order in which clear() destroys
// elements is not guaranteed, hence the loop.
void SearchInterpreter::destroy_nodes() {
    while (!nodes_.empty())
        nodes_.pop_back();
}

void SearchInterpreter::clear_every_filled() {
    for (const Adopted& a : nodes_)
        a.node->clear_filled();
}

// Stops at the first node that passes, and gives false when there are no nodes.
bool SearchInterpreter::any_node(const std::function<bool(const SequenceNetworkNode&)>& test) const {
    for (const Adopted& a : nodes_)
        if (test(*a.node)) return true;
    return false;
}

// Collects, in order of adoption, the input-free nodes that the given node reads. Only nodes in
// nodes_ can be found, so a shared default node used in place of a misfit argument does not
// appear.
std::vector<SequenceNetworkNode*> SearchInterpreter::sources_of(const SequenceNetworkNode& node) const {
    std::vector<SequenceNetworkNode*> sources;
    for (const Adopted& a : nodes_) {
        // A node asks a lag of each of its inputs: none, no inputs.
        if (a.node.get() != &node && a.node->asked_lags().empty() && node.reads(*a.node))
            sources.push_back(a.node.get());
    }
    return sources;
}

// Takes ownership without counting the node against the byte limit; adopt_built is the way in that
// does count. The keyword is kept as a pointer and has to outlive the node, as those of the static
// table do.
SequenceNetworkNode* SearchInterpreter::adopt(std::unique_ptr<SequenceNetworkNode> node,
                                              const SequenceKeyword* keyword) {
    SequenceNetworkNode* p = node.get();
    nodes_.push_back(Adopted{std::move(node), keyword});
    return p;
}

SequenceNetworkNode* SearchInterpreter::adopt_built(std::unique_ptr<SequenceNetworkNode> node,
                                                    const SequenceKeyword* keyword) {
    // The series storage is nearly all of a node.
    std::size_t bytes = sizeof(SequenceNetworkNode);
    // The size is that of the base holding the series, not of the exact class, so extra members of
    // a derived node are not counted.
    if (dynamic_cast<RealSequence*>(node.get()))
        bytes = sizeof(RealSequence);
    else if (dynamic_cast<Positioning*>(node.get()))
        bytes = sizeof(Positioning);
    // Comparing with the remaining room avoids forming a sum that could overflow. With a limit of
    // 1000 and 900 in use, 100 more still fits and 101 throws. The throw comes before node_bytes_
    // or nodes_ change, and the unique_ptr parameter frees the node.
    if (bytes > node_byte_limit_ - node_bytes_) throw HeapExhausted{};
    node_bytes_ += bytes;
    return adopt(std::move(node), keyword);
}

// Returns null only for an unknown keyword or a wrong number of arguments; other bad values are
// reported and repaired. The order matters: kinds first, then the class of the first argument,
// then the ranges by letter, then the keyword's own check, and the factory last, because it trusts
// all of them.
SequenceNetworkNode* SearchInterpreter::create_node(const std::string& keyword,
                                                    const std::vector<SequenceArgument>& arguments) {
    auto it = entry_map().find(keyword);
    if (it == entry_map().end()) {
        message_prefix() << "SEQUENCE: undefined class " << keyword << '\n';
        return nullptr;
    }
    const Entry& e = *it->second;
    const std::size_t expected = std::strlen(e.keyword.letters);
    // The factories and the steps below index v by the table's letters, so a call with any other
    // number of arguments has to end here.
    if (arguments.size() != expected) {
        message_prefix() << expected << " arguments are expected where " << arguments.size() << " given\n";
        return nullptr;
    }
    Args v;
    for (std::size_t k = 0; k < expected; ++k)
        v.push_back(take(*this, e.keyword.letters[k], arguments[k], static_cast<int>(k) + 2));
    // take has filled one of the two fields for the letter R or P, so the node is not null here.
    // The message can name argument 2 outright, as the requirement concerns the first letter only.
    if (e.keyword.input_class) {
        Taken& t = v[0];
        const SequenceNetworkNode* node = t.series ? static_cast<SequenceNetworkNode*>(t.series) : t.positioning;
        if (!is_required_class(node, e.keyword.input_class)) {
            message_prefix() << "argument 2: class " << e.keyword.input_class << " is expected\n";
            use_default_of_class(t, e.keyword.input_class);
        }
    }
    // With trade logs off the flag is cleared whatever the script said. It has to happen before
    // the factory, which passes the flag to the constructor.
    if (!trade_logs_ && (keyword == "TOTALPOSITIONPROFIT" || keyword == "TOTALDAYTRADEPROFIT")) v[2].flag = false;
    for (std::size_t k = 0; k < expected; ++k) {
        const int position = static_cast<int>(k) + 2;
        const char letter = e.keyword.letters[k];
        if ((letter == 'a' || letter == 'h') && (v[k].integer < -32768 || v[k].integer > 32767)) {
            // The node keeps it in 16 bits: a larger value would wrap into another action.
            message_prefix() << "Integer from -32768 to 32767 is expected for the argument " << position << '\n';
            // For example, 40000 cast to short would become -25536. The branches exclude one
            // another, so an argument gets one message from this chain and the 1 set here is not
            // tested again.
            v[k].integer = 1;
        } else if (letter == 'l' && v[k].integer <= 0) {
            message_prefix() << "argument " << position << (v[k].integer == 0 ? ": zero length\n" : ": negative length\n");
            v[k].integer = 1;
        } else if (letter == 'a' && v[k].integer == 0) {
            // For both of these keywords the action is the third letter, so the fixed 4 equals
            // position. Only the capital letter of the text differs from the other branch.
            if (keyword == "REALSEQUENCECONSTANTEQUAL" || keyword == "REALSEQUENCECONSTANTNOTEQUAL")
                warning_prefix() << "argument 4: zero action\n";
            else
                warning_prefix() << "argument " << position << ": Zero action\n";
            // A zero action is a warning and not an error, but it is still replaced by 1.
            v[k].integer = 1;
        }
    }
    // Runs after the repairs by letter, so a check may rely on the ranges of l, a and h, and its
    // own changes to v still reach the factory.
    if (e.check) e.check(*this, v);
    SequenceNetworkNode* node = adopt_built(e.make(v), &e.keyword);
    // back() is the node adopted on the line above, so nothing may be adopted in between. The
    // arguments are copied after all repairs, and e may be captured by reference because the table
    // is static.
    nodes_.back().like = [&e, built = v](int index, float value) -> NodePtr {
        // Each call starts from the arguments as built, so substitutions do not add up. For a MACD
        // built with 12 and 26, index 2 with 10 gives 10 and 26, and a later index 3 with 30 gives
        // 12 and 30.
        Args v = built;
        switch (e.keyword.letters[index - 1]) {
        case 'l':
        case 'i':
        case 'a':
        case 'h':
            v[index - 1].integer = truncate_param<int>(value);
            break;
        case 'r':
            v[index - 1].number = value;
            break;
        default:
            // Sequences, stocks and booleans cannot be replaced by a number, so there is nothing
            // to build.
            return nullptr;
        }
        // Built only for its lags: it writes no trade log.
        if (std::strcmp(e.keyword.keyword, "TOTALPOSITIONPROFIT") == 0 ||
            std::strcmp(e.keyword.keyword, "TOTALDAYTRADEPROFIT") == 0)
            v[2].flag = false;
        return e.make(v);
    };
    return node;
}

// index counts constructor arguments from 1, one less than the position in script messages: the
// length of MOVINGAVERAGE is index 2 here, argument 3 in a message and v[1] in the factory.
// Returns -1 for a value the letter does not allow, otherwise what the node returns. An index
// beyond the letters, or a node without a keyword, is left to the node itself.
int SearchInterpreter::set_param(SequenceNetworkNode* node, int index, float value) const {
    for (const Adopted& a : nodes_) {
        if (a.node.get() != node || !a.keyword) continue;
        const char* letters = a.keyword->letters;
        // Constructor argument index counts from 1; the letters start with the first one.
        if (index < 1 || static_cast<std::size_t>(index) > std::strlen(letters)) break;
        const char letter = letters[index - 1];
        // Written as a negated comparison so that a NaN, for which every comparison is false, is
        // refused along with values below 1.
        if (letter == 'l' && !(value >= 1)) return -1;
        // The classes turn integer parameters into int: a sweep value beyond that range (or not
        // a number) cannot be set, rather than being converted with an undefined result.
        if ((letter == 'l' || letter == 'i') && !(value >= -2147483648.0f && value < 2147483648.0f)) return -1;
        if ((letter == 'a' || letter == 'h') && !(value >= -32768.0f && value <= 32767.0f)) return -1;
        const int r = node->set_param(index, value);
        // Renewed only if the node accepted the value; after a refusal the node keeps its old
        // parameter and the lags that go with it.
        if (r >= 0) ask_lags_as_built(a, index, value);
        return r;
    }
    return node->set_param(index, value);
}

// Builds a second node like the given one with one argument replaced. The caller owns it: it is
// neither adopted nor counted against the byte limit. It reads the same input nodes as the
// original and so must not outlive them. Null means an unadopted node, one without a keyword, an
// index out of range, or an argument that is not numeric.
std::unique_ptr<SequenceNetworkNode> SearchInterpreter::build_like(const SequenceNetworkNode& node, int index,
                                                                   float value) const {
    for (const Adopted& a : nodes_) {
        if (a.node.get() != &node) continue;
        if (!a.like || !a.keyword || index < 1 || static_cast<std::size_t>(index) > std::strlen(a.keyword->letters))
            return nullptr;
        return a.like(index, value);
    }
    return nullptr;
}

// Finds the lags for a value by constructing a like node with it and reading what that one asked
// of its inputs, then asks the same on the real node. The answer is kept per index and value, so a
// sweep that returns to a value does not build the node again.
void SearchInterpreter::ask_lags_as_built(const Adopted& a, int index, float value) {
    if (!a.like) return;
    auto at = std::find_if(a.lags_at.begin(), a.lags_at.end(),
                           [index, value](const Adopted::Lags& l) { return l.index == index && l.value == value; });
    if (at == a.lags_at.end()) {
        NodePtr like = a.like(index, value);
        if (!like) return;
        a.lags_at.push_back({index, value, like->asked_lags()});
        // The iterator is fetched anew because push_back may have invalidated the old one.
        at = a.lags_at.end() - 1;
    }
    a.node->ask_lags(at->lags);
}

SequenceNetworkNode* SearchInterpreter::evaluate_program(std::shared_ptr<Stock> instrument) {
    Sexp atom = make_stock_atom(std::move(instrument));
    // The stock has to be bound before run(), since the program reads it through this variable
    // while it builds its nodes. The local atom keeps its reference until the function returns.
    bind_variable(base_stock_, atom.get());
    run();
    // Any sequence node is accepted here, a real sequence included, so a caller that needs a
    // Positioning has to test the type. The node stays owned by the interpreter.
    if (SequenceAtom* s = as_sequence_atom(program_value().get())) return s->node();
    message("Positioning return value expected");
    return nullptr;
}

// Converts the caller's string to upper case in place before the lookup. Null has two meanings: an
// unbound name, which writes a message, and a variable bound to something other than a sequence,
// which writes none.
SequenceNetworkNode* SearchInterpreter::find_node(std::string& name) {
    upcase(name);
    std::optional<SexpRef> value = lookup_variable(name);
    if (!value) {
        message_prefix() << "Node \"" << name << "\" not found\n";
        return nullptr;
    }
    if (SequenceAtom* s = as_sequence_atom(*value)) return s->node();
    return nullptr;
}

} // namespace sievescan
