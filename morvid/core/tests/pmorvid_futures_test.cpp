/*
 * Checks the engine that joins successive futures contracts into one series of bars and one
 * position. Setup turns the contracts into a bar table, with the followed contract in slot 1 and,
 * until the roll date, the one being left in slot 2; Run then needs step parameters to derive
 * levels, and its sub-engines' turns, close-outs and adds are merged into one state. The tests
 * follow that path: roll date, set-up, levels, whole runs and texts, then the merge and the
 * sub-engine search with hand-set fields. The last ones compare the bar table with a plain second
 * implementation over generated contracts.
 */
#include "core/engine/cmorvid.h"
#include "core/engine/pmorvid_futures.h"
#include "core/engine/roll_date.h"
#include "core/engine/signal_flags.h"
#include "futures_market.h"
#include "method_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <span>

namespace {

using namespace morvid;
using namespace morvid::test;

// Reaches the merge of the sub-engines and the bar table.
class ProbedFutures : public PMorvidFutures {
public:
    using PMorvid::state_;
    using PMorvid::state_bytes_;
    using PMorvid::thirds_;
    using PMorvidFutures::ApplyAdds;
    using PMorvidFutures::ApplyCloseOuts;
    using PMorvidFutures::bars_;
    using PMorvidFutures::current_;
    using PMorvidFutures::MergeTurns;
    using PMorvidFutures::outgoing_;
    using PMorvidFutures::roll_active_;
    using PMorvidFutures::subs_;

    // Current sub-engine 1; outgoing 0 while a roll runs.
    void roll(bool active) {
        // Setting these by hand lets the merge methods be called without Setup or Run, on
        // sub-engines filled in by the test. An outgoing index of -1 means that no contract is
        // being left.
        current_ = 1;
        outgoing_ = active ? 0 : -1;
        roll_active_ = active ? 1 : 0;
    }
};

// Day 0 makes the code stand for a contract month instead of a date. A code holds the year since
// 1900, the month and the day in one byte apiece, so 0x69030F is 105, 3, 15: March 15, 2005.
const std::int32_t APRIL = day_code(5, 4, 0);
const std::int32_t MAY = day_code(5, 5, 0);

// Runs the engine with level = close (a fixed step of 1).
int run_fixed(PMorvidFutures& engine, const FakeMarket& market, const FuturesParameters& params) {
    // The step parameters go in between Setup and Run, since Run computes the levels from them. A
    // refused set-up gives 0, the same result as a failed run, so callers test for 1.
    if (!engine.Setup(params, market.months(), market.loader())) return 0;
    engine.set_step_parameters(0, 0, 1, 0);
    return engine.Run();
}

// Cycle 0 accepts any month, 1 the odd and 2 the even ones. From March 20 with day 15 and cycle 1,
// March 15 has passed and April is even, so May 15 results. A month too short for the day is
// skipped: day 29 from February 10 gives February 29 in 2008 but March 29 in 2007, and day 31 in
// even months has to wait until August. An invalid day, cycle or first date gives 0.
TEST(RollDate, FirstMatchingDayCappedAtTheOlderContractsLastDay) {
    // Later than the dates expected below, so the cap at the older contract's last day stays out
    // of play except in the case that sets March 14 and gets it back instead of the 15th.
    const std::int32_t far = day_code(9, 12, 31);
    struct Case {
        std::int32_t first, older_last;
        int day, cycle;
        std::int32_t expected;
    } cases[] = {
        {day_code(5, 3, 10), far, 15, 0, 0x69030F},
        {day_code(5, 3, 10), far, 15, 1, 0x69030F},
        {day_code(5, 3, 10), far, 15, 2, 0x69040F},
        {day_code(5, 3, 20), far, 15, 1, day_code(5, 5, 15)},
        {day_code(8, 2, 10), far, 29, 0, 0x6C021D},
        {day_code(7, 2, 10), far, 29, 0, day_code(7, 3, 29)},
        {day_code(7, 2, 10), far, 31, 2, day_code(7, 8, 31)},
        {day_code(5, 12, 20), far, 15, 0, day_code(6, 1, 15)},
        {day_code(5, 3, 10), day_code(5, 3, 14), 15, 0, day_code(5, 3, 14)},
        {day_code(5, 3, 10), far, 0, 0, 0},
        {day_code(5, 3, 10), far, 32, 0, 0},
        {day_code(5, 3, 10), far, 15, 3, 0},
        {day_code(5, 3, 10), far, 15, 255, 0},
        {day_code(5, 2, 30), far, 15, 0, 0},
    };
    // The start date is printed in hexadecimal because its bytes can then be read as year, month
    // and day.
    for (const auto& c : cases)
        EXPECT_EQ(RollDate(c.first, c.older_last, c.day, c.cycle), c.expected)
            << std::hex << c.first << " " << std::dec << c.day << "/" << c.cycle;
}

TEST(FuturesSetup, RefusesAnInvalidRollRuleBeforeLoading) {
    int loads = 0;
    // What it returns hardly matters; the count shows whether Setup asked for any days before it
    // rejected the rule.
    ContractLoader counting = [&](std::int32_t, std::vector<std::int32_t>&, std::vector<ContractDay>&) {
        ++loads;
        return 0;
    };
    const std::int32_t months[] = {APRIL, MAY};
    for (auto params : {roll_rule(0, 0), roll_rule(32, 1), roll_rule(15, 3)}) {
        PMorvidFutures engine;
        EXPECT_EQ(engine.Setup(params, months, counting), 0);
        EXPECT_EQ(engine.count(), 0);
    }
    EXPECT_EQ(loads, 0);
}

// A 04/01-04/20 and B 04/10-04/30, rolled on the 15th.
FakeMarket overlapping_market() {
    // Closes rise by one a day, so a close identifies both contract and day: on April d the first
    // contract closes at 99 + d and the second at 140 + d. The checks on the slots rely on this.
    FakeMarket market;
    std::vector<double> a, b;
    for (int i = 0; i < 20; ++i)
        a.push_back(100 + i);
    for (int i = 0; i < 21; ++i)
        b.push_back(150 + i);
    market.contracts = {contract(APRIL, day_code(5, 4, 1), a), contract(MAY, day_code(5, 4, 10), b)};
    return market;
}

TEST(FuturesSetup, MergesContractsIntoSlotsUntilTheRollDate) {
    FakeMarket market = overlapping_market();
    PMorvidFutures engine;
    ASSERT_EQ(engine.Setup(roll_rule(15, 0), market.months(), market.loader()), 1);
    const auto& bars = engine.bars();
    ASSERT_EQ(bars.size(), 30u);
    // The newer contract takes slot 1 from its first day, the 10th, while the older one moves to
    // slot 2 up to and including the roll date, the 15th. The older days of 04/16 to 04/20 are
    // dropped. The roll flag is set on the 16th, the first bar without a slot 2.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        EXPECT_EQ(bars[i].date, day_code(5, 4, day));
        EXPECT_EQ(bars[i].contract1, day < 10 ? 0 : 1) << day;
        EXPECT_EQ(bars[i].day1.close, day < 10 ? 99 + day : 140 + day) << day;
        const bool overlap = day >= 10 && day <= 15;
        EXPECT_EQ(bars[i].contract2, overlap ? 0 : -1) << day;
        EXPECT_EQ(bars[i].day2.close, overlap ? 99 + day : 0) << day;
        EXPECT_EQ(bars[i].roll_flag, day == 16 ? 1 : 0) << day;
    }

