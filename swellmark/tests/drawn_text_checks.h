#pragma once
// What every chart's texts must be on the recording canvas, measured in a face as wide and tall
// as the installed Japanese Gothic: each run whole inside the picture, and none over another.
#include <platform/ui/recording_canvas.h>
#include <testing/drawn_text.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace swellmark::test {

// Text measured as the mapped face draws it at 12 pixels: 7 pixels a single-byte character, 12 a
// double-byte one (code page 932: a lead byte from 0x81 to 0x9F or 0xE0 to 0xFC), 19 high.
inline platform::ui::Size wide_face_extent(std::string_view text, const platform::ui::Font*) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        width += lead ? 12 : 7;
        if (lead) ++i;
    }
    return {width, 19};
}

// Every text drawn lies inside the picture, no two texts overlap or run together (less than a
// blank apart side by side), and none is written over a mark (a candle, a bar, a block).
inline void expect_texts_whole_and_apart(const platform::ui::RecordingCanvas& canvas, platform::ui::Size picture) {
    std::vector<platform::ui::RecordingCanvas::Call> texts;
    for (const auto& call : canvas.calls)
        if (call.op == platform::ui::RecordingCanvas::Op::Text) texts.push_back(call);
    ASSERT_FALSE(texts.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const platform::ui::Rect& r = texts[i].rect;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= picture.cx && r.bottom <= picture.cy)
            << '"' << texts[i].text << "\" at " << r.left << ',' << r.top << '-' << r.right << ',' << r.bottom;
    }
    const auto drawn = testing_support::drawn_texts(canvas);
    EXPECT_EQ(testing_support::overlapping_texts(canvas, drawn), std::vector<std::string>{});
    EXPECT_EQ(testing_support::texts_over_marks(canvas, drawn), std::vector<std::string>{});
}

} // namespace swellmark::test
