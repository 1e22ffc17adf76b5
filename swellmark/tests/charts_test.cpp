// The result windows' charts and histograms drawn on the recording canvas: what lands where, in
// which colour, and what the read-out says.
#include "engine/candle_chart.h"
#include "engine/chart_frame.h"
#include "engine/deviation_chart.h"
#include "engine/histogram_chart.h"
#include "engine/log_candle_chart.h"
#include "engine/wave_chart.h"
#include "swell_test_support.h"

#include <platform/ui/drawn_labels.h>
#include <platform/ui/recording_canvas.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace swellmark {
namespace {

using platform::ui::PenStyle;
using platform::ui::Point;
using platform::ui::RecordingCanvas;
using platform::ui::Rect;
using platform::ui::rgb;
using Op = RecordingCanvas::Op;

// A line as drawn, with the pen it was drawn with.
struct Drawn {
    Point from, to;
    Colorref color;
    PenStyle style;
};

std::vector<Drawn> lines_of(const RecordingCanvas& canvas) {
    std::vector<Drawn> lines;
    PenStyle style = PenStyle::Solid;
    for (const RecordingCanvas::Call& c : canvas.calls) {
        if (c.op == Op::Pen) style = c.style;
        if (c.op == Op::Line) lines.push_back({c.points[0], c.points[1], c.color, style});
    }
    return lines;
}

std::vector<Drawn> lines_in(const RecordingCanvas& canvas, Colorref color) {
    std::vector<Drawn> all = lines_of(canvas), lines;
    std::copy_if(all.begin(), all.end(), std::back_inserter(lines), [&](const Drawn& l) { return l.color == color; });
    return lines;
}

std::vector<std::string> texts_of(const RecordingCanvas& canvas) {
    std::vector<std::string> texts;
    for (const RecordingCanvas::Call& c : canvas.texts())
        texts.push_back(c.text);
    return texts;
}

// Labels are written with the blank of a number's sign (" 1000") and drawn without it.
bool has_text(const RecordingCanvas& canvas, const std::string& text) {
    std::vector<std::string> texts = texts_of(canvas);
    return std::find(texts.begin(), texts.end(), text) != texts.end() ||
           std::find(texts.begin(), texts.end(), std::string(platform::ui::trimmed_label(text))) != texts.end();
}

// The vertical centre of the text drawn as `text` (a label: without its blanks).
int text_middle(const RecordingCanvas& canvas, const std::string& text) {
    for (const RecordingCanvas::Call& c : canvas.texts())
        if (c.text == text || c.text == platform::ui::trimmed_label(text)) return (c.rect.top + c.rect.bottom) / 2;
    ADD_FAILURE() << "no text " << text;
    return -1;
}

std::vector<std::string> readout_texts(const DayChart& chart) {
    std::vector<std::string> texts;
    for (const ReadoutField& f : chart.readout())
        texts.push_back(f.text);
    return texts;
}

// The chart window's picture: 785 × 449 pixels.
class Charts : public ::testing::Test {
protected:
    RecordingCanvas canvas;
    Picture picture{canvas, {785, 449}};
};

// 40 days of closes 100 + i, halved from the ex-rights day 20 (rate 0.5); opens below the
// closes but equal on day 10 and above on day 11; no volume; averages of 5 and 10 days.
std::unique_ptr<SwellState> forty_days() {
    std::vector<float> closes;
    for (int i = 1; i <= 40; ++i)
        closes.push_back(i >= 20 ? (100.0f + i) / 2 : 100.0f + i);
    auto state = test::state_with_closes(closes);
    for (int i = 1; i <= 40; ++i) {
        float close = state->DayClose[i];
        state->DayOpen[i] = i == 10 ? close : i == 11 ? close + 1 : close - 1;
        state->DayHigh[i] = close + 2;
        state->DayLow[i] = close - 2;
        state->DayVolume[i] = 0;
    }
    state->DayExRights[20] = 0.5f;
    state->ShortMADays = 5;
    state->LongMADays = 10;
    state->ScreenDays = 40;
    return state;
}

TEST_F(Charts, CandlesAveragesAndTheirBreaksAtTheExRightsDay) {
    auto state = forty_days();
    CandleChart chart(*state);
    EXPECT_EQ(chart.scroll_range(), (ScrollRange{40, 40, 40}));
    EXPECT_EQ(chart.scroll(40, picture), 40);
    EXPECT_EQ(chart.short_legend(), "水色折れ線： 5日移動平均線");
    EXPECT_EQ(chart.long_legend(), "緑色折れ線： 10日移動平均線");

    // One filled body a day, left to right, half a day wide, in the colour of the day's move.
    std::vector<RecordingCanvas::Call> bodies;
    for (const auto& c : canvas.of(Op::FillRect))
        if (c.color != rgb(192, 192, 192)) bodies.push_back(c);
    ASSERT_EQ(bodies.size(), 40u);
    double day_pixels = (bodies[39].rect.left - bodies[0].rect.left) / 39.0;
    std::vector<Drawn> lines = lines_of(canvas);
    for (int i = 1; i <= 40; ++i) {
        const Rect& r = bodies[i - 1].rect;
        Colorref expected = i == 10 ? rgb(255, 255, 0) : i == 11 ? rgb(0, 0, 255) : rgb(255, 0, 0);
        EXPECT_EQ(bodies[i - 1].color, expected) << "day " << i;
        EXPECT_NEAR(r.width(), day_pixels / 2, 1.5) << "day " << i;
        // The wick runs through the body in the same colour.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Drawn& l) {
            return l.from.x == l.to.x && l.from.x > r.left && l.from.x < r.right && l.color == expected;
        })) << "day " << i;
    }

    // The short average starts at day 5 and again at day 20; the long one, dotted, at day 10
    // and again at day 20: never a segment across the ex-rights day.
    auto x_of = [&](int day) { return bodies[day - 1].rect.left + bodies[day - 1].rect.width() / 2; };
    std::vector<Drawn> short_ma = lines_in(canvas, rgb(0, 255, 150));
    std::vector<Drawn> long_ma = lines_in(canvas, rgb(0, 255, 0));
    ASSERT_EQ(short_ma.size(), 14u + 20u);
    ASSERT_EQ(long_ma.size(), 9u + 20u);
    EXPECT_NEAR(short_ma.front().from.x, x_of(5), 1);
    EXPECT_NEAR(long_ma.front().from.x, x_of(10), 1);
    for (const Drawn& l : long_ma)
        EXPECT_EQ(l.style, PenStyle::Dot);
    for (const auto* series : {&short_ma, &long_ma}) {
        for (const Drawn& l : *series)
            EXPECT_FALSE(std::abs(l.from.x - x_of(19)) <= 1 && std::abs(l.to.x - x_of(20)) <= 1);
        EXPECT_NEAR((*series)[series->size() - 20].from.x, x_of(20), 1);
    }
    // No volume: the axis of 0..10 by 5.
    EXPECT_EQ(state->VolumeMax, 10);
    EXPECT_EQ(state->VolumeStep, 5);
}

