// The picture model on the recording canvas, and its circle on a real wxDC.
#include "engine/picture.h"

#include <platform/ui/recording_canvas.h>
#include <platform/ui/wx_canvas.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace swellmark {
namespace {

using platform::ui::Point;
using platform::ui::RecordingCanvas;
using platform::ui::Rect;
using platform::ui::rgb;
using Op = RecordingCanvas::Op;

TEST(Picture, ScaleMapsUserUnitsOnThePixels) {
    RecordingCanvas canvas;
    Picture picture(canvas, {200, 100});
    picture.scale(0, 100, 100, 0);
    EXPECT_EQ(picture.current_scale().to_pixels({50, 25}), (Point{100, 75}));
    EXPECT_EQ(picture.to_user({100, 75}), (UserPoint{50, 25}));
    EXPECT_EQ(picture.text_height("株"), -13 * 100.0 / 100);
    EXPECT_EQ(picture.text_width("株"), 2 * 7 * 100.0 / 200);
    // The last scale set converts the mouse.
    picture.scale(10, 0, 30, 10);
    EXPECT_EQ(picture.to_user({100, 50}), (UserPoint{20, 5}));
}

TEST(Picture, CircleIsRoundInPixelsOfTheXUnit) {
    RecordingCanvas canvas;
    Picture picture(canvas, {200, 100});
    picture.scale(0, 100, 100, 0);
    picture.set_fore_color(rgb(255, 0, 0));
    picture.circle(50, 25, 5);
    std::vector<RecordingCanvas::Call> ellipses = canvas.of(Op::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].rect, (Rect{90, 65, 110, 85}));
    EXPECT_EQ(ellipses[0].color, rgb(255, 0, 0));
    EXPECT_EQ(ellipses[0].brush, std::nullopt);
}

TEST(Picture, LinesBoxesAndTheCurrentPoint) {
    RecordingCanvas canvas;
    Picture picture(canvas, {200, 100});
    picture.scale(0, 100, 100, 0);
    picture.set_draw_style(platform::ui::PenStyle::Dot);
    picture.set_fore_color(rgb(100, 100, 255));
    picture.line(0, 50, 100, 50);
    picture.set_draw_style(platform::ui::PenStyle::Solid);
    picture.line_to(100, 100, rgb(0, 0, 0));
    picture.move_to(10, 10);
    picture.line_to(20, 20);
    std::vector<RecordingCanvas::Call> lines = canvas.of(Op::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{0, 50}, {200, 50}}));
    EXPECT_EQ(lines[0].color, rgb(100, 100, 255));
    EXPECT_EQ(lines[1].points, (std::vector<Point>{{200, 50}, {200, 0}}));
    EXPECT_EQ(lines[1].color, rgb(0, 0, 0));
    EXPECT_EQ(lines[2].points, (std::vector<Point>{{20, 90}, {40, 80}}));
    std::vector<RecordingCanvas::Call> pens = canvas.of(Op::Pen);
    ASSERT_EQ(pens.size(), 3u);
    EXPECT_EQ(pens[0].style, platform::ui::PenStyle::Dot);
    EXPECT_EQ(pens[1].style, platform::ui::PenStyle::Solid);

    picture.box(10, 80, 20, 60);
    picture.filled_box(30, 80, 40, 60, rgb(255, 255, 0));
    std::vector<RecordingCanvas::Call> boxes = canvas.of(Op::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rect, (Rect{20, 20, 41, 41}));
    EXPECT_EQ(boxes[0].brush, std::nullopt);
    std::vector<RecordingCanvas::Call> fills = canvas.of(Op::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (Rect{60, 20, 81, 41}));
    EXPECT_EQ(fills[0].color, rgb(255, 255, 0));
    EXPECT_EQ(picture.current(), (UserPoint{40, 60}));
}

TEST(Picture, PrintAtTheCurrentPointThenTheNextLine) {
    RecordingCanvas canvas;
    Picture picture(canvas, {200, 100});
    picture.scale(0, 100, 100, 0);
    picture.set_fore_color(rgb(0, 0, 255));
    picture.set_current(25, 50);
    picture.print("12");
    std::vector<RecordingCanvas::Call> texts = canvas.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12");
    EXPECT_EQ(texts[0].rect, (Rect{50, 50, 64, 63}));
    EXPECT_EQ(texts[0].color, rgb(0, 0, 255));
    EXPECT_EQ(picture.current(), (UserPoint{0, 37}));
    std::vector<RecordingCanvas::Call> fonts = canvas.of(Op::Font);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts[0].text, "ＭＳ Ｐゴシック");
}

TEST(Picture, ClearFillsTheBackColour) {
    RecordingCanvas canvas;
    Picture picture(canvas, {200, 100});
    picture.scale(0, 100, 100, 0);
    picture.set_back_color(rgb(240, 240, 240));
    picture.set_current(50, 50);
    picture.clear();
    std::vector<RecordingCanvas::Call> fills = canvas.of(Op::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(fills[0].color, rgb(240, 240, 240));
    EXPECT_EQ(picture.current(), (UserPoint{0, 100}));
}

TEST(Picture, CircleDrawnOnAWxDC) {
    testing_support::start_wx_in_process("swellmark_picture_tests");
    ASSERT_TRUE(testing_support::wx_in_process_running());
    wxBitmap bitmap(200, 100, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        platform::ui::WxCanvas canvas(memory);
        Picture picture(canvas, {200, 100});
        picture.scale(0, 100, 100, 0);
        picture.circle(50, 50, 10, rgb(0, 0, 255));
        memory.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    // Radius 20 px around (100, 50): the ring is blue at its left and top, the centre stays white.
    auto blue = [&](int x, int y) {
        return image.GetBlue(x, y) > 200 && image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100;
    };
    EXPECT_TRUE(blue(80, 50) || blue(81, 50));
    EXPECT_TRUE(blue(100, 30) || blue(100, 31));
    EXPECT_EQ(image.GetRed(100, 50), 255);
    EXPECT_EQ(image.GetRed(60, 50), 255);
    testing_support::end_wx_in_process();
}

} // namespace
} // namespace swellmark
