// The chart window base over a chart of given values: layout, value scale, cursor, keys,
// scrolling, printing over pages, and the line and candle drawing of its two derived charts.
#include "views_fixture.h"

#include "core/docs/tests/docs_fixture.h"
#include "core/ui/views/candle_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace {

using namespace morvid;
using namespace morvid::test;
using platform::ui::Point;
using platform::ui::RecordingCanvas;
using Op = RecordingCanvas::Op;

// Series 0 as candles from the OHLC rows, series 1 as a line through the closes.
class TestChart : public CandleChart {
public:
    using CandleChart::CandleChart;

    // A test sets these fields and then calls Open or update. minimum and maximum are reported as
    // they stand, unrelated to the values in the rows, so a test picks its value range freely.
    int series = 1;
    double minimum = 0;
    double maximum = 100;
    std::vector<double> opens, highs, lows, closes;
    int mark = 0;
    std::vector<int> drawn; // bars of DrawSeriesPoint, series 0

    int bars() const { return static_cast<int>(closes.size()); }
    void SetBars(int n, double value) { opens = highs = lows = closes = std::vector<double>(n, value); }

protected:
    void GetSeriesInfo(int& s, int& b, double& lo, double& hi) override {
        s = series;
        b = bars();
        lo = minimum;
        hi = maximum;
    }
    void GetOHLC(int bar, double& o, double& h, double& l, double& c) override {
        o = opens[bar];
        h = highs[bar];
        l = lows[bar];
        c = closes[bar];
    }
    // Returns false for a close of 0, which stands for a bar without a value; LinesWithSquareMarks
    // uses this to leave a hole in its line. The series number is ignored.
    bool GetSeriesValue(int, int bar, double& value) override {
        value = closes[bar];
        return value != 0;
    }
    int GetSeriesMark(int) override { return mark; }
    // Notes the bars of series 0 alone, so a bar is not entered again for a line series and the
    // printing test can compare the size of drawn with a number of bars.
    void DrawSeriesPoint(platform::ui::Canvas& dc, int s, int bar) override {
        if (s == 0) drawn.push_back(bar);
        CandleChart::DrawSeriesPoint(dc, s, bar);
    }
    void FormatCursorText(std::ostream& text, int bar) override { text << "bar " << bar; }
};

class ChartWindowTest : public DocsTest {
protected:
    // The base has to set up first because the chart is built with its profile_. initial_update is
    // left to Open, so a test can set bars and ranges before it.
    void SetUp() override {
        DocsTest::SetUp();
        chart_ = std::make_unique<TestChart>(*profile_, frame_);
        chart_->attach(&window_);
    }
    void Open() { chart_->initial_update(); }
    // The bars first..last drawn as the screen draws them, checked as every drawing is.
    RecordingCanvas Draw(int first, int last) {
        // The recorder measures text with the window's own function, so label boxes match the
        // layout. DrawRange is given its bars directly; tests about scrolling call OnDraw instead.
        RecordingCanvas canvas;
        canvas.measure = window_.measure;
        chart_->DrawRange(canvas, first, last);
        ExpectDrawnTextsRead(canvas);
        return canvas;
    }
    // The horizontal scale lines drawn (dotted, across the plot) by their value.
    std::vector<double> ScaleValues(const RecordingCanvas& canvas) const {
        std::vector<double> values;
        for (const auto& call : canvas.of(Op::Line)) {
            if (call.points[0].y != call.points[1].y || call.color != 0x800000) continue;
            const double y = call.points[0].y;
            // Turns a pixel position back into a value: the top margin stands for the maximum, and
            // plot_height pixels span the whole range. As y is a whole pixel, the result is about
            // one pixel's worth of value exact.
            values.push_back(chart_->value_maximum() - (y - chart_->top_margin()) *
                                                           (chart_->value_maximum() - chart_->value_minimum()) /
                                                           chart_->plot_height());
        }
        return values;
    }

