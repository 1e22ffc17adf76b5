// The all-stock scans through the fake server: the wave scan, the over-reaction scan by trading
// day and the over-reaction list for one date, with their stops.
#include "engine/code_order.h"
#include "engine/ole_date.h"
#include "engine/over_reaction.h"
#include "engine/over_reaction_list.h"
#include "engine/over_reaction_scan.h"
#include "engine/over_reaction_texts.h"
#include "engine/rate_histogram.h"
#include "engine/read_out_texts.h"
#include "engine/wave_scan.h"
#include "engine/wave_turning_points.h"

#include <testing/fake_quoterra.h>

#include <gtest/gtest.h>

#include <numeric>

namespace swellmark {
namespace {

using testing_support::FakeQuoterra;
using testing_support::FakeServerFactory;
using Method = FakeQuoterra::Method;

// The server is shared with the factory, so a test can ask it afterwards what was read. It must
// stay declared before db, because members are initialised in declaration order and db's factory
// is built from it.
struct Market {
    std::shared_ptr<FakeQuoterra> server;
    std::unique_ptr<SwellState> state = std::make_unique<SwellState>();
    DbIo db;
    std::vector<int> progress;

    explicit Market(const std::string& text)
        : server(FakeQuoterra::parse(text)), db(std::make_unique<FakeServerFactory>(server)) {
        // The wave rate is held twice, as a percentage and as a fraction, and the two must agree.
        state->WaveRatePercent = 25;
        state->WaveRate = 0.25f;
        state->ReactionRatePercent = 60;
        db.LoadNames(*state);
    }
    // The progress hook captures this, so a Market must stay in place for as long as a scan holds
    // its hooks. The yield may be left empty; the scans complete without one.
    ScanHooks hooks(std::function<void()> yield = {}) {
        return {std::move(yield), [this](int k) { progress.push_back(k); }};
    }
};

// Codes 130, 1300 and 1306 are never loaded; 1301 and 2000 have the wave example's closes.
const char* const WaveMarket = R"(
weekdays 2000-01-03 2000-01-31
stock 130 短い : 100 200 100 200 100 200
stock 1300 境目 : 100 200 100 200 100 200
stock 1301 極洋 : 100 120 130 110 100 95 130 140
stock 1306 除外 : 100 200 100 200 100 200
stock 2000 二千 : 100 120 130 110 100 95 130 140
)";

// Each stock gives two rates, each the change over the mean of its two closes: 100 to 130 is
// 30/115 = 26.09%, 130 to 95 is -35/112.5 = -31.11%. The last rise, from 95 to 140, isn't counted,
// as no turn has ended it.
TEST(WaveScan, CountsTurningPointRatesOverTheMarket) {
    Market m(WaveMarket);
    WaveScan scan(*m.state, m.db, m.hooks());
    EXPECT_EQ(scan.press(), ScanOutcome::Completed);
    EXPECT_FALSE(scan.running());
    const SwellState& s = *m.state;
    // Progress reports positions in the name list, counted from 1, and only for the stocks taken:
    // 1301 is third and 2000 fifth.
    EXPECT_EQ(m.progress, (std::vector<int>{3, 5}));
    EXPECT_EQ(scan.scanned(), 2);
    // A completed wave scan leaves the number of stocks scanned here in place of the five listed,
    // so another scan on this state needs the listed count put back first.
    EXPECT_EQ(s.ListCount, 2);
    EXPECT_EQ(s.ScanCount, 4);
    EXPECT_EQ(s.ScanBinOffset, 1500);
    // A bin is a tenth of a percent wide and the offset is the bin of rate 0: 1500 + 261 = 1761
    // for 26.09% and 1500 - 311 = 1189 for -31.11%.
    EXPECT_EQ(s.ScanBins[1761], 2);
    EXPECT_EQ(s.ScanBins[1189], 2);
    EXPECT_EQ(s.ScanBinPeak, 2);
    EXPECT_NEAR(s.ScanMean, -2.51f, 0.005);
    // The squares are divided by the count less one: each of the four rates lies 28.60 from the
    // mean, and 28.60 * sqrt(4/3) = 33.02.
    EXPECT_NEAR(s.ScanDeviation, 33.02f, 0.005);
    EXPECT_NEAR(s.ScanMin, -31.11f, 0.005);
    EXPECT_NEAR(s.ScanMax, 26.09f, 0.005);
    EXPECT_EQ(s.ChosenCode, "2000");
    EXPECT_EQ(m.server->codes_read(), (std::vector<std::string>{"1301", "2000"}));
    StatisticsTexts t = scan_statistics_texts(s);
    EXPECT_EQ(t.count, "4");
    EXPECT_EQ(t.mean, "-2.51");
    EXPECT_EQ(t.deviation, "33.02");
}

TEST(WaveScan, StopDuringAYieldLoadsThatStockAndPassesTheRestOver) {
    Market m(WaveMarket);
    // The yield needs the scan and the scan's constructor needs the yield, so the lambda captures
    // a pointer that is filled in before the first press.
    WaveScan* scan = nullptr;
    int yields = 0;
    WaveScan s(*m.state, m.db, m.hooks([&] {
        if (++yields == 1) {
            // A press while the scan runs doesn't start another; it asks for the stop and returns
            // at once, and the outer press then ends with Stopped.
            EXPECT_EQ(scan->press(), ScanOutcome::StopAsked);
        }
    }));
    scan = &s;
    // A count planted outside the bins this market fills shows whether old counts survive a
    // stopped scan.
    m.state->ScanBins[2500] = 9;
    EXPECT_EQ(s.press(), ScanOutcome::Stopped);
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(m.server->calls(Method::Read), 1); // 1301 was still loaded
    EXPECT_EQ(m.progress, std::vector<int>{3});
    // The list count keeps its five after a stop, unlike after a completed scan. The chosen code
    // still moves on to the last stock taken, although that one is neither read nor reported.
    EXPECT_EQ(m.state->ListCount, 5);
    EXPECT_EQ(m.state->ChosenCode, "2000");
    EXPECT_EQ(m.state->ScanBins[2500], 0);
    EXPECT_FALSE(s.running());
}

TEST(WaveScan, ServerFailureEndsTheScan) {
    Market m(std::string(WaveMarket) + "fail Open 0xC1010018 3\n");
    WaveScan scan(*m.state, m.db);
    EXPECT_THROW(scan.press(), ServerError);
    // The running mark must be cleared when the error passes through press; otherwise the next
    // press would count as a request to stop.
    EXPECT_FALSE(scan.running());
}

// Positions 0..9: 2000-01-24 .. 2000-02-04. The reference stock 1301 trades on every day; 2000,
// 3000 and 1319 have a down over-reaction on 2000-02-01 and an up one on 2000-01-28; 4000 has the
// same moves below 10.
const char* const ReactionMarket = R"(
weekdays 2000-01-24 2000-02-04
stock 1301 参照 : 500 500 500 500 500 500 500 500 500 500
stock 1319 除外 @3 : 100 200 150 100 105
stock 2000 甲 @3 : 100 200 150 100 105
stock 3000 乙 @3 : 100 200 150 100 105
stock 4000 丙 @3 : 4 8 6 4 4
)";

