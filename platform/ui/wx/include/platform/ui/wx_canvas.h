#pragma once
// The Canvas on a wxDC (window painting, printing, preview). Colours are COLORREF, text is
// code page 932 converted through the one conversion of wx_text.h.
#include <platform/ui/canvas.h>
#include <platform/ui/font_description.h>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/region.h>

#include <map>
#include <memory>

namespace platform::ui {

wxColour to_wx_colour(Colorref color);
Colorref from_wx_colour(const wxColour& colour);
// The programs' font heights are logical units of a 96 dpi screen, as stored in their settings:
// a negative height is the character height (-12 is drawn 12 pixels tall), a positive one the
// cell height (the line, ascent and descent).
inline constexpr int kLogicalDpi = 96;

// The font as shown, for every program and every window kind (views, tables, trees, status
// bars, text windows): the one mapping of stored heights to screen sizes. The settings' face
// ("ＭＳ Ｐゴシック" and the like) is mapped to an installed Japanese Gothic face when it is
// missing; `fallback` gives the size when the height is 0.
wxFont to_wx_font(const Font& font, const wxFont& fallback = *wxNORMAL_FONT);
// The font a profile's "Font" values show (underline and strike-out included).
wxFont to_wx_font(const FontDescription& description);
// What the user chose in the font dialog, into the "Font" values (the size in tenths of a
// point, weight, italic, underline, strike-out and face; the rest as they were).
void take_chosen_font(FontDescription& description, const wxFont& chosen);

class WxCanvas : public Canvas {
public:
    // `painting` is the area being repainted (device coordinates); none: everything.
    explicit WxCanvas(wxDC& dc, const wxRegion* painting = nullptr);

    // A printer's canvas whose units are the printer's dots, `dots_per_inch` of them an inch:
    // every font (the default one too, in the screen's face) measures and draws as large on paper
    // as it shows on a screen of 96 dots an inch, whatever the DC makes of font sizes (a scaled
    // preview page, a printer counting points), and no pen is thinner than a screen's pixel.
    void print_at(int dots_per_inch);

    void set_font(const Font* font) override;
    void set_pen(PenStyle style, int width, Colorref color) override;
    void set_brush(std::optional<Colorref> color) override;
    void set_text_color(Colorref color) override;
    Colorref text_color() const override { return text_color_; }
    void set_background_color(Colorref color) override;
    void set_transparent_background(bool transparent) override;
    std::optional<Colorref> brush() const override { return brush_; }
    void line(Point from, Point to) override;
    void move_to(Point to) override;
    void line_to(Point to) override;
    void polyline(const std::vector<Point>& points) override;
    void polygon(const std::vector<Point>& points) override;
    void rectangle(const Rect& rect) override;
    void fill_rect(const Rect& rect, Colorref color) override;
    void ellipse(const Rect& rect) override;
    void draw_text(const Rect& box, std::string_view text, unsigned format) override;
    Size text_extent(std::string_view text) override;
    bool is_visible(const Rect& rect) const override;
    void set_clip(std::optional<Rect> rect) override;
    std::optional<Rect> clip() const override { return clip_; }
    void set_blend(BlendMode mode) override;
    void set_origin(Point origin) override;
    Point origin() const override { return origin_; }
    Colorref system_color(SystemColor which) const override;

private:
    // The font as this canvas draws it: on a printer's canvas, resized for its dots.
    wxFont shown(const wxFont& font);
    void use_font(const wxFont& font);
    // Text measured on the DC that draws it, with the font it draws with: one unit system.
    wxSize measure(const wxString& text);

    wxDC& dc_;
    const wxRegion* painting_;
    wxFont default_font_;
    double print_scale_ = 0; // printer dots per screen pixel; 0 on a screen
    std::map<wxString, wxFont> printed_fonts_;
    Colorref text_color_;
    std::optional<Rect> clip_;
    Point origin_;
    Point position_;
    std::optional<Colorref> brush_;
    BlendMode blend_ = BlendMode::Copy;
};

} // namespace platform::ui