    // The frame and the window are declared before chart_ so that they outlive it, as members are
    // destroyed in reverse order.
    FakeFrame frame_;
    FakeWindow window_;
    std::unique_ptr<TestChart> chart_;
};

TEST_F(ChartWindowTest, LayoutFromTheLabelExtent) {
    // The margins are the measured label of 56 by 14 pixels with 2 added: 58 at the sides, 16 at
    // the bottom. Twenty bars of 8 pixels and both side margins make 160 + 116 = 276.
    chart_->SetBars(20, 50);
    Open();
    EXPECT_EQ(chart_->label_size(), (platform::ui::Size{56, 14}));
    EXPECT_EQ(chart_->left_margin(), 58);
    EXPECT_EQ(chart_->bottom_margin(), 16);
    EXPECT_EQ(chart_->day_width(), 8);
    EXPECT_EQ(chart_->plot_height(), window_.client.cy - 16);
    EXPECT_EQ(chart_->total_size().cx, 20 * 8 + 2 * 58);
    EXPECT_EQ(chart_->cursor_bar(), 19);
}

TEST_F(ChartWindowTest, RangePaddingAndGridStep) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double low, high;
        double minimum, maximum, step;
        std::vector<double> lines; // when given, the scale lines drawn
    };
    // A positive spread gets a thirty-second added above, so 0 to 300 runs up to 309.375. A single
    // price gets one unit either way, 100 becoming 99 to 101, except that 0 becomes 0 to 1. No
    // line is expected at the very maximum, which is why 101 is absent from its case.
    const std::vector<Case> cases = {
        {0, 300, 0, 300 + 300.0 / 32, 100, {0, 100, 200, 300}},
        {0, 750, 0, 750 + 750.0 / 32, 200, {}},
        {0, 1500, 0, 1500 + 1500.0 / 32, 500, {}},
        {100, 100, 99, 101, 1, {99, 100}},
        {0, 0, 0, 1, 1, {0}},
        // No positive price: the range would be inverted.
        {2147483647, 0, 0, 1, 1, {0}},
        {nan, 5, 0, 1, 1, {0}},
    };
    for (const Case& c : cases) {
        chart_->SetBars(10, 1);
        chart_->minimum = c.low;
        chart_->maximum = c.high;
        chart_->update(nullptr, 1);
        EXPECT_DOUBLE_EQ(chart_->value_minimum(), c.minimum) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(chart_->value_maximum(), c.maximum) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(chart_->grid_step(), c.step) << c.low << ".." << c.high;
        const RecordingCanvas canvas = Draw(0, 9);
        if (c.lines.empty()) continue;
        const std::vector<double> drawn = ScaleValues(canvas);
        ASSERT_EQ(drawn.size(), c.lines.size()) << c.low << ".." << c.high;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_NEAR(drawn[i], c.lines[i], (c.maximum - c.minimum) / chart_->plot_height()) << c.low;
    }
}

TEST_F(ChartWindowTest, ScaleLabelsOnBothSidesAndTheFrame) {
    chart_->SetBars(10, 150);
    chart_->maximum = 300;
    Open();
    const RecordingCanvas canvas = Draw(0, 9);
    // The plot's right edge is 58 + 80 = 138. Labels on the left end at 57, one pixel short of the
    // plot, and those on the right start at 141.
    const int right = 10 * 8 + 58;
    std::vector<std::string> left, far;
    for (const auto& text : canvas.texts()) {
        if (text.rect.right == 57) left.push_back(text.text);
        if (text.rect.left == right + 3) far.push_back(text.text);
    }
    EXPECT_EQ(left, (std::vector<std::string>{"0", "100", "200", "300"}));
    EXPECT_EQ(far, left);
    // The frame: down the left edge, along the bottom, up the right edge and back across the top.
    const auto moves = canvas.of(Op::MoveTo);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[0].points[0], (Point{58, 0}));
    const auto frame = canvas.of(Op::LineTo);
    ASSERT_GE(frame.size(), 4u);
    const int bottom = chart_->plot_height();
    EXPECT_EQ(frame[0].points[1], (Point{58, bottom}));
    EXPECT_EQ(frame[1].points[1], (Point{right, bottom}));
    EXPECT_EQ(frame[2].points[1], (Point{right, -1}));
    EXPECT_EQ(frame[3].points[1], (Point{57, -1}));
}