// Type 9 counts falls and type 11 rises. Over the mean of the two closes, 100 to 200 is 100/150 =
// 66.7%, beyond the 60% asked, and so is the way back to 100. The fall to 150 alone is 50/175 =
// 28.6%, so the down reaction waits for 2000-02-01.
TEST(OverReactionScan, CountsOnTheReferenceDays) {
    struct Case {
        std::int16_t type;
        CivilDate date;
    } cases[] = {{9, {2000, 2, 1}}, {11, {2000, 1, 28}}};
    for (const auto& c : cases) {
        Market m(ReactionMarket);
        m.state->AnalysisType = c.type;
        // The title has to be set before the heading is asked for, since the heading is this title
        // with the number of occurrences added.
        m.state->AnalysisTitle = over_reaction_title(*m.state);
        OverReactionScan scan(*m.state, m.db, m.hooks());
        EXPECT_EQ(scan.press(), ScanOutcome::Completed);
        const SwellState& s = *m.state;
        ASSERT_EQ(s.ReferenceDayCount, 10);
        // Reference days count from 1, so 2000-02-01 at position 6 is day 7 and 2000-01-28 at
        // position 4 is day 5. The 2 expected there comes from 2000 and 3000; 4000 is read but its
        // low prices keep it from counting.
        int k = scan.reference().day_on_or_after(DateSerial(c.date.year, c.date.month, c.date.day));
        EXPECT_EQ(civil_date(scan.reference().date(k)), c.date);
        for (int day = 1; day <= 10; ++day)
            EXPECT_EQ(s.ScanBins[day], day == k ? 2 : 0) << c.type << " day " << day;
        // The reference first, then every stock taken; 1319 never.
        EXPECT_EQ(m.server->codes_read(), (std::vector<std::string>{"1301", "1301", "2000", "3000", "4000"}));
        // Loading the reference reports no progress, so 1 appears once although 1301 is read
        // twice. Position 2 is the excluded 1319.
        EXPECT_EQ(m.progress, (std::vector<int>{1, 3, 4, 5}));
        std::string heading = occurrence_heading(s);
        if (c.type == 9)
            EXPECT_EQ(heading, "ＴＷ波動率 25％、下降率 60％過剰反応の発生状況（延べ回数 2回）");
        else
            EXPECT_EQ(heading, "ＴＷ波動率 25％、上昇率 60％過剰反応の発生状況（延べ回数 2回）");
    }
}

