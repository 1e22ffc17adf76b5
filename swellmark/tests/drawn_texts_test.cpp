// The charts' texts in a face as wide and tall as the installed Japanese Gothic: every label, caption
// and axis value whole inside the picture and none written over another, on screens crowded with
// months and wide values.
#include "drawn_text_checks.h"
#include "engine/candle_chart.h"
#include "engine/chart_frame.h"
#include "engine/deviation_chart.h"
#include "engine/histogram_chart.h"
#include "engine/log_candle_chart.h"
#include "engine/occurrence_chart.h"
#include "engine/wave_chart.h"
#include "swell_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace swellmark {
namespace {

using platform::ui::RecordingCanvas;
using platform::ui::Size;

// The chart windows' picture.
constexpr Size PictureSize{785, 449};

// `days` weekdays of prices swinging between about 400 and 1,600 (a turning point every few
// months at 25 %) with a volume in the millions.
std::unique_ptr<SwellState> swinging_days(int days) {
    std::vector<float> closes;
    for (int i = 1; i <= days; ++i)
        closes.push_back(static_cast<float>(std::round(1000 + 600 * std::sin(i / 25.0))));
    auto state = test::state_with_closes(closes);
    for (int i = 1; i <= days; ++i) {
        state->DayHigh[i] = state->DayClose[i] + 20;
        state->DayLow[i] = state->DayClose[i] - 20;
        state->DayVolume[i] = 1234567.0f + i;
    }
    state->ShortMADays = 25;
    state->LongMADays = 200;
    state->MADays = 25;
    state->ScreenDays = static_cast<std::int16_t>(days);
    return state;
}

struct Screen {
    const char* name;
    int days;
};

class DrawnTexts : public ::testing::TestWithParam<Screen> {
protected:
    DrawnTexts() { canvas.measure = test::wide_face_extent; }
    RecordingCanvas canvas;
    Picture picture{canvas, PictureSize};
};

// A screen of a few months, one of two years, one of six (a month every few pixels) and the
// demo's whole history of eight years.
INSTANTIATE_TEST_SUITE_P(Screens, DrawnTexts,
                         ::testing::Values(Screen{"months", 120}, Screen{"years", 500}, Screen{"crowded", 1500},
                                           Screen{"demo_history", 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DrawnTexts, DayChartsKeepEveryTextWholeAndApart) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<DayChart>(SwellState&)>>> charts = {
        {"candles", [](SwellState& s) { return std::make_unique<CandleChart>(s); }},
        {"deviations", [](SwellState& s) { return std::make_unique<DeviationChart>(s); }},
        {"log candles", [](SwellState& s) { return std::make_unique<LogCandleChart>(s); }},
        {"wave chart", [](SwellState& s) { return std::make_unique<WaveChart>(s); }},
        {"wave rates", [](SwellState& s) { return std::make_unique<WaveRateChart>(s); }},
    };
    for (const auto& [name, make] : charts) {
        SCOPED_TRACE(name);
        auto state = swinging_days(GetParam().days);
        auto chart = make(*state);
        ASSERT_FALSE(chart->refusal());
        canvas.calls.clear();
        chart->scroll(chart->scroll_range().value, picture);
        test::expect_texts_whole_and_apart(canvas, PictureSize);
        // The day axis's caption always shows, whatever labels had to give way to it, and so do
        // the first day's month and year, under the left end of the box.
        std::vector<std::string> texts;
        for (const auto& call : canvas.texts())
            texts.push_back(call.text);
        for (const char* text : {"立  会  年  月  日", "2000"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text << [&] {
                std::string all;
                for (const auto& call : canvas.texts())
                    all += "[" + call.text + " " + std::to_string(call.rect.left) + "," + std::to_string(call.rect.top) + "]";
                return all;
            }();
    }
}

TEST_P(DrawnTexts, HistogramsAndTheOccurrenceGraphKeepEveryTextWholeAndApart) {
    auto state = swinging_days(GetParam().days);
    for (HistogramChart histogram : {HistogramChart::deviation_rates(*state), HistogramChart::wave_rates(*state)}) {
        ASSERT_FALSE(histogram.refusal());
        canvas.calls.clear();
        histogram.draw(picture);
        test::expect_texts_whole_and_apart(canvas, PictureSize);
    }

    // The all-stock histogram with counts in the thousands.
    state->ScanBinOffset = 1500;
    state->ScanBins[1189] = 2400;
    state->ScanBins[1761] = 1200;
    state->ScanBinPeak = 2400;
    state->ScanCount = 3600;
    canvas.calls.clear();
    HistogramChart::all_stocks(*state).draw(picture);
    test::expect_texts_whole_and_apart(canvas, PictureSize);

    // Over-reactions counted on reference days of the same stock.
    state->ReferenceDayCount = state->DayCount;
    for (int k = 1; k <= state->DayCount; ++k)
        state->ScanBins[k] = k % 7 == 0 ? 1234 : 0;
    OccurrenceChart occurrences(*state);
    canvas.calls.clear();
    occurrences.draw(picture);
    test::expect_texts_whole_and_apart(canvas, PictureSize);
}

TEST(DrawnLabels, ALabelCrowdingAnotherTextIsLeftOutAndTextsAtTheEdgeMoveIn) {
    RecordingCanvas canvas;
    canvas.measure = test::wide_face_extent;
    Picture picture(canvas, {200, 100});
    picture.clear();
    print_at(picture, 10, 10, "立会年月日");
    EXPECT_FALSE(label_at(picture, 40, 20, "12"));    // over the caption
    EXPECT_FALSE(label_at(picture, 70, 10, "1"));     // touching its right edge
    EXPECT_FALSE(label_at(picture, 71, 10, "1"));     // a pixel apart reads as one ("101112")
    EXPECT_TRUE(label_at(picture, 77, 10, "1"));      // a blank (7 pixels) apart
    EXPECT_TRUE(label_centred(picture, 199, 60, "10")); // moved in from the right edge
    print_at(picture, -5, 95, "株");                   // moved in at the left and from the bottom
    std::vector<RecordingCanvas::Call> texts = canvas.texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1].text, "1");
    EXPECT_EQ(texts[2].rect, (platform::ui::Rect{186, 60, 200, 79}));
    EXPECT_EQ(texts[3].rect, (platform::ui::Rect{0, 81, 12, 100}));
    // A clear starts afresh.
    picture.clear();
    EXPECT_TRUE(label_at(picture, 40, 20, "12"));
}

} // namespace
} // namespace swellmark
