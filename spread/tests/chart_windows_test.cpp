// The spread program's charts, headless: layout and grid, the three drawing kinds, the profile
// pens, cursor keys and mouse, printing pages, and the price charts of the two-pane frames over
// the test market with their common period and one read-out.
#include "market.h"

#include "engine/chart_pens.h"
#include "views/chart_kinds.h"
#include "views/dual_chart_panes.h"
#include "views/monthly_charts.h"
#include "views/price_charts.h"

#include <platform/ui/recording_canvas.h>
#include <testing/drawn_text.h>
#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace corspr;
using ledra::Date;
using ledra::StockCode;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::RecordingCanvas;
using testing_support::FakeViewHost;
using Op = RecordingCanvas::Op;

namespace {

// One profile serves the whole test program, so what one test stores is still there for the next.
// Tests that depend on its contents must set them first, as ChartFixture::SetUp does for the pens.
const platform::Profile& test_profile() {
    static const platform::Profile p("corspr chart tests");
    return p;
}

// Keeps the status texts in the order they were set, so a test can read the latest with back().
struct StatusFrame : ChartFrame {
    std::vector<std::string> texts;
    void SetStatusText(const std::string& text) override { texts.push_back(text); }
};

// Values by column; a missing entry has none.
struct TestValues {
    int series = 1;
    int columns = 0;
    double minimum = 0, maximum = 0;
    std::map<int, double> values;
    // The four prices are in the order open, high, low, close, the same order in which
    // get_four_prices hands them out.
    std::map<int, std::array<double, 4>> candles;
};

// One class covers two drawing kinds: filling candles makes the first series draw bodies and
// wicks, while filling values feeds the lines of the later series. The column count comes from
// TestValues::columns and not from the maps, so a test can leave gaps between columns or at the
// end.
class TestPolyline : public CandleChart {
public:
    TestPolyline(std::shared_ptr<ChartFrame> frame, TestValues v) : CandleChart(test_profile(), std::move(frame)), v_(v) {}
    void cursor_text(std::ostream& text, int column) override { text << "c" << column; }

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override {
        series = v_.series;
        columns = v_.columns;
        minimum = v_.minimum;
        maximum = v_.maximum;
    }
    // The series index is ignored, so all series of a test chart share one set of values. When the
    // column has no entry the result is false and value is left untouched; the caller must not use
    // it then.
    bool get_value(double& value, int, int column) override {
        auto it = v_.values.find(column);
        if (it == v_.values.end()) return false;
        value = it->second;
        return true;
    }
    bool get_four_prices(double& o, double& h, double& l, double& c, int column) override {
        auto it = v_.candles.find(column);
        if (it == v_.candles.end()) return false;
        o = it->second[0], h = it->second[1], l = it->second[2], c = it->second[3];
        return true;
    }

private:
    TestValues v_;
};

// The same table of values behind a bar chart. There is no cursor_text here, as the bar tests look
// at the drawing and not at the status text.
class TestBars : public BarChart {
public:
    TestBars(std::shared_ptr<ChartFrame> frame, TestValues v) : BarChart(test_profile(), std::move(frame)), v_(v) {}

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override {
        series = v_.series;
        columns = v_.columns;
        minimum = v_.minimum;
        maximum = v_.maximum;
    }
    bool get_value(double& value, int, int column) override {
        auto it = v_.values.find(column);
        if (it == v_.values.end()) return false;
        value = it->second;
        return true;
    }

private:
    TestValues v_;
};

// Draws on a fresh canvas, so the calls belong to this one drawing. They stay in drawing order,
// which the tests use to tell what lies on top.
std::vector<RecordingCanvas::Call> draw(platform::ui::View& view) {
    RecordingCanvas canvas;
    view.OnDraw(canvas);
    return canvas.calls;
}

// Filters by kind and keeps the order, so back() is still the last call of that kind to be drawn.
std::vector<RecordingCanvas::Call> only(const std::vector<RecordingCanvas::Call>& calls, Op op) {
    std::vector<RecordingCanvas::Call> out;
    for (const auto& call : calls)
        if (call.op == op) out.push_back(call);
    return out;
}

// Opens one chart on a fake host of 400 by 300 pixels. The host is a member and the charts are
// locals of the test bodies, so the host outlives the charts that hold its address.
struct ChartFixture : ::testing::Test {
    FakeViewHost host;
    std::shared_ptr<StatusFrame> frame = std::make_shared<StatusFrame>();
    void SetUp() override {
        host.client = {400, 300};
        host.top_level = false;
        // Overwrites the pen keys from -4 to 9 before each test. The profile is shared, so a pen
        // stored by an earlier test would otherwise change the colours and styles expected here.
        for (int index = -4; index <= 9; ++index) test_profile().write_string("Chart", pen_key(index), "");
    }
    template <class Chart>
    std::unique_ptr<Chart> open(TestValues v) {
        // The order matters: the chart is attached to its host before the first update, which lays
        // it out by the host's client size.
        auto chart = std::make_unique<Chart>(frame, v);
        chart->attach(&host);
        chart->initial_update();
        return chart;
    }
};

TEST_F(ChartFixture, LayoutGridAndLabelsOnBothSides) {
    auto chart = open<TestPolyline>({1, 10, 1000, 1300, {{0, 1000}}, {}});
    EXPECT_EQ(chart->left_margin(), 58);
    EXPECT_EQ(chart->bottom_margin(), 15);
    EXPECT_EQ(chart->plot_height(), 285);
    const auto calls = draw(*chart);
    // Columns are 8 pixels wide and start at the left margin, so ten of them end at 10 * 8 + 58 =
    // 138.
    const int right = 10 * 8 + 58;
    std::vector<int> grid;
    // Only horizontal lines that span the plot exactly count as grid lines. This keeps the cursor
    // and other strokes out of the list, which must match the y values the scale gives for 1000 to
    // 1300 over 285 pixels.
    for (const auto& line : only(calls, Op::Line))
        if (line.points[0].x == 58 && line.points[1].x == right && line.points[0].y == line.points[1].y)
            grid.push_back(line.points[0].y);
    EXPECT_EQ(grid, (std::vector<int>{276, 187, 97, 8}));
    const auto texts = only(calls, Op::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "1000");
    // The left label is right-aligned and ends one pixel before the margin, in a box 12 pixels
    // high centred on its grid line. The label for the same value on the other side starts 3
    // pixels after the plot and is left-aligned.
    EXPECT_EQ(texts[0].rect, (Rect{0, 276 - 6, 57, 276 + 6}));
    EXPECT_TRUE(texts[0].format & platform::ui::DtRight);
    EXPECT_EQ(texts[1].rect.left, right + 3);
    EXPECT_FALSE(texts[1].format & platform::ui::DtRight);
}

TEST_F(ChartFixture, NoSeriesDrawsNothingAndScrollsOverTheEmptyWidth) {
    auto chart = open<TestPolyline>({0, 10, 0, 0, {}, {}});
    EXPECT_TRUE(draw(*chart).empty() || only(draw(*chart), Op::Line).empty());
    // With no series there is no plot to measure, yet the scroll range still needs a width, so a
    // fixed one is used.
    EXPECT_EQ(chart->total_size().cx, ChartWindow::EmptyWidth);
}

TEST_F(ChartFixture, CandlesBlackWhenFallingHollowWhenRisingWicksBeyondTheBody) {
    // Column 0 falls from 1010 to 1000, column 1 rises from 1000 to 1010 with a high and low
    // beyond both, and column 2 has four equal prices.
    auto chart = open<TestPolyline>(
        {1, 3, 990, 1030, {}, {{0, {1010, 1010, 1000, 1000}}, {1, {1000, 1030, 990, 1010}}, {2, {1000, 1000, 1000, 1000}}}});
    const auto calls = draw(*chart);
    const auto bodies = only(calls, Op::Rectangle);
    ASSERT_EQ(bodies.size(), 3u);
    const int x0 = 58;
    // A body fills its 8 pixel column except for the first pixel, which leaves a gap between
    // neighbours.
    EXPECT_EQ(bodies[0].rect.left, x0 + 1);
    EXPECT_EQ(bodies[0].rect.right, x0 + 8);
    EXPECT_EQ(bodies[0].brush, std::optional<platform::ui::Colorref>(0));
    EXPECT_EQ(bodies[0].rect.top, chart->value_y(1010));
    // The bottom is one past the y of the lower price. Without the extra pixel, a candle whose
    // open equals its close would have no height and vanish.
    EXPECT_EQ(bodies[0].rect.bottom, chart->value_y(1000) + 1);
    // No brush means hollow: only the outline of a rising body is drawn.
    EXPECT_EQ(bodies[1].brush, std::nullopt);
    EXPECT_EQ(bodies[1].rect.top, chart->value_y(1010));
    EXPECT_EQ(bodies[2].brush, std::optional<platform::ui::Colorref>(0)) << "open = close is a flat black body";
    // Wicks at the centre only where high or low lie beyond the body: none for column 0 and 2.
    int wicks = 0;
    // Counts vertical lines at the centre of column 1, x = 58 + 8 + 4 = 70. The cursor is also a
    // vertical line, but it opens on the last column, at 78, and so is not counted. One wick runs
    // above the body and one below.
    for (const auto& line : only(calls, Op::Line))
        if (line.points[0].x == line.points[1].x && line.points[0].x == x0 + 8 + 4) ++wicks;
    EXPECT_EQ(wicks, 2);
}

TEST_F(ChartFixture, BarsFromZeroOrFromTheMinimumAboveIt) {
    struct Case {
        double minimum;
        double base;
    } cases[] = {{0, 0}, {-50, 0}, {500, 500}};
    for (const Case& k : cases) {
        // Only column 1 has a value, so exactly one bar is expected although the chart has two
        // columns.
        auto chart = open<TestBars>({1, 2, k.minimum, 1000, {{1, 800}}, {}});
        const auto bars = only(draw(*chart), Op::Rectangle);
        ASSERT_EQ(bars.size(), 1u);
        const int x = 58 + 8;
        // The bar stands on zero when the chart's minimum is zero or below, and on the minimum
        // when zero lies under the plot. With a minimum of -50 it therefore ends above the plot's
        // bottom. It is 5 pixels wide, from 68 to 73 in the column that starts at 66.
        EXPECT_EQ(bars[0].rect, (Rect{x + 2, chart->value_y(800), x + 7, chart->value_y(chart->minimum() > 0 ? chart->minimum() : 0)}))
            << k.minimum;
    }
}

TEST_F(ChartFixture, PolylineBridgesColumnsWithoutValue) {
    // Two series are needed because the first is drawn as candles, and no candle prices are given.
    // Columns 1 and 2 have no value.
    TestValues v{2, 4, 0, 100, {{0, 10}, {3, 40}}, {}};
    auto chart = open<TestPolyline>(v);
    const auto calls = draw(*chart);
    const auto moves = only(calls, Op::MoveTo);
    const auto lines = only(calls, Op::LineTo);
    // Series 1 is a line: moved to column 0, then one line straight to column 3.
    ASSERT_FALSE(moves.empty());
    // Points sit at the column centre: column 0 at 58 + 4 = 62 and column 3 at 58 + 24 + 4 = 86. A
    // break at the gap would show as another move after the one to column 0.
    EXPECT_EQ(moves.back().points[0], (Point{58 + 4, chart->value_y(10)}));
    EXPECT_EQ(lines.back().points.back(), (Point{58 + 3 * 8 + 4, chart->value_y(40)}));
}

TEST_F(ChartFixture, PensAreWrittenBackWithTheirDefaults) {
    // Three fields are too few for a pen. The text is stored after SetUp has reset the keys and
    // before the chart opens, and must come back replaced by the default of index 1.
    test_profile().write_string("Chart", "Series2Pen", "1 2 3");
    auto chart = open<TestPolyline>({2, 4, 0, 100, {{0, 10}}, {}});
    draw(*chart);
    EXPECT_EQ(test_profile().get_string("Chart", "CursorPen"), format_pen(default_pen(-4)));
    EXPECT_EQ(test_profile().get_string("Chart", "ScalePen"), format_pen(default_pen(-2)));
    EXPECT_EQ(test_profile().get_string("Chart", "Series2Pen"), "0 1 0x000080 2 2 0x000080");
}

TEST_F(ChartFixture, CursorDrawnLastInTheCursorPenAndItsStripsRepainted) {
    auto chart = open<TestPolyline>({1, 10, 0, 100, {{0, 10}}, {}});
    const auto calls = draw(*chart);
    const auto lines = only(calls, Op::Line);
    ASSERT_FALSE(lines.empty());
    // The last line drawn must be the cursor, recognised by the default colour of CursorPen, so
    // that it lies over the series. It starts on the last column: 58 + 9 * 8 + 4 = 134.
    EXPECT_EQ(lines.back().color, 0x601010u);
    EXPECT_EQ(lines.back().points[0].x, 58 + 9 * 8 + 4);
    // Opening the chart invalidates areas too, so the list is emptied to leave just those caused
    // by the cursor move.
    host.invalidated.clear();
    chart->set_cursor(3);
    // Two strips are repainted, the one the cursor leaves and the one it enters. The strip it
    // leaves comes first, and is given in window coordinates, hence the subtraction of the scroll
    // position.
    ASSERT_EQ(host.invalidated.size(), 2u);
    EXPECT_TRUE(host.invalidated[0] && host.invalidated[0]->left <= 58 + 9 * 8 + 4 - chart->scroll_position().x);
    EXPECT_EQ(frame->texts.back(), "c3");
}

TEST_F(ChartFixture, KeysMoveTheCursorOrScrollAtTheEnds) {
    // 100 pixels are far too few for 40 columns of 8, so the chart has to scroll. The width is set
    // before opening because the first layout depends on it.
    host.client = {100, 300};
    auto chart = open<TestPolyline>({1, 40, 0, 100, {{0, 10}}, {}});
    const int end = chart->scroll_position().x;
    chart->OnKeyDown({platform::ui::VkRight});
    // The cursor opens on the last of the columns 0 to 39 and does not wrap around.
    EXPECT_EQ(chart->cursor_column(), 39);
    EXPECT_EQ(chart->scroll_position().x, end) << "already at the end";
    chart->OnKeyDown({platform::ui::VkLeft});
    EXPECT_EQ(chart->cursor_column(), 38);
    chart->set_cursor(0);
    const int start = chart->scroll_position().x;
    chart->OnKeyDown({platform::ui::VkLeft});
    EXPECT_EQ(chart->cursor_column(), 0);
    // With the cursor already on column 0 the key scrolls by one column instead, so that the
    // margin can come into view. The position stops at zero: a start of 5 gives 0, not -3.
    EXPECT_EQ(chart->scroll_position().x, std::max(start - 8, 0));
}

TEST_F(ChartFixture, PressLeftOfThePlotTakesColumnZeroBeyondTheLastBeeps) {
    // The window is wider than the whole chart, so nothing is scrolled and the x of a press is the
    // x in the chart.
    host.client = {1000, 300};
    auto chart = open<TestPolyline>({1, 10, 0, 100, {{0, 10}}, {}});
    // (51 - 58) / 8 is -7 / 8, which integer division cuts to 0, so a press just left of the plot
    // still means the first column. The cursor stood on column 9 before, so this is a real move.
    chart->OnLButtonDown(0, {58 - 7, 50});
    EXPECT_EQ(chart->cursor_column(), 0);
    // (139 - 58) / 8 = 10 is past the last column, 9. The press is refused with a beep and the
    // cursor stays where it was.
    chart->OnLButtonDown(0, {58 + 10 * 8 + 1, 50});
    EXPECT_EQ(chart->cursor_column(), 0);
    EXPECT_EQ(host.beeps.size(), 1u);
}

TEST_F(ChartFixture, PrintPagesAtLeastOne) {
    // Covers a chart without columns, one that is short, and one long enough to need many rows.
    for (int columns : {0, 10, 5000}) {
        auto chart = open<TestPolyline>({1, columns, 0, 100, {{0, 10}}, {}});
        RecordingCanvas printer;
        printer.set_printing(true);
        platform::ui::PrintInfo info;
        info.page_pixels = {4000, 6000};
        ASSERT_TRUE(chart->OnPreparePrinting(printer, info));
        chart->begin_printing(printer, info);
        // Must be computed between begin_printing and end_printing, while the columns per row and
        // rows per page are those of the printed page. The final + 1 gives an empty chart one
        // page. It also means that columns filling their pages exactly still add one more.
        const int expected = columns / chart->columns_per_row() / chart->rows_per_page() + 1;
        chart->end_printing();
        EXPECT_EQ(info.max_page, expected) << columns;
        EXPECT_EQ(chart->plot_height(), 285) << "the screen layout is back";
    }
}

// --- the price charts over the test market ---

PendingSelection selection(const char* code1, Date date1, const char* code2 = "", Date date2 = Date(), int r1 = 1,
                           int r2 = 1) {
    PendingSelection p;
    p.code1 = StockCode(code1);
    // The second code is set only when text is given, so a call with two arguments selects a
    // single contract.
    if (*code2) p.code2 = StockCode(code2);
    p.date1 = date1;
    p.date2 = date2;
    p.ratio1 = r1;
    p.ratio2 = r2;
    return p;
}

// Opens two panes that share one DualPaneFrame, each on its own host. The frame's callback writes
// into status, which is declared before the frame and so is destroyed after it.
struct DualFixture : ::testing::Test {
    FakeViewHost host0, host1;
    std::vector<std::string> status;
    std::shared_ptr<DualPaneFrame> frame =
        std::make_shared<DualPaneFrame>([this](const std::string& text) { status.push_back(text); });
    void SetUp() override {
        host0.client = host1.client = {600, 300};
        host0.top_level = host1.top_level = false;
    }
    void open(ChartWindow& upper, ChartWindow& lower) {
        // Both panes are registered before either is updated. The first update settles a period, a
        // scroll position and a cursor in common, and for that the panes must already be able to
        // reach each other through the frame.
        frame->panes.set_pane(0, &upper);
        frame->panes.set_pane(1, &lower);
        upper.attach(&host0);
        lower.attach(&host1);
        upper.initial_update();
        lower.initial_update();
    }
};

// Returns the first text below the plot that is centred on the column, or an empty string when
// there is none.
std::string label_under(ChartWindow& chart, const std::vector<RecordingCanvas::Call>& calls, int column) {
    // For column 0 of an 8 pixel chart the centre is 58 + 0 + 4 + 1 = 63. Halving a label of odd
    // width loses half a pixel, which is why the comparison allows a difference of 1.
    const int centre = chart.left_margin() + column * chart.column_width() + chart.column_width() / 2 + 1;
    for (const auto& call : calls)
        if (call.op == Op::Text && call.rect.top > chart.plot_height() &&
            std::abs((call.rect.left + call.rect.right) / 2 - centre) <= 1)
            return call.text;
    return "";
}

TEST_F(DualFixture, MonthLabelsUnderThe15thInTheCandlePaneAndTheNextDayBelow) {
    SingleFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2025, 11))));
    FourPricesChart candles(test_profile(), frame, doc);
    VolumeChart volume(test_profile(), frame, doc);
    open(candles, volume);
    // 2025-09-15 is a Monday, a trading day.
    const int column = market::pos(Date(2025, 9, 15)) - frame->panes.period_begin();
    const auto up = draw(candles);
    const auto down = draw(volume);
    EXPECT_EQ(label_under(candles, up, column), "25/09");
    // The lower pane must leave the 15th itself without a label and put the month one column
    // further right.
    EXPECT_EQ(label_under(volume, down, column), "");
    EXPECT_EQ(label_under(volume, down, column + 1), "25/09");
    // A new month: a line along the column's left edge.
    const int first = market::pos(Date(2025, 9, 1)) - frame->panes.period_begin();
    const int x = candles.left_margin() + first * 8;
    bool edge = false;
    // A line at the column's left edge that starts at the top of the plot is the month line. The
    // cursor cannot be taken for it, since it runs through a column's centre, 4 pixels further
    // right.
    for (const auto& line : only(up, Op::Line))
        edge |= line.points[0].x == x && line.points[1].x == x && line.points[0].y == 0;
    EXPECT_TRUE(edge);
}

