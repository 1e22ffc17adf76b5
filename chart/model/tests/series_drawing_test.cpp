// Drawing, value texts and the volume-at-price histogram of the series bases, on the recording
// canvas with a fake pane, and the wxDC strip under Xvfb.
#include "fake_series_pane.h"
#include "model/bar_chart.h"
#include "model/ohlc_chart.h"
#include "model/polyline_chart.h"

#include <testing/window_session.h>
#include <platform/ui/recording_canvas.h>
#include <platform/ui/wx_canvas.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <map>
#include <sstream>


namespace chart {
namespace {

using platform::ui::Point;
using platform::ui::RecordingCanvas;
using platform::ui::Rect;
using Op = RecordingCanvas::Op;

// Feeds the series base classes from maps of column values, draws them on a RecordingCanvas and
// compares the recorded calls with exact pixels. Line, Bars and FourPrices answer the value
// lookups, with an absent key standing for a missing column, and run plays the BeginDraw, Draw and
// EndDraw sequence that lines and histograms depend on. Expected pixels follow from the fake pane:
// columns are eight pixels wide unless a test narrows them, and a value v lies at y = 300 - v,
// whatever minimum and maximum are set.
struct Values {
    std::map<int, double> values;
    bool at(double& value, int column) const {
        auto it = values.find(column);
        if (it == values.end()) return false;
        value = it->second;
        return true;
    }
};

struct Line : PolylineChart, Values {
    int marker = 0;
    bool ValueAt(double& value, int column) const override { return at(value, column); }
    int MarkerKind() const override { return marker; }
    // Refuses a range, as the scale here comes from the fake pane and not from the series.
    bool GetRange(double&, double&, int, int) override { return false; }
};

struct Bars : BarChart, Values {
    bool ValueAt(double& value, int column) const override { return at(value, column); }
    bool GetRange(double&, double&, int, int) override { return false; }
};

struct Prices {
    double open, high, low, close, volume;
};

// Works over either glyph class. An absent column returns false and leaves the outputs untouched;
// clearing built imitates a series whose build failed although its prices are there.
template <class D> struct FourPrices : D {
    explicit FourPrices(const SeriesPreferences& p) : D(p) {}
    std::map<int, Prices> prices;
    bool built = true;
    bool IsBuilt() const override { return built; }
    bool GetOHLCV(double& o, double& h, double& l, double& c, double& v, int column) const override {
        auto it = prices.find(column);
        if (it == prices.end()) return false;
        o = it->second.open;
        h = it->second.high;
        l = it->second.low;
        c = it->second.close;
        v = it->second.volume;
        return true;
    }
    bool GetRange(double&, double&, int, int) override { return false; }
};

// Both ends are inclusive, and x is the left edge of the first column; EndDraw gets the left edge
// of the last one.
template <class S> void run(S& series, RecordingCanvas& dc, int first, int last, int x) {
    series.BeginDraw(dc, first, x);
    for (int column = first; column <= last; ++column)
        series.Draw(dc, column, x + (column - first) * series.GetColumnWidth());
    series.EndDraw(dc, last, x + (last - first) * series.GetColumnWidth());
}

TEST(SeriesDrawing, LineJoinsGapsSkipsLogNonPositivesAndSetsTheLastPoint) {
    FakeSeriesPane pane;
    Line line;
    line.pane = &pane;
    line.values = {{0, 10}, {2, 30}, {3, -5}, {4, 100}};
    RecordingCanvas dc;
    run(line, dc, 0, 4, 100);
    std::vector<RecordingCanvas::Call> moves = dc.of(Op::MoveTo), lines = dc.of(Op::LineTo);
    ASSERT_EQ(moves.size(), 1u);
    // The point sits in the middle of its column, 100 + 4, and 10 lies at 300 - 10 = 290.
    EXPECT_EQ(moves[0].points[0], (Point{104, 290}));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].points[1], (Point{120, 270})); // column 1 missing: joined to column 2
    EXPECT_EQ(lines[1].points[1], (Point{128, 305}));
    // Values in four columns need three joins; the fourth call is one pixel long and sets the end
    // point itself.
    EXPECT_EQ(lines[3].points, (std::vector<Point>{{136, 200}, {137, 200}}));

    pane.logarithmic = true;
    dc.calls.clear();
    run(line, dc, 0, 4, 100);
    // Without -5 the line goes from column 2 straight to column 4, whose middle is 100 + 4 * 8 + 4
    // = 136.
    lines = dc.of(Op::LineTo);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].points[1].x, 136); // -5 skipped in a logarithmic pane
}

