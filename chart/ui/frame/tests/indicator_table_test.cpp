/*
 * Runs the indicator table against a chart view and a property tree that sit on fake hosts, so no
 * display is needed. TableChart wires them together: the table reaches the sequences, the view and
 * the tree through Links, and its columns come from the series in the tree. A click goes outwards
 * from the table to the chart's cursor and the tree's selection, while the Follow calls bring
 * changes in and must not send them back. CursorView records the cursor moves and the tree host
 * counts follows, which is how an unwanted echo would show.
 */
#include "frame/indicator_table.h"
#include "tree_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace chart_test;

namespace {

// A view that records the cursor moves the table asks for.
class CursorView : public TestView {
public:
    // The column asked for and whether the selection is to be extended, in call order.
    std::vector<std::pair<int, bool>> moves;
    int SetCursorColumn(int column, bool extend) override {
        moves.push_back({column, extend});
        // Passed on, so the cursor really moves and later calls can read it.
        return TestView::SetCursorColumn(column, extend);
    }
    // Sets the other end of the chart's selected range directly, in place of a drag with the
    // mouse.
    void SetAnchor(int anchor) { anchorColumn_ = anchor; }
};

// Answers from plain fields that a test may change between calls; shift stands in for the real
// key.
class Links : public chart::IndicatorTableLinks {
public:
    ledra::SequenceSet* set = nullptr;
    chart::ChartView* view = nullptr;
    chart::PropertyTree* tree = nullptr;
    bool shift = false;
    int activations = 0;
    ledra::SequenceSet* GetSequenceSet() override { return set; }
    chart::ChartView* GetChartView() override { return view; }
    chart::PropertyTree* GetPropertyTree() override { return tree; }
    bool IsShiftDown() override { return shift; }
    void ActivateChartFrame() override { ++activations; }
};

// The using declarations open members of the table to the tests, which call them without window
// events.
class Table : public chart::IndicatorTable {
public:
    using IndicatorTable::GetExportRange;
    using IndicatorTable::GetInitialSelection;
    using IndicatorTable::GetSize;
    using IndicatorTable::IndicatorTable;
    using IndicatorTable::OnClick;
    // Returns the cell's text as the table writes it; the colour is dropped.
    std::string Cell(int row, int column) {
        std::ostringstream out;
        platform::ui::Colorref color = 0;
        WriteCell(out, color, row, column);
        return out.str();
    }
};

// A candle (four sequences) and a moving average in one pane, 200 dated columns.
struct TableChart {
    // Declared first and so destroyed last, after the view whose series point to these values.
    std::vector<std::unique_ptr<Values>> sequences;
    ledra::SequenceSet set;
    FakeChartHost host;
    MapProfile profile;
    RecordingDocument document;
    MemoryTreeItems items;
    FakeTreeHost treeHost;
    chart::PropertyTree tree{items, treeHost};
    CursorView view;
    Links links;
    testing_support::FakeViewHost tableHost;
    // Built on the links object before its fields are filled. The constructor below assigns to
    // that same object, so the table sees the new values.
    Table table{links};
    // The pane owns both series once they are appended; these pointers stay null for the chart
    // without values.
    chart::ChartSeries* candle = nullptr;
    chart::ChartSeries* average = nullptr;

    explicit TableChart(bool withSeries = true) {
        // Values tell their origin: sequence 4 holds 4007 at position 7.
        for (int i = 0; i < 5; ++i) {
            sequences.push_back(std::make_unique<Values>());
            for (int pos = 0; pos < 200; ++pos)
                sequences.back()->Set(pos, 1000.0f * i + pos);
            set.append(*sequences.back());
        }
        host.client = {856, 600};
        view.wanted.columnCount = 200;
        view.attach(&host);
        view.AttachChart(&host, &profile, &document, &tree);
        // View and tree know each other before the first pane is appended.
        tree.Attach(&view);
        auto* pane = new NamedPane;
        view.AppendPane(pane);
        if (withSeries) {
            candle = new SequenceSeries(
                "candle", {sequences[0].get(), sequences[1].get(), sequences[2].get(), sequences[3].get()});
            average = new SequenceSeries("average", {sequences[4].get()});
            pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(candle));
            pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(average));
        } else {
            // A series without sequences adds no column, which leaves the date alone.
            pane->AppendSeries(std::make_unique<SequenceSeries>("constant"));
        }
        view.initial_update();
        links = {};
        links.set = &set;
        links.view = &view;
        links.tree = &tree;
        tableHost.top_level = false;
        tableHost.client = {600, 400};
        table.attach(&tableHost);
        table.initial_update();
        // Drops the moves made while setting up, so a test sees just its own.
        view.moves.clear();
    }
};

