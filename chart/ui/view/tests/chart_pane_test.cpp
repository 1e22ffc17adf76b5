/*
 * Checks one pane at a time: how it derives its range from its series, turns values into rows and
 * back, draws grid, labels and series, and keeps its series list in step with the tree and the
 * document. Most tests set the scale by hand at a known place and compare rows and texts on a
 * recording canvas; the range tests let the pane work out the ends from tables of values. Expected
 * pixels rest on the fixture's text size of 7 by 14 and on the default column width.
 */
#include "chart_view_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace chart_test;
using chart::PaneScaleForm;

namespace {

// The pane is appended before the initial update, so the view starts with it in place. The tree is
// optional: only the test that follows tree items asks for one.
struct Chart {
    FakeChartHost host;
    MapProfile profile;
    RecordingTree tree;
    RecordingDocument document;
    TestView view;
    TestPane* pane = new TestPane;

    explicit Chart(bool scaleOnRight = false, bool withTree = false) {
        host.client = {856, 600};
        view.wanted.columnCount = 300;
        view.wanted.scaleOnRight = scaleOnRight;
        view.attach(&host);
        view.AttachChart(&host, &profile, &document, withTree ? &tree : nullptr);
        view.AppendPane(pane);
        view.initial_update();
    }
    // A fixed scale over a pane placed at top 50, height 200.
    void fix(double minimum, double maximum, bool logarithmic = false, double step = 0) {
        PaneScaleForm form;
        form.minimum = minimum;
        form.maximum = maximum;
        form.step = step;
        // A step of 0 stands for the automatic grid, so only another value sets the flag. Negative
        // and tiny steps count as fixed here and are left for the pane to judge.
        form.stepFixed = step != 0;
        form.minimumFixed = form.maximumFixed = 1;
        form.logarithmic = logarithmic;
        pane->ApplyScaleForm(form);
        // The span follows from the ends just applied, so it is computed after them. With top 50
        // and height 200 the maximum lies on row 50 and the minimum on row 250.
        pane->ComputeSpan();
        pane->SetTop(50);
        pane->SetHeight(200);
    }
    // Grid lines are horizontal, so the first point's y is enough to tell where each one lies, in
    // the order of drawing.
    std::vector<int> grid_rows(RecordingCanvas& dc) {
        std::vector<int> rows;
        for (const auto& call : dc.of(RecordingCanvas::Op::Line))
            rows.push_back(call.points[0].y);
        return rows;
    }
};

TEST(ChartPane, RangeIsPaddedWithoutCrossingZero) {
    struct Case {
        std::vector<double> values;
        double minimum, maximum;
    };
    // The padding is a fiftieth of the span on either side: 0 to 50 gives 1, hence 51 at the top,
    // while the 0 stays because 0 - 1 would be negative. For 2 to 152 the padding is 3. Equal
    // values have no span to take a fiftieth of and still get a range of 2 around 100.
    const Case cases[] = {
        {{100, 100, 100}, 99, 101},
        {{0, 20, 50}, 0, 51},
        {{-20, 5, 30}, -21, 31},
        {{2, 152}, 2, 155}, // the padded minimum would turn negative: it stays
    };
    for (const auto& c : cases) {
        Chart chart;
        chart.pane->AppendSeries(std::make_unique<TableSeries>(c.values));
        double minimum = 0, maximum = 0;
        ASSERT_TRUE(chart.pane->GetRange(minimum, maximum, 0, 300));
        EXPECT_DOUBLE_EQ(minimum, c.minimum);
        EXPECT_DOUBLE_EQ(maximum, c.maximum);
    }
}

TEST(ChartPane, RangeCountsHiddenSeriesButNotUnbuiltOnes) {
    Chart chart;
    double minimum = 5, maximum = 6;
    chart.pane->AppendSeries(std::make_unique<TableSeries>(std::vector<double>{1000, 2000}, "unbuilt", false));
    // With no built series there is no range: the call returns false and leaves the caller's two
    // variables as they were.
    EXPECT_FALSE(chart.pane->GetRange(minimum, maximum, 0, 2));
    EXPECT_EQ(minimum, 5); // untouched
    // The hidden series reaches from -100 to 0 and the visible one from 10 to 20. Together they
    // span 120, so each end is padded by 120 / 50 = 2.4; the unbuilt 1000 and 2000 play no part.
    auto* hidden = new TableSeries({-100, 0});
    hidden->SetVisible(false);
    chart.pane->AppendSeries(std::make_unique<TableSeries>(std::vector<double>{10, 20}));
    chart.pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(hidden));
    ASSERT_TRUE(chart.pane->GetRange(minimum, maximum, 0, 2));
    EXPECT_DOUBLE_EQ(minimum, -100 - 120.0 / 50);
    EXPECT_DOUBLE_EQ(maximum, 20 + 120.0 / 50);
}

