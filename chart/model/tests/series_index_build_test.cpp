// Price sources and builds over sixty index days (sixty_index_days.desc, last day 2005-03-10):
// continuous futures, contract and option titles, period series, option rows, volatility per
// chart step, user indicators through the test plug-in, and a cross-check against the search
// tool's own computation of the same rows.
#include "fake_series_pane.h"
#include "model/activex_indicator_series.h"
#include "model/indicator_catalog.h"
#include "model/series_factory.h"

#include "test_indicator.h"

#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/option_pricing.h>
#include <ledra/options_set.h>
#include <ledra/price_sequence.h>
#include <platform/com/runtime.h>
#include <testing/message_box_recorder.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace chart {
namespace {

// Checks price sources and factory-built series against answers obtained another way: literal
// titles, a sum done by hand, ledra's classes called directly, and the output of the sievescan
// program. IndexSeries turns catalogue defaults into definitions and Result picks the one sequence
// a series returns, mostly to compare its value at this last window position. UserSeries adds a
// plug-in that has to be loaded, registered and configured before a series is created from it.
constexpr int Last = ledra::Stock::Days - 1;

class IndexSeries : public ::testing::Test {
protected:
    FakeSeriesPreferences preferences;
    PriceSources sources{preferences};
    ledra::SequenceSet set;
    FakeSeriesPane pane;
    // There is no user interface here, so builds have to cope with a null one.
    SeriesContext context{&set, &sources, &preferences, nullptr};