// The date row measured as the shown face measures: every label whole within the window and
// none over another, at the period's end and scrolled so that a month's label would stand half
// left of the window.
TEST_F(DualFixture, DateLabelsStandWholeAndApart) {
    SingleFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2025, 11))));
    FourPricesChart candles(test_profile(), frame, doc);
    VolumeChart volume(test_profile(), frame, doc);
    open(candles, volume);
    auto date_row = [&](RecordingCanvas& canvas) {
        // The measuring function must be in place before drawing, because the chart decides from
        // the measured widths which labels fit and where they go.
        canvas.measure = testing_support::shown_face_measure;
        candles.OnDraw(canvas);
        std::vector<testing_support::DrawnText> labels;
        for (const auto& text : testing_support::drawn_texts(canvas))
            if (text.call.rect.top > candles.plot_height()) labels.push_back(text);
        return labels;
    };
    for (bool half_out : {false, true}) {
        SCOPED_TRACE(half_out ? "a label half out on the left" : "at the end");
        if (half_out) {
            // Takes the view back to the start of the period, then draws once just to find where
            // the first label falls.
            candles.set_cursor(0);
            RecordingCanvas first;
            const auto labels = date_row(first);
            ASSERT_FALSE(labels.empty());
            const auto& label = labels.front().call.rect;
            // Its column first in the window, its centre 5 pixels in.
            candles.scroll_by((label.left + label.right) / 2 - 5);
        }
        RecordingCanvas canvas;
        const auto labels = date_row(canvas);
        ASSERT_FALSE(labels.empty());
        // An empty list is compared instead of a count so that a failure prints the labels that
        // collide.
        EXPECT_EQ(testing_support::overlapping_texts(canvas, labels), std::vector<std::string>{});
        for (const auto& label : labels)
            EXPECT_GE(testing_support::drawn_text_rect(canvas, label).left, 0) << label.call.text;
    }
}