    // A contract the loader reports empty, or whose days have no close, leaves no trace.
    FakeMarket with_empty = market;
    // Its month, June, stands before May in the list and March stands after April. Both would put
    // the chain out of order if a contract without usable days took part in that check.
    FakeContract no_close = contract(day_code(5, 6, 0), day_code(5, 4, 12), flat(5, 0));
    with_empty.contracts = {market.contracts[0], contract(day_code(5, 3, 0), day_code(5, 4, 5), {}), no_close,
                            market.contracts[1]};
    PMorvidFutures other;
    ASSERT_EQ(other.Setup(roll_rule(15, 0), with_empty.months(), with_empty.loader()), 1);
    ASSERT_EQ(other.bars().size(), bars.size());
    // The contract numbers are left out of the comparison: they are positions in the list of
    // months, where May is now 3 instead of 1.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(other.bars()[i].day1.close, bars[i].day1.close);
        EXPECT_EQ(other.bars()[i].day2.close, bars[i].day2.close);
        EXPECT_EQ(other.bars()[i].roll_flag, bars[i].roll_flag);
    }
}

TEST(FuturesSetup, AChainOutOfDateOrderIsRefusedNotCut) {
    const FakeMarket market = overlapping_market();
    const FakeContract& april = market.contracts[0];
    const FakeContract& may = market.contracts[1];
    // Runs four days past May's last day, 04/30, which makes 34 bars. The next 15th would fall in
    // May, so the roll is capped at 04/30, and the overlap of 04/25 to 04/30 adds 6 bars to the 6
    // of the first roll.
    const FakeContract june = contract(day_code(5, 6, 0), day_code(5, 4, 25), flat(10, 170));
    struct Case {
        const char* name;
        std::vector<FakeContract> chain;
        int result;
        std::size_t bars; // when set up
        int overlap;      // bars with a contract being left
    } cases[] = {
        {"in order", {april, may, june}, 1, 34, 12},
        {"the newer month first", {may, april}, 0, 0, 0},
        {"an older month last", {april, june, may}, 0, 0, 0},
        {"a month listed twice running", {april, april, may, may}, 1, 30, 6},
    };
    // A month repeated directly after itself is skipped, leaving 30 bars and 6 overlapping ones as
    // if it were listed once. A month older than the one before it refuses the whole chain, even
    // when, as in the third case, the contracts ahead of it are in order.
    for (const Case& c : cases) {
        FakeMarket chain;
        chain.contracts = c.chain;
        PMorvidFutures engine;
        EXPECT_EQ(engine.Setup(roll_rule(15, 0), chain.months(), chain.loader()), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(engine.bars().size(), c.bars) << c.name;
            EXPECT_EQ(engine.bars().front().date, day_code(5, 4, 1)) << c.name;
            const auto overlap = std::count_if(engine.bars().begin(), engine.bars().end(),
                                               [](const FuturesBar& bar) { return bar.day2.has_data(); });
            EXPECT_EQ(overlap, c.overlap) << c.name;
        }
    }

    // Through the runner the refusal is a failed set-up, as the documents report it.
    FakeMarket reversed;
    reversed.contracts = {may, april};
    CMorvid runner;
    runner.UseFuturesEngine();
    std::vector<ledra::Date> months = {DateOfCode(day_code(5, 5, 1)), DateOfCode(day_code(5, 4, 1))};
    // Looks a contract up by month, so the order of the market's own list has no effect; the
    // chain's order comes from the months vector alone. The dates there carry day 1, hence the
    // rebuilt code with day 0 for the comparison.
    MorvidLoader loader = [&reversed](ledra::Date month, ContractDays& days) {
        for (const FakeContract& c : reversed.contracts) {
            if (c.month != DateCode(month.year(), month.month(), 0)) continue;
            for (std::size_t i = 0; i < c.dates.size(); ++i) {
                days.dates.push_back(DateOfCode(c.dates[i]));
                days.open.push_back(c.days[i].open);
                days.high.push_back(c.days[i].high);
                days.low.push_back(c.days[i].low);
                days.close.push_back(c.days[i].close);
            }
            return 1;
        }
        return 0;
    };
    PKizami record;
    record.kind = KIZAMI_FIXED;
    record.steps = {1};
    EXPECT_EQ(runner.SetMorvidParam(record, roll_rule(15, 0), months, loader), 0);
    // Reversing the months is enough to mend the chain, and the same runner accepts it after its
    // failed set-up.
    std::reverse(months.begin(), months.end());
    EXPECT_EQ(runner.SetMorvidParam(record, roll_rule(15, 0), months, loader), 1);
    EXPECT_EQ(runner.count(), 30);
}

TEST(FuturesLevels, FixedStepAndVariableStepPerSlot) {
    FakeMarket market = overlapping_market();
    PMorvidFutures fixed;
    ASSERT_EQ(run_fixed(fixed, market, roll_rule(15, 0)), 1);
    // With a step of 1 the level equals the close. Slot index 0 is the followed contract and 1 the
    // one being left, whose level is 0 on bars that have none. The level without a slot is that of
    // the followed contract.
    for (int bar = 0; bar < fixed.count(); ++bar) {
        const FuturesBar& b = fixed.bars()[static_cast<std::size_t>(bar)];
        EXPECT_EQ(fixed.GetSlotLevel(bar, 0), b.day1.close);
        EXPECT_EQ(fixed.GetSlotLevel(bar, 1), b.day2.close);
        EXPECT_EQ(fixed.GetLevel(bar), b.day1.close);
    }
    EXPECT_TRUE(fixed.GetLevels().empty());
    EXPECT_TRUE(fixed.GetFlagArray().empty());

    PMorvidFutures variable;
    ASSERT_EQ(variable.Setup(roll_rule(15, 0), market.months(), market.loader()), 1);
    // The first argument is a divisor: the step is the day's close / 100, so a level moves by the
    // change in close divided by that day's own step.
    variable.set_step_parameters(100, 0, 0, 0);
    ASSERT_EQ(variable.Run(), 1);
    // 04/09 is bar 8, the last bar before the roll begins on 04/10.
    const double before = variable.GetSlotLevel(8, 0);
    // The contract that enters starts at 10000, while the one being left continues its own series
    // across the change of slot. On 04/10 it goes from 108 to 109, which adds 1 / 1.09 to the
    // level it had in slot 1 the day before.
    EXPECT_DOUBLE_EQ(variable.GetSlotLevel(9, 0), 10000);
    EXPECT_DOUBLE_EQ(variable.GetSlotLevel(9, 1), before + (109.0 - 108.0) / (109.0 / 100));
    EXPECT_DOUBLE_EQ(variable.GetSlotLevel(10, 1), variable.GetSlotLevel(9, 1) + (110.0 - 109.0) / (110.0 / 100));
    EXPECT_DOUBLE_EQ(variable.GetSlotLevel(10, 0), 10000 + (151.0 - 150.0) / (151.0 / 100));
    // Bar 15 is 04/16, the day after the roll date, when slot 2 is empty.
    EXPECT_EQ(variable.GetSlotLevel(15, 1), 0);

    // Without a divisor a step of 0 gives no levels.
    PMorvidFutures stepless;
    ASSERT_EQ(stepless.Setup(roll_rule(15, 0), market.months(), market.loader()), 1);
    stepless.set_step_parameters(0, 0, 0, 0);
    EXPECT_EQ(stepless.Run(), 0);
    PMorvidFutures empty;
    // Run without a set-up has no bars and fails as well.
    EXPECT_EQ(empty.Run(), 0);
}

