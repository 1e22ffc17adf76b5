#pragma once
// Text drawn on the recording canvas checked as a user reads it (headless): no text run extends
// beyond its box (a table cell, a read-out field), and no two labels (a chart's axis labels,
// its date row) overlap, each text measured by the canvas's rule in the font it was drawn in.
//
//   platform::ui::RecordingCanvas canvas;
//   canvas.measure = testing_support::shown_face_measure;   // as the windows' faces measure
//   view.draw(canvas);
//   EXPECT_EQ(testing_support::texts_beyond_their_boxes(canvas), std::vector<std::string>{});
//   auto labels = testing_support::drawn_texts(canvas);     // then keep the axis labels
//   EXPECT_EQ(testing_support::overlapping_texts(canvas, labels), std::vector<std::string>{});
//
// A text drawn with DtNoClip into an empty box is a label placed at a point: it has no box to
// stay within, but takes its room (by its alignment) when overlaps are looked for.
#include <platform/ui/recording_canvas.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Measures text (CP932) as the Japanese faces the windows show measure at most: a 12-pixel em
// Gothic has a 13-pixel line, full-width characters of 12 pixels and Latin letters and digits of
// up to 8 (its proportional face), scaled to the font's height.
platform::ui::Size shown_face_measure(std::string_view text, const platform::ui::Font* font);

// A Text call with the font it was drawn in (none: the device's default) and the origin then
// in force (where the logical point (0, 0) appeared).
struct DrawnText {
    platform::ui::RecordingCanvas::Call call;
    std::optional<platform::ui::Font> font;
    platform::ui::Point origin;
};
std::vector<DrawnText> drawn_texts(const platform::ui::RecordingCanvas& canvas);

// Where a drawn text lies on the device (a window scrolled by an origin: in the window), by its
// box, alignment and measured size.
platform::ui::Rect drawn_text_rect(const platform::ui::RecordingCanvas& canvas, const DrawnText& text);

// The texts wider or taller than their box, a line each: "text" needs WxH, box WxH.
std::vector<std::string> texts_beyond_their_boxes(const platform::ui::RecordingCanvas& canvas);

// The pairs among `texts` (Text calls of the canvas, e.g. the axis labels) whose drawn rectangles
// overlap or, side by side in one row, stand less than a blank's width (of the first's font)
// apart and so read as one ("05/0405/05"), a line each naming both.
std::vector<std::string> overlapping_texts(const platform::ui::RecordingCanvas& canvas,
                                           const std::vector<DrawnText>& texts);

// A shape the canvas drew (polygon, filled rectangle, ellipse) where a text could be written over
// it: its bounding box on the device. Lines and hollow rectangles (frames) are not marks.
std::vector<platform::ui::Rect> drawn_marks(const platform::ui::RecordingCanvas& canvas);

// The texts among `texts` drawn over a mark (a signal's triangle, a bar, a histogram block),
// a line each naming the text and the mark. A shape that holds the whole text is the ground it is
// written on (a panel, a cell), not a mark.
std::vector<std::string> texts_over_marks(const platform::ui::RecordingCanvas& canvas,
                                          const std::vector<DrawnText>& texts);

} // namespace testing_support