TEST(OverReactionScan, ReferenceCalendarComesFirst) {
    // "200" is taken before "1301" (it lies above "1300" as text) and still counts: its fall on
    // 2000-02-01, a day "1301" has no record, counts on the next reference day (02-02). 3000's
    // fall on 02-03, after the last reference day, counts nowhere.
    Market m(R"(
weekdays 2000-01-24 2000-02-04
stock 200 先 @3 : 100 200 150 100 105
stock 1301 参照 : 500 500 500 500 500 500 x 500
stock 3000 乙 @5 : 100 200 150 100 105
)");
    m.state->AnalysisType = 9;
    OverReactionScan scan(*m.state, m.db, m.hooks());
    EXPECT_EQ(scan.press(), ScanOutcome::Completed);
    // The "x" takes a place in the calendar but gives no record, so eight places make seven
    // reference days and 2000-02-02 is day 7, not 8.
    EXPECT_EQ(m.state->ReferenceDayCount, 7);
    EXPECT_EQ(civil_date(scan.reference().date(7)), (CivilDate{2000, 2, 2}));
    EXPECT_EQ(m.state->ScanBins[7], 1);
    int total = 0;
    // The sum starts at bin 0 because 0 is what the calendar answers for a date after its last
    // day; an event wrongly counted there would show up in the total.
    for (int k = 0; k < DayStorage; ++k)
        total += m.state->ScanBins[k];
    EXPECT_EQ(total, 1);
    EXPECT_EQ(m.server->codes_read(), (std::vector<std::string>{"1301", "200", "1301", "3000"}));
}

// The one read is the attempt to load the reference stock. Without its days there is nothing to
// count on, so the scan ends before it reads 2000.
TEST(OverReactionScan, WithoutReferenceDataNothingIsScanned) {
    Market m(R"(
weekdays 2000-01-24 2000-02-04
stock 2000 甲 @3 : 100 200 150 100 105
)");
    OverReactionScan scan(*m.state, m.db, m.hooks());
    EXPECT_EQ(scan.press(), ScanOutcome::NoReferenceData);
    EXPECT_EQ(m.server->calls(Method::Read), 1);
    EXPECT_FALSE(scan.running());
}

TEST(OverReactionScan, StopClearsTheCountsAndPassesTheRestOver) {
    Market m(ReactionMarket);
    m.state->AnalysisType = 9;
    OverReactionScan* scan = nullptr;
    int yields = 0;
    OverReactionScan s(*m.state, m.db, m.hooks([&] {
        if (++yields == 2) {
            // The planted count must be gone as soon as the stopping press returns, not only when
            // the outer one ends, so whatever is drawn in between sees empty bins.
            m.state->ScanBins[3] = 7;
            EXPECT_EQ(scan->press(), ScanOutcome::StopAsked);
            EXPECT_EQ(m.state->ScanBins[3], 0);
        }
    }));
    scan = &s;
    EXPECT_EQ(s.press(), ScanOutcome::Stopped);
    EXPECT_EQ(yields, 2);
    // The second yield belongs to 2000, at list position 3, because 1319 at position 2 gets no
    // yield. Nothing after it is reported.
    EXPECT_EQ(m.progress, (std::vector<int>{1, 3}));
}