TEST(ChartPane, AutoRangeMovesOnlyTheEndsThatAreNotFixed) {
    Chart chart;
    chart.pane->AppendSeries(std::make_unique<TableSeries>(std::vector<double>{20, 30, 40, 50}));
    PaneScaleForm form = chart.pane->GetScaleForm();
    form.minimum = 10;
    form.minimumFixed = 1;
    chart.pane->ApplyScaleForm(form);
    // The end column is exclusive: columns 0 and 1 hold 20 and 30, and a fiftieth of their span of
    // 10 is the 0.2 added to the maximum. The result says whether the scale changed, which is why
    // the same call repeated gives false.
    EXPECT_TRUE(chart.pane->AutoRange(0, 2));
    EXPECT_EQ(chart.pane->GetMinimum(), 10);
    EXPECT_DOUBLE_EQ(chart.pane->GetMaximum(), 30 + 0.2);
    EXPECT_FALSE(chart.pane->AutoRange(0, 2)); // nothing changes
    EXPECT_TRUE(chart.pane->AutoRange(2, 4));
    EXPECT_EQ(chart.pane->GetMinimum(), 10);
    form = chart.pane->GetScaleForm();
    form.maximumFixed = 1;
    chart.pane->ApplyScaleForm(form);
    // With both ends fixed nothing is left to move, although columns 0 to 3 have another range
    // than the scale.
    EXPECT_FALSE(chart.pane->AutoRange(0, 4));
}

TEST(ChartPane, ValueAndYConvertLinearlyAndLogarithmically) {
    Chart chart;
    chart.fix(10, 1000, true);
    // On a logarithmic scale 100 lies halfway between 10 and 1000, so it falls in the middle of
    // rows 50 to 250. On the linear scale below, 25 is a quarter of the way up: 250 - 50 = 200.
    EXPECT_EQ(chart.pane->ValueToY(100), 150);
    EXPECT_DOUBLE_EQ(chart.pane->YToValue(150), 100);
    EXPECT_EQ(chart.pane->ValueToY(1000), 50);
    EXPECT_EQ(chart.pane->ValueToY(0), 251); // cannot be placed: just below the pane
    chart.fix(0, 100);
    EXPECT_EQ(chart.pane->ValueToY(25), 200);
    EXPECT_DOUBLE_EQ(chart.pane->YToValue(100), 75);
    // Values far off the scale, infinite or not a number must still give a row of bounded size,
    // since turning such a double straight into an int is undefined. The allowance of 300 leaves
    // room for the pane's own top and height; the columns of the view keep to a similar bound.
    for (double v : {std::nan(""), 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
        const int y = chart.pane->ValueToY(v);
        EXPECT_LE(std::abs(y), (1 << 24) + 300) << v;
    }
    for (double p : {1e300, -1e300, std::nan("")})
        EXPECT_LE(std::abs(chart.view.PositionToX(p)), (1 << 24) + 100) << p;
}

TEST(ChartPane, FixedStepGridStartsAtTheFirstMultipleAboveTheMinimum) {
    struct Case {
        double minimum, maximum;
        std::vector<double> values;
    };
    // The second case starts below zero: the first multiple of 5 above -7 is -5, not -10, and 0 is
    // a grid line like the others.
    const Case cases[] = {{7, 31, {10, 15, 20, 25, 30}}, {-7, 8, {-5, 0, 5}}};
    for (const auto& c : cases) {
        Chart chart;
        chart.fix(c.minimum, c.maximum, false, 5);
        RecordingCanvas dc;
        chart.pane->DrawScale(dc, 56, 857);
        std::vector<int> expected;
        for (double v : c.values)
            expected.push_back(chart.pane->ValueToY(v));
        EXPECT_EQ(chart.grid_rows(dc), expected) << c.minimum;
    }
}

TEST(ChartPane, ZeroLineTakesTheAxisPenAndLabelsSitBesideTheScale) {
    Chart chart;
    chart.fix(-7, 8, false, 5);
    RecordingCanvas dc;
    chart.pane->DrawScale(dc, 56, 857);
    chart.pane->DrawScaleLabels(dc, 56, 857);
    std::vector<Colorref> pens;
    for (const auto& call : dc.of(RecordingCanvas::Op::Line))
        pens.push_back(call.color);
    // The lines run upwards from -5 to 5. The one at -5 uses whatever pen the canvas already
    // holds, the one at 0 takes the axis pen, and the scale pen is chosen for 5, so a caller has
    // to select its grid pen before drawing the scale.
    EXPECT_EQ(pens,
              (std::vector<Colorref>{0, rgb(0, 0, 160), rgb(128, 255, 255)})); // the caller's pen, then the axis pen
    auto texts = dc.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "-5");
    const int y = chart.pane->ValueToY(-5);
    // Right-aligned in the box (0, y - 7)..(54, y + 7): drawn where its measured text stands.
    EXPECT_EQ(texts[0].rect, (Rect{54 - 14, y - 7, 54, y + 6}));

    RecordingCanvas right;
    chart.pane->DrawScaleLabels(right, 0, 801);
    EXPECT_EQ(right.texts()[0].rect, (Rect{804, y - 7, 804 + 14, y + 6}));
}