TEST_F(DualFixture, OneReadOutWithTheDateOnceAndTheOtherCursorFollows) {
    SingleFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2025, 7))));
    FourPricesChart candles(test_profile(), frame, doc);
    VolumeChart volume(test_profile(), frame, doc);
    open(candles, volume);
    const int begin = frame->panes.period_begin();
    // The cursor is moved in the upper pane here and in the lower one further down, since either
    // pane has to lead the other.
    candles.set_cursor(market::pos(Date(2025, 3, 3)) - begin);
    EXPECT_EQ(volume.cursor_column(), candles.cursor_column());
    ASSERT_FALSE(status.empty());
    const double c = market::close512(2025, 7, Date(2025, 3, 3));
    std::ostringstream expected;
    // The upper pane supplies the date, open, high, low and close, and the lower pane adds its 106
    // without repeating the date. In the test market the open equals the close, and high and low
    // are 2 away from it.
    expected << "25/03/03 " << c << ' ' << c + 2 << ' ' << c - 2 << ' ' << c << ' ' << 106;
    EXPECT_EQ(status.back(), expected.str());
    volume.set_cursor(market::pos(Date(2025, 3, 4)) - begin);
    EXPECT_EQ(candles.cursor_column(), volume.cursor_column());
    // The market has no trade on this day. The date stays, and the four prices and the lower
    // pane's value each become a star.
    EXPECT_EQ(status.back(), "25/03/04 * * * * *");
}