TEST_F(Charts, PriceLabelsAtEveryStepAndGridLinesBelowTheTop) {
    auto state = test::state_with_closes(std::vector<float>(30, 115));
    for (int i = 1; i <= 30; ++i) {
        state->DayLow[i] = 100;
        state->DayHigh[i] = 130;
    }
    state->ShortMADays = state->LongMADays = 50;
    state->ScreenDays = 30;
    CandleChart chart(*state);
    chart.scroll(30, picture);
    EXPECT_FALSE(has_text(canvas, " 100"));
    std::set<int> grid_rows;
    for (const Drawn& l : lines_in(canvas, GridColor))
        if (l.from.y == l.to.y) grid_rows.insert(l.from.y);
    for (const char* label : {" 105", " 110", " 115", " 120", " 125"})
        EXPECT_EQ(grid_rows.count(text_middle(canvas, label)) + grid_rows.count(text_middle(canvas, label) + 1) +
                      grid_rows.count(text_middle(canvas, label) - 1),
                  1u)
            << label;
    int top = text_middle(canvas, " 130");
    for (int row : grid_rows)
        EXPECT_GT(std::abs(row - top), 2);
    // The month marks under the volume pane: the month and the year on the first day.
    EXPECT_TRUE(has_text(canvas, " 1"));
    EXPECT_TRUE(has_text(canvas, " 2000"));
    EXPECT_TRUE(has_text(canvas, "立  会  年  月  日"));
}