    static SeriesDefinition Definition(int id, int kind, const char* delivery = nullptr, float strike = 0) {
        SeriesDefinition d;
        d.Reset();
        d.id = id;
        d.instrument.code = ledra::StockCode("1001");
        d.instrument.kind = static_cast<std::int8_t>(kind);
        if (delivery) d.instrument.delivery = ledra::Date(delivery);
        d.instrument.strike = strike;
        // A user indicator has a negative id and thus no catalogue row; Close's row stands in so
        // that the index never goes below the table.
        d.p1 = IndicatorCatalog[id < 0 ? indicator::Close : id].defaults[0];
        d.p2 = IndicatorCatalog[id < 0 ? indicator::Close : id].defaults[1];
        d.p3 = IndicatorCatalog[id < 0 ? indicator::Close : id].defaults[2];
        return d;
    }
    // Gives null unless exactly one sequence is returned. The pointer is borrowed and must not be
    // deleted or used after the series is gone.
    static ledra::RealSequence* Result(ChartSeries& s) {
        std::vector<ledra::RealSequence*> result;
        return s.Query(1, result) == 1 ? result[0] : nullptr;
    }
};

// Each kind has its own title form: the continuous futures have a fixed word, a single contract
// shows year and month, and options show the full date and the strike without its sign, so -15000
// reads C15000.
TEST_F(IndexSeries, InstrumentTitlesAndContinuousFutures) {
    struct Case {
        SeriesDefinition definition;
        int step;
        bool built;
        const char* title;
    } cases[] = {
        {Definition(indicator::Close, 2), 0, true, "IDX 当限 終値"},
        {Definition(indicator::Close, 3), 0, true, "IDX 先限 終値"},
        {Definition(indicator::Close, 1, "05/03/11"), 0, true, "IDX 05/03 終値"},
        {Definition(indicator::Close, 4, "05/03/11", -15000), 0, true, "IDX 05/03/11 C15000 終値"},
        {Definition(indicator::Close, 5, "05/03/11", 15000), 0, true, "IDX 05/03/11 P15000 終値"},
        {Definition(indicator::FourPrices, 2), 1, true, "IDX 当限 "},
    };
    for (const Case& c : cases) {
        auto s = CreateSeries(c.definition, c.step, context);
        EXPECT_EQ(s->IsBuilt(), c.built) << c.title;
        EXPECT_EQ(s->GetName(), c.title);
    }
    SeriesDefinition single = Definition(indicator::Close, 2);
    single.instrument.code = ledra::StockCode("2002");
    auto s = CreateSeries(single, 0, context);
    EXPECT_FALSE(s->IsBuilt());
    EXPECT_EQ(s->GetName(), "??終値");

    // Never traded: no weekly close (and no "??"), but the four prices are returned.
    SeriesDefinition untraded = Definition(indicator::Close, 0);
    untraded.instrument.code = ledra::StockCode("3003");
    std::ostringstream title;
    EXPECT_EQ(sources.CloseSource(untraded, title, 1), nullptr);
    EXPECT_EQ(title.str().find("??"), std::string::npos);
    ledra::RealSequence *o, *h, *l, *c;
    ASSERT_TRUE(sources.FourPriceSource(o, h, l, c, untraded, title, 1));
    // Sequences taken straight from a source belong to the caller, unlike those reached through
    // Query.
    for (ledra::RealSequence* p : {o, h, l, c})
        delete p;
    preferences.named = false;
    std::ostringstream silent;
    // Switching names off silences the title only; the prices are still delivered.
    ledra::RealSequence* close = sources.CloseSource(Definition(indicator::Close, 0), silent, 0);
    ASSERT_NE(close, nullptr);
    delete close;
    EXPECT_EQ(silent.str(), "");
}

TEST_F(IndexSeries, WeeklyOpenInterestIsTheWeeksSum) {
    ledra::RealSequence *o, *h, *l, *c, *v, *oi;
    std::ostringstream title;
    ASSERT_TRUE(sources.SixSeriesSource(o, h, l, c, v, oi, Definition(indicator::FourPrices, 1, "05/03/11"), title, 1));
    // Monday 03/07 to Thursday 03/10: open interest 556 to 559.
    EXPECT_TRUE(oi->is_valid(Last));
    // The week's value, 2230, stands at the last day although the data stop on Thursday.
    EXPECT_EQ(oi->get(Last), 556 + 557 + 558 + 559);
    for (ledra::RealSequence* p : {o, h, l, c, v, oi})
        delete p;
}

TEST_F(IndexSeries, OptionRows) {
    SeriesDefinition spot = Definition(indicator::OptionFairValue, 0);
    spot.title = "kept";
    // Fair value needs an option, and kind 0 is the spot, so the build is refused while the
    // definition survives with its id and title.
    auto refused = CreateSeries(spot, 0, context);
    EXPECT_FALSE(refused->IsBuilt());
    ASSERT_NE(refused->Definition(), nullptr);
    EXPECT_EQ(refused->Definition()->id, 44);
    EXPECT_EQ(refused->Definition()->title, "kept");

    // A delivery stored as a month's first day: the index options' delivery day of that month.
    auto fair = CreateSeries(Definition(indicator::OptionFairValue, 4, "05/03/01", -15000), 0, context);
    ASSERT_TRUE(fair->IsBuilt());
    // The expected value is computed without the factory, from the underlying's closes. Each
    // object is built on the one before it, so they have to be declared in this order.
    ledra::Stock stock(0, ledra::Stock::Days);
    ledra::StockProperty key;
    key.code = ledra::StockCode("1001");
    key.market = 0;
    stock.select(key);
    ledra::CloseSequence underlying(stock, true);
    // The literals 20 and 0.0087 must agree with what the series is built with, since the results
    // are compared for equality.
    ledra::FairValue expected(underlying, ledra::OptionsSet::delivery_date_nikkei(ledra::Date("05/03/01")), -15000, 20,
                              0.0087f);
    // The values exist only after set has run; a negative result is treated as failure.
    ASSERT_GE(expected.set(0, ledra::Stock::Days), 0);
    ledra::RealSequence* result = Result(*fair);
    ASSERT_TRUE(result && result->is_valid(Last) && expected.is_valid(Last));
    EXPECT_EQ(result->get(Last), expected.get(Last));

    auto iv = CreateSeries(Definition(indicator::OptionImpliedVolatility, 4, "05/03/11", -15000), 0, context);
    EXPECT_TRUE(iv->IsBuilt());
    EXPECT_TRUE(iv->IsPercentage());
}

// The expected volatility is computed from the same closes with the number of periods spelled out,
// 250 for step 0 and 12 for step 2, so a series that ignored its step would fail.
TEST_F(IndexSeries, VolatilityPeriodsPerYearFollowTheStep) {
    struct Case {
        int step, periods;
    } cases[] = {{0, 250}, {2, 12}, {1, 1}};
    for (const Case& c : cases) {
        SeriesDefinition d = Definition(indicator::Volatility, 0);
        // Sixty days hold only a few months, so a short period is needed for a value at step 2.
        d.p1 = 2;
        auto series = CreateSeries(d, c.step, context);
        ASSERT_TRUE(series->IsBuilt()) << c.step;
        std::ostringstream title;
        std::unique_ptr<ledra::RealSequence> close(sources.CloseSource(d, title, c.step));
        ledra::RealChangeRatios ratios(*close);
        ledra::Volatility expected(ratios, 2, c.periods);
        ASSERT_GE(expected.set(0, ledra::Stock::Days), 0);
        ledra::RealSequence* result = Result(*series);
        ASSERT_TRUE(expected.is_valid(Last) && result->is_valid(Last));
        // The series gives percent while ledra's class gives a fraction, hence the factor of 100.
        EXPECT_FLOAT_EQ(result->get(Last), expected.get(Last) * 100) << c.step;
    }
}

class UserSeries : public IndexSeries {
protected:
    // Loads the plug-in from the lib directory beside the program directory, or relative to the
    // current one when the variable is unset. Registration has to succeed before a series can be
    // created by its prog id, and a fatal failure here keeps the test body from running.
    void SetUp() override {
        const char* bin = std::getenv("CORVANE_BIN_DIR");
        void* module = platform::com::load_module(std::string(bin ? bin : ".") + "/../lib/test_indicator_plugin.so");
        ASSERT_NE(module, nullptr);
        auto reg =
            reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(module, "DllRegisterServer"));
        // This second entry point lets each test decide how the indicator behaves; it must be
        // called before CreateSeries.
        setUp =
            reinterpret_cast<TestIndicatorSetUpFunction>(platform::com::module_symbol(module, "TestIndicatorSetUp"));
        ASSERT_TRUE(reg && setUp);
        ASSERT_EQ(reg(), S_OK);
    }
    // Id -1 selects the user indicator path, where progId names the indicator; p1 and p2 are the
    // values for its two parameters.
    SeriesDefinition User() const {
        SeriesDefinition d = Definition(-1, 0);
        d.progId = test_indicator_prog_id;
        d.p1 = 3;
        d.p2 = 4;
        return d;
    }
    TestIndicatorSetUpFunction setUp = nullptr;
};

