// The one mapping of stored font heights to the screen: a height of -12 (logical units of a
// 96 dpi screen) is drawn 12 pixels tall, whatever the face's line spacing; a positive height
// is the whole line.
#include <platform/ui/japanese_face.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>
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

// The stored faces are shown in the installed faces that measure like the ones the windows were
// laid out for (12-pixel em: a 13-pixel line; proportional kana in the P faces), among the fonts
// the tests see (testing/fonts/fonts.conf).
TEST(FontMapping, StoredFacesShowInTheFacesThatMeasureAlike) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    using platform::ui::installed_face;
    using platform::ui::to_wx;
    EXPECT_EQ(installed_face(to_wx("ＭＳ Ｐゴシック")), "IPAPGothic");
    EXPECT_EQ(installed_face(to_wx("ＭＳ ゴシック")), "IPAGothic");
    EXPECT_EQ(installed_face(to_wx("ＭＳ Ｐ明朝")), "IPAPMincho");
    EXPECT_EQ(installed_face(to_wx("ＭＳ 明朝")), "IPAMincho");
    EXPECT_EQ(installed_face(to_wx("")), "IPAPGothic");
    // A face the user chose from the installed ones stays.
    EXPECT_EQ(installed_face("DejaVu Sans"), "DejaVu Sans");

    const wxString line = to_wx("立会日数を入れ、ＯＫを左クリックしてください");
    wxMemoryDC dc;
    dc.SetFont(platform::ui::to_wx_font({"ＭＳ Ｐゴシック", -12, 400, false}));
    EXPECT_LE(dc.GetCharHeight(), 14);
    EXPECT_LE(dc.GetTextExtent(line).x, 230);
    dc.SetFont(platform::ui::to_wx_font({"ＭＳ ゴシック", -12, 400, false}));
    EXPECT_EQ(dc.GetTextExtent(to_wx("ＯＫ12")).x, 12 + 12 + 6 + 6);
}

// A page is planned from the text measured on its printer's canvas: the same at every zoom of
// its preview, whose DC scales the page's 600 dots an inch down to a few screen pixels (a
// zoomed DC alone rounds its measures to whole screen pixels, so pages changed with the zoom).
TEST(FontMapping, PrintedTextMeasuresAlikeAtEveryPreviewZoom) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    const platform::ui::Font font{"ＭＳ Ｐゴシック", -12, 400, false};
    auto measured = [&](double user_scale) {
        wxBitmap bitmap(200, 200);
        wxMemoryDC dc(bitmap);
        dc.SetUserScale(user_scale, user_scale);
        platform::ui::WxCanvas canvas(dc);
        canvas.print_at(600);
        canvas.set_font(&font);
        return canvas.text_extent("2005/12  1234.5");
    };
    const platform::ui::Size plain = measured(1.0);
    // 12 pixels of a 96 dpi screen are 75 dots at 600 dpi: the line a little more.
    EXPECT_GE(plain.cy, 75);
    EXPECT_LE(plain.cy, 120);
    for (double zoom : {0.016, 0.0725, 0.113, 0.2, 0.35}) {
        const platform::ui::Size at_zoom = measured(zoom);
        // Within a dot at 600 dpi: cairo may still round one glyph's sub-dot advance otherwise.
        EXPECT_NEAR(at_zoom.cx, plain.cx, 1) << zoom;
        EXPECT_EQ(at_zoom.cy, plain.cy) << zoom;
    }
}