TEST_F(Charts, ScrollingMovesTheScreenAndWritesTheLastDayBack) {
    auto state = test::state_with_closes(std::vector<float>(500, 100));
    for (int i = 1; i <= 500; ++i)
        state->DayClose[i] = state->DayHigh[i] = 100.0f + i % 7;
    state->ShortMADays = 25;
    state->LongMADays = 200;
    state->ScreenDays = 200;
    CandleChart chart(*state);
    EXPECT_EQ(chart.scroll_range(), (ScrollRange{200, 500, 500}));
    EXPECT_EQ(chart.scroll(100, picture), 200);
    EXPECT_EQ(chart.window(), (DayWindow{1, 200}));
    EXPECT_EQ(chart.scroll(350, picture), 350);
    EXPECT_EQ(chart.window(), (DayWindow{151, 350}));
}

TEST_F(Charts, ReadOutAndTheMouseInTheVolumePane) {
    auto state = test::state_with_closes(std::vector<float>(30, 1010));
    state->DayOpen[12] = 1000;
    state->DayHigh[12] = 1234.4f;
    state->DayLow[12] = 990;
    state->DayVolume[12] = 12345;
    state->ShortMADays = 25;
    state->LongMADays = 50;
    state->ScreenDays = 20;
    MovingAverages averages;
    averages.short_ma.fill(NoValue);
    averages.short_dev.fill(NoValue);
    averages.long_ma.fill(NoValue);
    averages.long_dev.fill(NoValue);
    averages.short_ma[12] = 1005.56f;
    averages.short_dev[12] = 0.4425f;
    std::vector<std::string> texts;
    for (const ReadoutField& f : average_readout(*state, averages, 12, Black))
        texts.push_back(f.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"00/01/18", "1,000", "1,234", "990", "1,010", "12,345.0", "1,005.6",
                                               "0.44", "----", "----"}));

    CandleChart chart(*state);
    chart.scroll(30, picture);
    ASSERT_EQ(chart.window(), (DayWindow{11, 30}));
    // The mouse works in the volume pane's units, the scale set last.
    EXPECT_TRUE(chart.mouse({12.4, state->VolumeMax}));
    EXPECT_EQ(chart.shown_day(), 12);
    EXPECT_EQ(readout_texts(chart)[6], "----"); // before the first average
    EXPECT_FALSE(chart.mouse({31.2, state->VolumeMax}));
    EXPECT_EQ(chart.shown_day(), 30);
    EXPECT_FALSE(chart.mouse({10.4, state->VolumeMax}));
    EXPECT_EQ(chart.shown_day(), 11);
    double w = (state->VolumeMax - state->VolumeMin) / 1.5;
    EXPECT_FALSE(chart.mouse({15, state->VolumeMax + 7.2 * w}));
    EXPECT_EQ(chart.shown_day(), 30);
    // The scale set last is the volume pane's: its band lies between 75 % and 90 % of the height.
    UserPoint band = picture.to_user({400, 449 * 80 / 100});
    EXPECT_GT(band.y, state->VolumeMin);
    EXPECT_LT(band.y, state->VolumeMax);
}

