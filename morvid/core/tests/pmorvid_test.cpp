/*
 * Tests the engine from price conversion up to whole runs. Prices become levels in steps, a turn
 * search and small trend rules read those levels, and a run leaves a state byte, flags and a text
 * for each bar. The small tests pin thresholds with hand-worked numbers, while the larger ones
 * compare the engine with a second, plainly written form of the same rules. Bars must be loaded
 * with Init before a run, a search or a text is asked for, and step parameters are set before Init
 * because it converts the prices.
 */
#include "core/engine/cmorvid.h"
#include "core/engine/pmorvid.h"
#include "core/engine/signal_texts.h"
#include "core/engine/tick_code.h"
#include "method_run.h"
#include "written_rules.h"

#include <platform/text_encoding.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <tuple>
#include <utility>

namespace {

using namespace morvid;
using morvid::test::run_method;
using morvid::test::SERIES_A;
using morvid::test::series_a_then;

// Reaches the engine's working fields: the search results, and the arrays for text cases.
class ProbedMorvid : public PMorvid {
public:
    using PMorvid::run_start_;
    using PMorvid::search_extreme_;
    using PMorvid::search_swing_;
    using PMorvid::search_swing_end_;
    // Overwrites a bar's result directly, so a text can be tested for states no price series has
    // to produce. There is no range check here: Init must already have loaded enough bars to cover
    // the index.
    void set_bar(int bar, std::uint8_t state_byte, std::uint32_t flags) {
        state_bytes_[static_cast<std::size_t>(bar)] = state_byte;
        flags_[static_cast<std::size_t>(bar)] = flags;
    }
};

// Returns the converted levels, or an empty vector when Init refuses the prices, so callers can
// test a refusal with empty(). The parameters go in before Init, which does the conversion with
// them.
std::vector<double> levels_of(const std::vector<double>& prices, int divisor, double upper, double lower, int ref) {
    PMorvid engine;
    engine.set_step_parameters(divisor, upper, lower, ref);
    if (!engine.Init(prices)) return {};
    auto levels = engine.GetLevels();
    return {levels.begin(), levels.end()};
}

// With all four parameters zero the step depends on the price band: 1 below 1000, 10 from 1000 and
// 100 from 10000. A move across a border is split there, so 990 to 1010 is 10 steps of 1 plus 1
// step of 10, giving 11, and 500 to 20000 is 500 + 900 + 100 = 1500.
TEST(LevelConversion, BandedCountsOneStepPerUnitOfEachBand) {
    struct Case {
        double from, to, steps;
    } cases[] = {
        {990, 1010, 11}, {9990, 10100, 2}, {500, 20000, 1500}, {20000, 500, -1500}, {1010, 990, -11},
        {999, 1000, 1},  {1000, 1010, 1},  {9999, 10000, 0.1}, {10000, 10100, 1},   {100, 110, 10},
    };
    for (const auto& c : cases) {
        // Only the difference of the two levels matters in these cases, which keeps them
        // independent of where bar 0 is placed.
        auto levels = levels_of({c.from, c.to}, 0, 0, 0, 0);
        ASSERT_EQ(levels.size(), 2u);
        EXPECT_NEAR(levels[1] - levels[0], c.steps, 1e-9) << c.from << " -> " << c.to;
    }
    // Bar 0 is placed at 10000 plus its own steps counted from a price of 0, here 100 steps of 1.
    EXPECT_EQ(levels_of({100}, 0, 0, 0, 0), std::vector<double>{10100});
}

TEST(LevelConversion, TwoStepsMeasureEachSideOfTheReferenceInItsOwnStep) {
    // The upper step is 10 and the lower step 1, with 1000 between them. Bar 0 lies below the
    // reference and gets 10000 + 990 / 1; the rise to 1010 is 10 / 1 + 10 / 10 = 11 steps, and the
    // way back must undo it exactly.
    auto levels = levels_of({990, 1010, 990}, 0, 10, 1, 1000);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_DOUBLE_EQ(levels[0], 10990);
    EXPECT_DOUBLE_EQ(levels[1] - levels[0], 11);
    EXPECT_DOUBLE_EQ(levels[2] - levels[1], -11);
    // Equal steps: every move is the price difference over the step, bar 0 from a price of 0.
    auto equal = levels_of({100, 130, 90}, 0, 2, 2, 100);
    // With a step of 2, bar 0 is 10000 + 100 / 2 = 10050, then +30 gives 15 steps up and -40 gives
    // 20 steps down.
    EXPECT_EQ(equal, (std::vector<double>{10050, 10065, 10045}));
    // Two-step prices that cross the reference need both steps.
    EXPECT_TRUE(levels_of({990, 1010}, 0, 0, 1, 1000).empty());
}

TEST(LevelConversion, VariableStepMeasuresMovesInNthsOfTheNewPrice) {
    // Bar 0 sits at 10000 whatever its price in this mode, since a step exists only relative to a
    // move's new price.
    EXPECT_EQ(levels_of({250}, 100, 0, 0, 0), std::vector<double>{10000});
    auto levels = levels_of({100, 110}, 100, 0, 0, 0);
    ASSERT_EQ(levels.size(), 2u);
    // The step is the new price over the divisor: 110 / 100 = 1.1, so a rise of 10 is 10 / 1.1
    // steps. The same move back would be measured with the step of the lower price and so would
    // not cancel out.
    EXPECT_DOUBLE_EQ(levels[1], 10000 + 10 / 1.1);
}

TEST(LevelConversion, InitRefusesBarsWithoutAPositivePrice) {
    // One engine is reused for the refused inputs on purpose: a failed Init must leave the bars
    // loaded before it in place.
    PMorvid engine;
    engine.set_step_parameters(100, 0, 0, 0);
    ASSERT_EQ(engine.Init(std::vector<double>{100, 101, 102}), 1);
    // Empty input, a zero in the middle, a zero on the last bar, a negative price and an infinite
    // one. One bad price refuses the whole series, wherever it stands.
    const std::vector<std::vector<double>> refused = {{}, {100, 0, 102}, {100, 101, 0}, {-5}, {100, INFINITY}};
    for (const auto& prices : refused) {
        EXPECT_EQ(engine.Init(prices), 0) << prices.size();
        EXPECT_EQ(engine.count(), 3); // the last good bars stay
    }
    // One marker byte for two prices: a marker list that is given has to cover the series,
    // otherwise Init refuses it.
    const unsigned char short_bytes[] = {100};
    EXPECT_EQ(engine.Init(std::vector<double>{100, 101}, short_bytes), 0);
    // Run on an engine that was never given bars reports 0 as well.
    PMorvid fresh;
    EXPECT_EQ(fresh.Run(), 0);
}

TEST(MethodRun, ExampleSeriesTurnsAddsAndTurnsBack) {
    // The high half of the state byte is the side (1 for 買, 2 for 売) and the low half the thirds
    // held, so 0x12 reads "2/3 買". Flags appear only on the bar where an event fires, while the
    // byte carries on. A first turn opens with one third; the repeated turn on the last bar opens
    // with two.
    struct Expect {
        int byte;
        std::uint32_t flags;
        const char* text;
    } expect[] = {
        {0x00, 0, "0/3 -- "},
        {0x00, 0, "0/3 -- "},
        {0x00, 0, "0/3 -- "},
        {0x00, 0, "0/3 -- "},
        {0x00, 0, "0/3 -- "},
        {0x00, 0, "0/3 -- "},
        {0x00, 0, "0/3 -- "},
        {0x00, 0, "0/3 -- "},
        {0x11, TURN_YO_NORMAL, "1/3 買 普通転換 (陽転)"},
        {0x11, 0, "1/3 買 "},
        {0x12, 0x4, "2/3 買 増玉 －Ⅰ　"},
        {0x13, 0x4, "3/3 買 増玉 －Ⅰ　"},
        {0x13, 0, "3/3 買 "},
        {0x13, 0, "3/3 買 "},
        {0x21, TURN_IN_NORMAL, "1/3 売 普通転換 (陰転)"},
        {0x21, 0, "1/3 売 "},
        {0x12, TURN_YO_AGAIN_NORMAL, "2/3 買 普通転換 (再陽転)"},
    };
    auto run = run_method(SERIES_A);
    ASSERT_EQ(run.result, 1);
    // Has to be an ASSERT, because the loop below indexes both lists by the same counter.
    ASSERT_EQ(run.bars.size(), std::size(expect));
    for (std::size_t i = 0; i < run.bars.size(); ++i) {
        EXPECT_EQ(run.bars[i].state_byte, expect[i].byte) << "bar " << i;
        EXPECT_EQ(run.bars[i].flags, expect[i].flags) << "bar " << i;
        EXPECT_EQ(run.bars[i].text, expect[i].text) << "bar " << i;
    }
    // Fixes the exact output bytes, whatever character set the compiler used for the literals in
    // the table. The array has no terminating zero, so its length is passed along.
    const unsigned char bar10[] = {0x32, 0x2F, 0x33, 0x20, 0x94, 0x83, 0x20, 0x91, 0x9D,
                                   0x8B, 0xCA, 0x20, 0x81, 0x7C, 0x87, 0x54, 0x81, 0x40};
    EXPECT_EQ(run.bars[10].text, std::string(reinterpret_cast<const char*>(bar10), sizeof bar10));
}

TEST(MethodRun, RulesOnTheirOwnBars) {
    // The first argument of series_a_then is the number of example bars kept, so 13 bars plus
    // three prices put the last price on bar 15. In the downward case the swing from 190 to 200 is
    // 10 and the fall from 200 to 179 is 21, just over twice that. The last two cases differ only
    // in the final price: 126 to 114 is a drop of 12 and adds, 126 to 113.5 is 12.5 and turns.
    struct Case {
        const char* name;
        std::vector<double> prices;
        int bar;
        int byte;
        std::uint32_t flags;
        const char* text;
    } cases[] = {
        {"close-out I after three growing moves", series_a_then(13, {125, 135, 146}), 15, 0x12, 0x10,
         "2/3 買 手仕舞い 　Ⅰ－"},
        {"42 rule after a big move", series_a_then(9, {250, 255, 260, 205}), 12, 0x21, TURN_IN_42,
         "1/3 売 42分転換 (陰転)"},
        {"first turn down",
         {200, 200, 200, 195, 190, 196, 200, 190, 179},
         8,
         0x21,
         TURN_IN_NORMAL,
         "1/3 売 普通転換 (陰転)"},
        {"counter-move of exactly twice the last adds", series_a_then(10, {119, 120, 126, 114}), 13, 0x13, 0x4,
         "3/3 買 増玉 －Ⅰ　"},
        {"counter-move of more than twice the last turns", series_a_then(10, {119, 120, 126, 113.5}), 13, 0x21,
         TURN_IN_NORMAL, "1/3 売 普通転換 (陰転)"},
    };
    for (const auto& c : cases) {
        auto run = run_method(c.prices);
        ASSERT_EQ(run.result, 1) << c.name;
        ASSERT_EQ(run.bars.size(), c.prices.size()) << c.name;
        const auto& bar = run.bars[static_cast<std::size_t>(c.bar)];
        EXPECT_EQ(bar.state_byte, c.byte) << c.name;
        EXPECT_EQ(bar.flags, c.flags) << c.name;
        EXPECT_EQ(bar.text, c.text) << c.name;
    }
}

TEST(MethodRun, FirstTurnComparesTolerantlyAndStrictlyAsTheRulesSay) {
    // With a step of 1, x - 100 is the swing and y - 100 the run that follows. A turn needs a
    // swing of at least 4 and a run of at least 12, both with a small tolerance, and a run
    // strictly more than twice the swing. So a swing of 6 needs more than 12: 112 fails and 112.5
    // passes. A swing of 5 with a run of 11.99999 passes on the tolerance alone.
    struct Case {
        double x, y;
        int byte;
        std::uint32_t flags;
    } cases[] = {
        {103.999995, 113, 0x11, TURN_YO_NORMAL}, // a swing of 3.999995 counts as 4
        {103.9999, 113, 0x00, 0},                // 3.9999 does not
        {106, 112, 0x00, 0},                     // a rise of exactly twice the swing
        {106, 112.5, 0x11, TURN_YO_NORMAL},
        {105, 111.99999, 0x11, TURN_YO_NORMAL}, // 12 steps within the tolerance
    };
    for (const auto& c : cases) {
        auto run = run_method({100, 100, 100, c.x, 100, c.y}, {}, morvid::test::fixed_step(1));
        ASSERT_EQ(run.result, 1);
        EXPECT_EQ(run.bars[5].state_byte, c.byte) << c.x << ", " << c.y;
        EXPECT_EQ(run.bars[5].flags, c.flags) << c.x << ", " << c.y;
    }
}

TEST(MethodRun, MarkedBarsRebaseTheMethod) {
    // Runs the example series with the ordinary marker 100 on each bar except the given one.
    auto marked = [](int bar, std::int32_t value) {
        std::vector<std::int32_t> markers(SERIES_A.size(), 100);
        markers[static_cast<std::size_t>(bar)] = value;
        return run_method(SERIES_A, markers);
    };
    auto plain = run_method(SERIES_A);
    // 356 (1:3.56) has the low byte of 100 and must still mark its bar.
    for (std::int32_t value : {0, 356, 200}) {
        auto run = marked(12, value);
        ASSERT_EQ(run.result, 1) << value;
        EXPECT_EQ(run.bars[12].state_byte, 0) << value;
        EXPECT_EQ(run.bars[12].text, "0/3 -- ") << value;
        // A marker affects its own bar and later ones; the results before it must equal those of
        // the unmarked run.
        for (int bar = 0; bar < 12; ++bar)
            EXPECT_EQ(run.bars[static_cast<std::size_t>(bar)].state_byte,
                      plain.bars[static_cast<std::size_t>(bar)].state_byte);
        // The state and thirds carry on; the counts start afresh, so no turn follows.
        for (int bar = 13; bar <= 16; ++bar) {
            // Bar 11 held 3/3 買 and the marked bar showed 0/3, so the position must come back from
            // somewhere other than the marked bar's own byte. Without the marker, bars 14 and 16
            // would turn.
            EXPECT_EQ(run.bars[static_cast<std::size_t>(bar)].state_byte, 0x13) << value << " bar " << bar;
            EXPECT_EQ(run.bars[static_cast<std::size_t>(bar)].text, "3/3 買 ") << value << " bar " << bar;
        }
    }
    // A turn search never reaches across a marked bar.
    auto early = marked(6, 150);
    // Unmarked, the first turn comes on bar 8. With bar 6 marked the search cannot reach the swing
    // it needs, so the first turn is the downward one on bar 14.
    for (int bar = 0; bar <= 13; ++bar)
        EXPECT_EQ(early.bars[static_cast<std::size_t>(bar)].state_byte, 0) << "bar " << bar;
    EXPECT_EQ(early.bars[14].state_byte, 0x21);
    EXPECT_EQ(early.bars[14].flags, TURN_IN_NORMAL);
    EXPECT_EQ(early.bars[16].state_byte, 0x12);
    EXPECT_EQ(early.bars[16].flags, TURN_YO_AGAIN_NORMAL);
    for (int bar : {0, 7, 16}) {
        // A list holding nothing but 100 must give the same bytes and flags as passing no list.
        auto ordinary = marked(bar, 100);
        for (std::size_t i = 0; i < SERIES_A.size(); ++i) {
            EXPECT_EQ(ordinary.bars[i].state_byte, plain.bars[i].state_byte);
            EXPECT_EQ(ordinary.bars[i].flags, plain.bars[i].flags);
        }
    }
}

TEST(TurnResolution, PlainTurnWinsOverARepeatedTurnOnTheSameBar) {
    // When a plain and a repeated turn fire together, the plain one stays. A repeated normal turn
    // still leaves its rule bit, so a plain 42 turn ends up with both rules. A repeated 42 turn
    // takes the 42 bit away with it, so together with a plain 42 turn only the side and the plain
    // mark remain. A repeated turn alone passes through unchanged, and two repeated ones merge
    // their rules.
    struct Case {
        std::uint32_t fired, resolved;
    } cases[] = {
        {TURN_IN_42 | TURN_IN_AGAIN_NORMAL, TURN_IN_42 | SIG_RULE_NORMAL},
        {TURN_IN_AGAIN_42 | TURN_IN_NORMAL, TURN_IN_NORMAL},
        {TURN_IN_AGAIN_42 | TURN_IN_42, SIG_TURN_IN | SIG_TURN_PLAIN},
        {TURN_IN_AGAIN_NORMAL, TURN_IN_AGAIN_NORMAL},
        {TURN_YO_AGAIN_42, TURN_YO_AGAIN_42},
        {TURN_YO_AGAIN_42 | TURN_YO_NORMAL, TURN_YO_NORMAL},
        {TURN_IN_AGAIN_42 | TURN_IN_AGAIN_NORMAL, TURN_IN_AGAIN_42 | SIG_RULE_NORMAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveTurn(c.fired), c.resolved) << std::hex << c.fired;
}

TEST(TurnSearch, FindsTheEarlierSwingAndStopsAtBarZeroAndMarks) {
    ProbedMorvid engine;
    // 100 100 105 110 105 100 120: the run from bar 5, the swing 110 down to 100 before it.
    ASSERT_EQ(engine.Init(std::vector<double>{100, 100, 105, 110, 105, 100, 120}), 1);
    // The first argument is the direction of the run, the second the bar it has reached. The
    // search succeeds although the run of 20 is exactly twice the swing of 10, which is too little
    // for a turn: it only measures, and the thresholds are applied separately.
    ASSERT_EQ(engine.TurnSearch(1, 6), 1);
    EXPECT_DOUBLE_EQ(engine.run_start_, 10100);
    EXPECT_DOUBLE_EQ(engine.search_swing_end_, 10110);
    EXPECT_DOUBLE_EQ(engine.search_swing_, 10);
    EXPECT_DOUBLE_EQ(engine.search_extreme_, 10100);
    // Bar 6 rises, so there is no downward run to start from.
    EXPECT_EQ(engine.TurnSearch(-1, 6), 0);
    // The same swing rising from bar 0 has no bar before it to end on.
    ASSERT_EQ(engine.Init(std::vector<double>{100, 105, 110, 105, 100, 120}), 1);
    EXPECT_EQ(engine.TurnSearch(1, 5), 0);
    // Mirror image downwards.
    ASSERT_EQ(engine.Init(std::vector<double>{200, 200, 195, 190, 195, 200, 180}), 1);
    ASSERT_EQ(engine.TurnSearch(-1, 6), 1);
    EXPECT_DOUBLE_EQ(engine.run_start_, 10200);
    EXPECT_DOUBLE_EQ(engine.search_swing_end_, 10190);
    EXPECT_DOUBLE_EQ(engine.search_swing_, 10);
    // A marked bar inside the earlier swing stops the search.
    const unsigned char bytes[] = {100, 100, 100, 0, 100, 100, 100};
    ASSERT_EQ(engine.Init(std::vector<double>{100, 100, 105, 110, 105, 100, 120}, bytes), 1);
    EXPECT_EQ(engine.TurnSearch(1, 6), 0);
}

TEST(SignalText, PrefixAndFirstEventByStateAndFlags) {
    // The result is 1 when an event is written after the prefix and 0 when the prefix stands
    // alone. Close-outs and additions put their mark in opposite columns, and the columns swap
    // with the side. With several events on a bar only one is written: a close-out at level 1
    // comes before level 2 and before an addition. A turn without a rule bit gets the word エラー.
    struct Case {
        std::uint8_t byte;
        std::uint32_t flags;
        const char* text;
        int result;
    } cases[] = {
        {0x00, 0, "0/3 -- ", 0},
        {0x22, 0, "2/3 売 ", 0},
        {0x21, TURN_IN_NORMAL, "1/3 売 普通転換 (陰転)", 1},
        {0x22, TURN_IN_AGAIN_NORMAL, "2/3 売 普通転換 (再陰転)", 1},
        {0x11, TURN_YO_42 | SIG_RULE_NORMAL, "1/3 買 同時転換 (陽転)", 1},
        {0x21, TURN_IN_42, "1/3 売 42分転換 (陰転)", 1},
        {0x21, SIG_TURN_IN | SIG_TURN_PLAIN, "1/3 売 エラー (陰転)", 1},
        {0x12, SIG_CLOSE_1, "2/3 買 手仕舞い 　Ⅰ－", 1},
        {0x22, SIG_CLOSE_1, "2/3 売 手仕舞い －Ⅰ　", 1},
        {0x11, SIG_CLOSE_2, "1/3 買 手仕舞い 　Ⅱ－", 1},
        {0x20, SIG_CLOSE_3, "0/3 売 手仕舞い －Ⅲ　", 1},
        {0x12, SIG_ADD, "2/3 買 増玉 －Ⅰ　", 1},
        {0x23, SIG_ADD, "3/3 売 増玉 　Ⅰ－", 1},
        {0x12, SIG_CLOSE_2 | SIG_CLOSE_1 | SIG_ADD, "2/3 買 手仕舞い 　Ⅰ－", 1},
    };
    // A single loaded bar is enough, as each case overwrites bar 0 before asking for its text.
    ProbedMorvid engine;
    ASSERT_EQ(engine.Init(std::vector<double>{100}), 1);
    for (const auto& c : cases) {
        engine.set_bar(0, c.byte, c.flags);
        // Starts with other content, so the check also shows that the text is replaced and not
        // appended to, even when the result is 0.
        std::string text = "old";
        EXPECT_EQ(engine.GetSignalText(0, text), c.result) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

// Every piece against its text in UTF-8, converted here rather than by the compiler.
TEST(SignalText, PiecesAreCodePage932ByteForByte) {
    // u8 literals are UTF-8 under any compiler settings, which makes them a fixed source for the
    // comparison. The cast is needed because char8_t is a type of its own.
    auto cp932 = [](const char8_t* utf8) { return platform::text::utf8_to_cp932(reinterpret_cast<const char*>(utf8)); };
    const SignalTextPieces& t = SIGNAL_TEXTS;
    struct Case {
        const char* piece;
        const char8_t* utf8;
    } cases[] = {
        {t.prefix_format, u8"%d/3 %s "},
        {t.side[0], u8"--"},
        {t.side[1], u8"買"},
        {t.side[2], u8"売"},
        {t.event_format, u8"%s %s"},
        {t.close_word, u8"手仕舞い"},
        {t.add_word, u8"増玉"},
        {t.marks_first[0], u8"－Ⅰ　"},
        {t.marks_first[1], u8"－Ⅱ　"},
        {t.marks_first[2], u8"－Ⅲ　"},
        {t.marks_second[0], u8"　Ⅰ－"},
        {t.marks_second[1], u8"　Ⅱ－"},
        {t.marks_second[2], u8"　Ⅲ－"},
        {t.turn_format, u8"%s (%s%s)"},
        {t.turn_format_futures, u8"%s (%s)"},
        {t.turn_words[0], u8"陽転"},
        {t.turn_words[1], u8"陰転"},
        {t.repeat_word, u8"再"},
        {t.repeated_turn_words[0], u8"再陽転"},
        {t.repeated_turn_words[1], u8"再陰転"},
        {t.rule_words[0], u8"エラー"},
        {t.rule_words[1], u8"普通転換"},
        {t.rule_words[2], u8"42分転換"},
        {t.rule_words[3], u8"同時転換"},
        {t.roll_texts[0], u8"限月交代 Ⅰ "},
        {t.roll_texts[1], u8"限月交代 Ⅱ "},
        {t.roll_texts[2], u8"限月交代 Ⅲ "},
        {t.futures_close_texts[0], u8"手仕舞い 　Ⅰ－"},
        {t.futures_close_texts[1], u8"手仕舞い －Ⅰ　"},
        {t.futures_close_texts[2], u8"手仕舞い 　Ⅱ－"},
        {t.futures_close_texts[3], u8"手仕舞い －Ⅱ　"},
        {t.futures_close_texts[4], u8"手仕舞い 　Ⅲ－"},
        {t.futures_close_texts[5], u8"手仕舞い －Ⅲ　"},
        {t.futures_add_texts[0], u8"増玉 －Ⅰ　"},
        {t.futures_add_texts[1], u8"増玉 　Ⅰ－"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.piece, cp932(c.utf8)) << reinterpret_cast<const char*>(c.utf8);
    // Two pieces are also compared with raw bytes, so a mistake in the converter cannot hide one
    // in the table. With both rule bits set, RuleWord gives the word for a simultaneous turn.
    EXPECT_EQ(std::string(t.marks_first[1]), "\x81\x7C\x87\x55\x81\x40");
    EXPECT_EQ(std::string(t.marks_second[2]), "\x81\x40\x87\x56\x81\x7C");
    EXPECT_STREQ(RuleWord(SIG_RULE_42 | SIG_RULE_NORMAL), t.rule_words[3]);
    EXPECT_STREQ(RuleWord(SIG_RULE_NORMAL), t.rule_words[1]);
}

// Random walks, some with re-base bars, in whole steps and in fractions of a step, through the
// engine and through the rules as written: every bar's state byte and flags agree. Between
// them the walks fire every rule.
TEST(MethodRun, RandomWalksFollowTheRulesAsWritten) {
    // The fixed seed and the standard's exact definition of mt19937 repeat the same draws on each
    // run. Adding, removing or reordering a draw changes all the walks after it.
    std::mt19937 random(34);
    std::uint32_t fired = 0;
    for (int series = 0; series < 300; ++series) {
        const int swing = static_cast<int>(std::array<int, 3>{6, 15, 30}[random() % 3]);
        std::vector<double> prices{500};
        std::vector<std::int32_t> markers{100};
        // Lengths run from 1 to 400, so a series of a single bar can occur too.
        const int length = 1 + static_cast<int>(random() % 400);
        for (int i = 1; i < length; ++i) {
            // Whole moves from -swing to +swing. The remainder is unsigned and must become an int
            // before the subtraction, or a downward move would wrap round to a huge number.
            const double move = static_cast<double>(static_cast<int>(random() % (2 * swing + 1)) - swing);
            // Stays at 1 or above because Init refuses a series with a price that is not positive.
            prices.push_back(std::max(1.0, prices.back() + move));
            markers.push_back(random() % 80 == 0 ? 150 : 100);
        }
        PKizami record;
        record.kind = static_cast<int>(random() % 3);
        record.steps = {TextToTick(random() % 2 ? "1" : "1/3")};
        record.value = 50;
        // A new runner for each series, so that no state carries over from the walk before.
        CMorvid runner;
        ASSERT_EQ(runner.CalcMorvid(record, prices, markers), 1);
        // The written rules get the engine's own levels, so this test compares decisions only;
        // price conversion has its own tests above.
        const auto levels = runner.engine().GetLevels();
        std::vector<int> marks;
        for (std::int32_t marker : markers)
            marks.push_back(marker != 100);
        const auto written = test::WrittenRules::Run({levels.begin(), levels.end()}, marks);
        for (int bar = 0; bar < runner.count(); ++bar) {
            const auto& expected = written[static_cast<std::size_t>(bar)];
            // Stops at the first difference. Later bars build on the state of earlier ones, so
            // further mismatches would only repeat it.
            ASSERT_EQ(runner.engine().GetStateByte(bar), expected.state_byte) << "series " << series << " bar " << bar;
            ASSERT_EQ(runner.engine().GetFlags(bar), expected.flags) << "series " << series << " bar " << bar;
            fired |= expected.flags;
        }
    }
    // Agreement means little for a rule that never fires. This fails if a change to the seed,
    // lengths or move sizes leaves one of these bits untouched by all 300 walks.
    for (std::uint32_t rule : {SIG_TURN_YO, SIG_TURN_IN, SIG_ADD, SIG_CLOSE_1, SIG_CLOSE_2, SIG_CLOSE_3, SIG_AGAIN,
                               SIG_RULE_42, SIG_AGAIN_42, SIG_RULE_NORMAL})
        EXPECT_NE(fired & rule, 0u) << std::hex << rule;
}

// The counter-move step of a bar known to move with the trend leaves the tracking as the general
// step does, on both sides: with and without an open counter-move, one that counts and one that
// does not, the 42 watch's spending, candidates none, behind and ahead of the bar, and moves down
// to a sliver within the rules' tolerance.
TEST(TrendPieces, CounterMoveOnATrendMoveIsTheGeneralStep) {
    // Copies the fields into a tuple so two trackings can be compared with exact equality. A field
    // added to TrendTracking has to be listed here too, or a difference in it goes unnoticed.
    auto fields = [](const TrendTracking& t) {
        return std::tuple(t.add_reference_, t.in_counter_move_, t.counter_start_, t.last_counter_depth_,
                          t.last_counter_end_, t.again_normal_candidate_, t.again42_candidate_, t.again42_watch_,
                          t.first_extreme_on_bar_, t.prev_, t.cur_, t.extreme_, t.state_);
    };
    for (double s : {1.0, -1.0})
        for (double move : {1e-7, 0.5, 7.0})
            for (int open : {0, 1})
                for (double depth : {2.0, 4.0, 9.0})
                    for (int first_extreme : {0, 1})
                        for (int watch : {0, 1})
                            for (double candidate : {0.0, -3.0, 2.0}) {
                                TrendTracking t;
                                t.state_ = s > 0 ? STATE_YO : STATE_IN;
                                t.prev_ = 1000;
                                // Multiplying by s turns one setup into both sides. The move is
                                // positive in the trend's direction, which is the precondition of
                                // TrackCounterMoveOnTrendMove.
                                t.cur_ = 1000 + s * move;
                                t.in_counter_move_ = open;
                                // An open counter-move has come from here back to prev_ at 1000,
                                // so its depth is 2, 4 or 9 steps. The value is set even when none
                                // is open, to show that both steps then treat it alike.
                                t.counter_start_ = 1000 + s * depth;
                                t.first_extreme_on_bar_ = first_extreme;
                                t.again42_watch_ = watch;
                                // 0: none; else behind cur (it follows) or ahead of it (it stays).
                                t.again_normal_candidate_ = candidate == 0 ? 0 : t.cur_ + s * candidate;
                                // The sign is opposite to the one used for the normal candidate,
                                // so each nonzero case has one candidate behind cur_ and the other
                                // ahead of it.
                                t.again42_candidate_ = candidate == 0 ? 0 : t.cur_ - s * candidate;
                                t.add_reference_ = t.cur_ + s * candidate;
                                // Both copies start from the same state, since each call changes
                                // its tracking in place.
                                TrendTracking general = t, known = t;
                                general.TrackCounterMove(s);
                                known.TrackCounterMoveOnTrendMove(s);
                                EXPECT_EQ(fields(known), fields(general))
                                    << "side " << s << ", move " << move << ", open " << open << ", depth " << depth
                                    << ", first extreme " << first_extreme << ", watch " << watch << ", candidate "
                                    << candidate;
                            }
}

// The close-out level against the rule as written: no trend run, the newest move not the largest
// or not 3 steps beyond the other two give none; else the sizes all three moves reach. On both
// sides, with every move and the newest level at, within and just outside the tolerance of each
// threshold.
TEST(TrendPieces, CloseOutLevelIsTheRuleAsWritten) {
    // Index 0 is the newest entry in both arrays. Multiplying by s makes "further along the trend"
    // mean larger on either side, so one max finds the edge. Comparing the moves is strict, while
    // the distances and sizes use the tolerance. For example, moves 40, 19, 27 with levels 1027,
    // 1019, 1000 and s = 1: 1027 passes 1019 + 3, 40 is the largest, 19 misses 27 but reaches 18,
    // so the level is 2.
    auto written = [](double s, const double(&moves)[3], const double(&levels)[3], int trendRun) {
        const double edge = std::max(s * levels[1], s * levels[2]);
        if (trendRun == 0 || !at_least(s * levels[0], edge + 3) || !(moves[0] > moves[1]) || !(moves[0] > moves[2]))
            return 0;
        // Goes from the largest size down, so the first one that all three moves reach is the
        // highest level.
        for (const auto& [size, level] : {std::pair(27.0, 3), std::pair(18.0, 2), std::pair(9.0, 1)})
            if (at_least(moves[0], size) && at_least(moves[1], size) && at_least(moves[2], size)) return level;
        return 0;
    };
    // Around each threshold, 5e-6 short still counts as reaching it and 2e-5 short does not: 18 -
    // 5e-6 can give level 2, 18 - 2e-5 at most level 1.
    const double sizes[] = {0, 4, 9 - 2e-5, 9 - 5e-6, 9, 12, 18 - 2e-5, 18 - 5e-6, 19, 27 - 2e-5, 27 - 5e-6, 27, 31};
    // Records which results occurred, so a sweep that yields only 0 cannot pass.
    bool met[4] = {};
    for (double s : {1.0, -1.0})
        for (int run : {0, 1})
            for (double older : sizes)
                for (double oldest : sizes)
                    for (double newest : {older, older + 1e-6, older + 3, oldest + 2, 40.0})
                        for (double beyond : {3 - 2e-5, 3 - 5e-6, 3.0, 8.0}) {
                            // Moves and levels are chosen separately and need not fit one price
                            // path, which lets each threshold be tried on its own.
                            const double moves[3] = {newest, older, oldest};
                            // The older levels in either order, the newest `beyond` past the further one.
                            const double levels[3] = {1000 + s * (older + beyond), 1000 + s * older, 1000};
                            const int expected = written(s, moves, levels, run);
                            ASSERT_EQ(rules::CloseOutLevel(s, moves, levels, run), expected)
                                << "side " << s << ", run " << run << ", moves " << newest << " " << older << " "
                                << oldest << ", beyond " << beyond;
                            // Exchanges the two older levels but not the moves: the edge must be
                            // the further of the two, whichever comes first.
                            const double swapped[3] = {levels[0], levels[2], levels[1]};
                            ASSERT_EQ(rules::CloseOutLevel(s, moves, swapped, run), written(s, moves, swapped, run));
                            met[expected] = true;
                        }
    for (int level = 0; level < 4; ++level)
        EXPECT_TRUE(met[level]) << "level " << level;
}

} // namespace
