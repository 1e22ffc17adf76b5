/*
 * Checks the view as a whole: which columns and panes fit the window, how scrolling, the cursor
 * and resizing change that, and what is drawn and repainted. A chart is built first and started
 * separately, so a test can put settings into the profile or the wanted layout in between. From
 * then on tests act on the view and read the host's scroll bars and repaint requests, the tree,
 * the document and the profile. The usual client area of 856 by 600 leaves 800 pixels for columns
 * beside the 56 of the scale, or 100 columns of 8.
 */
#include "chart_view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace chart_test;

namespace {

struct Chart {
    FakeChartHost host;
    MapProfile profile;
    RecordingTree tree;
    RecordingDocument document;
    TestView view;

    Chart(int columns, bool scaleOnRight, int panes = 1, Size client = {856, 600}) {
        host.client = client;
        view.wanted.columnCount = columns;
        view.wanted.scaleOnRight = scaleOnRight;
        view.attach(&host);
        view.AttachChart(&host, &profile, &document, &tree);
        for (int i = 0; i < panes; ++i)
            view.AppendPane(new TestPane);
    }
    void start() {
        // The initial update comes first and the size message after it, with the same client size,
        // so that columns and panes are laid out for the window.
        view.initial_update();
        view.OnSize(host.client.cx, host.client.cy);
    }
    std::vector<int> heights() const {
        std::vector<int> h;
        // From the top pane down, the order in which the expected heights are listed.
        for (auto* pane = view.GetFirstPane(); pane; pane = pane->GetNext())
            h.push_back(pane->GetHeight());
        return h;
    }
    bool invalidated(const Invalidation& wanted) const {
        // Looks for one exact request among any others; order and number do not matter here.
        return std::find(host.invalidations.begin(), host.invalidations.end(), wanted) != host.invalidations.end();
    }
};

TEST(ChartView, NewestColumnsStayAtTheRightEdge) {
    Chart chart(300, true);
    chart.start();
    EXPECT_EQ(chart.view.GetScaleWidth(), 56);
    EXPECT_EQ(chart.view.GetTextHeight(), 14);
    EXPECT_EQ(chart.view.GetColumnWidth(), 8);
    EXPECT_EQ(chart.view.GetEndColumn() - chart.view.GetFirstColumn(), 100);
    // With the scale on the right the view ends at the last column: 300 - 100 = 200. The cursor
    // starts on the newest column, 299, which is also the scroll bar's maximum, since that is an
    // index and not a count.
    EXPECT_EQ(chart.view.GetFirstColumn(), 200);
    EXPECT_EQ(chart.view.GetEndColumn(), 300);
    EXPECT_EQ(chart.view.GetCursorColumn(), 299);
    EXPECT_EQ(chart.host.bars[ScrollBar::Horizontal].max, 299);
    EXPECT_EQ(chart.host.bars[ScrollBar::Horizontal].page, 100);
    EXPECT_EQ(chart.host.bars[ScrollBar::Horizontal].pos, 200);
    chart.view.OnSize(456, 600);
    // 456 - 56 leaves room for 50 columns. The end stays at 300 and the first column moves.
    EXPECT_EQ(chart.view.GetFirstColumn(), 250);
    EXPECT_EQ(chart.view.GetEndColumn(), 300);
}

TEST(ChartView, FirstLayoutGivesTheTopPaneFourShares) {
    struct Case {
        int panes;
        std::vector<int> heights;
    };
    // The height left after 7 pixels at the top and 14 for the axis labels is 579. Two panes lose
    // 14 to the gap: 565 in five shares is 113 each, four of them on top. Three panes have 551 in
    // six shares, 91 rounded down, and the top pane takes the rest, 551 - 182 = 369.
    const Case cases[] = {{1, {579}}, {2, {452, 113}}, {3, {369, 91, 91}}};
    for (const auto& c : cases) {
        Chart chart(300, true, c.panes);
        chart.start();
        EXPECT_EQ(chart.view.GetChartTop(), 7);
        EXPECT_EQ(chart.heights(), c.heights) << c.panes;
        EXPECT_EQ(chart.view.GetTotalHeight(), 579);
        EXPECT_EQ(chart.host.bars[ScrollBar::Vertical].max, 578);
        EXPECT_EQ(chart.host.bars[ScrollBar::Vertical].page, 579);
    }
}

TEST(ChartView, PanesKeepTheirProportionsAndAMinimumHeight) {
    Chart chart(300, true, 2);
    chart.start();
    chart.view.SetHeights(300, 100);
    // Written so that 600 remains for the panes: heights of 300 and 100 grow in the same ratio to
    // 450 and 150.
    chart.view.OnSize(856, 7 + 600 + 14 + 14);
    EXPECT_EQ(chart.heights(), (std::vector<int>{450, 150}));
    chart.view.OnSize(856, 100);
    // Far too little room, so each pane stops at 56. With the gap the stack needs 56 + 14 + 56 =
    // 126, more than is visible.
    EXPECT_EQ(chart.heights(), (std::vector<int>{56, 56}));
    EXPECT_GE(chart.host.bars[ScrollBar::Vertical].max + 1, 126); // the stack scrolls
}

TEST(ChartView, FewColumnsNarrowTheFrame) {
    Chart chart(50, false, 1, {800, 600});
    chart.host.frame = {820, 650};
    chart.view.initial_update();
    ASSERT_EQ(chart.host.frame_resizes.size(), 1u);
    // Fifty columns need 50 * 8 + 56 = 456 pixels of the 800, so the frame gives up the other 344.
    // Its height is kept.
    EXPECT_EQ(chart.host.frame_resizes[0], (Size{820 - 344, 650}));
    EXPECT_EQ(chart.view.GetEndColumn(), 50);

    Chart tab(50, false, 1, {800, 600});
    // A view that is not in a top-level frame of its own must leave the frame's size alone.
    tab.host.top_level = false;
    tab.view.initial_update();
    EXPECT_TRUE(tab.host.frame_resizes.empty());
}

TEST(ChartView, OnlyContentUpdatesLayOutTheColumns) {
    Chart chart(300, false);
    chart.start();
    EXPECT_EQ(chart.view.GetEndColumn(), 100);
    chart.host.client.cx = 1656;
    // A hint of 0 does not lay out the columns, so the wider window goes unused until the hint of
    // 1: (1656 - 56) / 8 = 200.
    chart.view.update(nullptr, 0);
    EXPECT_EQ(chart.view.GetEndColumn(), 100);
    chart.view.update(nullptr, 1);
    EXPECT_EQ(chart.view.GetEndColumn(), 200);
    chart.view.wanted.columnCount = 0;
    chart.view.update(nullptr, 1);
    // A layout without columns falls back to 1000.
    EXPECT_EQ(chart.view.GetColumnCount(), 1000);
}

TEST(ChartView, StoredColumnWidthOutsideItsRangeIsEight) {
    for (const char* stored : {"0", "-3", "65", "12"}) {
        Chart chart(300, false);
        // Has to be in the profile before the start, when the view reads it.
        chart.profile.values["Chart/ColumnWidth"] = stored;
        chart.start();
        EXPECT_EQ(chart.view.GetColumnWidth(), std::string(stored) == "12" ? 12 : 8) << stored;
    }
}

TEST(ChartView, CursorExtendsAndClearsTheSelection) {
    Chart chart(300, false);
    chart.view.GetFirstPane()->AppendSeries(std::make_unique<TableSeries>(std::vector<double>(300, 12)));
    chart.start();
    chart.view.SetCursorColumn(10, false);
    chart.host.clear();
    EXPECT_EQ(chart.view.SetCursorColumn(13, true), 13);
    EXPECT_EQ(chart.view.GetBaseColumn(), 10);
    const int x10 = chart.view.ColumnToX(10), x13 = chart.view.ColumnToX(13);
    // The selection runs from the middle of the column it began in to the middle of the cursor's
    // column, plus one pixel since the right edge is exclusive. The rows 7 to 586 are the chart's
    // top and bottom.
    const Rect span{x10 + 4, 7, x13 + 5, 586};
    EXPECT_TRUE(chart.invalidated({span, true}));
    EXPECT_TRUE(chart.invalidated({Rect{x10 + 4, 7, x10 + 5, 586}, true})); // the old line
    chart.host.clear();
    chart.view.SetCursorColumn(14, false);
    // -1 means no selection. The same span is repainted once more, this time to remove it.
    EXPECT_EQ(chart.view.GetBaseColumn(), -1);
    EXPECT_TRUE(chart.invalidated({span, true}));
    EXPECT_EQ(chart.host.status.back(), ": 12 ");
}

TEST(ChartView, ColumnScrollMovesPixelsOrRepaintsWhenAScaleChanges) {
    Chart chart(300, true);
    // With the cursor away from the newest column, the view ends at the cursor's column, so there
    // is room to scroll both ways.
    chart.view.wanted.initialCursor = 199;
    chart.start();
    ASSERT_EQ(chart.view.GetFirstColumn(), 100);
    ASSERT_EQ(chart.view.GetEndColumn(), 200);
    ASSERT_EQ(chart.view.GetChartBottom(), 586);
    chart.host.clear();
    chart.view.ScrollColumns(1);
    // The pane has no series, so its scale cannot change and the old pixels can be moved by one
    // column, 8 to the left. What remains to repaint is the right end of the chart, 801 - 16 = 785
    // onwards, the scale strip beside it and the row of axis labels below.
    EXPECT_EQ(chart.host.rect_scrolls, (std::vector<RectScroll>{{-8, 0, {0, 7, 801, 587}}}));
    EXPECT_EQ(chart.host.invalidations,
              (std::vector<Invalidation>{
                  {Rect{785, 7, 801, 587}, true}, {Rect{803, 7, 859, 587}, false}, {Rect{0, 587, 915, 601}, false}}));
    EXPECT_EQ(chart.host.bars[ScrollBar::Horizontal].pos, 101);

    std::vector<double> rising(300);
    for (int i = 0; i < 300; ++i)
        rising[i] = i;
    // Each column now has a value of its own, so scrolling changes the automatic range. Moved
    // pixels would stand at the old scale; the whole window is repainted instead.
    chart.view.GetFirstPane()->AppendSeries(std::make_unique<TableSeries>(rising));
    chart.host.clear();
    chart.view.ScrollColumns(-1);
    EXPECT_TRUE(chart.host.rect_scrolls.empty());
    EXPECT_EQ(chart.host.invalidations, (std::vector<Invalidation>{{std::nullopt, true}}));

    Chart left(300, false);
    left.start();
    left.host.clear();
    // This chart begins at column 0 and cannot go further back, so the call must cause neither
    // scrolling nor repainting.
    left.view.ScrollColumns(-5);
    EXPECT_TRUE(left.host.rect_scrolls.empty());
    EXPECT_TRUE(left.host.invalidations.empty());
}

TEST(ChartView, VerticalScrollStopsAtTheStackEnds) {
    // At a height of 200 the two panes cannot shrink enough to fit, which gives the stack
    // something to scroll.
    Chart chart(300, false, 2, {856, 200});
    chart.start();
    const int total = chart.view.GetTotalHeight();
    ASSERT_GT(total, chart.view.GetVisibleHeight());
    chart.host.clear();
    chart.view.ScrollVertically(-10);
    EXPECT_TRUE(chart.host.rect_scrolls.empty());
    chart.view.ScrollVertically(100000);
    // The huge distance is cut to what is hidden below the window. The pixels move up by that
    // amount, hence the negative sign of dy.
    EXPECT_EQ(chart.view.GetVerticalOffset(), total - chart.view.GetVisibleHeight());
    ASSERT_EQ(chart.host.rect_scrolls.size(), 1u);
    EXPECT_EQ(chart.host.rect_scrolls[0].dy, -chart.view.GetVerticalOffset());
    EXPECT_EQ(chart.host.invalidations.back(),
              (Invalidation{Rect{0, 7 - 14, 55, chart.view.GetChartBottom() + 14}, false}));
}

TEST(ChartView, PensComeFromTheProfileAndAutomaticOnesAreRewritten) {
    Chart chart(300, false, 2);
    // An entry holds two pens, each as style, width and colour; the flag passed to GetPens selects
    // the second. A style of -1 asks for the automatic pen, and the entry is then rewritten with
    // the values chosen.
    chart.profile.values["Chart/Series2Pen"] = "-1 0 0 -1 0 0";
    chart.profile.values["Chart/Series3Pen"] = "abc";
    chart.profile.values["Chart/Series1Pen"] = "0 3 0x0000ff";
    chart.profile.values["Chart/Series4Pen"] = "0 3 0x0000ff 2 1";
    chart.start();
    RecordingCanvas dc;
    chart.view.OnDraw(dc);
    const auto& v = chart.profile.values;
    EXPECT_EQ(v.at("Chart/AxisPen"), "0 1 0xa00000 0 1 0xa00000");
    EXPECT_EQ(v.at("Chart/ScalePen"), "0 1 0xffff80 2 1 0xff8000");
    EXPECT_EQ(v.at("Chart/CursorPen"), "0 1 0xc0c0c0 5 1 0xc0c0c0");

    chart::SeriesPen pen;
    chart::SeriesBrush brush;
    // Series pens repeat after ten: places 11 and 1 share one entry. The lowest byte of a stored
    // colour is red, so 0x002080 is 128, 32, 0.
    chart.view.GetPens(pen, brush, 11, false);
    EXPECT_EQ(v.at("Chart/Series2Pen"), "0 1 0x002080 2 2 0x002080");
    EXPECT_EQ(pen, (chart::SeriesPen{PenStyle::Solid, 1, rgb(128, 32, 0)}));
    EXPECT_EQ(brush.color, rgb(128, 32, 0));
    chart.view.GetPens(pen, brush, 1, true);
    EXPECT_EQ(pen, (chart::SeriesPen{PenStyle::Dot, 2, rgb(128, 32, 0)}));
    chart.view.GetPens(pen, brush, 2, false);
    EXPECT_EQ(v.at("Chart/Series3Pen"), "0 1 0x0000e0 0 2 0x0000e0");
    chart.view.GetPens(pen, brush, 0, false);
    // Each half is judged for itself: the complete first pen is kept and the absent second one
    // filled in. For the fourth series the second half lacks its colour, so all of it is replaced,
    // style and width included.
    EXPECT_EQ(v.at("Chart/Series1Pen"), "0 3 0x0000ff 0 2 0x000000");
    chart.view.GetPens(pen, brush, 3, false);
    EXPECT_EQ(v.at("Chart/Series4Pen"), "0 3 0x0000ff 0 2 0x0060ff");
    chart.view.GetPens(pen, brush, chart::CursorPen, true);
    // The second cursor pen is stored with style 5, which draws nothing, and there is no brush
    // colour to go with it.
    EXPECT_EQ(pen.style, PenStyle::Null);
    EXPECT_EQ(brush.color, std::nullopt);
}

TEST(ChartView, DrawingOrder) {
    Chart chart(300, false, 2);
    auto* series = new TableSeries(std::vector<double>(300, 5));
    chart.view.GetFirstPane()->AppendSeries(std::unique_ptr<chart::ChartSeries>(series));
    chart.start();
    chart.view.ScrollColumns(5);
    chart.view.SetCursorColumn(50, false);
    RecordingCanvas dc;
    chart.view.OnDraw(dc);
    // Column 4 starts at x 48, left of the chart, so that whatever it draws can lead into column
    // 5. The clip rectangle starting at 56 cuts off the part over the scale strip.
    EXPECT_EQ(series->drawn.front(), 4); // one column before the first visible
    EXPECT_EQ(series->drawn.back(), 104);
    const auto clips = dc.of(RecordingCanvas::Op::Clip);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips[0].rect, (Rect{56, 7, 857, 586}));
    const auto polygons = dc.of(RecordingCanvas::Op::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // The gap between the panes is 14 high, so its middle is 7 above the lower pane. The mark is a
    // diamond reaching 4 pixels each way from there, and two panes have one such gap.
    const int y = chart.view.GetLastPane()->GetTop() - 7;
    EXPECT_EQ(polygons[0].points, (std::vector<Point>{{9, y}, {5, y - 4}, {1, y}, {5, y + 4}}));
    EXPECT_EQ(polygons[0].brush, rgb(255, 255, 0));
    const auto lines = dc.of(RecordingCanvas::Op::Line);
    const int x = chart.view.ColumnToX(50) + 4;
    // The cursor's line comes last, on top of everything else, in the middle of its column.
    EXPECT_EQ(lines.back().points, (std::vector<Point>{{x, 7}, {x, 586}}));
    EXPECT_EQ(lines.back().color, rgb(192, 192, 192));
    // The bottom axis in the axis pen; the label of column 10 centred under it.
    const bool axis = std::any_of(lines.begin(), lines.end(), [](const RecordingCanvas::Call& call) {
        return call.color == rgb(0, 0, 160) && call.points[0] == Point{56, 586} && call.points[1] == Point{857, 586};
    });
    EXPECT_TRUE(axis);
    const auto texts = dc.texts();
    const auto label = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "10"; });
    ASSERT_NE(label, texts.end());
    const int cx = chart.view.ColumnToX(10) + 5;
    // Drawn where its measured text stands, centred in its box.
    EXPECT_EQ(label->rect, (Rect{cx - 7, 587, cx + 7, 600}));
}