TEST_F(UserSeries, TitleFromTheDescriptionOrTheInstrument) {
    struct Case {
        bool description;
        const char* title;
    } cases[] = {{true, "IDX テスト指標"}, {false, "IDX "}};
    for (const Case& c : cases) {
        TestIndicatorSetup setup;
        setup.num_in_sequences = 6;
        setup.num_params = 2;
        setup.has_description = c.description;
        setUp(&setup);
        // Has to exist before the series is created, so that a box raised during the build is
        // recorded.
        testing_support::MessageBoxRecorder boxes;
        auto s = CreateSeries(User(), 0, context);
        EXPECT_TRUE(s->IsBuilt());
        // Without a description only the instrument part remains, with its trailing space.
        EXPECT_EQ(s->GetName(), c.title);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST_F(UserSeries, RefusedParameterShowsOneBox) {
    TestIndicatorSetup setup;
    setup.num_in_sequences = 6;
    setup.num_params = 2;
    // The failure is set for the second parameter alone, so the box has to name Param2.
    setup.param2_failure = E_INVALIDARG;
    setUp(&setup);
    testing_support::MessageBoxRecorder boxes;
    auto s = CreateSeries(User(), 0, context);
    EXPECT_FALSE(s->IsBuilt());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "IndicatorPlug");
    EXPECT_NE(boxes.boxes()[0].text.find("Param2"), std::string::npos);
    ASSERT_NE(s->Definition(), nullptr);
    EXPECT_EQ(s->Definition()->progId, test_indicator_prog_id);
}

// The base series the search tool defines before a row's lines.
std::string base_series(int level) {
    // The conditions are independent, so a level that reaches several thresholds defines the
    // series of each.
    std::string lines;
    if (level >= BaseFourPrices)
        lines += "(SET 'O (SEQUENCE 'UNITADJUSTEDOPEN *BASE-STOCK* T))\n"
                 "(SET 'H (SEQUENCE 'UNITADJUSTEDHIGH *BASE-STOCK* T))\n"
                 "(SET 'L (SEQUENCE 'UNITADJUSTEDLOW *BASE-STOCK* T))\n";
    if (level >= BaseClose) lines += "(SET 'C (SEQUENCE 'UNITADJUSTEDCLOSE *BASE-STOCK* T))\n";
    if (level >= BaseVolume) lines += "(SET 'V (SEQUENCE 'UNITADJUSTEDVOLUME *BASE-STOCK* T))\n";
    return lines;
}

// For each row the catalogue's own script is written to a file and run by sievescan, and the
// printed value is compared with the series built from the same defaults. A row's script and its
// builder therefore have to be changed together.
TEST_F(IndexSeries, RowsAgreeWithTheSearchTool) {
    for (int row : {indicator::MovingAverage, indicator::Divergence, indicator::StochasticsFastK,
                    indicator::RelativeStrengthIndex, indicator::StopAndReverse, indicator::VolumeRatio}) {
        const IndicatorCatalogEntry& entry = IndicatorCatalog[row];
        std::ostringstream program;
        program << base_series(entry.baseLevel);
        std::string node;
        int index = -1;
        entry.scriptWriter(program, node, index, "R0L", entry.defaults[0], entry.defaults[1], entry.defaults[2]);
        // The condition holds for practically any value, so the row is printed whatever its
        // result.
        program << "(SEQUENCE 'REALSEQUENCECONSTANTGREATER R0L -1e30 1)\n";
        const std::string path = "row" + std::to_string(row) + ".sv";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the program reads it.
        std::ofstream(path, std::ios::binary) << program.str();
        const testing_support::ProgramRun run =
            testing_support::run_suite_program("sievescan", {"-q", "-n", "-O", "+R0L", path});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        // The spot's line: code, empty delivery and strike, the value.
        double expected = std::nan("");
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            // Futures and options of the same code start alike; three tabs in a row pick the line
            // whose delivery and strike are empty.
            if (line.rfind("1001", 0) != 0 || line.find("\t\t\t") == std::string::npos) continue;
            expected = std::stod(line.substr(line.rfind('\t') + 1));
        }
        // Still NaN means that no line matched, which would otherwise look like a wrong value.
        ASSERT_FALSE(std::isnan(expected)) << row << "\n" << run.out;
        auto series = CreateSeries(Definition(row, 0), 0, context);
        ledra::RealSequence* result = Result(*series);
        ASSERT_TRUE(result && result->is_valid(Last)) << row;
        // The allowance is 0.01 plus a ten-thousandth of the value, for example 1.11 at 11000,
        // since the expected number comes from printed text.
        EXPECT_NEAR(result->get(Last), expected, 0.01 + std::fabs(expected) * 1e-4) << row << "\n" << run.out;
    }
}

} // namespace
} // namespace chart
