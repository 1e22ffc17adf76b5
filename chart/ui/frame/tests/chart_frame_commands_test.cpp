/*
 * Runs the frame commands on a small in-memory chart and checks what they ask of their host.
 * FrameHost logs each request as a string, so comparing the log checks the order of the steps as
 * well as their presence. The resulting chart is read from the tree's shape, where the series'
 * names show which ones were rebuilt.
 */
#include "frame/chart_frame_commands.h"
#include "tree_fixture.h"

#include <gtest/gtest.h>

using namespace chart_test;
using chart::ChartFrameCommands;
using chart::SeriesDefinition;
using chart::SeriesInstrument;

namespace {

// A series built from a definition; it names itself from its code when its title is empty.
class DefinedSeries : public SequenceSeries {
public:
    // The name is derived from the constructor's parameter because the base class is initialised
    // before definition_. Code NK with an empty title becomes "NK built", which tells a rebuilt
    // series from an original in the tree.
    DefinedSeries(const SeriesDefinition& definition, bool built)
        : SequenceSeries(definition.title.empty() ? std::string(definition.instrument.code.c_str()) + " built"
                                                  : definition.title),
          definition_(definition), built_(built) {}
    SeriesDefinition* Definition() override { return &definition_; }
    // Set by the test, so that a series can exist and still count as a failed rebuild.
    bool IsBuilt() const override { return built_; }

private:
    SeriesDefinition definition_;
    bool built_;
};

// The delivery is year times 100 plus month: 903 becomes year 9, month 3, day 1. Zero leaves the
// instrument's default date.
SeriesInstrument Instrument(const char* code, int kind = 0, int delivery = 0) {
    SeriesInstrument instrument;
    instrument.code = ledra::StockCode(code);
    instrument.kind = static_cast<std::int8_t>(kind);
    if (delivery) instrument.delivery = ledra::Date(delivery / 100, delivery % 100, 1);
    return instrument;
}

SeriesDefinition Definition(const SeriesInstrument& instrument, std::string title) {
    SeriesDefinition definition;
    definition.instrument = instrument;
    definition.title = std::move(title);
    // Not zero, so that a test can see whether a command keeps or resets it.
    definition.leading = 3;
    return definition;
}

class FrameHost : public chart::ChartFrameHost {
public:
    chart::ChartView* view = nullptr;
    // One log for all requests, in the order they come.
    std::vector<std::string> calls;
    // Switches for the replies: the title settings, the report of failures, whether a created
    // series counts as built and whether one is created at all.
    bool replaceName = true, withCode = false, confirm = true, build = true, create = true;
    std::vector<SeriesDefinition> created;