TEST_F(Charts, DeviationCurvesBridgeGapsAndTheReadOutTurnsRedAfterARedraw) {
    auto state = test::state_with_closes({100, 110, 100, 120, 100, 130, 100, 120, 100, 110});
    state->ShortMADays = 2;
    state->LongMADays = 3;
    state->ScreenDays = 10;
    DeviationChart chart(*state);
    EXPECT_EQ(chart.short_legend(), "青色折れ線： 2日ＭＡからの乖離率曲線");
    EXPECT_EQ(chart.long_legend(), "赤色折れ線： 3日ＭＡからの乖離率曲線");
    // A day without a short deviation in the middle of the screen.
    const_cast<DayFloats&>(chart.averages().short_dev)[6] = NoValue;
    chart.scroll(10, picture);
    ASSERT_EQ(chart.axis().decimals, 0);
    // Blue from day 2 to day 10 with day 6 bridged: 7 segments; red from day 3: 7 segments.
    EXPECT_EQ(lines_in(canvas, Blue).size(), 7u);
    EXPECT_EQ(lines_in(canvas, Red).size(), 7u);
    // The zero line is black after the top label.
    std::vector<Drawn> black = lines_in(canvas, Black);
    EXPECT_TRUE(std::any_of(black.begin(), black.end(), [](const Drawn& l) { return l.from.y == l.to.y; }));
    EXPECT_EQ(chart.readout()[0].color, Red);
    EXPECT_EQ(chart.shown_day(), 10);
    // Outside the chart the colour stays red; inside it turns black.
    chart.mouse({0, 0});
    EXPECT_EQ(chart.readout()[0].color, Red);
    EXPECT_TRUE(chart.mouse({5, 0}));
    EXPECT_EQ(chart.readout()[0].color, Black);
}

TEST_F(Charts, DeviationHistogramRefusesAStockShorterThanThePeriod) {
    auto state = test::state_with_closes(std::vector<float>(20, 100));
    state->MADays = 25;
    HistogramChart chart = HistogramChart::deviation_rates(*state);
    ASSERT_TRUE(chart.refusal());
    EXPECT_EQ(chart.refusal()->text, "この銘柄のデータ数は移動日数 25より少ないため計算できません");
    EXPECT_EQ(chart.refusal()->caption, "計算不能");
    chart.draw(picture);
    EXPECT_TRUE(canvas.of(Op::Line).empty());
    EXPECT_TRUE(canvas.texts().empty());
}

TEST_F(Charts, DeviationHistogramLabelsItsTopAndDrawsTheBoxAgain) {
    auto state = test::state_with_closes({100, 100, 100, 100, 110, 100, 100, 100});
    state->MADays = 2;
    HistogramChart chart = HistogramChart::deviation_rates(*state);
    ASSERT_FALSE(chart.refusal());
    chart.draw(picture);
    EXPECT_EQ(chart.statistics().count, "7");
    EXPECT_TRUE(has_text(canvas, "-120"));
    EXPECT_TRUE(has_text(canvas, "0"));
    EXPECT_TRUE(has_text(canvas, "乖    離    率（％）"));
    // Five rates of 0 in bin 1200: the count axis 0..5 by 1, labelled up to its top.
    EXPECT_EQ(chart.bins()[1200], 5);
    EXPECT_TRUE(has_text(canvas, "5"));
    EXPECT_EQ(canvas.of(Op::Rectangle).size(), 2u);
    EXPECT_EQ(lines_in(canvas, Red).size(), 1u);
}