TEST(FuturesRun, OneContractFollowsTheEngine) {
    FakeMarket market;
    market.contracts = {contract(APRIL, day_code(5, 4, 1), SERIES_A)};
    PMorvidFutures engine;
    ASSERT_EQ(run_fixed(engine, market, roll_rule(15, 1)), 1);
    // The plain engine works on levels of 10000 + price and the futures engine on the price
    // itself. The moves between bars are the same, so turns, thirds and texts must agree although
    // the levels do not.
    const MethodRun plain = run_method(SERIES_A);
    ASSERT_EQ(engine.count(), static_cast<int>(plain.bars.size()));
    for (int bar : {8, 10, 11, 14, 16}) {
        const auto& expected = plain.bars[static_cast<std::size_t>(bar)];
        std::string text;
        EXPECT_EQ(engine.GetSignalText(bar, text), 1);
        EXPECT_EQ(engine.GetStateByte(bar), expected.state_byte) << bar;
        EXPECT_EQ(text, expected.text) << bar;
        // The futures engine marks a repeated normal turn with one more bit, which the plain
        // engine's flags lack. It is masked out here and checked by itself on bar 16.
        EXPECT_EQ(engine.GetFlags(bar) & ~SIG_FUTURES_AGAIN_NORMAL, expected.flags) << bar;
    }
    EXPECT_EQ(engine.GetFlags(16), TURN_YO_AGAIN_NORMAL | SIG_FUTURES_AGAIN_NORMAL);
    // The position is signed: thirds bought count up from 0, thirds sold count down.
    EXPECT_EQ(engine.bars()[16].position, 2);
    EXPECT_EQ(engine.bars()[14].position, -1);
}

TEST(FuturesRun, ATurnOfTheContractBeingLeftTurnsThePosition) {
    // A falls to 85 on 04/15 while B, flat, has taken over since 04/13.
    FakeMarket market;
    // The older contract has 15 prices of the series and five days at 90, so it lasts until 04/20,
    // the roll date. Bar 14, 04/15, thus lies within the overlap of 04/13 to 04/20.
    market.contracts = {contract(APRIL, day_code(5, 4, 1), series_a_then(15, flat(5, 90))),
                        contract(MAY, day_code(5, 4, 13), flat(18, 200))};
    PMorvidFutures engine;
    ASSERT_EQ(run_fixed(engine, market, roll_rule(20, 0)), 1);
    ASSERT_EQ(engine.bars()[14].contract2, 0);
    // The flat new contract has no move to turn on, so the turn to one third sold can come only
    // from slot 2. It is a plain turn, without the repeat bit.
    EXPECT_EQ(engine.GetStateByte(14), 0x21);
    EXPECT_EQ(engine.GetFlags(14), TURN_IN_NORMAL);
}

// A: series A on 04/01-04/17, then 130; B: 130 from 04/20.
FakeMarket roll_text_market(std::size_t bDays) {
    FakeMarket market;
    // The older contract ends on 04/25, after the roll date used by the callers. The number of
    // days of the newer one decides whether a bar follows the roll on 04/22: 11 days reach 04/30,
    // 3 days end on the roll date itself.
    market.contracts = {contract(APRIL, day_code(5, 4, 1), series_a_then(17, flat(8, 130))),
                        contract(MAY, day_code(5, 4, 20), flat(bDays, 130))};
    return market;
}

TEST(FuturesSignalText, TheRollDateNamesTheThirdsRolled) {
    FakeMarket market = roll_text_market(11);
    ProbedFutures engine;
    ASSERT_EQ(run_fixed(engine, market, roll_rule(22, 0)), 1);
    std::string text;
    // 04/22 is bar 21.
    EXPECT_EQ(engine.GetSignalText(21, text), 1);
    // The roll text belongs to the roll date, but the roll flag is on the bar after it. The text
    // of a bar therefore depends on whether a next bar completes the roll.
    EXPECT_EQ(text, "2/3 買 限月交代 Ⅱ ");
    EXPECT_EQ(engine.GetSignalText(22, text), 1);
    EXPECT_EQ(text, "2/3 買 ");
    EXPECT_EQ(engine.bars()[22].roll_flag, 1);

    // A count no roll text names.
    engine.bars_[21].position = 4;
    EXPECT_EQ(engine.GetSignalText(21, text), 0);
    EXPECT_EQ(text, "2/3 買 ");

    // A roll date on the last bar shows no roll.
    FakeMarket short_market = roll_text_market(3);
    PMorvidFutures last;
    ASSERT_EQ(run_fixed(last, short_market, roll_rule(22, 0)), 1);
    ASSERT_EQ(last.count(), 22);
    EXPECT_EQ(last.GetSignalText(21, text), 1);
    EXPECT_EQ(text, "2/3 買 ");
}