// A date between two reference days counts on the later one and a date before the first on day 1:
// the 15th gives 2, the 5th gives 1. Past the last day the answer is 0, which is free to mean none
// because days count from 1.
TEST(ReferenceCalendar, DayAnEventCountsOn) {
    SwellState state;
    state.DayCount = 2;
    state.DayDate[1] = DateSerial(2000, 1, 10);
    state.DayDate[2] = DateSerial(2000, 1, 20);
    ReferenceCalendar reference;
    reference.take_loaded(state);
    EXPECT_EQ(state.ReferenceDayCount, 2);
    struct Case {
        int day;
        int k;
    } cases[] = {{5, 1}, {10, 1}, {15, 2}, {20, 2}, {25, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(reference.day_on_or_after(DateSerial(2000, 1, c.day)), c.k) << c.day;
}

struct ListRun {
    ScanOutcome outcome;
    std::vector<std::string> lines;
    std::string heading;
};

// The list takes stocks whose over-reaction falls on exactly the chosen date. Unlike the scan by
// trading day it keeps 4000 despite its low prices, while 1319 is excluded here too. With nothing
// found, the closing note gives way to a line saying the number is 0.
TEST(OverReactionList, StocksOfTheChosenDate) {
    struct Case {
        int day;
        std::vector<std::string> lines;
        const char* heading;
    } cases[] = {
        {1,
         {" 1) 2000 甲", " 2) 3000 乙", " 3) 4000 丙", " ", "「５）ＴＷ天底付き", "日足折れ線グラフ」で",
          "確認してください"},
         "2000/02/01に発生したＴＷ波動率 25％・下降率 60％の下げ過剰反応銘柄 "},
        {2, {" ", "発生数は０です"}, "2000/02/02に発生したＴＷ波動率 25％・下降率 60％の下げ過剰反応銘柄 "},
    };
    for (const auto& c : cases) {
        Market m(ReactionMarket);
        m.state->AnalysisType = 10;
        m.state->AnalysisTitle = "日付指定下げ過剰反応銘柄表示";
        m.state->ChosenDate = DateSerial(2000, 2, c.day);
        OverReactionList list(*m.state, m.db, m.hooks());
        EXPECT_EQ(list.press(), ScanOutcome::Completed);
        EXPECT_EQ(list.lines(), c.lines);
        EXPECT_EQ(list.heading(), c.heading);
        EXPECT_EQ(list_caption(*m.state), "2000/02/0" + std::to_string(c.day) + "：日付指定下げ過剰反応銘柄表示");
        // A second press lists the same again.
        EXPECT_EQ(list.press(), ScanOutcome::Completed);
        // Lines and numbering must start afresh with each press, or the second run would append to
        // the first.
        EXPECT_EQ(list.lines(), c.lines);
    }
}

TEST(OverReactionList, StopClearsTheList) {
    Market m(ReactionMarket);
    m.state->AnalysisType = 10;
    m.state->ChosenDate = DateSerial(2000, 2, 1);
    OverReactionList* list = nullptr;
    int yields = 0;
    OverReactionList l(*m.state, m.db, m.hooks([&] {
        // The yields belong to 1301, 2000 and 3000 in turn, so at the third only 2000 has been
        // listed. The stopping press empties the lines before it returns.
        if (++yields == 3) {
            EXPECT_EQ(list->lines().size(), 1u);
            EXPECT_EQ(list->press(), ScanOutcome::StopAsked);
            EXPECT_TRUE(list->lines().empty());
        }
    }));
    list = &l;
    EXPECT_EQ(l.press(), ScanOutcome::Stopped);
    EXPECT_EQ(yields, 3);
    // 3000, in whose yield the stop was asked, is still examined and counted beside 2000; 4000 is
    // passed over.
    EXPECT_EQ(l.found(), 2);
    EXPECT_TRUE(l.heading().empty());
}

// The direction comes from the type, not from the sign of the rate: type 11 says rise even with
// -30. The blank before 60 is the sign's place, which the minus of -30 fills, and 0.5 loses its
// leading zero.
TEST(OverReactionTexts, TitleByDirection) {
    SwellState state;
    state.AnalysisType = 9;
    state.WaveRatePercent = 25;
    state.ReactionRatePercent = 60;
    EXPECT_EQ(over_reaction_title(state), "ＴＷ波動率 25％、下降率 60％過剰反応の発生状況");
    state.AnalysisType = 11;
    state.WaveRatePercent = 20;
    state.ReactionRatePercent = -30;
    EXPECT_EQ(over_reaction_title(state), "ＴＷ波動率 20％、上昇率-30％過剰反応の発生状況");
    state.WaveRatePercent = 0.5f;
    EXPECT_EQ(over_reaction_title(state), "ＴＷ波動率 .5％、上昇率-30％過剰反応の発生状況");
}

// A market of the scans' shape, small: `stocks` stocks (codes 1301 on) of 300 days over 7 random
// walks, some stocks without data, one with an ex-rights change.
std::shared_ptr<FakeQuoterra> walked_market(int stocks = 60) {
    auto server = std::make_shared<FakeQuoterra>();
    server->recording = false;
    constexpr int Days = 300;
    // 36526 is 2000-01-01 in DateSerial's day numbers, and the days run on without weekends left
    // out. The latest start is 4 and 4 + 300 = 304, so every stock fits into the 305 dates.
    for (int d = 0; d < Days + 5; ++d) // the stocks start on one of the first five
        server->add_date(36526 + d);
    // A fixed seed makes every call build the same market, which the comparisons between
    // separately built servers rely on. The unsigned product wraps by definition, and the upper 24
    // bits over 2^24 give a value from 0 to just below 1.
    std::uint32_t seed = 7;
    auto uniform = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) / 16777216.0);
    };
    std::vector<std::shared_ptr<const std::vector<FakeQuoterra::Day>>> walks;
    for (int w = 0; w < 7; ++w) {
        std::vector<FakeQuoterra::Day> days;
        float close = 100 + 900 * uniform();
        for (int d = 0; d < Days; ++d) {
            // One step changes the close by at most 4% either way, and the floor of 1 keeps prices
            // positive.
            close = std::max(1.0f, close * (1 + 0.08f * (uniform() - 0.5f)));
            days.push_back(FakeQuoterra::Day::traded(close));
        }
        // The change sits in a walk, so all stocks sharing that walk have it, such as 1304 and
        // 1311.
        if (w == 3) days[150].rate = 0.5f;
        walks.push_back(std::make_shared<const std::vector<FakeQuoterra::Day>>(std::move(days)));
    }
    auto none = std::make_shared<const std::vector<FakeQuoterra::Day>>();
    // The shifted starts put the same day index on different dates in different stocks, so
    // counting by index instead of by date would show. Stocks that start after 1301 also have days
    // beyond the last reference day.
    for (int i = 0; i < stocks; ++i)
        server->add_stock(std::to_string(1301 + i), "銘柄", i % 11 == 5 ? none : walks[static_cast<std::size_t>(i % 7)],
                          i % 5);
    return server;
}