TEST_F(DualFixture, ClosesPlotTimesTheRatiosReadPlain) {
    DualFuturesDoc doc;
    // Ratios 2 and 3 differ from each other and from 1, so a swapped or forgotten ratio would
    // change the expected numbers.
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2025, 11), "512", market::delivery(2025, 7), 2, 3)));
    DualClosesChart closes(test_profile(), frame, doc, -1);
    DualSpreadChart spread(test_profile(), frame, doc, -1);
    open(closes, spread);
    const Date day(2025, 5, 6);
    const int column = market::pos(day) - frame->panes.period_begin();
    const auto calls = draw(closes);
    const double c1 = market::close512(2025, 11, day), c2 = market::close512(2025, 7, day);
    int found = 0;
    for (const auto& call : calls)
        if ((call.op == Op::LineTo || call.op == Op::MoveTo) && call.points.back().x == 58 + column * 8 + 4) {
            // Each series reaches the column's centre with one move or one line, so two matches
            // mean that both closes are plotted at their price times their ratio.
            const int y = call.points.back().y;
            found += y == closes.value_y(2 * c1) || y == closes.value_y(3 * c2);
        }
    EXPECT_EQ(found, 2);
    closes.set_cursor(column);
    std::ostringstream expected;
    // The closes are read without their ratios, while the spread in the lower pane includes them:
    // 2 * c1 - 3 * c2.
    expected << "25/05/06 " << c1 << ", " << c2 << ' ' << 2 * c1 - 3 * c2;
    EXPECT_EQ(status.back(), expected.str());
}