TEST(FuturesSignalText, EventsInTheFuturesWords) {
    FakeMarket market;
    // Three flat days raise no event of their own, so the text of bar 2 depends on the flags and
    // state byte written into it below.
    market.contracts = {contract(APRIL, day_code(5, 4, 1), flat(3, 100))};
    ProbedFutures engine;
    ASSERT_EQ(run_fixed(engine, market, roll_rule(15, 0)), 1);
    struct Case {
        std::uint8_t state_byte;
        std::uint32_t flags;
        const char* text;
    } cases[] = {
        {0x00, 0, "0/3 -- "},
        {0x12, SIG_CLOSE_1, "2/3 買 手仕舞い 　Ⅰ－"},
        {0x22, SIG_CLOSE_1, "2/3 売 手仕舞い －Ⅰ　"},
        {0x11, SIG_CLOSE_2, "1/3 買 手仕舞い 　Ⅱ－"},
        {0x20, SIG_CLOSE_3, "0/3 売 手仕舞い －Ⅲ　"},
        {0x12, SIG_ADD, "2/3 買 増玉 －Ⅰ　"},
        {0x23, SIG_ADD, "3/3 売 増玉 　Ⅰ－"},
        {0x21, TURN_IN_NORMAL, "1/3 売 普通転換 (陰転)"},
        {0x12, TURN_YO_AGAIN_NORMAL | SIG_FUTURES_AGAIN_NORMAL, "2/3 買 普通転換 (再陽転)"},
        {0x22, TURN_IN_AGAIN_42, "2/3 売 42分転換 (再陰転)"},
        {0x11, SIG_TURN_YO | SIG_TURN_PLAIN, "1/3 買 エラー (陽転)"},
    };
    // The high digit of the state byte selects the side and the low digit the thirds. The dash
    // stands right of the numeral for a sale and left for a purchase, so closing a bought position
    // and adding to a sold one look alike: 0x12 with a close and 0x23 with an add both end in a
    // dash. A plain turn without a rule bit gets the error word in place of a rule name.
    for (const auto& c : cases) {
        engine.bars_[2].flags = c.flags;
        engine.state_bytes_[2] = c.state_byte;
        std::string text;
        EXPECT_EQ(engine.GetSignalText(2, text), 1);
        EXPECT_EQ(text, c.text);
    }
}

// A plain turn outranks a repeated one, whichever sub-engine reports it, and sets one third; a
// repeat that stands alone sets two. In the first case the outgoing repeat is dropped and one
// third results, in the third the same repeat alone gives two. When both contracts make a first
// turn in opposite directions, the current one wins.
TEST(FuturesMerge, TurnsOfTwoSubEnginesBecomeOnePosition) {
    struct Case {
        const char* name;
        bool roll;
        int state;
        std::uint32_t current, outgoing;
        std::uint32_t merged;
        int new_state, thirds;
        int armed_current, armed_outgoing;
    } cases[] = {
        {"repeated turn dropped against the other's plain turn", true, STATE_YO, TURN_IN_NORMAL,
         SIG_TURN_IN | SIG_AGAIN | SIG_FUTURES_AGAIN_NORMAL, TURN_IN_NORMAL, STATE_IN, 1, 0, 0},
        {"the other's plain turn drops the current repeat", true, STATE_YO, SIG_TURN_IN | SIG_AGAIN | SIG_AGAIN_42,
         TURN_IN_NORMAL, TURN_IN_NORMAL, STATE_IN, 1, 0, 0},
        {"a repeat alone takes its rule bit and two thirds", true, STATE_YO,
         SIG_TURN_IN | SIG_AGAIN | SIG_FUTURES_AGAIN_NORMAL, 0, TURN_IN_AGAIN_NORMAL | SIG_FUTURES_AGAIN_NORMAL,
         STATE_IN, 2, 0, 0},
        {"a 42 repeat arms only the contract not inherited", true, STATE_IN, SIG_TURN_YO | SIG_AGAIN | SIG_AGAIN_42, 0,
         TURN_YO_AGAIN_42, STATE_YO, 2, 0, 1},
        {"plain and repeat in one sub-engine", true, STATE_YO,
         TURN_IN_42 | SIG_TURN_IN | SIG_AGAIN | SIG_FUTURES_AGAIN_NORMAL, 0, TURN_IN_42, STATE_IN, 1, 0, 1},
        {"42 rule and 42 repeat lose both rule bits", true, STATE_YO,
         TURN_IN_42 | SIG_TURN_IN | SIG_AGAIN | SIG_AGAIN_42, 0, SIG_TURN_IN | SIG_TURN_PLAIN, STATE_IN, 1, 0, 0},
        {"without a roll", false, STATE_YO, SIG_TURN_IN | SIG_AGAIN | SIG_FUTURES_AGAIN_NORMAL, 0,
         TURN_IN_AGAIN_NORMAL | SIG_FUTURES_AGAIN_NORMAL, STATE_IN, 2, 0, 0},
        {"the followed contract decides opposite first turns", true, STATE_NEUTRAL, TURN_YO_NORMAL, TURN_IN_NORMAL,
         TURN_YO_NORMAL, STATE_YO, 1, 0, 0},
    };
    for (const auto& c : cases) {
        ProbedFutures engine;
        engine.roll(c.roll);
        engine.state_ = c.state;
        engine.thirds_ = 1;
        // Marks the current sub-engine as one that inherited its state. The case of the lone 42
        // repeat depends on it: the outgoing sub-engine becomes armed and this one does not.
        engine.subs_[1].inherited = 1;
        engine.subs_[1].flags = c.current;
        engine.subs_[0].flags = c.outgoing;
        FuturesBar bar;
        EXPECT_TRUE(engine.MergeTurns(bar.flags)) << c.name;
        EXPECT_EQ(bar.flags, c.merged) << c.name;
        EXPECT_EQ(engine.state_, c.new_state) << c.name;
        EXPECT_EQ(engine.thirds_, c.thirds) << c.name;
        EXPECT_EQ(engine.subs_[1].armed42, c.armed_current) << c.name;
        if (c.roll) {
            EXPECT_EQ(engine.subs_[0].armed42, c.armed_outgoing) << c.name;
        }
        // The merge consumes the flags of both sub-engines. If a flag stayed set, the same turn
        // would be merged again on a later bar.
        EXPECT_EQ(engine.subs_[0].flags | engine.subs_[1].flags, 0u) << c.name;
    }
}

TEST(FuturesMerge, ARepeatedNormalTurnWatchesTheExtremeOnlyOnceConfirmed) {
    for (int confirmed : {0, 1}) {
        ProbedFutures engine;
        engine.roll(false);
        engine.state_ = STATE_YO;
        FuturesSubEngine& sub = engine.subs_[1];
        // A repeated turn sets up a watch level in the sub-engine in either case. Unconfirmed, the
        // level is the stored candidate, 140; confirmed, it is the extreme reached, 150. The
        // distinct numbers show which field was taken.
        sub.flags = SIG_TURN_IN | SIG_AGAIN | SIG_FUTURES_AGAIN_NORMAL;
        sub.confirmed = confirmed;
        sub.extreme = 150;
        sub.again_normal_candidate = 140;
        FuturesBar bar;
        ASSERT_TRUE(engine.MergeTurns(bar.flags));
        EXPECT_EQ(sub.again_normal_level, confirmed ? 150 : 140);
        EXPECT_EQ(sub.again_normal_watch, 1);
    }
}