TEST(SeriesDrawing, MarkerSquareAroundEachPoint) {
    FakeSeriesPane pane;
    Line line;
    line.pane = &pane;
    line.marker = 1;
    line.values = {{0, 50}};
    RecordingCanvas dc;
    run(line, dc, 0, 0, 100);
    ASSERT_EQ(dc.of(Op::Rectangle).size(), 1u);
    // Three pixels each way around the point (104, 250), with right and bottom exclusive.
    EXPECT_EQ(dc.of(Op::Rectangle)[0].rect, (Rect{103, 249, 106, 252}));
}

// Bars grow from 0 when the range includes it, otherwise from the range's end nearest to 0. In 100
// to 200 the base is 100, at y 200, so 150 fills 150 to 200 and 50 draws nothing. In -10 to -1 the
// base is -1, at y 301, so -5 reaches 305 and 2 draws nothing.
TEST(SeriesDrawing, BarsFromTheirBaseLevel) {
    struct Case {
        double minimum, maximum, value;
        std::optional<Rect> bar;
    } cases[] = {
        {100, 200, 150, Rect{102, 150, 107, 200}}, {100, 200, 50, std::nullopt},
        {-5, 5, 3, Rect{102, 297, 107, 300}},      {-5, 5, -3, Rect{102, 300, 107, 303}},
        {-10, -1, -5, Rect{102, 301, 107, 305}},   {-10, -1, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeSeriesPane pane;
        pane.minimum = c.minimum;
        pane.maximum = c.maximum;
        Bars bars;
        bars.pane = &pane;
        bars.values = {{0, c.value}};
        RecordingCanvas dc;
        bars.Draw(dc, 0, 100);
        std::vector<RecordingCanvas::Call> drawn = dc.of(Op::Rectangle);
        ASSERT_EQ(drawn.size(), c.bar ? 1u : 0u) << c.value;
        if (c.bar) {
            EXPECT_EQ(drawn[0].rect, *c.bar) << c.value;
        }
    }
}

TEST(SeriesDrawing, CandleBodyAndWicks) {
    FakeSeriesPreferences preferences;
    FakeSeriesPane pane;
    FourPrices<OHLCCandleChart> candles(preferences);
    candles.pane = &pane;
    RecordingCanvas dc;
    dc.set_brush(0x0000FF);
    candles.DrawGlyph(dc, 100, 110, 150, 100, 140);
    std::vector<RecordingCanvas::Call> rects = dc.of(Op::Rectangle), lines = dc.of(Op::Line);
    ASSERT_EQ(rects.size(), 1u);
    // A rising candle: the close 140 gives the top, 160, and the open 110 gives 190, plus one
    // because the bottom is exclusive.
    EXPECT_EQ(rects[0].rect, (Rect{101, 160, 108, 191}));
    EXPECT_EQ(rects[0].brush, platform::ui::rgb(255, 255, 255));
    EXPECT_EQ(dc.brush(), 0x0000FFu); // restored after the body
    ASSERT_EQ(lines.size(), 2u);
    // The wicks run from the high and the low to the body and never through it, which would show
    // in the white body.
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{104, 150}, {104, 160}}));
    EXPECT_EQ(lines[1].points, (std::vector<Point>{{104, 200}, {104, 190}}));

    dc.calls.clear();
    candles.DrawGlyph(dc, 100, 140, 140, 110, 110); // falling: the series' brush, no upper wick
    rects = dc.of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].brush, 0x0000FFu);
    // High equals open and low equals close, so neither wick has any length.
    EXPECT_EQ(dc.of(Op::Line).size(), 0u);
}

TEST(SeriesDrawing, BarGlyphTicksByColumnWidth) {
    FakeSeriesPreferences preferences;
    FakeSeriesPane pane;
    FourPrices<OHLCBarChart> bars(preferences);
    bars.pane = &pane;
    RecordingCanvas dc;
    bars.DrawGlyph(dc, 100, 120, 150, 100, 140);
    ASSERT_EQ(dc.of(Op::Rectangle).size(), 1u);
    // The stem runs from the high at 150 to the low at 200, with one added for the exclusive
    // bottom.
    EXPECT_EQ(dc.of(Op::Rectangle)[0].rect, (Rect{103, 150, 105, 201}));
    std::vector<RecordingCanvas::Call> ticks = dc.of(Op::Line);
    ASSERT_EQ(ticks.size(), 2u);
    // The open tick comes from the left and the close tick from the right, each ending at the
    // stem.
    EXPECT_EQ(ticks[0].points, (std::vector<Point>{{101, 180}, {103, 180}}));
    EXPECT_EQ(ticks[1].points, (std::vector<Point>{{106, 160}, {104, 160}}));

    // Three pixels leave room for a one-pixel stem and the close tick alone.
    pane.width = 3;
    dc.calls.clear();
    bars.DrawGlyph(dc, 100, 120, 150, 100, 140);
    EXPECT_EQ(dc.of(Op::Rectangle)[0].rect, (Rect{101, 150, 102, 201}));
    ticks = dc.of(Op::Line);
    ASSERT_EQ(ticks.size(), 1u); // no open tick
    EXPECT_EQ(ticks[0].points, (std::vector<Point>{{102, 160}, {101, 160}}));
}

