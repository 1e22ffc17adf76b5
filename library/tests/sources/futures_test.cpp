// Futures sets, continuous series and spread tables over the contracts of code 9901
// (market_fixture.h): March 8000..8100 close 100, June 8050..8150 close 103 (no trade at 8130),
// September 8090..8191 close 110.
#include "market_fixture.h"

#include <ledra/continuous_price_sequence.h>
#include <ledra/futures_set.h>
#include <ledra/futures_spread.h>
#include <ledra/stock.h>

#include <memory>
#include <set>
#include <sstream>
#include <tuple>

using namespace ledra;
using namespace srctest;

namespace {

StockProperty futures(const char* code) {
    StockProperty prop;
    prop.code = StockCode(code);
    prop.market = 0;
    return prop;
}

// Asks for every position of the calendar, so an unexpected flag shows up as well as a missing
// one.
std::set<int> flags(const FuturesSet& set) {
    std::set<int> out;
    for (int p = 0; p < Stock::Days; ++p)
        if (set.is_discontinuous(p)) out.insert(p);
    return out;
}

TEST(FuturesSet, FlagsEachLastDayAndTheDayBeforeEachFirstDay) {
    FuturesSet set;
    // The result is the number of contracts less one: 2 for three contracts, 0 for one and -1 for
    // none.
    ASSERT_EQ(set.select_futures(futures("9901"), 0, Stock::Days), 2);
    // March gives 7999 and 8100, June 8049 and 8150, September 8089 and 8191.
    EXPECT_EQ(flags(set), (std::set<int>{7999, 8049, 8089, 8100, 8150, 8191}));
    // The search runs backwards and leaves out its starting position, so from 8150 it finds 8100,
    // and from the lowest flag nothing.
    EXPECT_EQ(set.next_discontinuous_datepos(8150), 8100);
    EXPECT_EQ(set.next_discontinuous_datepos(7999), -1);
    EXPECT_STREQ(set.name(), "name 9901");
    std::ostringstream out;
    set.show_deliveries(out);
    // Each line has the delivery date and the last trading day. In this market contracts trade on
    // past their delivery date, so the two are unrelated.
    EXPECT_EQ(out.str(), "05/03/11 05/08/25\n05/06/10 05/11/03\n05/09/09 05/12/30\n");
}

TEST(FuturesSet, ContractsEndWithTheirLastTradeInTheWindow) {
    FuturesSet set;
    ASSERT_EQ(set.select_futures(futures("9901"), 7990, 8090), 1); // September has not begun
    std::vector<int> ends;
    for (const auto& [rec, end] : set.contracts())
        ends.push_back(end);
    // March and June both trade beyond this window, so their ends are cut to its exclusive end,
    // 8090.
    EXPECT_EQ(ends, (std::vector<int>{8090, 8090}));
    // 8089 is flagged here as the last day inside the window, not for September, which is not
    // selected.
    EXPECT_EQ(flags(set), (std::set<int>{7999, 8049, 8089}));
}

TEST(FuturesSet, ContractFromThePositionZeroHasNoFlagBeforeIt) {
    FuturesSet set;
    // Selects three contracts first, so that there are older flags to clear.
    ASSERT_EQ(set.select_futures(futures("9901"), 0, Stock::Days), 2);
    ASSERT_EQ(set.select_futures(futures("9902"), 0, Stock::Days), 0);
    // Flags of the earlier selection are gone too.
    EXPECT_EQ(flags(set), (std::set<int>{50}));
}

TEST(FuturesSet, SelectsByDates) {
    FuturesSet set;
    // Empty dates leave the window open on both sides.
    EXPECT_EQ(set.select_futures(futures("9901"), Date(), Date()), 2);
    EXPECT_EQ(set.begin(), 0);
    EXPECT_EQ(set.end(), Stock::Days);
    // The closing date belongs to the window, so position 8089 gives an exclusive end of 8090.
    EXPECT_EQ(set.select_futures(futures("9901"), Stock::date(7990), Stock::date(8089)), 1);
    EXPECT_EQ(set.end(), 8090);
    EXPECT_EQ(set.select_futures(futures("4444"), 0, Stock::Days), -1);
}

struct ContinuousCase {
    const char* name;
    // The window is half open: to itself is not computed.
    int from, to;
    // Counts contracts from the nearest one still trading, 1 being the front month; -1 takes the
    // farthest.
    int roll;
    ContinuousPriceSequence::AdjustMode adjust;
    bool volume;
    // Expected (first position, last position, value) stretches; everything else in [from, to)
    // is invalid.
    std::vector<std::tuple<int, int, float>> want;
};

// In the gap-adjusted case the join after 8100 adds 103 - 100 = 3 and the one after 8150 adds 110
// - 103 = 7, so March becomes 100 + 3 + 7 = 110 and June 103 + 7 = 110. The second month ends at
// 8150, because September is then the only contract left. The farthest month changes as soon as a
// newer contract begins, at 8050 and 8090.
const ContinuousCase continuous_cases[] = {
    // The front month: March through its last day 8100, June from 8101, September from 8151.
    {"FrontMonth",
     0,
     Stock::Days,
     1,
     ContinuousPriceSequence::NoAdjust,
     false,
     {{8000, 8100, 100}, {8101, 8150, 103}, {8151, 8191, 110}}},
    // Each join adds the newer close less the older one to everything before it.
    {"FrontMonthGapAdjusted", 0, Stock::Days, 1, ContinuousPriceSequence::GapAdjust, false, {{8000, 8191, 110}}},
    {"SecondMonth",
     0,
     Stock::Days,
     2,
     ContinuousPriceSequence::NoAdjust,
     false,
     {{8050, 8100, 103}, {8101, 8150, 110}}},
    {"FarthestMonth",
     0,
     Stock::Days,
     -1,
     ContinuousPriceSequence::NoAdjust,
     false,
     {{8000, 8049, 100}, {8050, 8089, 103}, {8090, 8191, 110}}},
    // No trade on 8130: the close carries, the volume does not.
    {"VolumeLeavesUntradedDaysInvalid",
     0,
     Stock::Days,
     1,
     ContinuousPriceSequence::NoAdjust,
     true,
     {{8000, 8100, 1}, {8101, 8129, 2}, {8131, 8150, 2}, {8151, 8191, 3}}},
    // Nothing has stopped trading before 8089: roll 1 is the nearest contract that has begun,
    // roll 2 exists only once June has begun.
    {"NoContractEndedYet", 7990, 8090, 1, ContinuousPriceSequence::NoAdjust, false, {{8000, 8089, 100}}},
    {"NoSecondContractYet", 7990, 8090, 2, ContinuousPriceSequence::NoAdjust, false, {{8050, 8089, 103}}},
    // The front contract over the last two positions of a window in which June and September
    // both still trade.
    {"FrontOfTwoStillTrading", 8140, 8142, 1, ContinuousPriceSequence::NoAdjust, false, {{8140, 8141, 103}}},
};

class ContinuousSeries : public ::testing::TestWithParam<ContinuousCase> {};

TEST_P(ContinuousSeries, JoinTheContracts) {
    const ContinuousCase& c = GetParam();
    // Declared before the sequence, which refers to it and so must be destroyed first.
    FuturesSet set;
    ASSERT_GE(set.select_futures(futures("9901"), c.from, c.to), 0);
    std::unique_ptr<ContinuousPriceSequence> seq;
    if (c.volume)
        seq = std::make_unique<ContinuousVolumeSequence>(set, c.roll, false, c.adjust);
    else
        seq = std::make_unique<ContinuousCloseSequence>(set, c.roll, false, c.adjust);
    ASSERT_EQ(seq->set(c.from, c.to), 0);
    EXPECT_EQ(seq->end(), c.to);
    // Every position starts as a gap, so a value outside the listed stretches fails the comparison
    // too. This needs a gap that equals itself, which NaN does not.
    std::vector<float> want(c.to - c.from, gap);
    for (const auto& [first, last, value] : c.want)
        for (int p = first; p <= last; ++p)
            want[p - c.from] = value;
    EXPECT_EQ(values(*seq, c.from, c.to - c.from), want);
    // Only the full-window front month passes through all three contracts. The new contract takes
    // over on the day after the old one's last trade.
    if (c.from == 0 && c.roll == 1) {
        EXPECT_EQ(seq->delivery(march_last), Month(march()));
        EXPECT_EQ(seq->delivery(march_last + 1), Month(june()));
        EXPECT_EQ(seq->delivery(8191), Month(september()));
    }
    // Compares addresses: the sequence hands out the set's own stock.
    EXPECT_EQ(seq->base_stock(), &set.stock());
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sources, ContinuousSeries, ::testing::ValuesIn(continuous_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContinuousSeries, JoinDayDifferenceShiftsOlderValues) {
    // Up to 8119 the front month is March through 8100, then June: June's close 103 against
    // March's 100 on March's last day raises every March value by 3.
    FuturesSet set;
    ASSERT_EQ(set.select_futures(futures("9901"), 8000, 8120), 2);
    ContinuousCloseSequence plain(set, 1, false, ContinuousPriceSequence::NoAdjust);
    ContinuousCloseSequence shifted(set, 1, false, ContinuousPriceSequence::GapAdjust);
    ASSERT_EQ(plain.set(8000, 8120), 0);
    ASSERT_EQ(shifted.set(8000, 8120), 0);
    EXPECT_EQ(values(plain, 8099, 3), (std::vector<float>{100, 100, 103}));
    EXPECT_EQ(values(shifted, 8099, 3), (std::vector<float>{103, 103, 103}));
    // Only the June join lies in this window. Over the whole calendar the same day becomes 110, so
    // an adjusted value depends on where the window ends.
    EXPECT_EQ(shifted.get(8000), 103);
    EXPECT_EQ(shifted.get(8119), 103);
    EXPECT_EQ(shifted.delivery(8100), Month(march()));
    EXPECT_EQ(shifted.delivery(8101), Month(june()));
}

TEST(ContinuousSeries, RollZeroFails) {
    FuturesSet set;
    ASSERT_EQ(set.select_futures(futures("9901"), 0, Stock::Days), 2);
    // Contracts are counted from 1 or back from -1, so 0 names none.
    ContinuousCloseSequence none(set, 0, false, ContinuousPriceSequence::NoAdjust);
    EXPECT_LT(none.set(0, Stock::Days), 0);
    // Nothing has been selected here, so there is no contract to join.
    FuturesSet empty;
    ContinuousCloseSequence nothing(empty, 1, false, ContinuousPriceSequence::NoAdjust);
    EXPECT_LT(nothing.set(0, Stock::Days), 0);
}

// The three contracts of 9901.
struct Table {
    Date deliveries[3] = {march(), june(), september()};
    FuturesSpread spread;
    // A constructor cannot use ASSERT_EQ, which returns from the function it stands in, so each
    // test starts from an EXPECT.
    Table() { EXPECT_EQ(spread.read(StockCode("9901"), deliveries, 3), 0); }
};

TEST(FuturesSpread, ReadsOneStockPerDelivery) {
    Table t;
    ASSERT_EQ(t.spread.get_num_futures(), 3);
    EXPECT_EQ(t.spread.get_delivery(1), june());
    EXPECT_EQ(t.spread.get_futures(1).delivery(), june());
    // Lows and highs lie 1 from the close: March at 100 gives 99, September at 110 gives 111.
    EXPECT_EQ(t.spread.min_price(), 99);  // the lowest low
    EXPECT_EQ(t.spread.max_price(), 111); // the highest high

    const Date missing[] = {march(), Date(2005, 12, 9)};
    FuturesSpread partial;
    // No contract has the second delivery. The read fails, but the stock found before it stays in
    // the table.
    EXPECT_EQ(partial.read(StockCode("9901"), missing, 2), -1);
    EXPECT_EQ(partial.get_num_futures(), 1);
    FuturesSpread empty;
    EXPECT_EQ(empty.min_price(), 0);
    EXPECT_EQ(empty.max_price(), 0);
}

TEST(FuturesSpread, SpreadBlockIsATriangle) {
    Table t;
    std::ostringstream out;
    t.spread.show_spread_block(out, 8095);
    // The diagonal holds the closes, and each cell right of it the column's close less the row's:
    // 110 - 103 = 7 in the June row.
    EXPECT_EQ(out.str(), "      05/03 05/06 05/09\n"
                         "05/09               110\n"
                         "05/06         103     7\n"
                         "05/03   100     3    10\n");
    std::ostringstream later;
    // March has ended by 8120, so its whole row is starred while the others keep their values.
    t.spread.show_spread_block(later, 8120);
    EXPECT_EQ(later.str(), "      05/03 05/06 05/09\n"
                           "05/09               110\n"
                           "05/06         103     7\n"
                           "05/03     *     *     *\n");
}

TEST(FuturesSpread, CloseTableAndTwoTableBlock) {
    Table t;
    // The half-open range gives two rows, 8100 and 8101; March has no trade on the second.
    FuturesSpread narrow(8100, 8102);
    const Date d[] = {march(), june()};
    ASSERT_EQ(narrow.read(StockCode("9901"), d, 2), 0);
    std::ostringstream table;
    table.precision(3);
    narrow.show_close_table(table);
    EXPECT_EQ(table.str(), " Pos   Date   05/03 05/06\n"
                           "8100 05/08/25   100   103\n"
                           "8101 05/08/26     *   103\n");
    // The table must leave the caller's stream precision as it was.
    EXPECT_EQ(table.precision(), 3);

    std::ostringstream block;
    show_spread_block(block, narrow, t.spread, 8100);
    // Rows come from the first table and columns from the second, with the row's close less the
    // column's: March against June is 100 - 103 = -3, the opposite sign to the triangle above.
    EXPECT_EQ(block.str(), " 1, 1  05/03  05/06  05/09\n"
                           "05/03      0     -3    -10\n"
                           "05/06      3      0     -7\n");
}

} // namespace