TEST_F(DualFixture, MarkedDayPlacesTheCursorClampedToThePeriod) {
    DualFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2025, 11), "512", market::delivery(2025, 7))));
    // A marked day is a trading-day position, with -1 for none. Position 0 lies before the period
    // and gives the first column, while 8191 lies after it and gives the last. The day 5 after the
    // document's begin gives column 5, as the period starts at that begin.
    struct Case {
        int marked;
        int column; // -1: the last
    } cases[] = {{-1, -1}, {0, 0}, {8191, -1}, {doc.begin + 5, 5}};
    for (const Case& k : cases) {
        // A fresh frame for each case, because the panes object keeps the period and the cursor it
        // settled on. A null callback is allowed when the status text is not wanted.
        auto own = std::make_shared<DualPaneFrame>(nullptr);
        DualClosesChart closes(test_profile(), own, doc, k.marked);
        DualSpreadChart spread(test_profile(), own, doc, k.marked);
        own->panes.set_pane(0, &closes);
        own->panes.set_pane(1, &spread);
        closes.attach(&host0);
        spread.attach(&host1);
        closes.initial_update();
        spread.initial_update();
        const int last = closes.column_count() - 1;
        EXPECT_EQ(closes.cursor_column(), k.column < 0 ? last : k.column) << k.marked;
        EXPECT_EQ(spread.cursor_column(), k.column < 0 ? last : k.column) << k.marked;
    }
}