// The value labels stand beside the plot, centred on their lines, and only where they keep their
// room: in a low window a label that would touch the one before it is left out, and one that the
// window's edge would cut (at the top, in a scrolled window).
TEST_F(ChartWindowTest, ValueLabelsThatCannotKeepTheirRoomAreLeftOut) {
    struct Case {
        platform::ui::Size client;
        int scroll_lines; // from the left end, a day width each; -1: the right end
        std::vector<std::string> left, right;
    };
    // 0 to 1400 gives a label every 200: eight of them, 14 high, in a plot of 84 or 284.
    const std::vector<Case> cases = {
        {{400, 300}, 0, {"0", "200", "400", "600", "800", "1000", "1200", "1400"}, {}},
        {{400, 100}, 0, {"0", "400", "800", "1200"}, {}},
        // Scrolled by 40: "200" (21 wide, ending at 57) would be cut, "0" (7 wide) stands whole.
        {{400, 300}, 5, {"0"}, {}},
        {{400, 300}, -1, {}, {"0", "200", "400", "600", "800", "1000", "1200", "1400"}},
    };
    // The padded range is 1443.75, so in a plot of 84 pixels a step of 200 takes about 11.6
    // pixels, less than a label's 14. Every second label is left out, which doubles the distance
    // to about 23; in 284 pixels a step takes about 39 and they all fit.
    chart_->SetBars(100, 700);
    chart_->minimum = 0;
    chart_->maximum = 1400;
    Open();
    for (const Case& c : cases) {
        // The layout has to learn the new client size through update before the chart is scrolled.
        // SbTop then goes back to the left end, because the scroll position lasts from one case to
        // the next.
        window_.client = c.client;
        chart_->update(nullptr, 1);
        chart_->OnHScroll(platform::ui::SbTop, 0);
        for (int i = 0; i < c.scroll_lines; ++i)
            chart_->OnHScroll(platform::ui::SbLineRight, 0);
        if (c.scroll_lines < 0) chart_->OnHScroll(platform::ui::SbBottom, 0);
        RecordingCanvas canvas;
        canvas.measure = window_.measure;
        chart_->OnDraw(canvas);
        ExpectDrawnTextsRead(canvas);
        // Texts are recorded in chart coordinates, so the visible strip is x to x + client.cx. At
        // the right end x is 916 - 400 = 516, and the left labels, ending at 57, are out of sight.
        const int x = chart_->scroll_position().x;
        const int right = 100 * 8 + 58;
        std::vector<std::string> left, far;
        for (const auto& text : canvas.texts()) {
            if (text.rect.right == 57) left.push_back(text.text);
            if (text.rect.left == right + 3) far.push_back(text.text);
            if (text.rect.right == 57 || text.rect.left == right + 3) {
                // Where the text stands in its box: right-aligned left of the plot, 7 a byte.
                const int width = 7 * static_cast<int>(text.text.size());
                const int left_edge = text.rect.right == 57 ? 57 - width : text.rect.left;
                EXPECT_GE(text.rect.top, 0) << text.text << " cut by the window's top edge";
                EXPECT_LE(text.rect.top + 14, c.client.cy) << text.text << " cut by the window's bottom edge";
                EXPECT_GE(left_edge, x) << text.text << " cut by the window's left edge";
                EXPECT_LE(left_edge + width, x + c.client.cx) << text.text << " cut by the window's right edge";
            }
        }
        // Sorts by number, as comparing the strings would put 1000 before 200. The order of
        // drawing is not tested here.
        const auto by_value = [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); };
        std::sort(left.begin(), left.end(), by_value);
        std::sort(far.begin(), far.end(), by_value);
        EXPECT_EQ(left, c.left) << c.client.cy << " " << c.scroll_lines;
        EXPECT_EQ(far, c.right) << c.client.cy << " " << c.scroll_lines;
    }
}

