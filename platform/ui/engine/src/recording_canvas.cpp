/*
 * Records drawing instead of showing it: each drawing or state-setting call appends one entry to
 * `calls`, in call order. Pen, brush, font and text colour are kept as current state, and drawing
 * calls copy the parts they use into their entry, so state must be set before the drawing it
 * should affect. Measuring and visibility queries answer from the same state but add no entry.
 */
#include <platform/ui/recording_canvas.h>

namespace platform::ui {

// The reference points into `calls`, so it must be filled in before the next record, which may
// move the entries.
RecordingCanvas::Call& RecordingCanvas::record(Op op) {
    calls.push_back(Call{});
    calls.back().op = op;
    return calls.back();
}

// The default measure ignores the font and counts 7 by 13 pixels a byte: "abc" is 21 wide, and a
// two-byte character 14.
RecordingCanvas::RecordingCanvas()
    : measure([](std::string_view text, const Font*) {
          return Size{static_cast<int>(text.size()) * 7, 13};
      }) {}

std::vector<RecordingCanvas::Call> RecordingCanvas::texts() const {
    return of(Op::Text);
}

std::vector<RecordingCanvas::Call> RecordingCanvas::of(Op op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

void RecordingCanvas::set_font(const Font* font) {
    // The font is copied, so later drawing does not depend on the caller's object; null clears it.
    font_ = font ? std::optional<Font>(*font) : std::nullopt;
    Call& call = record(Op::Font);
    call.text = font ? font->face : std::string();
    // The height and weight too, so that a check can measure later texts in the font.
    call.width = font ? font->height : 0;
    call.format = font ? static_cast<unsigned>(font->weight) : 0;
}

void RecordingCanvas::set_pen(PenStyle style, int width, Colorref color) {
    pen_color_ = color;
    pen_style_ = style;
    Call& c = record(Op::Pen);
    c.color = color;
    c.style = style;
    c.width = width;
}

void RecordingCanvas::set_brush(std::optional<Colorref> color) {
    brush_ = color;
    Call& c = record(Op::Brush);
    c.brush = color;
}

void RecordingCanvas::set_text_color(Colorref color) {
    text_color_ = color;
    Call& c = record(Op::TextColor);
    c.color = color;
}

void RecordingCanvas::set_background_color(Colorref color) {
    Call& c = record(Op::Background);
    c.color = color;
}

void RecordingCanvas::set_transparent_background(bool transparent) {
    Call& c = record(Op::Transparent);
    c.width = transparent ? 1 : 0;
}

void RecordingCanvas::line(Point from, Point to) {
    Call& c = record(Op::Line);
    c.color = pen_color_;
    c.points = {from, to};
}

void RecordingCanvas::move_to(Point to) {
    position_ = to;
    Call& c = record(Op::MoveTo);
    c.points = {to};
}

void RecordingCanvas::line_to(Point to) {
    Call& c = record(Op::LineTo);
    c.color = pen_color_;
    c.style = pen_style_;
    // The line starts where the last move or line ended, so `position_` may change only after
    // this. From (0,0), lines to (5,0) and (5,5) record the second as (5,0) to (5,5).
    c.points = {position_, to};
    position_ = to;
}

void RecordingCanvas::polyline(const std::vector<Point>& points) {
    Call& c = record(Op::Polyline);
    c.color = pen_color_;
    c.points = points;
}

void RecordingCanvas::polygon(const std::vector<Point>& points) {
    Call& c = record(Op::Polygon);
    c.color = pen_color_;
    c.brush = brush_;
    c.points = points;
}

void RecordingCanvas::rectangle(const Rect& rect) {
    Call& c = record(Op::Rectangle);
    c.rect = rect;
    c.color = pen_color_;
    c.style = pen_style_;
    c.brush = brush_;
}

void RecordingCanvas::fill_rect(const Rect& rect, Colorref color) {
    Call& c = record(Op::FillRect);
    c.rect = rect;
    c.color = color;
}

void RecordingCanvas::ellipse(const Rect& rect) {
    Call& c = record(Op::Ellipse);
    c.rect = rect;
    c.color = pen_color_;
    c.style = pen_style_;
    c.brush = brush_;
}

void RecordingCanvas::draw_text(const Rect& box, std::string_view text, unsigned format) {
    Call& c = record(Op::Text);
    c.rect = box;
    c.text = std::string(text);
    c.format = format;
    c.color = text_color_;
    // Measured now, with the font of this moment; a later font change leaves the entry as it is.
    c.extent = measure(text, font_ ? &*font_ : nullptr);
}

Size RecordingCanvas::text_extent(std::string_view text) {
    return measure(text, font_ ? &*font_ : nullptr);
}

bool RecordingCanvas::is_visible(const Rect& rect) const {
    // A limit that is not set excludes nothing; one that is set must intersect the rectangle.
    if (paint_area && !paint_area->intersects(rect)) return false;
    if (clip_ && !clip_->intersects(rect)) return false;
    return true;
}

void RecordingCanvas::set_clip(std::optional<Rect> rect) {
    clip_ = rect;
    Call& c = record(Op::Clip);
    c.rect = rect.value_or(Rect{});
    // The flag tells a removed clip from a clip to an empty rectangle, since both record the same
    // `rect`.
    c.width = rect ? 1 : 0;
}

void RecordingCanvas::set_blend(BlendMode mode) {
    Call& c = record(Op::Blend);
    c.width = static_cast<int>(mode);
}

void RecordingCanvas::set_origin(Point origin) {
    // Later calls still record their coordinates as passed, not shifted by the origin.
    origin_ = origin;
    Call& c = record(Op::Origin);
    c.points = {origin};
}

// Fixed colours keep recordings independent of the desktop's theme.
Colorref RecordingCanvas::system_color(SystemColor which) const {
    switch (which) {
    case SystemColor::Window:
        return rgb(255, 255, 255);
    case SystemColor::WindowText:
        return rgb(0, 0, 0);
    case SystemColor::Highlight:
        return rgb(0, 120, 215);
    case SystemColor::HighlightText:
        return rgb(255, 255, 255);
    }
    return 0;
}

} // namespace platform::ui
