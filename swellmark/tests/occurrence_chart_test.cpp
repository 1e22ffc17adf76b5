// The over-reaction bar graph on the recording canvas: its count axis, grid, bars and captions,
// and the 300-day window its scroll bar moves.
#include "engine/occurrence_chart.h"
#include "engine/ole_date.h"

#include <platform/ui/drawn_labels.h>
#include <platform/ui/recording_canvas.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace swellmark {
namespace {

using platform::ui::PenStyle;
using platform::ui::RecordingCanvas;
using platform::ui::rgb;
using Op = RecordingCanvas::Op;

// `days` reference days on the weekdays from 1999-11-01 in the day arrays, nothing counted.
std::unique_ptr<SwellState> reference_days(int days) {
    auto state = std::make_unique<SwellState>();
    double date = DateSerial(1999, 11, 1);
    for (int k = 1; k <= days; ++k) {
        while (weekday(date) == 0 || weekday(date) == 6)
            ++date;
        state->DayDate[k] = date++;
    }
    state->DayCount = static_cast<std::int16_t>(days);
    state->ReferenceDayCount = static_cast<std::int16_t>(days);
    return state;
}

std::vector<std::string> texts(const RecordingCanvas& canvas) {
    std::vector<std::string> out;
    for (const auto& call : canvas.of(Op::Text))
        out.push_back(call.text);
    return out;
}

// A label is written with the blank of a number's sign (" 1") and drawn without it.
bool drawn(const RecordingCanvas& canvas, const std::string& text) {
    auto all = texts(canvas);
    return std::find(all.begin(), all.end(), text) != all.end() ||
           std::find(all.begin(), all.end(), std::string(platform::ui::trimmed_label(text))) != all.end();
}

TEST(OccurrenceChart, TwoOccurrencesOnOneDay) {
    auto state = reference_days(80);
    state->ScanBins[66] = 2;
    state->ScanBins[81] = 5; // past the reference days: not part of the graph
    OccurrenceChart chart(*state);
    EXPECT_EQ(state->ScreenDays, 300);
    EXPECT_EQ(state->DayCount, 80);
    EXPECT_EQ(chart.count_min(), 0);
    EXPECT_EQ(chart.count_max(), 2);
    EXPECT_EQ(chart.count_step(), 1);

    RecordingCanvas canvas;
    Picture picture(canvas, {785, 473});
    chart.draw(picture);
    EXPECT_TRUE(drawn(canvas, " 1"));
    EXPECT_TRUE(drawn(canvas, " 2"));
    EXPECT_FALSE(drawn(canvas, " 3"));
    for (const char* caption : {"立  会  年  月  日", "銘", "柄", "数", " 1999", " 2000", " 11", " 12", " 1"})
        EXPECT_TRUE(drawn(canvas, caption)) << caption;
    // The year 2000 would fall on the day axis's caption under its first month: it stays in the
    // year row, under a later month, and never goes into the month row.
    auto at = [&](const std::string& text) {
        for (const auto& call : canvas.of(Op::Text))
            if (call.text == text) return call.rect;
        return platform::ui::Rect{};
    };
    EXPECT_EQ(at("2000").top, at("1999").top);
    EXPECT_GT(at("2000").top, at("12").top);

    // One dotted grid line, at 1: half way up the frame.
    std::vector<RecordingCanvas::Call> dotted, bars;
    PenStyle style = PenStyle::Solid;
    for (const auto& call : canvas.calls) {
        if (call.op == Op::Pen) style = call.style;
        if (call.op != Op::Line) continue;
        if (style == PenStyle::Dot) dotted.push_back(call);
        if (style == PenStyle::Solid && call.color == rgb(0, 0, 0)) bars.push_back(call);
    }
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted[0].color, rgb(100, 100, 255));
    const auto& scale = picture.current_scale();
    EXPECT_EQ(dotted[0].points[0].y, scale.to_pixels({1, 1}).y);
    // One black bar, from 0 to 2 on day 66.
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].points[0], scale.to_pixels({66, 0}));
    EXPECT_EQ(bars[0].points[1], scale.to_pixels({66, 2}));
}

TEST(OccurrenceChart, NothingCountedGivesTheAxisZeroToOne) {
    auto state = reference_days(10);
    OccurrenceChart chart(*state);
    EXPECT_EQ(chart.count_min(), 0);
    EXPECT_EQ(chart.count_max(), 1);
    RecordingCanvas canvas;
    Picture picture(canvas, {785, 473});
    chart.draw(picture);
    EXPECT_TRUE(drawn(canvas, " 1"));
    EXPECT_TRUE(canvas.of(Op::Line).size() > 0);
}

TEST(OccurrenceChart, ScrollShowsThreeHundredDaysOnTheScaleOfTheOpen) {
    auto state = reference_days(400);
    state->ScanBins[20] = 57; // outside the last screen, still on the scale
    state->ScanBins[390] = 3;
    OccurrenceChart chart(*state);
    EXPECT_EQ(chart.scroll_range(), (ScrollRange{300, 400, 400}));
    EXPECT_EQ(chart.window(), (DayWindow{101, 400}));
    EXPECT_EQ(chart.count_max(), 60);
    EXPECT_EQ(chart.count_step(), 5);
    struct Case {
        int value;
        DayWindow window;
    } cases[] = {{100, {1, 300}}, {350, {51, 350}}, {400, {101, 400}}, {500, {101, 400}}};
    for (const auto& c : cases) {
        int last = chart.scroll_to(c.value);
        EXPECT_EQ(chart.window(), c.window) << c.value;
        EXPECT_EQ(last, c.window.last);
        EXPECT_EQ(chart.count_min(), 0);
        EXPECT_EQ(chart.count_max(), 60);
        EXPECT_EQ(chart.count_step(), 5);
    }
}

TEST(OccurrenceChart, FewerThanAScreenShowsEveryDay) {
    auto state = reference_days(120);
    OccurrenceChart chart(*state);
    EXPECT_EQ(chart.window(), (DayWindow{1, 120}));
    EXPECT_EQ(chart.scroll_range(), (ScrollRange{120, 120, 120}));
    chart.scroll_to(120);
    EXPECT_EQ(chart.window(), (DayWindow{1, 120}));
}

} // namespace
} // namespace swellmark
