#pragma once
// The charts' drawing surface: a picture box with a user coordinate system set by a scale
// (left, top)-(right, bottom) over the host's pixel size, a fore colour used by lines and text,
// solid or dotted lines, a current point, boxes, circles and text printed at the current point.
// Draws through a Canvas, so the windows draw on the screen and tests on a recording canvas.
#include <platform/ui/canvas.h>
#include <platform/ui/drawn_labels.h>

#include <optional>
#include <string_view>
#include <vector>

namespace swellmark {

using platform::ui::Colorref;

struct UserPoint {
    double x = 0;
    double y = 0;
    bool operator==(const UserPoint&) const = default;
};

// A scale of user units over pixels; the last one set also converts mouse positions.
class PictureScale {
public:
    PictureScale() = default;
    PictureScale(double left, double top, double right, double bottom, platform::ui::Size pixels);

    platform::ui::Point to_pixels(UserPoint p) const;
    UserPoint to_user(platform::ui::Point pixel) const;
    // User units per pixel along each axis, with the sign of the scale.
    double x_per_pixel() const;
    double y_per_pixel() const;
    double left() const { return left_; }
    double top() const { return top_; }

private:
    double left_ = 0, top_ = 0, right_ = 1, bottom_ = 1;
    platform::ui::Size pixels_{1, 1};
};

class Picture {
public:
    // `pixels`: the size of the host's drawing area. Text in the face "ＭＳ Ｐゴシック" (mapped to an
    // installed Japanese Gothic), fore colour black, solid lines, the scale one unit a pixel.
    Picture(platform::ui::Canvas& canvas, platform::ui::Size pixels);

    void scale(double left, double top, double right, double bottom);
    const PictureScale& current_scale() const { return scale_; }
    // A mouse position in user units of the last scale set.
    UserPoint to_user(platform::ui::Point pixel) const { return scale_.to_user(pixel); }

    void set_back_color(Colorref color) { back_color_ = color; }
    void set_font(const platform::ui::Font& font);
    // Clears to the back colour; the current point goes to the scale's top-left corner.
    void clear();

    void set_fore_color(Colorref color) { fore_color_ = color; }
    Colorref fore_color() const { return fore_color_; }
    // Solid (PenStyle::Solid) or dotted (PenStyle::Dot) lines.
    void set_draw_style(platform::ui::PenStyle style) { draw_style_ = style; }

    void set_current(double x, double y) { current_ = {x, y}; }
    UserPoint current() const { return current_; }
    void move_to(double x, double y) { set_current(x, y); }
    // A line from the current point; the end becomes the current point.
    void line_to(double x, double y, std::optional<Colorref> color = {});
    void line(double x1, double y1, double x2, double y2, std::optional<Colorref> color = {});
    // The outline of the box between two corners.
    void box(double x1, double y1, double x2, double y2, std::optional<Colorref> color = {});
    // The box filled in the line colour.
    void filled_box(double x1, double y1, double x2, double y2, std::optional<Colorref> color = {});
    // A circle of `radius` in x units, drawn round (the same number of pixels both ways).
    void circle(double x, double y, double radius, std::optional<Colorref> color = {});
    // Where such a circle is going to be drawn: labels printed before it keep clear of it.
    void reserve_circle(double x, double y, double radius);
    // Text with its top-left corner at the current point, in the fore colour; the current point
    // then moves to the start of the next line. A text that would run past an edge of the
    // picture is moved in so that it shows whole.
    void print(std::string_view text);
    // An axis or date label: its trimmed text printed as print() would place it, but left out
    // (false) unless it keeps a blank's width from every text printed since the last clear(),
    // since labels written over or against each other read as neither ("9111 3").
    bool print_label(std::string_view text);
    // Whether a text with its top at y ends above the picture's bottom edge.
    bool fits_from(double y, std::string_view text);
    // Width and height of a text in user units, with the scale's sign (negative when y grows up).
    double text_width(std::string_view text);
    double text_height(std::string_view text);

private:
    void use_pen(std::optional<Colorref> color);
    platform::ui::Rect pixel_box(double x1, double y1, double x2, double y2) const;
    platform::ui::Rect circle_box(double x, double y, double radius) const;
    // Where a text at the current point is drawn: moved inside the picture.
    platform::ui::Rect text_box(std::string_view text);
    void draw_text_in(const platform::ui::Rect& box, std::string_view text);

    platform::ui::Canvas& canvas_;
    platform::ui::Size pixels_;
    PictureScale scale_;
    Colorref back_color_;
    Colorref fore_color_;
    platform::ui::PenStyle draw_style_ = platform::ui::PenStyle::Solid;
    UserPoint current_;
    platform::ui::DrawnLabels printed_; // the texts since the last clear(), in pixels
};

} // namespace swellmark
