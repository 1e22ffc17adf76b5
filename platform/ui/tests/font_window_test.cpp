// The one mapping of stored font heights to the screen: a height of -12 (logical units of a
// 96 dpi screen) is drawn 12 pixels tall, whatever the face's line spacing; a positive height
// is the whole line.
#include <platform/ui/wx_canvas.h>

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// The rows a text's ink covers when drawn in the font.
int ink_height(const wxFont& font, const wxString& text) {
    wxBitmap bitmap(300, 120);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(text, 4, 4);
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    int top = -1, bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

int line_height(const wxFont& font) {
    wxMemoryDC dc;
    dc.SetFont(font);
    return dc.GetCharHeight();
}

TEST(FontMapping, StoredHeightsToScreenSizes) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    // "日" fills nearly its whole character height in a Gothic face.
    const wxString kanji = wxString::FromUTF8("\xE6\x97\xA5");
    struct Case {
        int height;
        double points;
        int ink_low, ink_high; // the kanji's drawn height, pixels
    };
    const Case cases[] = {
        {-12, 9.0, 10, 12},
        {-16, 12.0, 13, 16},
        {-9, 6.75, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const wxFont font = platform::ui::to_wx_font({"ＭＳ Ｐゴシック", c.height, 400, false});
        EXPECT_DOUBLE_EQ(font.GetFractionalPointSize(), c.points);
        const int ink = ink_height(font, kanji);
        EXPECT_GE(ink, c.ink_low);
        EXPECT_LE(ink, c.ink_high);
    }
    // A positive height is the line.
    for (int height : {14, 20}) {
        const wxFont font = platform::ui::to_wx_font({"ＭＳ Ｐゴシック", height, 400, false});
        EXPECT_NEAR(line_height(font), height, 1) << height;
    }
    // No height: the fallback's size.
    wxFont fallback(wxFontInfo(11.0));
    EXPECT_DOUBLE_EQ(platform::ui::to_wx_font({"", 0, 700, true}, fallback).GetFractionalPointSize(), 11.0);
}

} // namespace