TEST(SeriesValueText, LineAndFourPriceTexts) {
    // Large values are rounded to whole numbers, halves away from zero, while 3.14159 keeps four
    // significant digits. The last two lie beyond a 32-bit int, so the rounding must not pass
    // through one.
    struct Case {
        double value;
        const char* text;
    } lineCases[] = {{12345.5, "12346"},
                     {-12345.5, "-12346"},
                     {3.14159, "3.142"},
                     {1e10, "10000000000"},
                     {2147483648.0, "2147483648"}};
    FakeSeriesPane pane;
    for (const Case& c : lineCases) {
        Line line;
        line.pane = &pane;
        line.values = {{0, c.value}};
        std::ostringstream out;
        line.WriteValue(out, 0);
        EXPECT_EQ(out.str(), c.text);
        // The stream's default precision has to be back, or later output to the same stream would
        // change.
        EXPECT_EQ(out.precision(), 6);
    }
    Line line;
    line.pane = &pane;
    line.values = {{0, 10}, {1, 12.5}};
    // With a base column set, the text is the difference from that column, 12.5 - 10 = 2.5; column
    // 2 has no value and gives the star.
    pane.baseColumn = 0;
    std::ostringstream diff;
    line.WriteValue(diff, 1);
    line.WriteValue(diff, 2);
    EXPECT_EQ(diff.str(), "2.5*");

    FakeSeriesPreferences preferences;
    pane.baseColumn = -1;
    FourPrices<OHLCCandleChart> four(preferences);
    four.pane = &pane;
    // Unlike the line's text, 123456.7 is cut to 123456 and not rounded up, while 1234.5 keeps its
    // fraction.
    four.prices = {{0, {104, 104, 104, 104, 1}}, {1, {123456.7, 123456.7, 1234.5, 1234.5, 1}}};
    std::ostringstream out;
    four.WriteValue(out, 0);
    out << '|';
    four.WriteValue(out, 1);
    out << '|';
    four.WriteValue(out, 2);
    EXPECT_EQ(out.str(), "104 104 104 104 |123456 123456 1234.5 1234.5 |*");
    // Against a base column only the close is written, as 1234.5 - 104 = 1130.5.
    pane.baseColumn = 0;
    std::ostringstream close;
    four.WriteValue(close, 1);
    EXPECT_EQ(close.str(), "1130.5");
    four.built = false;
    std::ostringstream unbuilt;
    four.WriteValue(unbuilt, 1);
    EXPECT_EQ(unbuilt.str(), "*");
}

// The range 0 to 100 gives fifty buckets, each 2 wide. Preferences are declared before the series
// because its constructor takes them.
struct HistogramRun {
    FakeSeriesPreferences preferences;
    FakeSeriesPane pane;
    FourPrices<OHLCCandleChart> series{preferences};
    RecordingCanvas dc;
    HistogramRun() {
        pane.minimum = 0;
        pane.maximum = 100;
        series.pane = &pane;
    }
};

// The bucket is the close divided by 2 and cut: 50 and 51.9 both fall into 25. Closes outside the
// range go to the nearest end, -20 to bucket 0 and 130 to bucket 50, and a volume of 0 counts as
// 1.
TEST(VolumeHistogram, BucketsByClose) {
    struct Case {
        double close, volume;
        int bucket;
        float sum;
    } cases[] = {{50, 7, 25, 7}, {51.9, 3, 25, 3}, {0, 0, 0, 1}, {-20, 4, 0, 4}, {100, 9, 50, 9}, {130, 9, 50, 9}};
    for (const Case& c : cases) {
        HistogramRun h;
        h.series.prices = {{99, {c.close, c.close, c.close, c.close, c.volume}}};
        run(h.series, h.dc, 99, 99, 100);
        ASSERT_EQ(h.series.BoundaryCount(), 51);
        EXPECT_EQ(h.series.Boundary(1), 2.0f);
        EXPECT_EQ(h.series.Boundary(50), 100.0f);
        EXPECT_EQ(h.series.BucketVolume(c.bucket), c.sum) << c.close;
    }
}