// What a scan leaves in the public state and its progress, to compare byte for byte.
std::string scan_record(const SwellState& s, const std::vector<int>& progress) {
    std::string out;
    // Raw bytes make the comparison exact to the last bit of each float, with no tolerance.
    auto put = [&out](const void* data, std::size_t size) { out.append(static_cast<const char*>(data), size); };
    put(s.ScanBins.data(), sizeof s.ScanBins);
    put(&s.ScanCount, sizeof s.ScanCount);
    for (float f : {s.ScanMean, s.ScanDeviation, s.ScanMin, s.ScanMax})
        put(&f, sizeof f);
    put(&s.ScanBinPeak, sizeof s.ScanBinPeak);
    put(&s.ListCount, sizeof s.ListCount);
    out += s.ChosenCode + "|" + s.ChosenName + "|";
    put(&s.DayCount, sizeof s.DayCount);
    // Entries run from 1 to the count, hence count + 1 elements with slot 0; what lies beyond the
    // count is left out of the comparison.
    put(s.DayClose.data(), sizeof(float) * static_cast<std::size_t>(s.DayCount + 1));
    put(s.DayDate.data(), sizeof(double) * static_cast<std::size_t>(s.DayCount + 1));
    put(&s.WaveTurnCount, sizeof s.WaveTurnCount);
    put(s.WaveTurnValue.data(), sizeof(float) * static_cast<std::size_t>(s.WaveTurnCount + 1));
    put(s.WaveTurnDay.data(), sizeof(std::int16_t) * static_cast<std::size_t>(s.WaveTurnCount + 1));
    put(&s.WaveFirstDay, sizeof s.WaveFirstDay);
    put(&s.ReferenceDayCount, sizeof s.ReferenceDayCount);
    for (int k : progress)
        out += std::to_string(k) + ",";
    return out;
}