TEST(FuturesMerge, CloseOutsTakeTheSmallerLevelDuringARoll) {
    struct Case {
        const char* name;
        bool roll;
        int current, outgoing;
        bool current_has_three_moves;
        int thirds;
        int thirds_after;
        std::uint32_t flags;
    } cases[] = {
        {"the smaller of the two", true, 3, 1, true, 3, 2, SIG_CLOSE_1},
        {"a new contract without three moves is ignored", true, 3, 2, false, 3, 1, SIG_CLOSE_2},
        {"one level alone closes nothing", true, 0, 3, true, 3, 3, 0},
        {"without a roll the followed contract", false, 3, 0, true, 2, 0, SIG_CLOSE_3},
        {"nothing above the target", false, 1, 0, true, 2, 2, 0},
    };
    // Level n leaves 3 - n thirds, and during a roll the smaller level of the two contracts
    // counts. With 3 and 1 pending, level 1 applies and three thirds become two. With 0 and 3 the
    // smaller is 0, so nothing happens. The flag names the level and not the number of thirds
    // closed: level 3 closes the two that are held.
    for (const auto& c : cases) {
        ProbedFutures engine;
        engine.roll(c.roll);
        engine.state_ = STATE_YO;
        engine.thirds_ = static_cast<std::uint8_t>(c.thirds);
        engine.subs_[1].close_pending = c.current;
        // A third move of 0 means that the contract does not have three moves yet. Its own pending
        // level is then left out, and the outgoing contract's level 2 applies alone.
        engine.subs_[1].moves[2] = c.current_has_three_moves ? 10 : 0;
        engine.subs_[1].move_prices[0] = 123;
        engine.subs_[1].add_pending = 1;
        engine.subs_[0].close_pending = c.outgoing;
        FuturesBar bar;
        engine.ApplyCloseOuts(bar.flags);
        EXPECT_EQ(engine.thirds_, c.thirds_after) << c.name;
        EXPECT_EQ(bar.flags, c.flags) << c.name;
        // A close-out restarts the adding: the latest move price becomes the new reference and an
        // add waiting on the same bar is cancelled.
        if (c.flags && c.current_has_three_moves) {
            EXPECT_EQ(engine.subs_[1].add_reference, 123) << c.name;
            EXPECT_EQ(engine.subs_[1].add_pending, 0) << c.name;
        }
    }
    // The applied level clears the pending levels at or below it.
    ProbedFutures engine;
    engine.roll(true);
    engine.thirds_ = 3;
    engine.subs_[1].close_pending = 3;
    engine.subs_[1].moves[2] = 10;
    engine.subs_[0].close_pending = 1;
    FuturesBar bar;
    engine.ApplyCloseOuts(bar.flags);
    // Level 1 was applied, so the outgoing contract's pending 1 is done with, while the current
    // one's 3 stays for a later bar on which the other contract may catch up.
    EXPECT_EQ(engine.subs_[0].close_pending, 0);
    EXPECT_EQ(engine.subs_[1].close_pending, 3);
}

TEST(FuturesMerge, AddsDuringARollNeedBothContracts) {
    struct Case {
        bool roll;
        int current, outgoing, thirds;
        int thirds_after;
    } cases[] = {
        {true, 1, 1, 1, 2}, {true, 1, 0, 1, 1}, {true, 0, 1, 1, 1}, {false, 1, 0, 2, 3}, {false, 1, 0, 3, 3},
    };
    // During a roll one contract's pending add changes nothing until the other has one too.
    // Without a roll the current contract decides alone, and a full position of three thirds stays
    // at three and raises no flag.
    for (const auto& c : cases) {
        ProbedFutures engine;
        engine.roll(c.roll);
        engine.thirds_ = static_cast<std::uint8_t>(c.thirds);
        engine.subs_[1].add_pending = c.current;
        engine.subs_[1].cur = 111;
        engine.subs_[0].add_pending = c.outgoing;
        FuturesBar bar;
        engine.ApplyAdds(bar.flags);
        EXPECT_EQ(engine.thirds_, c.thirds_after);
        EXPECT_EQ(bar.flags, c.thirds_after > c.thirds ? SIG_ADD : 0u);
        if (c.thirds_after > c.thirds) {
            // The level at which the third was added becomes the reference for the next add, and
            // both requests are cleared so that one signal adds one third.
            EXPECT_EQ(engine.subs_[1].add_reference, 111);
            EXPECT_EQ(engine.subs_[1].add_pending + engine.subs_[0].add_pending, 0);
        }
    }
}

// Bars of one contract in slot 1 at the given levels.
std::vector<FuturesBar> slot1_bars(const std::vector<double>& levels) {
    // Writes the levels directly, so the sub-engine can be tested without Setup or a step. Unit
    // and close make the bar look like a traded day; a level of 100.5 leaves a close of 100 but
    // keeps its fraction in level1.
    std::vector<FuturesBar> bars(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        bars[i].contract1 = 0;
        bars[i].level1 = levels[i];
        bars[i].day1.unit = 1;
        bars[i].day1.close = static_cast<std::int32_t>(levels[i]);
    }
    return bars;
}

TEST(FuturesSubEngine, TurnSearchSeesOnlyTheContractsOwnHistory) {
    const auto bars = FuturesTrack::Of(slot1_bars(series_a_then(9, {})));
    struct Case {
        int created;
        int found;
    } cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}};
    // The nine levels are 100, 100, 100, 105, 110, 104, 100, 110, 121. At bar 8 the rising run
    // started at 100 on bar 6, and the swing before it climbed 10 from bar 2 to 110 on bar 4.
    // Created at bar 2, the contract has that swing's low as its first bar, and the search finds
    // nothing.
    for (const auto& c : cases) {
        FuturesSubEngine sub;
        sub.Create(bars, c.created, 0, nullptr);
        EXPECT_EQ(sub.TurnSearch(bars, 1, 8), c.found) << c.created;
        if (c.found) {
            EXPECT_EQ(sub.run_start, 100);
            EXPECT_EQ(sub.search_swing_end, 110);
            EXPECT_EQ(sub.search_swing, 10);
        }
    }
}

// The searches of a run, bar after bar in both directions, find with the memo of earlier
// starts what they find walking every swing back again: over random walks with small swings
// (long walks) and equal levels, from several first bars.
TEST(FuturesSubEngine, TurnSearchesWithTheMemoFindWhatTheWalkFinds) {
    // A fixed seed makes a failure repeatable. The generator wraps at 32 bits, and its top byte
    // modulo 7, less 3, gives steps from -3 to 3; a step of 0 produces the equal levels.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 24) % 7 - 3;
    };
    // Odd series halve the steps, which also brings in fractional levels.
    for (int series = 0; series < 6; ++series) {
        std::vector<double> levels = {100};
        for (int i = 1; i < 400; ++i)
            levels.push_back(levels.back() + next() * (series % 2 ? 0.5 : 1.0));
        const auto track = FuturesTrack::Of(slot1_bars(levels));
        for (int first : {0, 3, 50}) {
            // New memos for each first bar: what was remembered about swings seen from bar 0 need
            // not hold for a contract created at bar 50.
            SwingMemo memos[2];
            for (SwingMemo& memo : memos)
                memo.Size(levels.size());
            FuturesSubEngine kept, walked;
            kept.Create(track, first, 0, nullptr);
            walked.Create(track, first, 0, nullptr);
            // The single difference between the two: this one gets the memos and a generation, the
            // other is left without them and has to walk the swings back.
            kept.memos = memos;
            kept.generation = 1;
            for (int bar = first; bar < static_cast<int>(levels.size()); ++bar)
                for (int direction : {1, -1}) {
                    SCOPED_TRACE(testing::Message()
                                 << series << " first " << first << " bar " << bar << " " << direction);
                    // The results and the search fields are compared whether or not a swing was
                    // found, so fields left behind by an unsuccessful search must agree too.
                    ASSERT_EQ(kept.TurnSearch(track, direction, bar), walked.TurnSearch(track, direction, bar));
                    ASSERT_EQ(kept.run_start, walked.run_start);
                    ASSERT_EQ(kept.search_extreme, walked.search_extreme);
                    ASSERT_EQ(kept.search_swing_end, walked.search_swing_end);
                    ASSERT_EQ(kept.search_swing, walked.search_swing);
                }
        }
    }
}