TEST_F(Charts, LogarithmicGridAtEqualPriceStepsBelowTheTop) {
    auto state = test::state_with_closes(std::vector<float>(20, 1400));
    for (int i = 1; i <= 20; ++i) {
        state->DayLow[i] = 1200;
        state->DayHigh[i] = 1600;
    }
    state->ScreenDays = 20;
    LogCandleChart chart(*state);
    chart.scroll(20, picture);
    EXPECT_EQ(state->PriceMin, 1200);
    EXPECT_EQ(state->PriceMax, 1600);
    std::vector<int> rows;
    for (const Drawn& l : lines_in(canvas, GridColor))
        if (l.from.y == l.to.y) rows.push_back(l.from.y);
    ASSERT_EQ(rows.size(), 7u);
    const char* labels[] = {" 1250", " 1300", " 1350", " 1400", " 1450", " 1500", " 1550"};
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(text_middle(canvas, labels[k]), rows[k], 1) << labels[k];
    // Equal price steps crowd towards the top.
    EXPECT_GT(rows[0] - rows[1], rows[5] - rows[6]);
    EXPECT_FALSE(has_text(canvas, " 1600"));
    EXPECT_FALSE(has_text(canvas, " 1200"));
    EXPECT_EQ(readout_texts(chart).size(), 6u);
    // The mouse in log10 units: inside the axis it reads the day, above it the last day.
    EXPECT_TRUE(chart.mouse({7.2, std::log10(1400.0)}));
    EXPECT_EQ(chart.shown_day(), 7);
    EXPECT_FALSE(chart.mouse({7.2, std::log10(1700.0)}));
    EXPECT_EQ(chart.shown_day(), 20);
}

class WaveCharts : public Charts {
protected:
    void SetUp() override {
        state = test::state_with_closes(test::ExampleCloses);
        state->ScreenDays = 8;
    }
    std::unique_ptr<SwellState> state;
};

TEST_F(WaveCharts, CirclesAtTheExtremesCrossesAtTheConfirmations) {
    WaveChart chart(*state);
    chart.scroll(8, picture);
    std::vector<RecordingCanvas::Call> circles = canvas.of(Op::Ellipse);
    ASSERT_EQ(circles.size(), 3u);
    const PictureScale& scale = picture.current_scale();
    const std::pair<double, double> extremes[] = {{1, 100}, {3, 130}, {6, 95}};
    const Colorref colors[] = {Blue, Red, Blue};
    double radius_pixels = (8.0 / 9) / 30 / scale.x_per_pixel();
    for (int k = 0; k < 3; ++k) {
        Point centre = scale.to_pixels({extremes[k].first, extremes[k].second});
        const Rect& r = circles[k].rect;
        EXPECT_EQ(circles[k].color, colors[k]);
        EXPECT_NEAR((r.left + r.right) / 2, centre.x, 1);
        EXPECT_NEAR((r.top + r.bottom) / 2, centre.y, 1);
        EXPECT_NEAR(r.width() / 2.0, radius_pixels, 1);
    }
    // Two strokes a cross, centred on the confirmation day's close.
    const int confirmations[] = {3, 5, 7};
    for (int k = 0; k < 3; ++k) {
        Point centre = scale.to_pixels({static_cast<double>(confirmations[k]), state->DayClose[confirmations[k]]});
        int strokes = 0;
        for (const Drawn& l : lines_in(canvas, colors[k]))
            if (std::abs((l.from.x + l.to.x) / 2 - centre.x) <= 1 && std::abs((l.from.y + l.to.y) / 2 - centre.y) <= 1)
                ++strokes;
        EXPECT_EQ(strokes, 2) << "day " << confirmations[k];
    }
    // The read-out: the rate against the last extreme, and the date coloured on the extremes.
    auto read = [&](int day) {
        EXPECT_TRUE(chart.mouse({day + 0.1, chart.low() + 1.0}));
        return chart.readout();
    };
    EXPECT_EQ(read(1)[6].text, "----");
    EXPECT_EQ(read(1)[0].color, Blue);
    EXPECT_EQ(read(2)[6].text, "18.18");
    EXPECT_EQ(read(2)[0].color, Black);
    EXPECT_EQ(read(3)[0].color, Red);
    EXPECT_EQ(read(6)[0].color, Blue);
}