// Each scan on 1 worker and on several, to its end and stopped at the 20th stock's yield: the
// same public results and progress byte for byte; after the stop the next scan is complete. The
// longer market has more stocks than the workers may run ahead of the scan, several times over.
TEST(AllStockScans, SameResultsOnOneAndOnSeveralWorkers) {
    enum Kind { Wave, Reaction };
    struct Market {
        int stocks, workers;
    };
    for (Market market : {Market{60, 4}, Market{700, 2}})
        for (Kind kind : {Wave, Reaction}) {
            std::string complete[2], stopped[2], again[2];
            for (int w = 0; w < 2; ++w) {
                const int workers = w == 0 ? 1 : market.workers;
                auto server = walked_market(market.stocks);
                DbIo db(std::make_unique<FakeServerFactory>(server));
                auto state = std::make_unique<SwellState>();
                state->WaveRatePercent = 5;
                state->WaveRate = 0.05f;
                state->ReactionRatePercent = 10;
                state->AnalysisType = 9;
                db.LoadNames(*state);
                // Kept because a scan can change the list count; each run puts it back first so
                // that all start from the same list.
                const std::int16_t listed = state->ListCount;
                // Yields count from 1, so a stop_at of 0 matches none and the scan runs to its
                // end.
                auto run = [&](int stop_at, std::string& record) {
                    std::vector<int> progress;
                    int yields = 0;
                    AllStockScan* scan = nullptr;
                    ScanHooks hooks{[&] {
                                        if (++yields == stop_at) {
                                            // The pointer has the base type, and kind tells which
                                            // derived class it really points to. The cast is right
                                            // only while both tests of kind agree.
                                            if (kind == Wave)
                                                static_cast<WaveScan*>(scan)->press();
                                            else
                                                static_cast<OverReactionScan*>(scan)->press();
                                        }
                                    },
                                    [&](int k) { progress.push_back(k); }};
                    state->ListCount = listed;
                    ScanOutcome outcome;
                    if (kind == Wave) {
                        WaveScan s(*state, db, hooks);
                        s.set_workers(workers);
                        scan = &s;
                        outcome = s.press();
                    } else {
                        OverReactionScan s(*state, db, hooks);
                        s.set_workers(workers);
                        scan = &s;
                        outcome = s.press();
                    }
                    EXPECT_EQ(outcome, stop_at ? ScanOutcome::Stopped : ScanOutcome::Completed) << kind << workers;
                    record = scan_record(*state, progress);
                };
                // The three runs share one state on purpose: the last shows that nothing a stopped
                // scan leaves behind changes the next one.
                run(0, complete[w]);
                run(20, stopped[w]);
                run(0, again[w]);
            }
            EXPECT_EQ(complete[0], complete[1]) << kind << market.stocks;
            EXPECT_EQ(stopped[0], stopped[1]) << kind << market.stocks;
            EXPECT_EQ(again[0], complete[0]) << kind << market.stocks;
            EXPECT_EQ(again[1], complete[1]) << kind << market.stocks;
            // Without this, a stop that had no effect on the record would let the equalities above
            // pass unnoticed.
            EXPECT_NE(stopped[0], complete[0]) << kind << market.stocks;
        }
}