// A neutral step's search stops at a run too short for a first turn: over random walks of small
// and large moves it decides every first turn, with the same extreme, as the full search does,
// and the memo it shares with full searches stays right for them.
TEST(FuturesSubEngine, ASearchForAFirstTurnDecidesAsTheFullSearch) {
    std::uint32_t seed = 11;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 24) % 7 - 3;
    };
    int turns = 0;
    // The scales provide runs that are too short for a first turn and runs that are long enough.
    for (double scale : {0.5, 1.0, 4.0}) {
        std::vector<double> levels = {1000};
        for (int i = 1; i < 400; ++i)
            levels.push_back(levels.back() + next() * scale);
        const auto track = FuturesTrack::Of(slot1_bars(levels));
        SwingMemo memos[2];
        for (SwingMemo& memo : memos)
            memo.Size(levels.size());
        FuturesSubEngine limited, kept, walked;
        for (FuturesSubEngine* sub : {&limited, &kept, &walked})
            sub->Create(track, 0, 0, nullptr);
        // The limited and the full search share the memos on purpose, while the third walks
        // without any. The limited search runs first at each bar, so an entry it wrote after
        // stopping early would mislead the full search that follows.
        limited.memos = kept.memos = memos;
        limited.generation = kept.generation = 1;
        for (int bar = 0; bar < static_cast<int>(levels.size()); ++bar)
            for (int direction : {1, -1}) {
                SCOPED_TRACE(testing::Message() << scale << " bar " << bar << " " << direction);
                // Step is not called here, so the current level, which the first-turn rule takes
                // as an argument, has to be set by hand.
                for (FuturesSubEngine* sub : {&limited, &kept, &walked})
                    sub->cur = levels[static_cast<std::size_t>(bar)];
                auto due = [&](FuturesSubEngine& sub, bool firstTurn) {
                    return sub.TurnSearch(track, direction, bar, firstTurn) &&
                           rules::FirstTurnDue(direction, sub.cur, sub.run_start, sub.search_swing_end,
                                               sub.search_swing);
                };
                const bool expected = due(walked, false);
                ASSERT_EQ(due(limited, true), expected);
                // The extreme is compared only where a turn is due. A search that stopped at a
                // short run has no duty to fill in the same fields.
                if (expected) {
                    ASSERT_EQ(limited.search_extreme, walked.search_extreme);
                    ++turns;
                }
                ASSERT_EQ(kept.TurnSearch(track, direction, bar), walked.TurnSearch(track, direction, bar));
                ASSERT_EQ(kept.search_extreme, walked.search_extreme);
                ASSERT_EQ(kept.search_swing_end, walked.search_swing_end);
                ASSERT_EQ(kept.search_swing, walked.search_swing);
            }
    }
    // Guards against an empty success: two searches that never found a turn would agree at every
    // bar.
    EXPECT_GT(turns, 3);
}

TEST(FuturesSubEngine, AFallBeforeConfirmationIsNoCounterMove) {
    const auto bars = FuturesTrack::Of(slot1_bars({100, 95, 96, 90}));
    FuturesSubEngine sub;
    sub.Create(bars, 0, 0, nullptr);
    const int expected_counter_move[] = {0, 0, 0, 1};
    const int expected_confirmed[] = {0, 0, 1, 1};
    for (int bar = 0; bar < 4; ++bar) {
        // The state is bought throughout. The fall from 100 to 95 comes before any rise and is no
        // counter-move; the rise to 96 confirms the side; the fall to 90 is then a counter-move
        // that starts from 96.
        sub.Step(bars, bar, STATE_YO, false, nullptr);
        EXPECT_EQ(sub.in_counter_move, expected_counter_move[bar]) << bar;
        EXPECT_EQ(sub.confirmed, expected_confirmed[bar]) << bar;
    }
    EXPECT_EQ(sub.counter_start, 96);
}

// A loader's days of a month that a level can be computed from, sorted by date, the first of a
// date kept. 0 when none is.
int PlainDays(const ContractLoader& loader, std::int32_t month, std::vector<std::int32_t>& dates,
              std::vector<ContractDay>& days) {
    std::vector<std::int32_t> raw_dates;
    std::vector<ContractDay> raw_days;
    // Cleared before the loader is asked, so a caller that reuses its vectors does not see another
    // month's days when the result is 0.
    dates.clear();
    days.clear();
    if (!loader(month, raw_dates, raw_days)) return 0;
    std::vector<std::size_t> order;
    // Indices are collected instead of days, so dates and days stay paired through the sort. If
    // the two lists differ in length, the surplus entries are ignored.
    for (std::size_t i = 0; i < std::min(raw_dates.size(), raw_days.size()); ++i) {
        const ContractDay& day = raw_days[i];
        // Unusable days go before repeated dates are resolved. If a date comes first with a close
        // of 0 and then with 7, the second entry is kept; the other way round, the zero would hide
        // it. A NaN unit already fails the test for > 0, and isfinite removes infinity.
        if (day.close > 0 && day.unit > 0 && std::isfinite(day.unit) && IsValidDateCode(raw_dates[i]))
            order.push_back(i);
    }
    // The sort has to be stable: entries of one date keep the loader's order, which is what makes
    // the one kept below the first one loaded.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return raw_dates[a] < raw_dates[b]; });
    for (std::size_t i : order) {
        if (!dates.empty() && dates.back() == raw_dates[i]) continue;
        dates.push_back(raw_dates[i]);
        days.push_back(raw_days[i]);
        days.back().month = month;
    }
    return dates.empty() ? 0 : 1;
}