TEST_F(ChartWindowTest, NoSeriesDrawsNothing) {
    chart_->series = 0;
    chart_->SetBars(10, 1);
    Open();
    EXPECT_EQ(chart_->total_size().cx, 32767);
    RecordingCanvas canvas;
    chart_->OnDraw(canvas);
    for (const auto& call : canvas.calls)
        EXPECT_EQ(call.op, Op::Origin);
}

TEST_F(ChartWindowTest, AClickPutsTheCursorOnItsBar) {
    // A width of 1000 holds the whole chart of 276 pixels, so the scroll position stays 0 and
    // click positions equal chart positions.
    window_.client = {1000, 300};
    chart_->SetBars(20, 50);
    Open();
    ASSERT_EQ(chart_->scroll_position().x, 0);
    struct Case {
        int x;
        int bar; // -1: a beep
    };
    // The first click lies 99 pixels into the plot, and 99 / 8 gives bar 12. At 51, 7 pixels left
    // of the plot, a click still counts as bar 0, while 40 is too far out. On the right, 217 is
    // the last pixel of bar 19 and 218 is past the bars.
    const std::vector<Case> cases = {
        {58 + 8 * 12 + 3, 12}, {51, 0}, {57, 0}, {58, 0}, {40, -1}, {58 + 8 * 20, -1}, {58 + 8 * 19 + 7, 19},
    };
    for (const Case& c : cases) {
        // Setting the cursor may itself report and repaint, so the records are cleared after it
        // and later hold the effects of the click alone.
        chart_->SetCursorBar(5);
        frame_.status.clear();
        window_.beeps.clear();
        window_.invalidated.clear();
        chart_->OnLButtonDown(platform::ui::MkLButton, {c.x, 100});
        if (c.bar < 0) {
            EXPECT_EQ(window_.beeps, (std::vector<unsigned>{platform::ui::kBeepExclamation})) << c.x;
            EXPECT_EQ(chart_->cursor_bar(), 5) << c.x;
            continue;
        }
        EXPECT_TRUE(window_.beeps.empty()) << c.x;
        EXPECT_EQ(chart_->cursor_bar(), c.bar) << c.x;
        EXPECT_EQ(frame_.status, (std::vector<std::string>{"bar " + std::to_string(c.bar)})) << c.x;
        // The strips of the old and the new cursor repaint.
        ASSERT_EQ(window_.invalidated.size(), 2u) << c.x;
        // The cursor line stands 4 pixels into its bar, here at 58 + 40 + 4 = 102. A rectangle's
        // right side is exclusive, hence the strict comparison there.
        const int old_x = 58 + 5 * 8 + 4;
        const int new_x = 58 + c.bar * 8 + 4;
        EXPECT_LE(window_.invalidated[0]->left, old_x);
        EXPECT_GT(window_.invalidated[0]->right, old_x);
        EXPECT_LE(window_.invalidated[1]->left, new_x);
        EXPECT_GT(window_.invalidated[1]->right, new_x);
    }
}

TEST_F(ChartWindowTest, TheCursorIsDrawnLast) {
    chart_->SetBars(10, 50);
    Open();
    chart_->SetCursorBar(3);
    const RecordingCanvas canvas = Draw(0, 9);
    ASSERT_FALSE(canvas.calls.empty());
    const auto& last = canvas.calls.back();
    ASSERT_EQ(last.op, Op::Line);
    EXPECT_EQ(last.color, 0x601010u);
    EXPECT_EQ(last.points[0], (Point{58 + 3 * 8 + 4, 0}));
    EXPECT_EQ(last.points[1], (Point{58 + 3 * 8 + 4, chart_->plot_height()}));
}