TEST_F(WaveCharts, RateCurveStartsAPieceAtEveryExtremeAndNeverJoinsThem) {
    WaveRateChart chart(*state);
    ASSERT_FALSE(chart.refusal());
    chart.scroll(8, picture);
    const PictureScale& scale = picture.current_scale();
    struct Segment {
        double x1, y1, x2, y2;
    };
    std::vector<Segment> curve;
    for (const Drawn& l : lines_in(canvas, Black)) {
        UserPoint a = scale.to_user(l.from), b = scale.to_user(l.to);
        if (std::abs(a.x - 0.5) < 0.1 && std::abs(b.x - 8.5) < 0.1) continue; // the zero line
        curve.push_back({a.x, a.y, b.x, b.y});
    }
    const Segment expected[] = {{1, 0, 2, 18.18},        {2, 18.18, 3, 26.09},     {3, 0, 4, -16.67},
                                {4, -16.67, 5, -26.09},  {5, -26.09, 6, -31.11},   {6, 0, 7, 31.11},
                                {7, 31.11, 8, 38.30}};
    ASSERT_EQ(curve.size(), std::size(expected));
    double y_pixel = std::abs(scale.y_per_pixel());
    for (std::size_t k = 0; k < curve.size(); ++k) {
        EXPECT_NEAR(curve[k].x1, expected[k].x1, 0.05) << k;
        EXPECT_NEAR(curve[k].y1, expected[k].y1, y_pixel) << k;
        EXPECT_NEAR(curve[k].x2, expected[k].x2, 0.05) << k;
        EXPECT_NEAR(curve[k].y2, expected[k].y2, y_pixel) << k;
    }
    EXPECT_TRUE(has_text(canvas, "-30"));
    EXPECT_TRUE(has_text(canvas, "40"));
    EXPECT_FALSE(has_text(canvas, "-40"));
    EXPECT_TRUE(chart.mouse({1, 0}));
    EXPECT_EQ(chart.readout()[6].text, "0.00");
    EXPECT_EQ(state->WaveFirstDay, 1);
    EXPECT_EQ(state->WaveLastDay, 8);
}

TEST_F(WaveCharts, MarksShowWhereTheirDaysAreOnTheScreen) {
    // Days 1..5: the extremes of days 1 and 3 and the confirmations of days 3 and 5 show; the
    // bottom of day 6 and its confirmation on day 7 lie after the screen.
    state->ScreenDays = 5;
    WaveChart chart(*state);
    EXPECT_EQ(chart.scroll(5, picture), 5);
    std::vector<RecordingCanvas::Call> circles = canvas.of(Op::Ellipse);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].color, Blue);
    EXPECT_EQ(circles[1].color, Red);
    EXPECT_EQ(lines_in(canvas, Blue).size(), 2u); // the cross of day 3
    EXPECT_EQ(lines_in(canvas, Red).size(), 2u);  // the cross of day 5
}

TEST_F(WaveCharts, RateCurveBeforeTheFirstRatesMovesOnAndKeepsTheScrollValue) {
    // Flat closes first: the first screen's rates are all 0, so the chart shows the next one.
    test::set_closes(*state, {100, 100, 100, 100, 100, 120, 130, 110});
    state->ScreenDays = 3;
    WaveRateChart chart(*state);
    ASSERT_FALSE(chart.refusal());
    EXPECT_EQ(chart.scroll(3, picture), 3);
    EXPECT_EQ(chart.window(), (DayWindow{4, 6}));
    EXPECT_EQ(state->WaveFirstDay, 4);
    EXPECT_EQ(state->WaveLastDay, 6);
}

TEST_F(WaveCharts, RateCurveAndHistogramRefuseAStockWithoutTurningPoints) {
    test::set_closes(*state, {100, 101, 102});
    WaveRateChart chart(*state);
    ASSERT_TRUE(chart.refusal());
    EXPECT_EQ(chart.refusal()->text, "この銘柄にはＴＷ波動率 25％の天底がありません");
    EXPECT_EQ(chart.scroll(3, picture), 3);
    EXPECT_TRUE(canvas.calls.size() <= 1u); // the picture's font, nothing drawn
    HistogramChart histogram = HistogramChart::wave_rates(*state);
    ASSERT_TRUE(histogram.refusal());
    EXPECT_EQ(histogram.refusal()->text, "この銘柄には 25％波動率の天底がありません");
}

