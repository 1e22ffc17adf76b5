#include <platform/text_encoding.h>
#include <platform/ui/japanese_face.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include "gtk_calls.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <cmath>
#include <cstdlib>
#include <map>

namespace platform::ui {
namespace {

wxPenStyle to_wx_pen_style(PenStyle style) {
    switch (style) {
    case PenStyle::Solid:
        return wxPENSTYLE_SOLID;
    case PenStyle::Dash:
        return wxPENSTYLE_SHORT_DASH;
    case PenStyle::Dot:
        return wxPENSTYLE_DOT;
    case PenStyle::DashDot:
    case PenStyle::DashDotDot:
        return wxPENSTYLE_DOT_DASH;
    case PenStyle::Null:
        return wxPENSTYLE_TRANSPARENT;
    }
    return wxPENSTYLE_SOLID;
}

wxPoint to_wx(Point p) {
    return {p.x, p.y};
}

std::vector<wxPoint> to_wx(const std::vector<Point>& points) {
    std::vector<wxPoint> out;
    out.reserve(points.size());
    for (Point p : points)
        out.push_back(to_wx(p));
    return out;
}

wxRect to_wx_rect(const Rect& r) {
    return {r.left, r.top, std::max(r.width(), 0), std::max(r.height(), 0)};
}

// Text on a printer's DC measures and draws without glyph advances rounded to the device's pixels:
// a preview page at 20 % would round every digit to whole screen pixels, and the text would draw
// wider than the plan that measured it at another zoom. Cairo comes with the toolkit; its calls
// are looked up in the process, and a DC without a cairo context keeps what it does.
void measure_unhinted(wxDC& dc) {
    wxGraphicsContext* context = dc.GetGraphicsContext();
    void* cairo = context ? context->GetNativeContext() : nullptr;
    if (!cairo) return;
    using Create = void* (*)();
    using SetOption = void (*)(void*, int);
    using Apply = void (*)(void*, void*);
    using Destroy = void (*)(void*);
    static const auto create = detail::gtk_call<Create>("cairo_font_options_create");
    static const auto hint_metrics = detail::gtk_call<SetOption>("cairo_font_options_set_hint_metrics");
    static const auto hint_style = detail::gtk_call<SetOption>("cairo_font_options_set_hint_style");
    static const auto apply = detail::gtk_call<Apply>("cairo_set_font_options");
    static const auto destroy = detail::gtk_call<Destroy>("cairo_font_options_destroy");
    if (!create || !hint_metrics || !hint_style || !apply || !destroy) return;
    void* options = create();
    if (!options) return;
    constexpr int kHintMetricsOff = 1, kHintStyleNone = 1;
    hint_metrics(options, kHintMetricsOff);
    hint_style(options, kHintStyleNone);
    apply(cairo, options);
    destroy(options);
}

} // namespace

wxColour to_wx_colour(Colorref c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

Colorref from_wx_colour(const wxColour& c) {
    return rgb(c.Red(), c.Green(), c.Blue());
}

wxFont to_wx_font(const Font& font, const wxFont& fallback) {
    auto make = [&](double points) {
        wxFontInfo info(points);
        wxString face = installed_face(to_wx(font.face));
        if (!face.empty()) info.FaceName(face);
        info.Bold(font.weight >= 600).Italic(font.italic);
        return wxFont(info);
    };
    if (font.height == 0) return make(fallback.IsOk() ? fallback.GetFractionalPointSize() : 10.0);
    // wx's pixel-size fonts fit the whole line (with the Japanese faces' tall line spacing)
    // into the height and come out far too small: the size is given in points instead.
    const double points = std::abs(font.height) * 72.0 / kLogicalDpi;
    if (font.height < 0) return make(points);
    // A positive height is the cell (ascent and descent): the font is scaled until its line
    // measures that.
    wxFont trial = make(points);
    wxMemoryDC measuring;
    measuring.SetFont(trial);
    const int line = measuring.GetCharHeight();
    return line > 0 ? make(points * font.height / line) : trial;
}

wxFont to_wx_font(const FontDescription& description) {
    wxFont font = to_wx_font(view_font_of(description));
    font.SetUnderlined(description.underline);
    font.SetStrikethrough(description.strike_out);
    return font;
}

void take_chosen_font(FontDescription& description, const wxFont& chosen) {
    description.point_size = static_cast<int>(std::lround(chosen.GetFractionalPointSize() * 10));
    description.weight = chosen.GetNumericWeight();
    description.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL;
    description.underline = chosen.GetUnderlined();
    description.strike_out = chosen.GetStrikethrough();
    std::string face = from_wx(chosen.GetFaceName());
    if (!face.empty()) description.face = platform::text::cut_cp932(face, kMaxFaceBytes);
}

WxCanvas::WxCanvas(wxDC& dc, const wxRegion* painting)
    : dc_(dc), painting_(painting), default_font_(dc.GetFont().IsOk() ? dc.GetFont() : *wxNORMAL_FONT),
      text_color_(from_wx_colour(dc.GetTextForeground().IsOk() ? dc.GetTextForeground() : *wxBLACK)) {
    dc_.SetFont(default_font_);
    const wxBrush& brush = dc.GetBrush();
    if (brush.IsOk() && !brush.IsTransparent()) brush_ = from_wx_colour(brush.GetColour());
}

void WxCanvas::print_at(int dots_per_inch) {
    set_printing(true);
    print_scale_ = dots_per_inch > 0 ? dots_per_inch / 96.0 : 0;
    measure_unhinted(dc_);
    // The page prints in the face the screen shows, whatever the printer's DC starts with.
    default_font_ = to_wx_font(Font{}, default_font_);
    use_font(default_font_);
}

void WxCanvas::use_font(const wxFont& font) {
    dc_.SetFont(shown(font));
}

wxSize WxCanvas::measure(const wxString& text) {
    return dc_.GetTextExtent(text);
}

wxFont WxCanvas::shown(const wxFont& font) {
    if (print_scale_ <= 0 || !font.IsOk()) return font;
    const wxString key = font.GetNativeFontInfoDesc();
    auto known = printed_fonts_.find(key);
    if (known != printed_fonts_.end()) return known->second;
    // The font enlarged by the dots a screen pixel takes, measured on a plain canvas; then
    // resized until this DC's line measures the same: whatever the DC makes of a point (a
    // preview's scaled page, a printer counting points on paper), the text comes out as large
    // in dots as the font at the printer's resolution.
    static wxBitmap plain_bitmap(1, 1);
    wxMemoryDC plain(plain_bitmap);
    measure_unhinted(plain);
    wxFont enlarged = font;
    enlarged.SetFractionalPointSize(font.GetFractionalPointSize() * print_scale_);
    plain.SetFont(enlarged);
    const double wanted = plain.GetCharHeight();
    // Sized in points from here on (a font made in pixels keeps its size); a second step takes
    // away what rounding bends.
    wxFont printed = font;
    double points = font.GetFractionalPointSize() * print_scale_;
    for (int step = 0; step < 2 && points > 0 && wanted > 0; ++step) {
        printed.SetFractionalPointSize(points);
        dc_.SetFont(printed);
        const int measured = dc_.GetCharHeight();
        if (measured <= 0) break;
        points *= wanted / measured;
    }
    if (points > 0) printed.SetFractionalPointSize(points);
    printed_fonts_.emplace(key, printed);
    return printed;
}

void WxCanvas::set_font(const Font* font) {
    use_font(font ? to_wx_font(*font, default_font_) : default_font_);
}

void WxCanvas::set_pen(PenStyle style, int width, Colorref color) {
    // A screen's one-pixel pen is one printer dot on paper, too thin to see at 600 dots an inch.
    if (print_scale_ > 0) width = std::max(width, static_cast<int>(std::ceil(print_scale_)));
    dc_.SetPen(wxPen(to_wx_colour(color), width, to_wx_pen_style(style)));
}

void WxCanvas::set_brush(std::optional<Colorref> color) {
    brush_ = color;
    if (color)
        dc_.SetBrush(wxBrush(to_wx_colour(*color)));
    else
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
}

void WxCanvas::set_text_color(Colorref color) {
    text_color_ = color;
    dc_.SetTextForeground(to_wx_colour(color));
}

void WxCanvas::set_background_color(Colorref color) {
    dc_.SetTextBackground(to_wx_colour(color));
}

void WxCanvas::set_transparent_background(bool transparent) {
    dc_.SetBackgroundMode(transparent ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
}

void WxCanvas::line(Point from, Point to) {
    dc_.DrawLine(to_wx(from), to_wx(to));
}

void WxCanvas::move_to(Point to) {
    position_ = to;
}

void WxCanvas::line_to(Point to) {
    dc_.DrawLine(to_wx(position_), to_wx(to));
    position_ = to;
}

void WxCanvas::polyline(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    std::vector<wxPoint> p = to_wx(points);
    dc_.DrawLines(static_cast<int>(p.size()), p.data());
}

void WxCanvas::polygon(const std::vector<Point>& points) {
    if (points.size() < 3) return;
    std::vector<wxPoint> p = to_wx(points);
    dc_.DrawPolygon(static_cast<int>(p.size()), p.data());
}

void WxCanvas::rectangle(const Rect& rect) {
    if (blend_ == BlendMode::NotXorPen) {
        // GTK 3 has no raster operations: a translucent light grey shows what lies beneath.
        wxPen pen = dc_.GetPen();
        wxBrush brush = dc_.GetBrush();
        dc_.SetPen(*wxTRANSPARENT_PEN);
        dc_.SetBrush(wxBrush(wxColour(192, 192, 192, 128)));
        dc_.DrawRectangle(to_wx_rect(rect));
        dc_.SetPen(pen);
        dc_.SetBrush(brush);
        return;
    }
    dc_.DrawRectangle(to_wx_rect(rect));
}

void WxCanvas::fill_rect(const Rect& rect, Colorref color) {
    wxPen pen = dc_.GetPen();
    wxBrush brush = dc_.GetBrush();
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(to_wx_colour(color)));
    dc_.DrawRectangle(to_wx_rect(rect));
    dc_.SetPen(pen);
    dc_.SetBrush(brush);
}

void WxCanvas::ellipse(const Rect& rect) {
    dc_.DrawEllipse(to_wx_rect(rect));
}

void WxCanvas::draw_text(const Rect& box, std::string_view text, unsigned format) {
    wxString s = to_wx(text);
    wxSize extent = measure(s);
    int x = box.left;
    if (format & DtRight)
        x = box.right - extent.x;
    else if (format & DtCenter)
        x = (box.left + box.right - extent.x) / 2;
    int y = box.top;
    if ((format & DtSingleLine) && (format & DtVCenter))
        y = (box.top + box.bottom - extent.y) / 2;
    else if ((format & DtSingleLine) && (format & DtBottom))
        y = box.bottom - extent.y;
    if (format & DtNoClip) {
        dc_.DrawText(s, x, y);
        return;
    }
    wxDCClipper clip(dc_, to_wx_rect(box));
    dc_.DrawText(s, x, y);
}

Size WxCanvas::text_extent(std::string_view text) {
    wxSize extent = measure(to_wx(text));
    return {extent.x, extent.y};
}

bool WxCanvas::is_visible(const Rect& rect) const {
    if (clip_ && !clip_->intersects(rect)) return false;
    if (!painting_) return true;
    wxRect device(dc_.LogicalToDeviceX(rect.left), dc_.LogicalToDeviceY(rect.top),
                  dc_.LogicalToDeviceXRel(rect.width()), dc_.LogicalToDeviceYRel(rect.height()));
    return painting_->Contains(device) != wxOutRegion;
}

void WxCanvas::set_clip(std::optional<Rect> rect) {
    clip_ = rect;
    dc_.DestroyClippingRegion();
    if (rect) dc_.SetClippingRegion(to_wx_rect(*rect));
}

void WxCanvas::set_blend(BlendMode mode) {
    blend_ = mode;
}

void WxCanvas::set_origin(Point origin) {
    origin_ = origin;
    // Logical units: on a scaled printer canvas the origin is in printer pixels.
    dc_.SetLogicalOrigin(-origin.x, -origin.y);
}

Colorref WxCanvas::system_color(SystemColor which) const {
    switch (which) {
    case SystemColor::Window:
        return from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    case SystemColor::WindowText:
        return from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    case SystemColor::Highlight:
        return from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    case SystemColor::HighlightText:
        return from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    }
    return 0;
}

} // namespace platform::ui
