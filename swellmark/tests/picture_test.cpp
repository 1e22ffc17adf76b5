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

// A picture of 200 × 100 pixels scaled (0, 100)-(100, 0): y grows upwards, two pixels an x unit.
class PictureTest : public ::testing::Test {
protected:
    // The arguments are left, top, right and bottom. A point (x, y) therefore lands on pixel (2x,
    // 100 - y), which is the sum behind the pixel figures in these tests.
    void SetUp() override { picture.scale(0, 100, 100, 0); }
    // The one call of that kind drawn.
    RecordingCanvas::Call one(Op op) const {
        std::vector<RecordingCanvas::Call> calls = canvas.of(op);
        EXPECT_EQ(calls.size(), 1u);
        // A failed EXPECT does not stop the helper, so an empty list must not reach front(). The
        // blank call returned instead lets the caller's checks fail in the normal way.
        return calls.empty() ? RecordingCanvas::Call{} : calls.front();
    }

    // Declared before the picture, which is constructed with it: members are initialised in the
    // order of their declaration.
    RecordingCanvas canvas;
    Picture picture{canvas, {200, 100}};
};

TEST_F(PictureTest, ScaleMapsUserUnitsOnThePixels) {
    EXPECT_EQ(picture.current_scale().to_pixels({50, 25}), (Point{100, 75}));
    EXPECT_EQ(picture.to_user({100, 75}), (UserPoint{50, 25}));
    // Heights are negative on this scale because y grows upwards while text runs down: 13 pixels
    // are -13 units.
    EXPECT_EQ(picture.text_height("株"), -13 * 100.0 / 100);
    // The full-width character takes two columns of 7 pixels, and 14 pixels are 7 units at two
    // pixels a unit.
    EXPECT_EQ(picture.text_width("株"), 2 * 7 * 100.0 / 200);
    // The last scale set converts the mouse.
    picture.scale(10, 0, 30, 10);
    // On the new scale 200 pixels span 20 x units from 10, so pixel 100 is 20; pixel 50 is half
    // way down from 10 to 0, so 5.
    EXPECT_EQ(picture.to_user({100, 50}), (UserPoint{20, 5}));
}

// The radius of 5 is measured in x units, so it is 10 pixels in both directions around the centre
// (100, 75). Measured in y units, the height would be only half the width. No brush means the
// circle is not filled.
TEST_F(PictureTest, CircleIsRoundInPixelsOfTheXUnit) {
    picture.set_fore_color(rgb(255, 0, 0));
    picture.circle(50, 25, 5);
    RecordingCanvas::Call ellipse = one(Op::Ellipse);
    EXPECT_EQ(ellipse.rect, (Rect{90, 65, 110, 85}));
    EXPECT_EQ(ellipse.color, rgb(255, 0, 0));
    EXPECT_EQ(ellipse.brush, std::nullopt);
}

TEST_F(PictureTest, LinesAndTheCurrentPoint) {
    picture.set_draw_style(platform::ui::PenStyle::Dot);
    picture.set_fore_color(rgb(100, 100, 255));
    picture.line(0, 50, 100, 50);
    picture.set_draw_style(platform::ui::PenStyle::Solid);
    // A line leaves the current point at its end, so this one starts at (100, 50), pixel (200,
    // 50), without a move.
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
    // One pen is recorded for each line, also for the third, which is drawn with an unchanged
    // style.
    ASSERT_EQ(pens.size(), 3u);
    EXPECT_EQ(pens[0].style, platform::ui::PenStyle::Dot);
    EXPECT_EQ(pens[1].style, platform::ui::PenStyle::Solid);
}

// The second corner belongs to the box. Its pixel is (40, 40), and since the right and bottom
// edges of a Rect are exclusive, they read 41. The current point moves to the second corner of the
// last box.
TEST_F(PictureTest, BoxesTakeBothCorners) {
    picture.box(10, 80, 20, 60);
    picture.filled_box(30, 80, 40, 60, rgb(255, 255, 0));
    RecordingCanvas::Call box = one(Op::Rectangle);
    EXPECT_EQ(box.rect, (Rect{20, 20, 41, 41}));
    EXPECT_EQ(box.brush, std::nullopt);
    RecordingCanvas::Call fill = one(Op::FillRect);
    EXPECT_EQ(fill.rect, (Rect{60, 20, 81, 41}));
    EXPECT_EQ(fill.color, rgb(255, 255, 0));
    EXPECT_EQ(picture.current(), (UserPoint{40, 60}));
}

TEST_F(PictureTest, PrintAtTheCurrentPointThenTheNextLine) {
    picture.set_fore_color(rgb(0, 0, 255));
    picture.set_current(25, 50);
    picture.print("12");
    RecordingCanvas::Call text = one(Op::Text);
    EXPECT_EQ(text.text, "12");
    // Two digits of 7 pixels and a line height of 13 give 50 + 14 = 64 and 50 + 13 = 63.
    EXPECT_EQ(text.rect, (Rect{50, 50, 64, 63}));
    EXPECT_EQ(text.color, rgb(0, 0, 255));
    // After printing, x returns to the left edge and y goes down one line: 50 - 13 = 37.
    EXPECT_EQ(picture.current(), (UserPoint{0, 37}));
    EXPECT_EQ(one(Op::Font).text, "ＭＳ Ｐゴシック");
}

TEST_F(PictureTest, ClearFillsTheBackColour) {
    picture.set_back_color(rgb(240, 240, 240));
    picture.set_current(50, 50);
    picture.clear();
    RecordingCanvas::Call fill = one(Op::FillRect);
    EXPECT_EQ(fill.rect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(fill.color, rgb(240, 240, 240));
    // Clearing also moves the current point to the top left corner, which is (0, 100) on this
    // scale.
    EXPECT_EQ(picture.current(), (UserPoint{0, 100}));
}

TEST(Picture, CircleDrawnOnAWxDC) {
    testing_support::start_wx_in_process("swellmark_picture_tests");
    // Stops the test here if wx did not start, because the bitmap and the DC below need it.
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
        // The bitmap is released from the DC before its pixels are read; the block then ends the
        // canvas and the DC before the conversion.
        memory.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    // Radius 20 px around (100, 50): the ring is blue at its left and top, the centre stays white.
    auto blue = [&](int x, int y) {
        return image.GetBlue(x, y) > 200 && image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100;
    };
    // Two neighbouring pixels are accepted, as the rasteriser may place the edge of the ring one
    // pixel further in.
    EXPECT_TRUE(blue(80, 50) || blue(81, 50));
    EXPECT_TRUE(blue(100, 30) || blue(100, 31));
    // White has full red and the blue ring has little, so red alone tells them apart. The second
    // point, 40 pixels left of the centre, lies outside the ring.
    EXPECT_EQ(image.GetRed(100, 50), 255);
    EXPECT_EQ(image.GetRed(60, 50), 255);
    testing_support::end_wx_in_process();
}

} // namespace
} // namespace swellmark
