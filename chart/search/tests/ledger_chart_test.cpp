// The ledgers' chart builders over a real chart document: the panes and series each cell opens,
// and a series that cannot be built failing the whole chart.
#include "model/price_sources.h"
#include "model/series_preferences.h"
#include "model/tests/chart_doc_fakes.h"
#include "name_group_chart.h"
#include "option_table.h"
#include "scripted_option_host.h"
#include "scripted_spread_host.h"
#include "spread_table.h"

#include <gtest/gtest.h>
#include <testing/fake_view_host.h>

#include <memory>

namespace chart {
namespace {

// One pane's series as (indicator id, first code's delivery set, p1, p2).
struct Made {
    int id;
    int kind;
    double p1, p2;
    bool operator==(const Made&) const = default;
};

// Joins a ledger to a real chart document: the table's callback calls OpenChart, which builds the
// chart at once and leaves it in chart, with the result in opened. A test then compares Panes with
// the series it expects.
struct LedgerChartTest : ::testing::Test {
    LedgerChartTest() { preferences.nameOnPropertyPane = false; }
    test::ChartPreferences preferences;
    PriceSources sources{preferences};
    test::ChartHost chartHost;
    int failAt = -1; // the call whose series is left unbuilt
    int calls = 0;
    // Declared after preferences, sources and chartHost, which it is built on, so that it is
    // destroyed before them.
    std::unique_ptr<ChartDoc> chart;
    bool opened = false;
    testing_support::FakeViewHost viewHost;