    chart::ChartView* GetChartView() override { return view; }
    std::unique_ptr<chart::ChartSeries> CreateSeries(const SeriesDefinition& definition) override {
        // Recorded before the possible failure, so a refused creation also appears in the log.
        created.push_back(definition);
        calls.push_back("create");
        if (!create) return nullptr;
        return std::make_unique<DefinedSeries>(definition, build);
    }
    void SetStep(int step) override { calls.push_back("step " + std::to_string(step)); }
    void UpdateAllViews(long hint) override { calls.push_back("update " + std::to_string(hint)); }
    void SetChartTitle(const ledra::StockCode& code, const char* name) override {
        // An empty code is written as "-", which makes a title set without a code visible in the
        // log.
        calls.push_back(std::string("title ") + (code ? code.c_str() : "-") + " " + name);
    }
    bool GetStockName(const ledra::StockCode& code, std::string& name) override {
        // The one code without a name; others get a name made from the code.
        if (std::string(code.c_str()) == "9999") return false;
        name = std::string("name of ") + code.c_str();
        return true;
    }
    void ShowMessage(const std::string& text, const char* caption) override {
        calls.push_back(std::string(caption) + ": " + text);
    }
    bool GetReplaceName() override { return replaceName; }
    bool GetReplaceNameWithCode() override { return withCode; }
    bool GetConfirmFailedReplacement() override { return confirm; }
    void DeleteAllLines() override { calls.push_back("delete lines"); }
    void KeepLinesByDate() override { calls.push_back("keep lines"); }
    void RestoreLinesByDate() override { calls.push_back("restore lines"); }
};

// NK 09/03 close, NK 09/06 close and an index, each in its own pane.
struct FrameChart : TreeChart {
    // Declared before commands, which is constructed from it.
    FrameHost frameHost;
    ChartFrameCommands commands{frameHost};
    // Starts from a chart without panes and adds its own, since these series need definitions.
    FrameChart() : TreeChart({}) {
        frameHost.view = &view;
        const SeriesDefinition definitions[] = {
            Definition(Instrument("NK", 1, 903), "NK 09/03"),
            Definition(Instrument("NK", 1, 906), "NK 09/06"),
            Definition(Instrument("1001"), "index"),
        };
        for (const auto& d : definitions) {
            auto* pane = new NamedPane;
            // The pane goes into the view first so that it has a tree item when its series
            // arrives.
            view.AppendPane(pane);
            pane->AppendSeries(std::make_unique<DefinedSeries>(d, true));
        }
        // Drops the updates caused by building the chart, leaving only those of the test.
        document.updates.clear();
    }
};

// Replacing 09/03 by 09/09 must create one series, in the old one's place, and leave 09/06 and the
// index alone.
TEST(ChartFrameCommands, ReplaceRebuildsOnlyMatchingSeriesAndTitlesTheChart) {
    struct Case {
        bool withCode;
        std::string title;
    };
    for (const Case& c : {Case{false, "title - name of NK"}, Case{true, "title NK name of NK"}}) {
        FrameChart chart;
        chart.frameHost.withCode = c.withCode;
        chart.commands.ReplaceStock(Instrument("NK", 1, 903), Instrument("NK", 1, 909));
        ASSERT_EQ(chart.frameHost.created.size(), 1u);
        // The replacement's definition has its leading reset from 3 to 0 and its title emptied, so
        // the series names itself anew.
        EXPECT_EQ(chart.frameHost.created[0].leading, 0);
        EXPECT_TRUE(chart.frameHost.created[0].title.empty());
        EXPECT_EQ(chart.frameHost.created[0].instrument.delivery, ledra::Date(9, 9, 1));
        EXPECT_EQ(chart.items.Shape(), "1段目[NK built] 2段目[NK 09/06] 3段目[index]");
        EXPECT_EQ(chart.frameHost.calls, (std::vector<std::string>{"create", "update 1", "delete lines", c.title}));
    }
}

TEST(ChartFrameCommands, MatchComparesDeliveriesOfFuturesAndOptions) {
    struct Case {
        SeriesInstrument series, old;
        bool matches;
    };
    // Both have the same strike, so only the delivery month can make them differ.
    SeriesInstrument call = Instrument("NK", 4, 903), otherMonth = Instrument("NK", 4, 906);
    call.strike = otherMonth.strike = -9000;
    // Differs from the plain 09/03 instrument in its market alone.
    SeriesInstrument market = Instrument("NK", 1, 903);
    market.market = 'O';
    const Case cases[] = {
        {Instrument("NK", 1, 903), Instrument("NK", 1, 903), true},
        {Instrument("NK", 1, 903), Instrument("NK", 1, 906), false},
        {call, call, true},
        {call, otherMonth, false},
        {Instrument("NK", 2, 903), Instrument("NK", 2, 906), true}, // continuous: no delivery of its own
        {market, Instrument("NK", 1, 903), false},
        {Instrument("NK", 0), Instrument("NK", 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChartFrameCommands::Matches(c.series, c.old), c.matches);
}

// A series that was created but not built is reported under its new name, one that was not created
// under the old name. With confirmation off no message follows, but the other steps are the same.
TEST(ChartFrameCommands, FailedRebuildsAreReportedAfterTheViewsAreUpdated) {
    struct Case {
        bool create, confirm;
        std::string message; // empty: none
    };
    const Case cases[] = {
        {true, true, "NK built"},
        {false, true, "NK 09/03"}, // not created: the old series keeps its place
        {true, false, ""},
    };
    for (const auto& c : cases) {
        FrameChart chart;
        chart.frameHost.build = false;
        chart.frameHost.create = c.create;
        chart.frameHost.confirm = c.confirm;
        // Keeps the title request out of the log, so the message is the last entry expected.
        chart.frameHost.replaceName = false;
        chart.commands.ReplaceStock(Instrument("NK", 1, 903), Instrument("NK", 1, 909));
        std::vector<std::string> expected{"create", "update 1", "delete lines"};
        if (!c.message.empty()) expected.push_back("置換失敗: " + c.message + ChartFrameCommands::FailedText);
        EXPECT_EQ(chart.frameHost.calls, expected);
    }
}

// Lines are kept before the step changes, while the old columns still hold, and restored once all
// three series are rebuilt but before the views are updated. The title comes from the first
// series.
TEST(ChartFrameCommands, ChangeStepRebuildsEverySeriesAndKeepsLinesByDate) {
    FrameChart chart;
    chart.frameHost.replaceName = true;
    EXPECT_TRUE(chart.commands.OnCommand(chart::IdStepWeekly));
    EXPECT_EQ(chart.frameHost.calls, (std::vector<std::string>{"keep lines", "step 1", "create", "create", "create",
                                                               "restore lines", "update 1", "title - name of NK"}));
    // The titles given at the start are gone: both NK series are named from their code and so look
    // alike.
    EXPECT_EQ(chart.items.Shape(), "1段目[NK built] 2段目[NK built] 3段目[1001 built]");
    // Unlike a replacement, a change of step keeps the leading value.
    EXPECT_EQ(chart.frameHost.created[0].leading, 3);
    // The host here only logs the new step, so the weekly command is not marked.
    EXPECT_FALSE(chart.commands.GetCommandState(chart::IdStepWeekly).checked);
}

// The width command writes the profile, and the view takes the value over at its next update; the
// mark is checked after that.
TEST(ChartFrameCommands, WidthCommandsSetAndMarkTheColumnWidth) {
    FrameChart chart;
    EXPECT_TRUE(chart.commands.OnCommand(chart::IdWidthLarge));
    EXPECT_EQ(chart.profile.GetInt("Chart", "ColumnWidth", 0), 12);
    chart.view.OnUpdate(nullptr, 0); // what the document's update does
    EXPECT_EQ(chart.view.GetColumnWidth(), 12);
    EXPECT_TRUE(chart.commands.GetCommandState(chart::IdWidthLarge).checked);
    EXPECT_FALSE(chart.commands.GetCommandState(chart::IdWidthMedium).checked);
    // An id the frame commands do not handle is refused.
    EXPECT_FALSE(chart.commands.OnCommand(32781));
    SeriesInstrument stock;
    ASSERT_TRUE(chart.commands.GetStock(stock));
    // The stock reported is that of the first series, NK 09/03.
    EXPECT_EQ(stock.delivery, ledra::Date(9, 3, 1));
}

} // namespace