// The bar table as the engine builds it, written plainly: every contract's days sorted by date,
// the overlap set aside and merged back, the bars without the followed contract dropped after.
std::vector<FuturesBar> PlainBarTable(const FuturesParameters& params, std::span<const std::int32_t> months,
                                      const ContractLoader& loader) {
    std::vector<FuturesBar> bars;
    bool loaded = false;
    std::int32_t older_last = 0, older_month = 0;
    for (std::size_t k = 0; k < months.size(); ++k) {
        std::vector<std::int32_t> dates;
        std::vector<ContractDay> days;
        // An empty contract is passed over before the order checks and leaves older_month and
        // older_last alone, so the next contract is measured against the last one that had days.
        if (!PlainDays(loader, months[k], dates, days)) continue;
        if (loaded && months[k] == older_month) continue;
        if (loaded && months[k] < older_month) break;
        const auto contract = static_cast<std::int32_t>(k);
        if (!loaded) {
            for (std::size_t i = 0; i < dates.size(); ++i) {
                FuturesBar bar;
                bar.date = dates[i];
                bar.day1 = days[i];
                bar.contract1 = contract;
                bars.push_back(bar);
            }
            loaded = true;
        } else {
            const std::int32_t roll = RollDate(dates.front(), older_last, params.roll_day, params.month_cycle);
            if (!roll) break;
            // The bars are in date order, so walking back finds the first bar on or after the new
            // contract's first date. Bars before it are not touched by this merge.
            std::size_t start = bars.size();
            while (start > 0 && bars[start - 1].date >= dates.front())
                --start;
            for (std::size_t b = start; b < bars.size(); ++b) {
                // Up to the roll date the contract followed so far moves to slot 2, replacing what
                // was there. Later bars keep whatever slot 2 held from an earlier merge. Slot 1 is
                // emptied on both, ready for the new contract.
                if (bars[b].date <= roll && bars[b].day1.has_data()) {
                    bars[b].day2 = bars[b].day1;
                    bars[b].contract2 = bars[b].contract1;
                }
                bars[b].day1 = ContractDay{};
                bars[b].contract1 = -1;
            }
            std::vector<FuturesBar> tail(bars.begin() + static_cast<std::ptrdiff_t>(start), bars.end());
            bars.resize(start);
            std::size_t i = 0, j = 0;
            // Merges two lists in date order: the bars set aside and the new contract's days. A
            // date that only the bars have is copied with slot 1 still empty.
            while (i < tail.size() || j < dates.size()) {
                if (j >= dates.size() || (i < tail.size() && tail[i].date < dates[j])) {
                    bars.push_back(tail[i++]);
                    continue;
                }
                FuturesBar bar;
                // On a shared date the existing bar is continued, which preserves its slot 2. A
                // date that only the new contract has starts from a blank bar.
                if (i < tail.size() && tail[i].date == dates[j]) bar = tail[i++];
                bar.date = dates[j];
                bar.day1 = days[j++];
                bar.contract1 = contract;
                bars.push_back(bar);
            }
            // Drops the dates the new contract did not trade, whether gaps inside the overlap or
            // days after its end. This comes after the merge, because only then is it known which
            // bars got a slot 1.
            bars.erase(std::remove_if(bars.begin() + static_cast<std::ptrdiff_t>(start), bars.end(),
                                      [](const FuturesBar& bar) { return !bar.day1.has_data(); }),
                       bars.end());
        }
        older_last = dates.back();
        older_month = months[k];
    }
    // Computed once the whole chain is merged, since a later contract can still change slot 2 of
    // earlier bars. The flag marks a bar without slot 2 directly after one with it; the first bar
    // has no predecessor and gets 0.
    for (std::size_t i = 0; i < bars.size(); ++i)
        bars[i].roll_flag = i > 0 && bars[i - 1].day2.has_data() && !bars[i].day2.has_data() ? 1 : 0;
    return bars;
}

bool SameDay(const ContractDay& a, const ContractDay& b) {
    // The two floating-point fields are compared by their bytes, so that a NaN equals an identical
    // NaN, which == would deny. The struct is not compared as a whole because padding between
    // fields may differ.
    return std::memcmp(&a.unit, &b.unit, sizeof a.unit) == 0 && a.open == b.open && a.high == b.high &&
           a.low == b.low && a.close == b.close && std::memcmp(&a.value, &b.value, sizeof a.value) == 0 &&
           a.number == b.number && a.month == b.month;
}

void ExpectSameTable(const std::vector<FuturesBar>& bars, const std::vector<FuturesBar>& plain) {
    // Equal sizes are asserted first, as the loop indexes both tables. A failed assertion leaves
    // this function but not the calling test.
    ASSERT_EQ(bars.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const FuturesBar& a = bars[i];
        const FuturesBar& b = plain[i];
        ASSERT_TRUE(a.date == b.date && SameDay(a.day1, b.day1) && SameDay(a.day2, b.day2) &&
                    a.contract1 == b.contract1 && a.contract2 == b.contract2 && a.roll_flag == b.roll_flag)
            << "bar " << i;
    }
}

