// The drawn-text checks other tests rely on: they find a cut cell and overlapping labels, and
// pass what fits.
#include <testing/drawn_text.h>

#include <gtest/gtest.h>

namespace {

using platform::ui::DtCenter;
using platform::ui::DtNoClip;
using platform::ui::DtRight;
using platform::ui::DtSingleLine;
using platform::ui::DtVCenter;
using platform::ui::Font;
using platform::ui::RecordingCanvas;

TEST(DrawnText, ShownFaceMeasure) {
    const Font gothic{"ＭＳ Ｐゴシック", -12, 400, false};
    EXPECT_EQ(testing_support::shown_face_measure("東証", &gothic).cx, 24);
    EXPECT_EQ(testing_support::shown_face_measure("ﾚﾃﾞｨ", &gothic).cx, 24);
    EXPECT_EQ(testing_support::shown_face_measure("309,000", &gothic).cx, 56);
    EXPECT_EQ(testing_support::shown_face_measure("1", &gothic).cy, 13);
    const Font large{"ＭＳ Ｐゴシック", -24, 700, false};
    EXPECT_EQ(testing_support::shown_face_measure("東", &large).cx, 24);
}

TEST(DrawnText, CellsAndLabelsInTheFontTheyWereDrawnIn) {
    RecordingCanvas canvas;
    canvas.measure = testing_support::shown_face_measure;
    const Font font{"ＭＳ Ｐゴシック", -12, 400, false};
    canvas.set_font(&font);
    canvas.draw_text({0, 0, 120, 16}, "1000 デモ総合指数", DtSingleLine | DtVCenter);
    canvas.draw_text({0, 16, 40, 32}, "1000 デモ総合指数", DtSingleLine | DtVCenter);
    canvas.draw_text({0, 32, 60, 40}, "309,000", DtRight | DtSingleLine);
    // Axis labels centred under their ticks: 12 and 26 collide, 60 stands apart.
    canvas.draw_text({12, 50, 12, 50}, "10", DtCenter | DtNoClip);
    canvas.draw_text({26, 50, 26, 50}, "11", DtCenter | DtNoClip);
    canvas.draw_text({60, 50, 60, 50}, "12", DtCenter | DtNoClip);

    EXPECT_EQ(testing_support::texts_beyond_their_boxes(canvas),
              (std::vector<std::string>{"\"1000 デモ総合指数\" needs 112x13, box 40x16",
                                        "\"309,000\" needs 56x13, box 60x8"}));
    const auto texts = testing_support::drawn_texts(canvas);
    const std::vector<testing_support::DrawnText> labels(texts.begin() + 3, texts.end());
    EXPECT_EQ(testing_support::overlapping_texts(canvas, labels),
              std::vector<std::string>{"\"10\" over \"11\""});
    const platform::ui::Rect placed = testing_support::drawn_text_rect(canvas, labels[2]);
    EXPECT_EQ(placed.left, 60 - 8);
    EXPECT_EQ(placed.right, 60 + 8);
    // A larger font after them: measured in it.
    const Font large{"ＭＳ Ｐゴシック", -24, 700, false};
    canvas.set_font(&large);
    canvas.draw_text({0, 60, 30, 90}, "12", DtSingleLine);
    EXPECT_EQ(testing_support::texts_beyond_their_boxes(canvas).back(), "\"12\" needs 32x26, box 30x30");
}

TEST(DrawnText, LabelsRunTogetherAndLabelsOverMarks) {
    RecordingCanvas canvas;
    canvas.measure = testing_support::shown_face_measure;
    const Font font{"ＭＳ Ｐゴシック", -12, 400, false};
    canvas.set_font(&font);
    canvas.fill_rect({0, 0, 400, 100}, 0xFFFFFF); // the ground: not a mark
    // "05/04" is 40 wide and a blank 8: 2 px apart reads "05/0405/05", 8 px apart reads as two.
    canvas.draw_text({0, 50, 40, 63}, "05/04", DtSingleLine);
    canvas.draw_text({42, 50, 82, 63}, "05/05", DtSingleLine);
    canvas.draw_text({90, 50, 130, 63}, "05/06", DtSingleLine);
    // A label above another does not crowd it.
    canvas.draw_text({0, 63, 40, 76}, "05/07", DtSingleLine);
    canvas.set_brush(0x0000FF);
    canvas.polygon({{150, 50}, {155, 45}, {160, 50}});  // a signal's triangle
    canvas.draw_text({156, 48, 196, 61}, "05/08", DtSingleLine);
    canvas.draw_text({210, 48, 250, 61}, "05/09", DtSingleLine);
    canvas.set_brush(std::nullopt);
    canvas.rectangle({250, 0, 300, 40}); // a frame: drawn as lines, no mark
    canvas.draw_text({255, 2, 295, 15}, "05/10", DtSingleLine);
    canvas.draw_text({280, 20, 320, 33}, "05/11", DtSingleLine);

    const auto texts = testing_support::drawn_texts(canvas);
    EXPECT_EQ(testing_support::overlapping_texts(canvas, texts),
              std::vector<std::string>{"\"05/04\" over \"05/05\""});
    EXPECT_EQ(testing_support::texts_over_marks(canvas, texts),
              std::vector<std::string>{"\"05/08\" over a mark at 150,45-161,51"});
}

} // namespace