TEST_F(ChartWindowTest, ArrowsMoveTheCursorAndScrollAtTheEnds) {
    chart_->SetBars(100, 50);
    Open();
    const int right_end = 100 * 8 + 2 * 58 - window_.client.cx;
    EXPECT_EQ(chart_->scroll_position().x, right_end) << "the newest bars in view";
    EXPECT_EQ(chart_->cursor_bar(), 99);

    // Bar 0 begins at 58, so its left edge meets the window's and the label margin is hidden. At
    // the first bar the left arrow cannot move the cursor and scrolls one day width instead, from
    // 58 to 50.
    chart_->SetCursorBar(0);
    EXPECT_EQ(chart_->scroll_position().x, 58) << "the cursor's bar brought into view";
    chart_->OnKeyDown({platform::ui::VkLeft});
    EXPECT_EQ(chart_->cursor_bar(), 0);
    EXPECT_EQ(chart_->scroll_position().x, 50);
    chart_->OnKeyDown({platform::ui::VkRight});
    EXPECT_EQ(chart_->cursor_bar(), 1);

    // Bringing bar 99 into view stops short of the right end, as the right margin need not show.
    // The assertion makes sure that some room is left for the right arrow to scroll.
    chart_->SetCursorBar(99);
    const int x = chart_->scroll_position().x;
    ASSERT_LT(x, right_end);
    chart_->OnKeyDown({platform::ui::VkRight});
    EXPECT_EQ(chart_->cursor_bar(), 99);
    EXPECT_EQ(chart_->scroll_position().x, x + 8);
    chart_->OnKeyDown({platform::ui::VkLeft});
    EXPECT_EQ(chart_->cursor_bar(), 98);
    EXPECT_FALSE(chart_->OnKeyDown({'A'}));
}

TEST_F(ChartWindowTest, ScrollBarsFollowTheBars) {
    chart_->SetBars(100, 50);
    Open();
    const auto& bar = window_.bars[platform::ui::ScrollBar::Horizontal];
    // The scroll range is inclusive, so a chart 916 pixels wide gives a maximum of 915.
    EXPECT_EQ(bar.max, 100 * 8 + 2 * 58 - 1);
    EXPECT_EQ(bar.page, window_.client.cx);
    EXPECT_EQ(bar.pos, chart_->scroll_position().x);
    // Open has scrolled to the newest bars, which leaves room to go left. A positive x means that
    // the contents move right while the scroll position falls.
    window_.scrolled.clear();
    chart_->OnHScroll(platform::ui::SbLineLeft, 0);
    EXPECT_EQ(window_.scrolled, (std::vector<Point>{{8, 0}}));
    chart_->OnHScroll(platform::ui::SbPageLeft, 0);
    EXPECT_EQ(window_.scrolled.back(), (Point{200, 0}));
    chart_->OnHScroll(platform::ui::SbTop, 0);
    EXPECT_EQ(chart_->scroll_position().x, 0);
}

TEST_F(ChartWindowTest, ATopLevelFrameShrinksToTheChart) {
    struct Case {
        bool top_level;
        bool maximized;
        bool shrinks;
    };
    for (const Case& c : std::vector<Case>{{true, false, true}, {true, true, false}, {false, false, false}}) {
        FakeWindow window;
        window.client = {1000, 300};
        window.frame = {1020, 350};
        window.top_level = c.top_level;
        frame_.maximized = c.maximized;
        TestChart chart(*profile_, frame_);
        chart.attach(&window);
        chart.SetBars(20, 50);
        chart.initial_update();
        // The difference between frame and client, 20 by 50, is added to the wanted client size:
        // 276 + 20 = 296 wide and 200 + 50 = 250 high.
        if (c.shrinks)
            EXPECT_EQ(window.frame_resizes, (std::vector<platform::ui::Size>{{20 * 8 + 116 + 20, 200 + 50}}));
        else
            EXPECT_TRUE(window.frame_resizes.empty());
    }
}