TEST(ChartPane, ScaleLabelsGiveWayToTheBlocksASeriesDrewInTheScaleStrip) {
    Chart chart;
    chart.fix(-7, 8, false, 5);
    const int y = chart.pane->ValueToY(0);
    chart.pane->DrawScale(*std::make_unique<RecordingCanvas>(), 0, 801);
    // The block covers 3 rows on either side of the 0, well within that label's height. Steps of 5
    // on a span of 15 over 200 rows are about 67 rows apart, so the labels of -5 and 5 stay clear
    // of it and are written.
    chart.pane->MarkScaleStrip({810, y - 3, 860, y + 3}); // a histogram block beside the 0
    RecordingCanvas dc;
    chart.pane->DrawScaleLabels(dc, 0, 801);
    std::vector<std::string> texts;
    for (const auto& call : dc.texts())
        texts.push_back(call.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"-5", "5"}));
}

TEST(ChartPane, ScaleLabels) {
    struct Case {
        double value;
        const char* text;
    };
    // Six significant digits, but never an exponent in these cases: 8e11 is written out in full,
    // where a stream's default form would give 8e+11.
    const Case cases[] = {{250000.6, "250001"}, {99999.5, "99999.5"}, {8e11, "800000000000"}, {-7.25, "-7.25"}};
    Chart chart;
    for (const auto& c : cases) {
        std::ostringstream out;
        chart.pane->WriteScaleValue(out, c.value);
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(ChartPane, UnusableScalesDrawNothingAndEnd) {
    struct Case {
        double minimum, maximum, step;
        bool logarithmic;
        bool draws;
    };
    // A scale that cannot be used stops the series as well as the grid. A step that cannot be used
    // only falls back to the automatic grid: 1e-12 over a span of 100 would ask for 1e14 lines,
    // and a negative step would never reach the maximum.
    const Case cases[] = {
        {5, 5, 0, false, false},                                       // span 0
        {0, 100, 0, true, false},                                      // log of a non-positive minimum
        {0, std::numeric_limits<double>::infinity(), 0, false, false}, // damaged file
        {0, 100, 1e-12, false, true},                                  // too many lines: automatic grid
        {0, 100, -5, false, true},                                     // negative step: automatic grid
    };
    for (const auto& c : cases) {
        Chart chart;
        auto* series = new TableSeries({1, 2, 3});
        chart.pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(series));
        chart.fix(c.minimum, c.maximum, c.logarithmic, c.step);
        RecordingCanvas dc;
        chart.pane->DrawScale(dc, 56, 857);
        chart.pane->Draw(dc, 0, 3);
        EXPECT_EQ(!dc.of(RecordingCanvas::Op::Line).empty(), c.draws) << c.minimum << " " << c.step;
        EXPECT_EQ(!series->drawn.empty(), c.draws);
        if (c.draws) {
            // The count includes the series' own three lines, one for each column of its table.
            EXPECT_LT(dc.of(RecordingCanvas::Op::Line).size(), 20u);
        }
    }
}

TEST(ChartPane, DrawsVisibleSeriesWithTheirPensFromTheFirstColumn) {
    Chart chart;
    auto* first = new TableSeries({1, 2, 3, 4});
    auto* hidden = new TableSeries({1, 2, 3, 4});
    auto* second = new TableSeries({1, 2, 3, 4}, "unbuilt", false);
    hidden->SetVisible(false);
    chart.pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(first));
    chart.pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(hidden));
    chart.pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(second));
    chart.fix(0, 10);
    RecordingCanvas dc;
    chart.pane->Draw(dc, 1, 4);
    // The first column is drawn and the end column is not: 1 to 4 means columns 1, 2 and 3.
    EXPECT_EQ(first->drawn, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(hidden->drawn.empty());
    EXPECT_TRUE(second->drawn.empty());
    auto pens = dc.of(RecordingCanvas::Op::Pen);
    // The pen goes by a series' place in the pane, with hidden ones counted. The hidden series has
    // no pen selected, while the unbuilt one in third place does, though nothing of it is drawn.
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(pens[0].color, rgb(0, 0, 0));   // "Series1Pen"
    EXPECT_EQ(pens[1].color, rgb(224, 0, 0)); // third place: "Series3Pen"
    const auto lines = dc.of(RecordingCanvas::Op::Line);
    EXPECT_EQ(lines[0].points[0].x, chart.view.ColumnToX(1));
}

