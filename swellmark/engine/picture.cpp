/*
 * Draws lines, boxes, circles and text on a Canvas from positions in user units, which the last
 * scale set converts to pixels. Drawing moves the current point, where line_to() and the text
 * methods go on. Printed texts and reserved circles are remembered in printed_ until clear(), and
 * print_label() leaves out a label that would crowd them. Set the scale before clear(), which puts
 * the current point at that scale's corner.
 */
#include "engine/picture.h"

#include <algorithm>
#include <cmath>

namespace swellmark {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

// Far outside any window, but a pixel position all the same.
int to_pixel(double v) {
    // The clamp comes before the rounding so that a far-off value still fits an int.
    return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6)));
}

platform::ui::Font picture_font() {
    return {"ＭＳ Ｐゴシック", -12};
}

} // namespace

// Equal edges are set 1 apart and a pixel size below 1 counts as 1, against divisions by zero in
// the conversions. Edges may run backwards, as when y grows upward.
PictureScale::PictureScale(double left, double top, double right, double bottom, Size pixels)
    : left_(left), top_(top), right_(right != left ? right : left + 1),
      bottom_(bottom != top ? bottom : top + 1), pixels_{std::max(pixels.cx, 1), std::max(pixels.cy, 1)} {}

double PictureScale::x_per_pixel() const {
    return (right_ - left_) / pixels_.cx;
}

double PictureScale::y_per_pixel() const {
    return (bottom_ - top_) / pixels_.cy;
}

// With top 100 and bottom 0 over 200 pixels, a pixel is -0.5 units, so y = 75 lands on (75 - 100)
// / -0.5 = 50.
Point PictureScale::to_pixels(UserPoint p) const {
    return {to_pixel((p.x - left_) / x_per_pixel()), to_pixel((p.y - top_) / y_per_pixel())};
}

UserPoint PictureScale::to_user(Point pixel) const {
    return {left_ + pixel.x * x_per_pixel(), top_ + pixel.y * y_per_pixel()};
}

Picture::Picture(platform::ui::Canvas& canvas, Size pixels)
    : canvas_(canvas), pixels_(pixels), scale_(0, 0, pixels.cx, pixels.cy, pixels),
      back_color_(platform::ui::rgb(192, 192, 192)), fore_color_(platform::ui::rgb(0, 0, 0)), printed_(canvas) {
    set_font(picture_font());
}

void Picture::set_font(const platform::ui::Font& font) {
    canvas_.set_font(&font);
}

// The current point keeps its user numbers, which mean another pixel under the new scale.
void Picture::scale(double left, double top, double right, double bottom) {
    scale_ = PictureScale(left, top, right, bottom, pixels_);
}

void Picture::clear() {
    canvas_.fill_rect({0, 0, pixels_.cx, pixels_.cy}, back_color_);
    current_ = {scale_.left(), scale_.top()};
    printed_.clear();
}

void Picture::use_pen(std::optional<Colorref> color) {
    canvas_.set_pen(draw_style_, 1, color.value_or(fore_color_));
}