// Both panes stand at one scroll position from their first update on, with the marked day in
// view, and keep it through the scroll bar and the keys at either end: a click then means one
// day in both.
TEST_F(DualFixture, BothPanesScrollAsOneWithTheMarkedDayInView) {
    DualFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2025, 11), "512", market::delivery(2025, 7))));
    // Narrow panes, so the period is several windows wide.
    host0.client = host1.client = {240, 300};
    // 20 columns from the start is well away from the end, where a chart without a marked day
    // opens. An unused mark would therefore show.
    const int marked = doc.begin + 20;
    DualClosesChart closes(test_profile(), frame, doc, marked);
    DualSpreadChart spread(test_profile(), frame, doc, marked);
    open(closes, spread);
    ASSERT_GT(closes.total_size().cx, 3 * 240) << "the chart scrolls";
    const int column = closes.cursor_column();
    ASSERT_EQ(column, marked - frame->panes.period_begin());
    auto expect_together = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(spread.scroll_position().x, closes.scroll_position().x);
        EXPECT_EQ(spread.cursor_column(), closes.cursor_column());
        // The left edge of the cursor's column in window coordinates. Both this edge and the one 8
        // pixels on must lie inside the 240 pixels, so the day is wholly visible.
        const int x = closes.left_margin() + closes.cursor_column() * 8 - closes.scroll_position().x;
        EXPECT_GE(x, 0);
        EXPECT_LE(x + 8, 240) << "the cursor's day in view";
    };
    expect_together("opened");
    // The furthest scroll position is the total width less the window's width.
    EXPECT_LT(closes.scroll_position().x, closes.total_size().cx - 240) << "not at the end: at the marked day";
    // The scroll bar of either pane, both ways.
    closes.OnHScroll(platform::ui::SbPageLeft, 0);
    EXPECT_EQ(spread.scroll_position().x, closes.scroll_position().x);
    // Scrolling now starts from the lower pane, so the coupling is tested in both directions.
    spread.OnHScroll(platform::ui::SbPageRight, 0);
    spread.OnHScroll(platform::ui::SbPageRight, 0);
    EXPECT_EQ(spread.scroll_position().x, closes.scroll_position().x);
    // A click in the lower pane: one day in both.
    spread.OnLButtonDown(0, {100, 50});
    expect_together("clicked");
    // A click is turned into a column by adding the scroll position and taking off the margin. An
    // x of 100 is right of the 58 pixel margin even when nothing is scrolled.
    EXPECT_EQ(closes.cursor_column(), (100 + spread.scroll_position().x - spread.left_margin()) / 8);
    // The keys to the first column and past it, then to the last.
    for (int i = 0; i < 400; ++i)
        closes.OnKeyDown({platform::ui::VkLeft});
    // 400 presses are more than a year has trading days, so some come after column 0 is reached.
    // Those scroll the rest of the way to 0, and the other pane has to follow them too.
    expect_together("at the first day");
    EXPECT_EQ(closes.scroll_position().x, 0);
    for (int i = 0; i < 400; ++i)
        spread.OnKeyDown({platform::ui::VkRight});
    expect_together("at the last day");
    // Likewise at the right end: presses on the last column go on scrolling until the chart's
    // right edge is in the window.
    EXPECT_EQ(closes.scroll_position().x, closes.total_size().cx - 240);
}