// A page at 96 dots an inch whose rows of bars get `body`: the page less its 20 mm margins (76
// dots) and a header and a footer band of two text lines each (text `text_height` high).
platform::ui::Size PageAround(platform::ui::Size body, int text_height) {
    return {body.cx + 2 * 76, body.cy + 2 * 76 + 4 * text_height};
}

TEST_F(ChartWindowTest, PagesOfPrintedRows) {
    // Rows of 80 bars, 5 rows a page (printer text measured as the screen's, 14 high).
    platform::ui::PrintInfo info;
    // A row of 80 bars comes from the body's width less both label margins and a sixteenth of the
    // width: (807 - 116 - 50) / 8, rounded down.
    info.page_pixels = PageAround({807, 1700}, 14);
    struct Case {
        int bars;
        int pages;
    };
    // 1000 bars need 13 rows and so 3 pages. 800 bars fill exactly 10 rows and 2 pages; one more
    // bar opens an eleventh row and a third page. No bars still give one page.
    for (const Case& c : std::vector<Case>{{1000, 3}, {800, 2}, {801, 3}, {400, 1}, {0, 1}}) {
        chart_->SetBars(c.bars, 50);
        chart_->update(nullptr, 1);
        // The screen's values are kept to check that OnPreparePrinting, which measures with the
        // printer's text, puts them back when it is done.
        const int day_width = chart_->day_width(), plot = chart_->plot_height();
        RecordingCanvas printer;
        printer.measure = window_.measure;
        printer.set_printing(true);
        ASSERT_TRUE(chart_->OnPreparePrinting(printer, info));
        EXPECT_EQ(chart_->bars_per_row(), 80);
        EXPECT_EQ(chart_->rows_per_page(), 5);
        EXPECT_EQ(info.max_page, c.pages) << c.bars;
        EXPECT_EQ(chart_->day_width(), day_width) << "screen metrics restored";
        EXPECT_EQ(chart_->plot_height(), plot);
    }
}

TEST_F(ChartWindowTest, APrintedPageDrawsItsRows) {
    platform::ui::PrintInfo info;
    // The rows keep inside the margins, below the header's band.
    info.page_pixels = PageAround({807, 1700}, 28);
    chart_->SetBars(1000, 50);
    Open();
    const int left = chart_->left_margin(), plot = chart_->plot_height();
    RecordingCanvas printer;
    // Text of 14 pixels a byte and 28 high makes a label 112 wide and a margin of 114, so a mix-up
    // of screen and printer metrics would show.
    printer.measure = [](std::string_view text, const platform::ui::Font*) {
        return platform::ui::Size{14 * static_cast<int>(text.size()), 28};
    };
    printer.set_printing(true);
    chart_->OnPreparePrinting(printer, info);
    // 33 bars a row, 2 rows a page: 31 rows.
    EXPECT_EQ(info.max_page, 16);
    info.current_page = 2;
    chart_->drawn.clear();
    chart_->OnPrint(printer, info);
    ExpectDrawnTextsRead(printer);
    // Twice the screen's label: a day twice as wide, rows of (807 - 228 - 50) / 16 bars.
    ASSERT_FALSE(chart_->drawn.empty());
    // 529 / 16 gives 33 bars a row, so page 2, after two rows, starts at bar 66 and holds bars 66
    // to 131.
    const int per_row = (807 - 2 * 114 - 807 / 16) / 16;
    EXPECT_EQ(chart_->drawn.front(), per_row * 1 * chart_->rows_per_page());
    EXPECT_EQ(static_cast<int>(chart_->drawn.size()), per_row * chart_->rows_per_page());
    const auto origins = printer.of(Op::Origin);
    // The body's corner inside the margins below the header, then the rows from there.
    ASSERT_GE(origins.size(), 3u);
    EXPECT_EQ(origins[0].points[0], (Point{76, 76 + 2 * 28}));
    EXPECT_EQ(origins[1].points[0], (Point{76 + 807 / 16, 76 + 2 * 28 + 807 / 32}));
    // A row's plot is twice the screen's, like its text, but at most nine tenths of the body,
    // which is 1530. Two text lines, 56 together, are added before the next row.
    EXPECT_EQ(origins[2].points[0].y - origins[1].points[0].y, std::min(plot * 2, 1700 * 9 / 10) + 2 * 28);
    EXPECT_EQ(chart_->left_margin(), left);
    EXPECT_EQ(chart_->plot_height(), plot);
}