TEST(ChartPane, SettingsCopyBackOnOkOnly) {
    Chart chart;
    const auto before = chart.pane->GetScale();
    // The host has no answer yet, which counts as Cancel: the scale stays as it was and the
    // document is not marked as modified.
    chart.pane->Settings();
    EXPECT_EQ(chart.pane->GetScale(), before);
    EXPECT_EQ(chart.document.modified, 0);
    PaneScaleForm form{200, 100, 20, 0, 1, 1, 1};
    chart.host.dialog_answer = form;
    chart.pane->Settings();
    EXPECT_EQ(chart.pane->GetMinimum(), 100);
    EXPECT_EQ(chart.pane->GetMaximum(), 200);
    EXPECT_TRUE(chart.pane->GetScale().stepFixed);
    EXPECT_EQ(chart.document.modified, 1);
}

TEST(ChartPane, SeriesListKeepsTreeAndDocumentInStep) {
    Chart chart(false, true);
    // Drops the pane's own insertion from the record but not from the item counter. The pane holds
    // item 1, so a, c and b become items 2, 3 and 4 in the order in which they are added.
    chart.tree.calls.clear();
    auto* a = new TableSeries({1}, "a");
    auto* b = new TableSeries({2}, "b");
    auto* c = new TableSeries({3}, "c");
    chart.pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(a));
    chart.pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(c));
    // The new series goes in front of the given one, so b lands between a and c, and the tree is
    // told to put it after a.
    chart.pane->InsertSeries(c, std::unique_ptr<chart::ChartSeries>(b));
    EXPECT_EQ(chart.pane->IndexOfSeries(b), 1);
    EXPECT_EQ(chart.pane->IndexOfSeries(nullptr), -1);
    EXPECT_EQ(chart.tree.calls, (std::vector<std::string>{"series after none", "series after a", "series after a"}));
    EXPECT_EQ(chart.document.updates, (std::vector<long>{0, 0, 0}));
    EXPECT_EQ(chart.document.modified, 0);

    chart.pane->MoveSeriesDown(a, true);
    EXPECT_EQ(chart.pane->GetFirstSeries(), b);
    EXPECT_EQ(chart.pane->IndexOfSeries(a), 1);
    EXPECT_EQ(chart.pane->GetLastSeries(), c);
    auto* d = new TableSeries({4}, "d");
    // Read before c is replaced, to show that d takes over the same tree item. The tree is only
    // asked to rename item 3; nothing is deleted or inserted for it.
    void* item = c->treeItem;
    chart.pane->ReplaceSeries(c, std::unique_ptr<chart::ChartSeries>(d));
    EXPECT_EQ(d->treeItem, item);
    EXPECT_EQ(chart.pane->GetLastSeries(), d);
    chart.pane->RemoveSeries(b);
    EXPECT_EQ(chart.pane->GetSeriesCount(), 2);
    EXPECT_EQ(chart.pane->GetFirstSeries(), a);
    EXPECT_EQ(a->previous, nullptr);
    EXPECT_EQ(chart.tree.calls.size(), 6u);
    EXPECT_EQ(chart.tree.calls[3], "down 2 select");
    EXPECT_EQ(chart.tree.calls[4], "name 3 d");
    EXPECT_EQ(chart.tree.calls[5], "delete 4");
    // Adding the three series sent three updates without marking the document. Moving, replacing
    // and removing account for all three marks, but for only two of the five updates.
    EXPECT_EQ(chart.document.modified, 3);
    EXPECT_EQ(chart.document.updates.size(), 5u);
}

} // namespace