// Both scans, on 1 worker and on 4, against the same results folded by hand from every taken
// stock loaded whole, adjusted and passed one after the other: the same bins and statistics bit
// for bit.
TEST(AllStockScans, SameResultsAsEveryStockLoadedWhole) {
    auto server = walked_market();
    DbIo db(std::make_unique<FakeServerFactory>(server));
    // Separate states keep the folding by hand from picking up anything the scans leave behind,
    // and the other way round.
    auto state = std::make_unique<SwellState>(), whole = std::make_unique<SwellState>();
    for (SwellState* s : {state.get(), whole.get()}) {
        s->WaveRatePercent = 5;
        s->WaveRate = 0.05f;
        s->ReactionRatePercent = 10;
        s->AnalysisType = 9;
        db.LoadNames(*s);
    }
    const int listed = whole->ListCount;

    // One bin for rate 0 in the middle and AllStockBinOffset bins on either side.
    std::vector<std::int32_t> bins(2 * AllStockBinOffset + 1);
    RateStatistics statistics;
    // The reference isn't adjusted for ex-rights, since only its dates are used.
    whole->ChosenCode = ReferenceCode;
    db.LoadPrices(*whole);
    ReferenceCalendar reference;
    reference.take_loaded(*whole);
    std::vector<std::int32_t> counts(DayStorage);
    for (int k = 1; k <= listed; ++k) {
        whole->ChosenCode = whole->ListCodes[k];
        if (scan_takes_code(whole->ChosenCode, WaveScanPassesOver)) {
            db.LoadPrices(*whole);
            AdjustForExRights(*whole);
            TurningPointTable table = whole->scan_turning_points();
            FindWaveTurningPoints(*whole, table, 1, whole->DayCount);
            // A rate compares a turning point with the one before it, so the first has none.
            // Points marked NoValue enter neither the statistics nor the bins.
            for (int j = 2; j <= whole->WaveTurnCount; ++j) {
                const float r = turning_point_rate(table, j);
                if (r == NoValue) continue;
                statistics.add(r);
                ++bins[static_cast<std::size_t>(rate_bin(r, AllStockBinOffset))];
            }
        }
        if (scan_takes_code(whole->ChosenCode, OverReactionScansPassOver)) {
            // Loaded again because the wave pass above may have adjusted the prices of this stock
            // in place.
            db.LoadPrices(*whole);
            auto rates = std::make_unique<DayFloats>();
            FindOverReactions(*whole, 10, *rates, [&](int day) {
                // A result of 0 means the event lies after the last reference day, and it is
                // dropped.
                if (int r = reference.day_on_or_after(whole->DayDate[day])) ++counts[static_cast<std::size_t>(r)];
            });
        }
    }
    // Guards against a market too quiet to prove anything: empty results would agree with each
    // other.
    ASSERT_GT(statistics.count, 100);
    ASSERT_GT(std::accumulate(counts.begin(), counts.end(), 0), 20);
    for (int workers : {1, 4}) {
        state->ListCount = static_cast<std::int16_t>(listed);
        WaveScan wave(*state, db);
        wave.set_workers(workers);
        ASSERT_EQ(wave.press(), ScanOutcome::Completed);
        EXPECT_TRUE(std::equal(bins.begin(), bins.end(), state->ScanBins.begin())) << workers;
        EXPECT_EQ(state->ScanCount, statistics.count) << workers;
        EXPECT_EQ(state->ScanMin, statistics.min) << workers;
        EXPECT_EQ(state->ScanMax, statistics.max) << workers;
        // Floating-point sums depend on the order of adding, so exact equality requires that the
        // rates be added in list order, whichever worker finishes first.
        EXPECT_EQ(state->ScanMean, statistics.mean()) << workers;
        EXPECT_EQ(state->ScanDeviation, statistics.deviation()) << workers;

        // The wave scan has just changed the count; without this the next scan would see a
        // different list.
        state->ListCount = static_cast<std::int16_t>(listed);
        OverReactionScan reactions(*state, db);
        reactions.set_workers(workers);
        ASSERT_EQ(reactions.press(), ScanOutcome::Completed);
        // These bins held the wave scan's counts a moment ago, so the comparison also shows that
        // the new scan cleared them.
        EXPECT_TRUE(std::equal(counts.begin(), counts.end(), state->ScanBins.begin())) << workers;
    }
}

// A failure of the server on a stock loaded ahead ends the scan in that stock's turn.
TEST(AllStockScans, ServerFailureOnAWorkerEndsTheScan) {
    auto server = walked_market();
    server->fail(Method::Open, static_cast<HRESULT>(0xC1010018), 40);
    DbIo db(std::make_unique<FakeServerFactory>(server));
    auto state = std::make_unique<SwellState>();
    state->WaveRatePercent = 5;
    state->WaveRate = 0.05f;
    db.LoadNames(*state);
    WaveScan scan(*state, db);
    scan.set_workers(4);
    // The error arises on a worker thread and has to be carried over to the caller of press; an
    // exception that leaves a thread's own function ends the program.
    EXPECT_THROW(scan.press(), ServerError);
    EXPECT_FALSE(scan.running());
    // After the failure the state holds no days, so prices of an earlier stock can't be taken for
    // those of the failed one.
    EXPECT_EQ(state->DayCount, 0);
}

} // namespace
} // namespace swellmark