// Generated chains: contracts with gaps (dates the bars lack inside an overlap), days out of
// order, repeated dates, days without a close, a unit or a date that is no real one.
TEST(FuturesSetup, TheBarTableIsThePlainMergeOfItsContracts) {
    // 28 days in each month give 4 * 12 * 28 = 1344 dates that are valid in February too. Life and
    // spacing below count entries of this list, not real days.
    std::vector<std::int32_t> calendar;
    for (int year = 5; year <= 8; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 28; ++day)
                calendar.push_back(day_code(year, month, day));
    struct Shape {
        int contracts, life, spacing;
        int gap, shuffle, repeat, blank; // per mille of the days
        int shorter = 0;                 // a contract's life is up to this much shorter
        int jitter = 5;                  // a contract starts up to this much later
    } shapes[] = {
        {6, 120, 40, 0, 0, 0, 0},
        {8, 200, 30, 0, 0, 0, 0},
        {6, 120, 40, 150, 0, 0, 0},
        {6, 120, 40, 0, 100, 50, 0},
        {5, 90, 60, 60, 40, 30, 80},
        {10, 300, 20, 300, 0, 0, 0},
        {4, 60, 80, 0, 0, 0, 0},
        {7, 150, 25, 20, 20, 20, 20},
        // Contracts that start out of turn, and contracts that end before the one before them.
        {8, 100, 3, 0, 0, 0, 0},
        {8, 200, 30, 0, 0, 0, 0, 180},
        {10, 150, 10, 50, 0, 0, 0, 120},
        {10, 100, 10, 0, 0, 0, 0, 0, 60},
        {10, 200, 15, 30, 0, 0, 0, 150, 45},
    };
    for (const Shape& shape : shapes)
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            // The seed mixes in the contract's life so that shapes with different lives draw
            // different numbers. This generator's sequence is fixed by the standard, so a shape
            // and seed named in a failure can be replayed.
            std::mt19937 random(seed * 7919u + static_cast<std::uint32_t>(shape.life));
            auto chance = [&](int per_mille) { return static_cast<int>(random() % 1000) < per_mille; };
            std::vector<std::int32_t> months;
            std::vector<std::vector<std::int32_t>> all_dates;
            std::vector<std::vector<ContractDay>> all_days;
            for (int k = 0; k < shape.contracts; ++k) {
                // Months run upwards from March, one per contract, so a chain is in month order
                // even when the contracts' first dates are not.
                months.push_back(day_code(5 + (k + 2) / 12, (k + 2) % 12 + 1, 0));
                std::vector<std::int32_t> dates;
                std::vector<ContractDay> days;
                // With a spacing of 3 and a jitter of 0 to 4, contract 0 can start at entry 4 and
                // contract 1 at entry 3, which is how a contract comes to start before its
                // predecessor.
                const int first =
                    k * shape.spacing + static_cast<int>(random() % static_cast<std::uint32_t>(shape.jitter));
                const int life = shape.life - (shape.shorter ? static_cast<int>(random() % shape.shorter) : 0);
                for (int d = first; d < first + life && d < static_cast<int>(calendar.size()); ++d) {
                    if (chance(shape.gap)) continue;
                    ContractDay day;
                    day.unit = 1000;
                    day.close = 100 + static_cast<std::int32_t>(random() % 50);
                    // Open, high and low lie at different distances from the close, so a table
                    // that mixed up two fields would not compare equal.
                    day.open = day.close - 1;
                    day.high = day.close + 2;
                    day.low = day.close - 3;
                    day.number = static_cast<std::int32_t>(random() % 900);
                    day.value = day.close * 0.5;
                    // Three separate draws, so a day can lack its close, its unit and its date in
                    // any combination.
                    if (chance(shape.blank)) day.close = 0;
                    if (chance(shape.blank)) day.unit = random() % 2 ? 0.0 : std::nan("");
                    dates.push_back(chance(shape.blank) ? 0 : calendar[static_cast<std::size_t>(d)]);
                    days.push_back(day);
                    if (chance(shape.repeat)) {
                        dates.push_back(dates.back());
                        days.push_back(day);
                        // The repeat differs in its close, which reveals a table that kept the
                        // second entry of a date. After a close of 0 the repeat has 7 and becomes
                        // the usable one.
                        days.back().close += 7;
                    }
                }
                for (std::size_t i = 1; i < dates.size(); ++i)
                    if (chance(shape.shuffle)) {
                        std::swap(dates[i - 1], dates[i]);
                        std::swap(days[i - 1], days[i]);
                    }
                all_dates.push_back(dates);
                all_days.push_back(days);
            }
            ContractLoader loader = [&](std::int32_t month, std::vector<std::int32_t>& dates,
                                        std::vector<ContractDay>& days) {
                const auto k =
                    static_cast<std::size_t>(std::find(months.begin(), months.end(), month) - months.begin());
                dates = all_dates[k];
                days = all_days[k];
                return dates.empty() ? 0 : 1;
            };
            // Six seeds modulo 3 use the three month cycles twice for every shape.
            const FuturesParameters params = roll_rule(15, static_cast<int>(seed % 3));
            const std::vector<FuturesBar> plain = PlainBarTable(params, months, loader);
            PMorvidFutures engine;
            engine.Setup(params, months, loader);
            SCOPED_TRACE(testing::Message() << "shape " << (&shape - shapes) << " seed " << seed);
            ExpectSameTable(engine.bars(), plain);
            // Through a reader of the same days, which hands out those before the date asked.
            std::size_t days_read = 0, days_loaded = 0;
            ContractReader reader;
            // Gives the first and last usable date of a month without handing out its days, with
            // the same filtering as the plain table, and 0 for a month that has none.
            reader.span = [&](std::int32_t month, std::int32_t& first, std::int32_t& last) {
                std::vector<std::int32_t> dates;
                std::vector<ContractDay> days;
                if (!PlainDays(loader, month, dates, days)) return 0;
                first = dates.front();
                last = dates.back();
                return 1;
            };
            reader.load = [&](std::int32_t month, std::int32_t end, std::vector<std::int32_t>& dates,
                              std::vector<ContractDay>& days) {
                PlainDays(loader, month, dates, days);
                days_loaded += dates.size();
                // The end date is exclusive: lower_bound stops at the first date not before it, so
                // an end of 04/16 keeps the days through 04/15. An end of 0 means no limit.
                const auto kept =
                    static_cast<std::size_t>(end ? std::lower_bound(dates.begin(), dates.end(), end) - dates.begin()
                                                 : dates.end() - dates.begin());
                dates.resize(kept);
                days.resize(kept);
                days_read += kept;
                return kept ? 1 : 0;
            };
            PMorvidFutures read_engine;
            EXPECT_EQ(read_engine.Setup(params, months, reader), engine.Setup(params, months, loader));
            ExpectSameTable(read_engine.bars(), plain);
            // Contracts that follow each other in turn leave out the days after the next one's roll.
            if (shape.spacing < shape.life / 2 && !shape.shorter) {
                // Checked for shapes whose neighbours overlap by more than half a life. Days past
                // the next roll certainly exist there, so a reader asked for all of them would
                // make the two counts equal.
                EXPECT_LT(days_read, days_loaded);
            }
        }
}

// A contract that starts before the one listed before it takes over the bars from its own first
// date on, keeping in slot 2 after its roll date what the bars held there: here the first
// contract's days, carried by the second's merge up to its roll date and then by every merge
// after it, up to the last bar of that date.
TEST(FuturesSetup, ASlotTwoCarriedOnOutlastsTheRollsAfterIt) {
    FakeMarket market;
    market.contracts = {contract(day_code(5, 3, 0), day_code(5, 1, 1), flat(89, 100)),
                        contract(day_code(5, 4, 0), day_code(5, 2, 20), flat(70, 200)),
                        contract(day_code(5, 5, 0), day_code(5, 2, 1), flat(89, 300)),
                        contract(day_code(5, 6, 0), day_code(5, 2, 5), flat(85, 400))};
    const FuturesParameters params = roll_rule(15, 0);
    PMorvidFutures engine;
    // With roll day 15 the second contract, from 02/20, rolls on 03/15 and puts 100 into slot 2
    // until then. The third, from 02/01, rolls on 02/15: it puts 100 there for 02/01 to 02/15 and
    // leaves the later bars' slot 2 alone. The fourth, from 02/05, also rolls on 02/15 and
    // overwrites 02/05 to 02/15 with the third's 300.
    ASSERT_EQ(engine.Setup(params, market.months(), market.loader()), 1);
    ExpectSameTable(engine.bars(), PlainBarTable(params, market.months(), market.loader()));
    // Slot 2's close by dates: each merge's contract left up to its roll date, and the first
    // contract's days carried on from the second's merge.
    const struct {
        std::int32_t from, to, close;
    } slot2[] = {{day_code(5, 2, 1), day_code(5, 2, 4), 100},
                 {day_code(5, 2, 5), day_code(5, 2, 15), 300},
                 {day_code(5, 2, 20), day_code(5, 3, 15), 100}};
    // Spells the result out by date, independent of the plain table. Bars outside the ranges, such
    // as 02/16 to 02/19, must have an empty slot 2, whose close is 0.
    for (const FuturesBar& bar : engine.bars()) {
        std::int32_t close = 0;
        for (const auto& range : slot2)
            if (bar.date >= range.from && bar.date <= range.to) close = range.close;
        EXPECT_EQ(bar.day2.close, close) << bar.date;
    }
}

} // namespace