TEST(IndicatorTable, ColumnsFollowTheTreeAndCellsTheSequences) {
    TableChart chart;
    int rows = 0, columns = 0;
    chart.table.GetSize(rows, columns);
    EXPECT_EQ(rows, 200);
    // The date, four columns for the candle and one for the average. The owners below leave out
    // the date, so the entry at index i belongs to column i + 1.
    EXPECT_EQ(columns, 6);
    EXPECT_EQ(chart.table.GetOwners(), (std::vector<chart::ChartSeries*>{chart.candle, chart.candle, chart.candle,
                                                                         chart.candle, chart.average}));
    struct Case {
        float value;
        std::string text;
    };
    // A large value loses its fraction without rounding up, a smaller one is rounded to two
    // places, 3e9 is beyond a 32-bit int and still comes out whole, and -5.5 gets no padding zero.
    const Case cases[] = {{250000.9f, "250000"}, {1234.5678f, "1234.57"}, {3e9f, "3000000000"}, {-5.5f, "-5.5"}};
    for (const auto& c : cases) {
        chart.sequences[4]->Set(7, c.value);
        EXPECT_EQ(chart.table.Cell(7, 5), c.text);
    }
    chart.sequences[4]->Invalidate(7);
    EXPECT_EQ(chart.table.Cell(7, 5), "*");
    // The vectors are rebuilt at every size query: a series moved in the tree moves its columns.
    chart.view.GetFirstPane()->MoveSeriesDown(chart.candle, false);
    chart.table.GetSize(rows, columns);
    EXPECT_EQ(chart.table.GetOwners().front(), chart.average);
}

TEST(IndicatorTable, ExportTakesTheChartsSelectedColumns) {
    TableChart chart;
    int first = 0, end = 0, firstColumn = 0, endColumn = 0;
    chart.table.GetExportRange(first, end, firstColumn, endColumn);
    // With no range selected in the chart the export takes all 200 rows.
    EXPECT_EQ(end - first, 200);
    chart.view.SetCursorColumn(100, false);
    chart.view.SetAnchor(120);
    chart.table.GetExportRange(first, end, firstColumn, endColumn);
    // The cursor at 100 and the anchor at 120 are both included and the end is exclusive, so 21
    // rows run from 100 up to 121.
    EXPECT_EQ(first, 100);
    EXPECT_EQ(end, 121);
    EXPECT_EQ(endColumn, 6);
}

TEST(IndicatorTable, ClickMovesChartCursorAndTreeSelection) {
    TableChart chart;
    chart.table.OnClick(0, 30, 5);
    EXPECT_EQ(chart.table.GetSelectedRow(), 30);
    EXPECT_EQ(chart.view.moves, (std::vector<std::pair<int, bool>>{{30, false}}));
    EXPECT_EQ(chart.tree.SelectedSeries(), chart.average);
    chart.links.shift = true;
    // Column 2 is one of the candle's columns 1 to 4, so the tree goes to the candle, and the
    // shift key turns the move into an extension.
    chart.table.OnClick(0, 40, 2);
    EXPECT_EQ(chart.view.moves.back(), (std::pair<int, bool>{40, true}));
    EXPECT_EQ(chart.tree.SelectedSeries(), chart.candle);
    // Column 0 is not selectable.
    chart.table.OnClick(0, 50, 0);
    // The click in the date column changed neither the selection nor the list of moves.
    EXPECT_EQ(chart.table.GetSelectedColumn(), 2);
    EXPECT_EQ(chart.view.moves.size(), 2u);
}

TEST(IndicatorTable, FollowsTreeAndCursorWithoutNotifyingBack) {
    TableChart chart;
    chart.table.Select(10, 4, false); // the candle's close
    chart.items.Select(chart.candle->treeItem);
    chart.table.FollowTreeSelection();
    // Column 4 already belongs to the candle, so the selection stays there and doesn't jump back
    // to the candle's first column.
    EXPECT_EQ(chart.table.GetSelectedColumn(), 4);
    chart.items.Select(chart.average->treeItem);
    chart.table.FollowTreeSelection();
    EXPECT_EQ(chart.table.GetSelectedColumn(), 5);
    chart.items.Select(chart.view.GetFirstPane()->treeItem);
    chart.table.FollowTreeSelection();
    // A pane has no column of its own, so the selection is kept.
    EXPECT_EQ(chart.table.GetSelectedColumn(), 5);
    chart.table.FollowCursor(77);
    EXPECT_EQ(chart.table.GetSelectedRow(), 77);
    EXPECT_EQ(chart.table.GetSelectedColumn(), 5);
    // Nothing above reached the chart or the tree's host, although the table's row and column both
    // changed.
    EXPECT_TRUE(chart.view.moves.empty());
    EXPECT_EQ(chart.treeHost.follows, 0);

    int row = 0, column = 0;
    chart.view.SetCursorColumn(60, false);
    chart.items.Select(chart.candle->treeItem);
    chart.table.GetInitialSelection(row, column);
    EXPECT_EQ(row, 60);
    // The row comes from the chart's cursor, the column from the first one the selected series
    // owns.
    EXPECT_EQ(column, 1);

    EXPECT_TRUE(chart.table.OnCommand(chart::IndicatorTable::IdShowChart));
    EXPECT_EQ(chart.links.activations, 1);
}

// With the date as the single column there is no selectable cell, so FollowCursor must leave row
// and column as they were.
TEST(IndicatorTable, DateOnlyTableLeavesItsSelectionOnCursorMoves) {
    TableChart chart(false);
    int rows = 0, columns = 0;
    chart.table.GetSize(rows, columns);
    EXPECT_EQ(columns, 1);
    const int row = chart.table.GetSelectedRow(), column = chart.table.GetSelectedColumn();
    chart.table.FollowCursor(20);
    EXPECT_EQ(chart.table.GetSelectedRow(), row);
    EXPECT_EQ(chart.table.GetSelectedColumn(), column);
}

} // namespace