// Minimum and maximum are taken in pixels, since a reversed scale swaps the corners even when the
// user values are in order.
Rect Picture::pixel_box(double x1, double y1, double x2, double y2) const {
    Point a = scale_.to_pixels({x1, y1}), b = scale_.to_pixels({x2, y2});
    // Both corners are inside the box.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

void Picture::line_to(double x, double y, std::optional<Colorref> color) {
    line(current_.x, current_.y, x, y, color);
}

void Picture::line(double x1, double y1, double x2, double y2, std::optional<Colorref> color) {
    use_pen(color);
    canvas_.line(scale_.to_pixels({x1, y1}), scale_.to_pixels({x2, y2}));
    current_ = {x2, y2};
}

void Picture::box(double x1, double y1, double x2, double y2, std::optional<Colorref> color) {
    use_pen(color);
    canvas_.set_brush(std::nullopt);
    canvas_.rectangle(pixel_box(x1, y1, x2, y2));
    current_ = {x2, y2};
}

void Picture::filled_box(double x1, double y1, double x2, double y2, std::optional<Colorref> color) {
    canvas_.fill_rect(pixel_box(x1, y1, x2, y2), color.value_or(fore_color_));
    current_ = {x2, y2};
}

// The x scale alone sets the pixel radius for both directions: radius 3 at 0.5 units a pixel gives
// 6. The absolute value serves a scale that runs right to left.
Rect Picture::circle_box(double x, double y, double radius) const {
    Point centre = scale_.to_pixels({x, y});
    int r = to_pixel(std::fabs(radius / scale_.x_per_pixel()));
    return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
}

void Picture::circle(double x, double y, double radius, std::optional<Colorref> color) {
    use_pen(color);
    canvas_.set_brush(std::nullopt);
    canvas_.ellipse(circle_box(x, y, radius));
    current_ = {x, y};
}

void Picture::reserve_circle(double x, double y, double radius) {
    // Shares circle_box() with circle(), so the two areas agree as long as the scale is not
    // changed in between.
    printed_.add_mark(circle_box(x, y, radius));
}

Rect Picture::text_box(std::string_view text) {
    Size extent = canvas_.text_extent(text);
    Point at = scale_.to_pixels(current_);
    // A text wider or taller than the picture keeps its left or top edge.
    at.x = std::max(std::min(at.x, pixels_.cx - extent.cx), 0);
    // The limit to 0 comes last and wins: in a picture 400 high, a text 20 high at 390 moves to
    // 380, while one 450 high first gets -50 and then 0.
    at.y = std::max(std::min(at.y, pixels_.cy - extent.cy), 0);
    return {at.x, at.y, at.x + extent.cx, at.y + extent.cy};
}

void Picture::draw_text_in(const Rect& box, std::string_view text) {
    canvas_.set_text_color(fore_color_);
    canvas_.set_transparent_background(true);
    canvas_.draw_text(box, text, platform::ui::DtLeft | platform::ui::DtSingleLine | platform::ui::DtNoClip);
    // Text from print() is reserved too, so later labels keep clear of it although print() itself
    // checks nothing.
    printed_.reserve(box);
    current_ = {scale_.left(), current_.y + box.height() * scale_.y_per_pixel()};
}

void Picture::print(std::string_view text) {
    draw_text_in(text_box(text), text);
}

bool Picture::print_label(std::string_view text) {
    // Placed as the whole text would be (callers align it with its blanks), measured and drawn
    // without the blanks around it.
    const std::string_view label = platform::ui::trimmed_label(text);
    if (label.empty()) return false;
    const Rect whole = text_box(text);
    // The label must be a view into `text`: the distance between their starts is the length of the
    // leading blanks, whose width shifts the box.
    const int lead = label.data() == text.data()
                         ? 0
                         : canvas_.text_extent(text.substr(0, static_cast<size_t>(label.data() - text.data()))).cx;
    const Size extent = canvas_.text_extent(label);
    Rect box{whole.left + lead, whole.top, whole.left + lead + extent.cx, whole.top + extent.cy};
    // When the text with its blanks is wider than the picture, the label can still end past the
    // right edge. One from 390 to 410 in a width of 400 moves to 380 to 400.
    if (box.right > pixels_.cx) {
        box.left -= box.right - pixels_.cx;
        box.right = pixels_.cx;
    }
    // A label left out is neither drawn nor reserved, and the current point stays where it was.
    if (!printed_.fits(box)) return false;
    draw_text_in(box, label);
    return true;
}

bool Picture::fits_from(double y, std::string_view text) {
    // Compared in pixels, so the direction of the y scale does not matter; a text ending exactly
    // on the picture's height still fits.
    return scale_.to_pixels({scale_.left(), y}).y + canvas_.text_extent(text).cy <= pixels_.cy;
}

double Picture::text_width(std::string_view text) {
    return canvas_.text_extent(text).cx * scale_.x_per_pixel();
}

double Picture::text_height(std::string_view text) {
    return canvas_.text_extent(text).cy * scale_.y_per_pixel();
}

} // namespace swellmark
