#pragma once
// A canvas that records what is drawn, for headless tests of layout and painting. Text is
// measured by a rule the test may replace (default: 7 pixels a byte, 13 high).
#include <platform/ui/canvas.h>

#include <functional>

namespace platform::ui {

class RecordingCanvas : public Canvas {
public:
    enum class Op {
        Font,
        Pen,
        Brush,
        TextColor,
        Background,
        Transparent,
        Line,
        Polyline,
        Polygon,
        Rectangle,
        FillRect,
        Text,
        Clip,
        Origin,
        MoveTo,
        LineTo,
        Blend,
        Ellipse
    };
    struct Call {
        Op op = Op::Text;
        Rect rect;                     // Rectangle, Ellipse, FillRect, Text (its box), Clip
        std::string text;              // Text; Font: the face
        unsigned format = 0;           // Text
        Colorref color = 0;            // the colour set, or for drawing calls the pen (Rectangle, Line) or text colour
                                       // Clip: width 0 when the restriction is removed; Blend: width the mode
        std::optional<Colorref> brush; // Rectangle, Ellipse, Polygon: the brush in use
        std::vector<Point> points;     // Line and LineTo (two), Polyline, Polygon; Origin and MoveTo (one)
        PenStyle style = PenStyle::Solid;
        int width = 0;                 // Pen: its width; Font: its height
        Size extent;                   // Text: as measured in the font in use
    };
    using Measure = std::function<Size(std::string_view text, const Font* font)>;

    RecordingCanvas();

    std::vector<Call> calls;
    Measure measure;
    // The area being drawn; everything when unset.
    std::optional<Rect> paint_area;

    // The Text calls, in order.
    std::vector<Call> texts() const;
    std::vector<Call> of(Op op) const;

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
    Call& record(Op op);

    std::optional<Font> font_;
    Colorref pen_color_ = 0;
    PenStyle pen_style_ = PenStyle::Solid;
    Point position_;
    std::optional<Colorref> brush_ = rgb(255, 255, 255);
    Colorref text_color_ = 0;
    std::optional<Rect> clip_;
    Point origin_;
};

} // namespace platform::ui