TEST_F(DualFixture, SignalTrianglesPointUpForOpeningDownForClosing) {
    DualFuturesDoc doc;
    // A signal pair of the test market: 2026-01 against 2025-09 (four months apart).
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2026, 1), "512", market::delivery(2025, 9))));
    // The positions behind the triangles exist only for some pairs, so this is checked before they
    // are read.
    ASSERT_TRUE(doc.positioning);
    DualClosesChart closes(test_profile(), frame, doc, -1);
    DualSpreadChart spread(test_profile(), frame, doc, -1);
    open(closes, spread);
    const auto polygons = only(draw(spread), Op::Polygon);
    // Counts the days of the period that carry a signal. is_inbound comes first so that the other
    // two are asked only about positions inside the series.
    int expected = 0;
    for (int p = frame->panes.period_begin(); p < frame->panes.period_end(); ++p)
        expected += doc.positioning->is_inbound(p) && doc.positioning->is_valid(p) && doc.positioning->get(p) != 0;
    ASSERT_EQ(static_cast<int>(polygons.size()), expected);
    // Without any signal the loop over the triangles would pass without checking anything.
    ASSERT_GT(expected, 0);
    const int ph = spread.plot_height();
    for (const auto& triangle : polygons) {
        EXPECT_EQ(triangle.brush, std::optional<platform::ui::Colorref>(0x0000FF));
        const int x = triangle.points[0].x;
        // The first point is the left corner in both shapes and lies on the column's left edge, so
        // dividing by 8 gives back the column, and adding the period's begin gives the day.
        const int p = (x - spread.left_margin()) / 8 + frame->panes.period_begin();
        // A positive position is an opening: the tip is one pixel under the plot and the base 8
        // pixels lower. Any other sign is a closing, with the base on top and the tip below.
        if (doc.positioning->get(p) > 0)
            EXPECT_EQ(triangle.points, (std::vector<Point>{{x, ph + 1 + 8}, {x + 4, ph + 1}, {x + 8, ph + 1 + 8}}));
        else
            EXPECT_EQ(triangle.points, (std::vector<Point>{{x, ph + 1}, {x + 4, ph + 1 + 8}, {x + 8, ph + 1}}));
    }
    // The triangles share the date row with the labels: a label that would cover one, or crowd
    // it, is left out; the others still read.
    RecordingCanvas canvas;
    // Draws again with real text widths, since the first drawing was needed only for its polygons.
    canvas.measure = testing_support::shown_face_measure;
    spread.OnDraw(canvas);
    std::vector<testing_support::DrawnText> labels;
    for (const auto& text : testing_support::drawn_texts(canvas))
        if (text.call.rect.top > ph) labels.push_back(text);
    EXPECT_FALSE(labels.empty());
    EXPECT_EQ(testing_support::texts_over_marks(canvas, labels), std::vector<std::string>{});
    EXPECT_EQ(testing_support::overlapping_texts(canvas, labels), std::vector<std::string>{});
}

TEST(DualChartPanes, DefaultPeriodIsTheLastYearAndChosenDatesStayInTheCommonBounds) {
    DualChartPanes panes(nullptr);
    const int first = market::pos(Date(2025, 1, 6));
    // Period ends are exclusive, hence the + 1 to take in the last day.
    const int end = market::pos(Date(2026, 2, 27)) + 1;
    int begin = first, stop = end;
    // begin and stop go in as the bounds of the data and come back as the period to show. The
    // period is counted back from the last day, so only begin moves here.
    panes.clip_period(nullptr, begin, stop);
    EXPECT_EQ(begin, market::pos(Date(2025, 2, 27))) << "a year before the last day";
    EXPECT_EQ(stop, end);
    // A shorter pane keeps the period but narrows the common bounds.
    int b2 = first + 10, e2 = end - 10;
    panes.clip_period(nullptr, b2, e2);
    // The second pane's data starts 10 trading days after January 6, still before the period's
    // begin in late February, so the begin is the same for both.
    EXPECT_EQ(b2, begin);
    EXPECT_EQ(panes.common_begin(), first + 10);
    EXPECT_EQ(panes.common_end(), end - 10);
    panes.set_period(Date(2024, 6, 1), Date(2027, 1, 1));
    // The dates asked for reach past the data at both ends and are cut to the common bounds, not
    // to the wider bounds of the first pane.
    EXPECT_EQ(panes.period_begin(), first + 10);
    EXPECT_EQ(panes.period_end(), end - 10);
    // Less than a year: all of it.
    DualChartPanes shorter(nullptr);
    // Six months of data are less than a year, so begin must not be moved back before the first
    // day that has data.
    int sb = market::pos(Date(2025, 6, 2)), se = market::pos(Date(2025, 12, 1));
    shorter.clip_period(nullptr, sb, se);
    EXPECT_EQ(sb, market::pos(Date(2025, 6, 2)));
}

