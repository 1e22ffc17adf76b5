// Price sources over the fixture market (market_fixture.h).
#include "market_fixture.h"

#include <ledra/price_sequence.h>
#include <ledra/stock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ledra;
using namespace srctest;

namespace {

Stock& selected(Stock& s, const char* code) {
    StockProperty prop;
    prop.code = StockCode(code);
    s.select(prop);
    return s;
}

// A consumer that needs `lag` days of its input before its own first position, and exposes the
// input's requested days.
class Consumer : public RealSequence {
public:
    Consumer(RealSequence& input, int lag) { depends_on(input, lag); }
    int set_node(int, int) override { return 0; }
};

using Make = std::function<std::unique_ptr<PriceSequence>(Stock&, bool)>;
template <class S> Make make() {
    return [](Stock& s, bool adjust) { return std::make_unique<S>(s, adjust); };
}

struct SeriesCase {
    const char* name;
    const char* code;
    Make make;
    bool adjust;
    int from;
    std::vector<float> want; // positions from .. 8191
};

const SeriesCase series_cases[] = {
    // Untraded days carry the last close; the first untraded days of the window and a day
    // without record are invalid, and the record gap does not stop the carrying.
    {"CloseCarriesTheLastClose",
     "1001",
     make<CloseSequence>(),
     false,
     8180,
     {gap, gap, 100, 100, 100, 110, gap, 110, 120, 120, 120, 120}},
    {"VolumeIsZeroWithoutTrade",
     "1001",
     make<VolumeSequence>(),
     false,
     8180,
     {gap, gap, 10, 0, 0, 20, gap, 0, 30, 30, 30, 30}},
    {"OpenCarriesTheLastClose",
     "1001",
     make<OpenSequence>(),
     false,
     8180,
     {gap, gap, 98, 100, 100, 108, gap, 110, 118, 118, 118, 118}},
    {"LowCarriesTheLastClose",
     "1001",
     make<LowSequence>(),
     false,
     8180,
     {gap, gap, 97, 100, 100, 107, gap, 110, 117, 117, 117, 117}},
    {"UnitAdjustedCloseCarriesTheCloseTimesTheUnit",
     "1002",
     make<UnitAdjustedCloseSequence>(),
     false,
     8188,
     {5000, 5000, 6000, 6000}},
    {"UnitAdjustedVolumeCountsUnits", "1002", make<UnitAdjustedVolumeSequence>(), false, 8188, {3, 0, 3, 3}},
    // One share becomes two (ex-rights value 100): earlier prices halve, earlier volumes double,
    // the ex-rights day belongs to the new basis.
    {"AdjustedCloseHalvesEarlierPrices", "1003", make<CloseSequence>(), true, 8186, {50, 50, 50, 52, gap, gap}},
    {"UnadjustedCloseKeepsThePrices", "1003", make<CloseSequence>(), false, 8186, {100, 100, 50, 52, gap, gap}},
    {"AdjustedVolumeDoublesEarlierVolumes", "1003", make<VolumeSequence>(), true, 8186, {20, 20, 20, 20, gap, gap}},
    // On an untraded ex-rights day the carried close takes the new basis at once.
    {"UntradedExRightsDayMovesTheCarriedClose", "1004", make<CloseSequence>(), false, 8188, {100, 50, 52, gap}},
    {"UntradedExRightsDayAdjustsEarlierCloses", "1004", make<CloseSequence>(), true, 8188, {50, 50, 52, gap}},
    {"UntradedExRightsDayAdjustsEarlierVolumes", "1004", make<VolumeSequence>(), true, 8188, {20, 0, 20, gap}},
    // Long traded runs: the days read eight at a time keep the share split among them and are the
    // same as those read one by one around the day of another price code and the untraded day.
    {"LongRunCloses",
     "1006",
     make<CloseSequence>(),
     false,
     8170,
     {100, 101, 102, 51, 52, 53, 54, 55, 56, 57, 100000, 60, 61, 62, 63, 64, 65, 66, 67, 67, 70, 71}},
    {"LongRunAdjustedCloses",
     "1006",
     make<CloseSequence>(),
     true,
     8170,
     {50, 50.5, 51, 51, 52, 53, 54, 55, 56, 57, 100000, 60, 61, 62, 63, 64, 65, 66, 67, 67, 70, 71}},
    {"LongRunOpens",
     "1006",
     make<OpenSequence>(),
     false,
     8170,
     {98, 99, 100, 49, 50, 51, 52, 53, 54, 55, 100000, 58, 59, 60, 61, 62, 63, 64, 65, 67, 68, 69}},
    {"LongRunAdjustedHighs",
     "1006",
     make<HighSequence>(),
     true,
     8170,
     {50.5, 51, 51.5, 52, 53, 54, 55, 56, 57, 58, 100010, 61, 62, 63, 64, 65, 66, 67, 68, 67, 71, 72}},
    {"LongRunLows",
     "1006",
     make<LowSequence>(),
     false,
     8170,
     {97, 98, 99, 48, 49, 50, 51, 52, 53, 54, 99990, 57, 58, 59, 60, 61, 62, 63, 64, 67, 67, 68}},
};

class PriceSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(PriceSeries, FollowTheDailyRecords) {
    const SeriesCase& c = GetParam();
    Stock stock;
    auto seq = c.make(selected(stock, c.code), c.adjust);
    ASSERT_EQ(seq->set(c.from, Stock::Days), Stock::Days);
    EXPECT_EQ(seq->begin(), c.from);
    EXPECT_EQ(seq->exp(), 0);
    EXPECT_EQ(values(*seq, c.from, Stock::Days - c.from), c.want);
    EXPECT_EQ(seq->base_stock(), &stock);
}

INSTANTIATE_TEST_SUITE_P(Sources, PriceSeries, ::testing::ValuesIn(series_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The days of a traded run are read eight at a time: a share becoming two on any one of the eight
// puts every earlier close on the new basis, the day of another price code before them included.
class ExRightsLane : public ::testing::TestWithParam<int> {};

TEST_P(ExRightsLane, AdjustsEveryEarlierClose) {
    const int lane = GetParam();
    const std::string code = "101" + std::to_string(lane);
    Stock stock;
    CloseSequence adjusted(selected(stock, code.c_str()), true);
    ASSERT_EQ(adjusted.set(8181, Stock::Days), Stock::Days);
    std::vector<float> want{50000};
    for (int i = 0; i < 10; ++i)
        want.push_back(i < lane ? (60 + i) / 2.0f : 60 + i);
    EXPECT_EQ(values(adjusted, 8181, Stock::Days - 8181), want);
}

INSTANTIATE_TEST_SUITE_P(Sources, ExRightsLane, ::testing::Range(0, 8));

TEST(PriceSequence, ReadsBackUntilTheRequestedTradedDaysAreHeld) {
    // 20 days asked for before the window [8100, 8192) of 92 days: 112 traded days, of which the
    // untraded stretch 8150..8169 holds none, so the read reaches back to 8060.
    Stock stock;
    CloseSequence close(selected(stock, "1005"), false);
    Consumer top(close, 20);
    ASSERT_EQ(top.set(8100, Stock::Days), 0);
    EXPECT_EQ(close.begin(), 8060);
    EXPECT_EQ(stock.num_opened_days(0, Stock::Days), 112);
}

TEST(PriceSequence, FailsWithoutAnInstrument) {
    Stock stock;
    CloseSequence close(selected(stock, "4444"), false);
    EXPECT_LT(close.set(0, Stock::Days), 0);
}

TEST(CloseReference, SelectsTheCodeOfItsPackedBytes) {
    CloseReference ref(0x31303031);
    ASSERT_EQ(ref.set(8180, Stock::Days), Stock::Days);
    EXPECT_STREQ(ref.stock().code(), "1001");
    EXPECT_EQ(values(ref, 8182, 4), (std::vector<float>{100, 100, 100, 110}));

    CloseReference copy(ref);
    EXPECT_EQ(copy.base_stock(), &copy.stock());
    ASSERT_EQ(copy.set(8180, Stock::Days), Stock::Days);
    EXPECT_EQ(values(copy, 8182, 4), values(ref, 8182, 4));

    CloseReference unknown(0x34343434);
    EXPECT_LT(unknown.set(0, Stock::Days), 0);
}

} // namespace