    // The new daily chart a table or name group asks for, filled by the request's builder.
    void OpenChart(const LedgerChartRequest& request) {
        // The builder has to be in the preferences before OnNewDocument, which takes it from there
        // and runs it.
        preferences.builder = BuilderFor(request);
        SeriesMaker factory = FactorySeriesMaker(sources, preferences, nullptr);
        chart = std::make_unique<ChartDoc>(
            preferences, chartHost, [this, factory](const SeriesDefinition& d, int step, ledra::SequenceSet& set) {
                // The definition is const, so a copy gets the code that has no prices. calls
                // counts every series asked for, starting at 0; with failAt at -1 no call matches
                // and all definitions pass through unchanged.
                SeriesDefinition used = d;
                if (calls++ == failAt) used.instrument.code = ledra::StockCode("9999");
                return factory(used, step, set);
            });
        opened = chart->OnNewDocument();
    }
    std::vector<std::vector<Made>> Panes() const {
        std::vector<std::vector<Made>> panes;
        const PendingPanes& p = chart->pending();
        for (int pane = 0; pane < p.PaneCount(); ++pane) {
            panes.emplace_back();
            for (int i = 0; i < p.SeriesCount(pane); ++i) {
                const SeriesDefinition* d = p.Series(pane, i).Definition();
                panes.back().push_back({d->id, d->instrument.kind, d->p1, d->p2});
            }
        }
        return panes;
    }
};

TEST_F(LedgerChartTest, OptionCellsOpenTheUnderlyingAndTheOption) {
    ScriptedOptionHost host;
    OptionDoc doc(host);
    host.series = {{ledra::StockCode("1001"), ledra::Date(2008, 6, 13)}};
    ASSERT_TRUE(doc.OnNewDocument());
    OptionTable table(doc, [this](const LedgerChartRequest& request) { OpenChart(request); });
    table.attach(&viewHost);
    table.initial_update();
    // The expected panes in order, each with the underlying's prices first. Row 4 adds a pane for
    // the option: kind 4, the call, for columns 0 and 2, and kind 5, the put, for column 7, which
    // draws a second series in that pane. Column 2 adds a third pane that mixes a series of the
    // underlying with one of the option.
    struct Case {
        int row, column;
        std::vector<std::vector<Made>> panes;
    } cases[] = {
        {0, 5, {{{0, 0, 0, 0}}}},
        {4, 0, {{{0, 0, 0, 0}}, {{0, 4, 0, 0}}}},
        {4, 7, {{{0, 0, 0, 0}}, {{0, 5, 0, 0}, {44, 5, 0, 0}}}},
        {4, 2, {{{0, 0, 0, 0}}, {{0, 4, 0, 0}}, {{17, 0, 20, 0}, {45, 4, 0, 0}}}},
    };
    for (const Case& c : cases) {
        table.Select(c.row, c.column, false);
        table.OnCommand(OptionTable::kCommandChart);
        ASSERT_TRUE(opened) << c.row << "," << c.column;
        EXPECT_EQ(Panes(), c.panes) << c.row << "," << c.column;
        // Shows that the ledger's position travelled through the request to the new chart.
        EXPECT_EQ(chart->cursorPosition(), doc.DataPosition());
        EXPECT_EQ(chartHost.title.find("甲指数"), 0u) << chartHost.title;
    }
}

TEST_F(LedgerChartTest, SpreadCellsOpenTheCloseAndTheSpreadBars) {
    platform::Profile profile("lumet");
    ScriptedSpreadHost host;
    SpreadDoc doc(host, profile);
    host.pairs = {Pair("1001", "1002", 1, 2)};
    ASSERT_TRUE(doc.OnNewDocument());
    SpreadTable table(doc, profile, [this](const LedgerChartRequest& request) { OpenChart(request); });
    table.attach(&viewHost);
    table.initial_update();
    // The cross block's first body cell: 1001's nearest against 1002's nearest, ratios 1 and 2.
    table.Select(table.block2Start() + 1, 1, false);
    // In the block view the command leads to OpenSpreadChart, which takes rank 0 of both legs from
    // the selected row 1 and column 1 of the cross block.
    table.OnCommand(SpreadTable::kCommandChart);
    ASSERT_TRUE(opened);
    // The first pane holds both closes with their ratios 1 and 2 in p2, the second the bars with
    // both ratios as p1 and p2.
    EXPECT_EQ(Panes(), (std::vector<std::vector<Made>>{{{5, 1, 0, 1}, {5, 1, 0, 2}}, {{46, 1, 1, 2}}}));
    EXPECT_EQ(chartHost.title.find("甲指数-乙指数サヤチャート"), 0u) << chartHost.title;

    // A price cell of the first leg opens that contract alone, in one pane.
    table.Select(table.block1End() - 2, 1, false);
    // block1End() is the first leg's count plus 2, so the selected row is that leg's last one;
    // with column 1 it lies on the price diagonal, at the nearest contract. The opener is called
    // directly because the chart command would open a spread in the block view.
    table.OpenContractChart(0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(Panes(), (std::vector<std::vector<Made>>{{{0, 1, 0, 0}}}));
}

TEST_F(LedgerChartTest, AnUnbuiltSeriesFailsTheChart) {
    ScriptedOptionHost host;
    OptionDoc doc(host);
    host.series = {{ledra::StockCode("1001"), ledra::Date(2008, 6, 13)}};
    ASSERT_TRUE(doc.OnNewDocument());
    OptionTable table(doc, [this](const LedgerChartRequest& request) { OpenChart(request); });
    table.attach(&viewHost);
    table.initial_update();
    // This cell asks for four series, numbered 0 to 3: the underlying, the option and the two of
    // the third pane. Failing 0 stops the chart at its start, while 2 and 3 fail after two panes
    // were filled, and those must be gone as well.
    for (int fail : {0, 2, 3}) {
        // The count runs on from chart to chart, so without the reset failAt would point at the
        // wrong series.
        calls = 0;
        failAt = fail;
        table.Select(4, 2, false);
        table.OnCommand(OptionTable::kCommandChart);
        EXPECT_FALSE(opened) << fail;
        EXPECT_TRUE(chart->pending().empty()) << fail;
    }
}

TEST_F(LedgerChartTest, NameGroupEntriesOpenTheirPriceSeries) {
    struct Case {
        const char* line;
        int cursor;
        int kind;
        bool built;
    } cases[] = {
        {"1001", 12, 0, true},
        {"1001\t1", -1, 2, true},
        {"1001\t08/06/13\t13000c", 30, 4, true},
        {"3001", -1, 0, false}, // a name without prices
    };
    for (const Case& c : cases) {
        NameGroupEntry entry;
        ASSERT_TRUE(entry.Parse(c.line, false)) << c.line;
        const LedgerChartRequest request = NameGroupChartRequest(entry, c.cursor);
        ASSERT_EQ(request.build, &BuildNameGroupChart);
        OpenChart(request);
        EXPECT_FALSE(preferences.builder) << "the new chart takes its builder";
        ASSERT_EQ(opened, c.built) << c.line;
        if (!c.built) {
            EXPECT_TRUE(chart->pending().empty());
            // A failed chart has no pane, so the checks below, which read series 0 of pane 0, must
            // not run.
            continue;
        }
        EXPECT_EQ(Panes(), (std::vector<std::vector<Made>>{{{0, c.kind, 0, 0}}})) << c.line;
        EXPECT_EQ(chart->pending().Series(0, 0).Definition()->instrument.strike, entry.strike);
        // A cursor of -1 has to come through unchanged, just like a real position.
        EXPECT_EQ(chart->cursorPosition(), c.cursor);
        EXPECT_EQ(chartHost.title.find("甲指数"), 0u) << chartHost.title;
    }
}

TEST(NameGroupInstruments, RoundTripThroughTheChart) {
    NameGroupEntry entry;
    ASSERT_TRUE(entry.Parse("1001\t08/06/13\t13000p", false, [](const ledra::StockCode&) { return true; }));
    // The market is set by hand after parsing, so the check below shows that the instrument
    // carries it there and back along with code, kind, delivery and strike.
    entry.market = 'T';
    const NameGroupEntry back = NameGroupStock(NameGroupInstrument(entry));
    EXPECT_EQ(back.code, entry.code);
    EXPECT_EQ(back.kind, NameGroupEntry::Put);
    EXPECT_EQ(back.market, 'T');
    EXPECT_EQ(back.delivery, entry.delivery);
    EXPECT_EQ(back.strike, 13000);
    EXPECT_TRUE(back.remark.empty());
}

} // namespace
} // namespace chart