TEST(ChartView, PaneListKeepsTreeAndDocumentInStep) {
    Chart chart(300, false, 2);
    chart.start();
    auto* top = chart.view.GetFirstPane();
    auto* bottom = chart.view.GetLastPane();
    auto* middle = new TestPane;
    chart.view.InsertPane(bottom, middle);
    EXPECT_EQ(chart.view.GetPaneCount(), 3);
    EXPECT_EQ(top->GetNext(), middle);
    // The panes first stand at 452, 113 and 113, 678 in all, and must fit into 579 - 28 = 551.
    // Scaled down and cut to whole pixels this gives 367 and 91; the last pane takes the remaining
    // 93.
    EXPECT_EQ(chart.heights(), (std::vector<int>{367, 91, 93})); // the new pane took its neighbour's height
    chart.view.MovePaneDown(top, true);
    EXPECT_EQ(chart.view.GetFirstPane(), middle);
    EXPECT_EQ(middle->GetNext(), top);
    // The pane to be removed is also the one under the mouse. The view has to forget it, or it
    // would keep a pointer to a pane no longer in the list.
    chart.view.Hover(bottom);
    chart.view.RemovePane(bottom);
    EXPECT_EQ(chart.view.Dragged(), nullptr);
    EXPECT_EQ(chart.view.HitKind(), 0);
    EXPECT_EQ(chart.view.GetLastPane(), top);
    EXPECT_EQ(chart.view.GetPaneCount(), 2);
    // The panes were inserted in the order top, bottom, middle, so the top pane is item 1 and the
    // bottom one item 2, whatever their present places.
    EXPECT_EQ(chart.tree.calls, (std::vector<std::string>{"pane after none", "pane after pane", "pane after pane",
                                                          "down 1 select", "delete 2"}));
    EXPECT_EQ(chart.document.updates, (std::vector<long>{0, 0}));
    EXPECT_EQ(chart.document.modified, 2);
}