// What a printer's canvas measures is what it draws: a right-aligned value ends at its box's
// right edge and a left-aligned one stays inside its measured width, at every zoom of the
// preview and at 300 as at 600 dots an inch (text drawn wider than measured ran into the next
// column of a printed table).
TEST(FontMapping, PrintedTextDrawsAsWideAsMeasured) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    const platform::ui::Font font{"ＭＳ Ｐゴシック", -12, 400, false};
    const std::string text = "05/12/30 -20100 3980";
    for (int dpi : {300, 600})
        for (double zoom : {0.1, 0.15, 0.2, 0.3, 0.5}) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, zoom " << zoom);
            const double dots = dpi / 96.0;
            const int width = static_cast<int>(400 * dots), height = static_cast<int>(40 * dots);
            wxBitmap bitmap(static_cast<int>(width * zoom) + 1, static_cast<int>(height * zoom) + 1);
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetUserScale(zoom, zoom);
            platform::ui::Size extent;
            {
                platform::ui::WxCanvas canvas(dc);
                canvas.print_at(dpi);
                canvas.set_font(&font);
                extent = canvas.text_extent(text);
                canvas.draw_text({0, 0, width, height}, text, platform::ui::DtLeft | platform::ui::DtNoClip);
            }
            dc.SelectObject(wxNullBitmap);
            const wxImage image = bitmap.ConvertToImage();
            int right = -1;
            for (int y = 0; y < image.GetHeight(); ++y)
                for (int x = 0; x < image.GetWidth(); ++x)
                    if (image.GetRed(x, y) < 160) right = std::max(right, x);
            ASSERT_GE(right, 0);
            // The ink ends within the measured width (one screen pixel of the page may round up),
            // and not far short of it either: the text is the size it was planned at.
            const double ink = (right + 1) / zoom;
            EXPECT_LE(ink, extent.cx + 1 / zoom);
            EXPECT_GE(ink, extent.cx * 0.85);
        }
}

// Pens of one screen pixel stay one screen pixel wide on paper: a hairline of one dot would all
// but vanish at 600 dots an inch.
TEST(FontMapping, PrintedPensAreAtLeastAScreenPixelWide) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    struct Case {
        int dpi, asked, drawn;
    };
    const Case cases[] = {{600, 1, 7}, {600, 2, 7}, {300, 1, 4}, {600, 10, 10}, {96, 1, 1}};
    for (const Case& c : cases) {
        wxBitmap bitmap(20, 20);
        wxMemoryDC dc(bitmap);
        platform::ui::WxCanvas canvas(dc);
        canvas.print_at(c.dpi);
        canvas.set_pen(platform::ui::PenStyle::Solid, c.asked, platform::ui::rgb(0, 0, 0));
        EXPECT_EQ(dc.GetPen().GetWidth(), c.drawn) << c.dpi << " dpi, " << c.asked;
    }
    // A screen's pens are as asked.
    wxBitmap bitmap(20, 20);
    wxMemoryDC dc(bitmap);
    platform::ui::WxCanvas screen(dc);
    screen.set_pen(platform::ui::PenStyle::Solid, 1, platform::ui::rgb(0, 0, 0));
    EXPECT_EQ(dc.GetPen().GetWidth(), 1);
}

// Native controls show the face chosen for the windows' Gothic at 12 pixels, as a program's
// start sets it: a label needs what its text measures in that font, and the toolkit's default
// font is that face. Last of this program's cases, as it changes the controls' face for the process.
TEST(FontMapping, NativeControlsShowTheChosenFaceAtTwelvePixels) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    platform::ui::use_chosen_face_for_controls();
    EXPECT_EQ(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName().utf8_string(), "IPAPGothic");
    const wxString line = platform::ui::to_wx("立会日数を入れ、ＯＫを左クリックしてください");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "face", wxPoint(10, 10), wxSize(500, 200));
    auto* label = new wxStaticText(frame, wxID_ANY, line, wxPoint(10, 10));
    frame->Show();
    testing_support::pump_wx_events(200);
    wxMemoryDC dc;
    dc.SetFont(platform::ui::to_wx_font({"ＭＳ Ｐゴシック", -12, 400, false}));
    const wxSize measured = dc.GetTextExtent(line);
    EXPECT_NEAR(label->GetBestSize().x, measured.x, 2);
    EXPECT_LE(label->GetBestSize().y, 16);
    frame->Destroy();
    testing_support::pump_wx_events(100);
}

} // namespace