TEST_F(WaveCharts, HistogramOfTheDailyRates) {
    HistogramChart chart = HistogramChart::wave_rates(*state);
    ASSERT_FALSE(chart.refusal());
    chart.draw(picture);
    const StatisticsTexts& s = chart.statistics();
    EXPECT_EQ(std::vector<std::string>({s.count, s.mean, s.deviation, s.min, s.max}),
              std::vector<std::string>({"7", "5.69", "29.28", "-31.11", "38.30"}));
    std::vector<int> filled;
    for (int b = 0; b <= 2400; ++b)
        if (chart.bins()[b] > 0) {
            filled.push_back(b);
            EXPECT_EQ(chart.bins()[b], 1);
        }
    EXPECT_EQ(filled, (std::vector<int>{889, 939, 1033, 1382, 1461, 1511, 1583}));
    EXPECT_EQ(chart.count_axis().max, 1);
    // Neither a count label nor a horizontal grid line: the top of 0..1 gets none.
    for (const Drawn& l : lines_in(canvas, GridColor))
        EXPECT_NE(l.from.y, l.to.y);
    EXPECT_FALSE(has_text(canvas, " 1"));
    EXPECT_TRUE(has_text(canvas, "-120"));
    EXPECT_TRUE(has_text(canvas, " 120"));
    EXPECT_TRUE(has_text(canvas, "ＴＷ　変　化　率（％）"));
    EXPECT_EQ(canvas.of(Op::Rectangle).size(), 1u);
}

TEST_F(Charts, AllStockHistogramFromTheScansResults) {
    auto state = std::make_unique<SwellState>();
    state->ScanBinOffset = 1500;
    state->ScanBins[1189] = 2;
    state->ScanBins[1761] = 2;
    state->ScanBinPeak = 2;
    state->ScanCount = 4;
    state->ScanMean = -2.51f;
    state->ScanDeviation = 33.02f;
    state->ScanMin = -31.11f;
    state->ScanMax = 26.09f;
    HistogramChart chart = HistogramChart::all_stocks(*state);
    chart.draw(picture);
    const StatisticsTexts& s = chart.statistics();
    EXPECT_EQ(std::vector<std::string>({s.count, s.mean, s.deviation, s.min, s.max}),
              std::vector<std::string>({"4", "-2.51", "33.02", "-31.11", "26.09"}));
    EXPECT_EQ(state->PriceMin, 0);
    EXPECT_FLOAT_EQ(state->PriceMax, 2);
    EXPECT_EQ(state->PriceStep, 1);
    EXPECT_TRUE(has_text(canvas, "-150"));
    EXPECT_TRUE(has_text(canvas, " 150"));
    EXPECT_TRUE(has_text(canvas, " 1"));
    EXPECT_FALSE(has_text(canvas, " 2"));
    int horizontal = 0;
    for (const Drawn& l : lines_in(canvas, GridColor))
        if (l.from.y == l.to.y) {
            ++horizontal;
            EXPECT_NEAR(l.from.y, text_middle(canvas, " 1"), 1);
        }
    EXPECT_EQ(horizontal, 1);
    // Bars of 2 at the two bins, in the picture's fore colour; the red line at rate 0.
    const PictureScale& scale = picture.current_scale();
    std::vector<Drawn> bars = lines_in(canvas, Black);
    std::set<int> bar_columns;
    for (const Drawn& l : bars)
        if (l.from.x == l.to.x && l.from.y == scale.to_pixels({0, 0}).y && l.to.y == scale.to_pixels({0, 2}).y)
            bar_columns.insert(l.from.x);
    EXPECT_EQ(bar_columns, (std::set<int>{scale.to_pixels({1189, 0}).x, scale.to_pixels({1761, 0}).x}));
    std::vector<Drawn> zero = lines_in(canvas, Red);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].from.x, scale.to_pixels({1500, 0}).x);
}

} // namespace
} // namespace swellmark