TEST(ChartView, ColumnWidthIsOneSettingForAllCharts) {
    Chart chart(300, false);
    chart.start();
    chart.view.SetColumnWidth(4);
    EXPECT_EQ(chart.profile.values["Chart/ColumnWidth"], "4");
    EXPECT_EQ(chart.document.updates, (std::vector<long>{0}));
    chart.view.update(nullptr, 0); // as the document's update does
    EXPECT_EQ(chart.view.GetColumnWidth(), 4);
    chart.view.OnSize(856, 600);
    // At a width of 4 the same 800 pixels hold 200 columns.
    EXPECT_EQ(chart.view.GetEndColumn() - chart.view.GetFirstColumn(), 200);
    // The largest int: adding one to it anywhere before it is limited would overflow.
    chart.view.SetCursorColumn(2147483647, false); // out of range: the view stops at the last column
    EXPECT_EQ(chart.view.GetEndColumn(), 300);
}

TEST(ChartView, FractionalPositions) {
    Chart chart(300, false);
    chart.start();
    chart.view.ScrollColumns(10);
    // Column 10 is first, at x 56. Twelve pixels further is one and a half columns of 8, so the
    // position is 11.5, and the column under it is 11.
    EXPECT_DOUBLE_EQ(chart.view.XToPosition(56 + 12), 11.5);
    EXPECT_EQ(chart.view.PositionToX(11.5), 56 + 12);
    EXPECT_EQ(chart.view.XToColumn(56 + 12), 11);
}

} // namespace