TEST_F(ChartWindowTest, CandlesHollowWhenRisingAndWicksOutsideTheBody) {
    chart_->SetBars(2, 0);
    // The first day rises with its low equal to the open, and the second falls with its high equal
    // to the open, so each has just one wick to draw.
    chart_->opens = {10, 40};
    chart_->closes = {40, 10};
    chart_->highs = {50, 40};
    chart_->lows = {10, 0};
    chart_->maximum = 60;
    Open();
    const RecordingCanvas canvas = Draw(0, 1);
    const auto bodies = canvas.of(Op::Rectangle);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].brush, std::nullopt);
    EXPECT_EQ(bodies[1].brush, std::optional<platform::ui::Colorref>(0));
    // A body takes 7 of the bar's 8 pixels, from 59 to 66 with the right side exclusive. The 1
    // added at the bottom includes the pixel row of the value 10.
    EXPECT_EQ(bodies[0].rect.left, 58 + 1);
    EXPECT_EQ(bodies[0].rect.right, 58 + 7 + 1);
    EXPECT_EQ(bodies[0].rect.top, chart_->ValueY(40));
    EXPECT_EQ(bodies[0].rect.bottom, chart_->ValueY(10) + 1);
    std::vector<std::pair<Point, Point>> wicks;
    // A wick is vertical, in the middle column of its bar and in colour 0. The colour matters
    // because after Open the cursor stands in the last bar's middle column too.
    for (const auto& line : canvas.of(Op::Line))
        if (line.points[0].x == line.points[1].x && line.points[0].x % 8 == (58 + 4) % 8 && line.color == 0)
            wicks.push_back({line.points[0], line.points[1]});
    // A rising day with a high above it; a falling day with a low below it.
    ASSERT_EQ(wicks.size(), 2u);
    EXPECT_EQ(wicks[0].second, (Point{58 + 4, chart_->ValueY(50)}));
    EXPECT_EQ(wicks[1].first, (Point{58 + 8 + 4, chart_->ValueY(10)}));
    EXPECT_EQ(wicks[1].second, (Point{58 + 8 + 4, chart_->ValueY(0)}));
}

TEST_F(ChartWindowTest, LinesWithSquareMarks) {
    chart_->series = 2;
    chart_->SetBars(3, 20);
    chart_->closes = {20, 0, 30};
    chart_->mark = 1;
    Open();
    const RecordingCanvas canvas = Draw(0, 2);
    std::vector<RecordingCanvas::Call> marks;
    // The colour picks out the line's squares, as the candle bodies of series 0 are rectangles
    // too.
    for (const auto& r : canvas.of(Op::Rectangle))
        if (r.color == 0x000080) marks.push_back(r);
    ASSERT_EQ(marks.size(), 2u) << "no point where the series has no value";
    const Point first{58 + 4, chart_->ValueY(20)};
    EXPECT_EQ(marks[0].rect, (platform::ui::Rect{first.x - 1, first.y - 1, first.x + 2, first.y + 2}));
    EXPECT_EQ(marks[0].brush, std::optional<platform::ui::Colorref>(0x000080));
    const auto line = canvas.of(Op::LineTo);
    ASSERT_FALSE(line.empty());
    // The line runs straight from bar 0 at x = 62 to bar 2 at x = 78, passing over the bar without
    // a value.
    EXPECT_EQ(line.back().points[0], first);
    EXPECT_EQ(line.back().points[1], (Point{58 + 16 + 4, chart_->ValueY(30)}));
}

} // namespace