TEST(DualChartPanes, PeriodOutsideTheDataGivesAnEmptyChart) {
    FakeViewHost h0, h1;
    std::vector<std::string> status;
    auto frame = std::make_shared<DualPaneFrame>(nullptr);
    SingleFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(selection("512", market::delivery(2025, 7))));
    FourPricesChart candles(test_profile(), frame, doc);
    VolumeChart volume(test_profile(), frame, doc);
    frame->panes.set_pane(0, &candles);
    frame->panes.set_pane(1, &volume);
    candles.attach(&h0);
    volume.attach(&h1);
    candles.initial_update();
    volume.initial_update();
    // The July 2025 contract has no days in January 2026, so the period and the data do not meet
    // at all.
    frame->panes.set_period(Date(2026, 1, 5), Date(2026, 2, 2));
    candles.update(nullptr, 1);
    // The count must come out as zero and not negative, and drawing must cope with a chart without
    // columns.
    EXPECT_EQ(candles.column_count(), 0);
    EXPECT_TRUE(only(draw(candles), Op::Rectangle).empty());
}

// --- the monthly chart beside the all-months table ---

struct RecordingUpdates : DocumentViews {
    std::vector<std::pair<const void*, long>> updates;
    void UpdateAllViews(const void* sender, long hint) override { updates.push_back({sender, hint}); }
};

TEST(MonthlyChart, DoubleColumnsDateAboveAndTheCursorMovesTheDocumentsContract) {
    MultiFuturesDoc doc;
    RecordingUpdates views;
    // The recorder is connected before the document is filled, so the updates of loading land in
    // it as well. They are cleared later, before the cursor moves.
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnNewDocument(selection("512", Date(2025, 9, 15))));
    FakeViewHost host;
    host.top_level = false;
    auto frame = std::make_shared<StatusFrame>();
    MonthlyChartBar chart(test_profile(), frame, doc);
    chart.attach(&host);
    chart.initial_update();
    // Columns are 16 pixels here, twice the width in the daily charts, and the plot starts 19
    // pixels down to leave room for the date above it.
    EXPECT_EQ(chart.column_width(), 16);
    EXPECT_EQ(chart.plot_top(), 19);
    EXPECT_EQ(chart.column_count(), doc.futuresSpread->get_num_futures());
    // At first the document decides where the cursor stands; later the cursor decides the
    // document's contract.
    EXPECT_EQ(chart.cursor_column(), doc.currentIndex);
    const auto calls = draw(chart);
    // The day's date at the top left, squares at every contract that traded.
    const auto texts = only(calls, Op::Text);
    ASSERT_FALSE(texts.empty());
    // The date is the last text drawn, placed in the top left corner.
    EXPECT_EQ(texts.back().text, "25/09/15");
    EXPECT_EQ(texts.back().rect.left, 0);
    EXPECT_EQ(texts.back().rect.top, 0);
    // One square per column holds because each contract listed on this day traded. A contract
    // without a close would have none.
    EXPECT_EQ(static_cast<int>(only(calls, Op::Rectangle).size()), chart.column_count());
    // Moving the cursor makes that contract current, the position unchanged, and updates the table.
    const int position = doc.currentPosition;
    views.updates.clear();
    chart.set_cursor(2);
    EXPECT_EQ(doc.currentIndex, 2);
    EXPECT_EQ(doc.currentPosition, position);
    // Exactly one update: the chart must not answer its own change with a second one. It names
    // itself as the sender, so that other views can tell where the change came from.
    ASSERT_EQ(views.updates.size(), 1u);
    EXPECT_EQ(views.updates[0].first, &chart);
    ASSERT_FALSE(frame->texts.empty());
    std::ostringstream expected;
    // The expected text is built by the same function the chart uses, so this checks which
    // contract and day are passed on, not the wording.
    monthly_cursor_text(expected, *doc.futuresSpread, 2, position);
    EXPECT_EQ(frame->texts.back(), expected.str());
}

// The month row as the shown face measures it: the labels read apart, and the last contract's
// month is there (the chart ends with it).
TEST(MonthlyChart, MonthLabelsReadApartUpToTheLastContract) {
    MultiFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(selection("512", Date(2025, 9, 15))));
    FakeViewHost host;
    host.top_level = false;
    auto frame = std::make_shared<StatusFrame>();
    MonthlyChartBar chart(test_profile(), frame, doc);
    chart.attach(&host);
    chart.initial_update();
    RecordingCanvas canvas;
    canvas.measure = testing_support::shown_face_measure;
    chart.OnDraw(canvas);
    std::vector<testing_support::DrawnText> labels;
    // The month row lies below the plot, which itself starts at plot_top, so both heights have to
    // be added.
    for (const auto& text : testing_support::drawn_texts(canvas))
        if (text.call.rect.top > chart.plot_top() + chart.plot_height()) labels.push_back(text);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(testing_support::overlapping_texts(canvas, labels), std::vector<std::string>{});
    const int last = chart.column_count() - 1;
    std::ostringstream month;
    monthly_date_label(month, ledra::Month(doc.futuresSpread->get_delivery(last)));
    // For 16 pixel columns the centre is 8 + 1 pixels after the column's left edge.
    const int centre = chart.left_margin() + last * chart.column_width() + chart.column_width() / 2 + 1;
    const auto rect = testing_support::drawn_text_rect(canvas, labels.back());
    // Labels are left out where they would crowd each other, but the last contract must keep its
    // own, standing under its own column.
    EXPECT_EQ(labels.back().call.text, month.str());
    EXPECT_NEAR((rect.left + rect.right) / 2, centre, 1);
}

} // namespace