// Each column has volume 1, so the bucket's sum is the number of columns counted: all 100 when the
// term exceeds them, else the term.
TEST(VolumeHistogram, CountedColumnsFollowTheTerm) {
    struct Case {
        int term;
        float counted;
    } cases[] = {{250, 100}, {20, 20}};
    for (const Case& c : cases) {
        HistogramRun h;
        h.preferences.histogramTerm = c.term;
        for (int column = 0; column < 100; ++column)
            h.series.prices[column] = {50, 50, 50, 50, 1};
        run(h.series, h.dc, 0, 99, 0);
        EXPECT_EQ(h.series.BucketVolume(25), c.counted);
    }
}

TEST(VolumeHistogram, StripBesideTheLastColumn) {
    HistogramRun h;
    // These closes fall into buckets 25, 10 and 50.
    h.series.prices = {{99, {50, 50, 50, 50, 10}}, {98, {21, 21, 21, 21, 5}}, {97, {100, 100, 100, 100, 3}}};
    h.dc.set_clip(Rect{0, 0, 900, 500});
    h.series.BeginDraw(h.dc, 97, 84);
    h.series.Draw(h.dc, 97, 84);
    h.series.Draw(h.dc, 98, 92);
    h.series.Draw(h.dc, 99, 100);
    // Drops what the columns drew, so the counts below belong to EndDraw alone.
    h.dc.calls.clear();
    h.series.EndDraw(h.dc, 99, 100);

    std::vector<RecordingCanvas::Call> lines = h.dc.of(Op::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{166, 300}, {166, 200}}));
    std::vector<RecordingCanvas::Call> rects = h.dc.of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 50u); // the bucket at the maximum counts but is not drawn
    // The largest volume, 10, reaches 56 pixels left of 165, giving 109; bucket 10 holds half of
    // it, 28 pixels, giving 137. Bucket 25 spans the prices 50 to 52, so y runs from 248 to 250,
    // plus one.
    EXPECT_EQ(rects[25].rect, (Rect{109, 248, 167, 251}));
    EXPECT_EQ(rects[10].rect, (Rect{137, 278, 167, 281}));
    EXPECT_EQ(rects[0].rect.left, 165); // an empty bucket: nothing left of the line but its pixel
    EXPECT_EQ(rects[0].style, platform::ui::PenStyle::Null);
    std::vector<RecordingCanvas::Call> blends = h.dc.of(Op::Blend), clips = h.dc.of(Op::Clip);
    ASSERT_EQ(blends.size(), 2u);
    EXPECT_EQ(blends[0].width, static_cast<int>(platform::ui::BlendMode::NotXorPen));
    // Copy must be restored, or whatever is drawn next would be blended too.
    EXPECT_EQ(blends[1].width, static_cast<int>(platform::ui::BlendMode::Copy));
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].width, 0);
    // The last clip call puts back the rectangle that was set before drawing.
    EXPECT_EQ(clips[1].rect, (Rect{0, 0, 900, 500}));
    EXPECT_EQ(h.dc.clip(), (Rect{0, 0, 900, 500}));
}

TEST(VolumeHistogram, WxStripIsLightGreyOverWhite) {
    testing_support::start_wx_in_process("chart_series_drawing_test");
    ASSERT_TRUE(testing_support::wx_in_process_running());
    wxBitmap bitmap(40, 20, 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    // A new bitmap's pixels are undefined, and the blend depends on what lies beneath, so the
    // white ground has to be painted first.
    memory.Clear();
    {
        // The inner block ends the canvas before the DC it draws on lets go of the bitmap.
        platform::ui::WxCanvas canvas(memory);
        // No outline, so the sampled pixel shows the fill alone.
        canvas.select_stock(platform::ui::StockObject::NullPen);
        canvas.set_blend(platform::ui::BlendMode::NotXorPen);
        canvas.rectangle({10, 5, 30, 15});
        canvas.set_blend(platform::ui::BlendMode::Copy);
    }
    // The bitmap must be deselected from the memory DC before it is converted.
    memory.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    // A pixel outside the rectangle stays white.
    EXPECT_EQ(image.GetRed(2, 2), 255);
    int grey = image.GetRed(20, 10);
    EXPECT_GT(grey, 192);
    EXPECT_LT(grey, 240);
    EXPECT_EQ(image.GetGreen(20, 10), grey);
    EXPECT_EQ(image.GetBlue(20, 10), grey);
    testing_support::end_wx_in_process();
}

} // namespace
} // namespace chart
