#include <platform/ui/drawn_labels.h>

#include <algorithm>

namespace platform::ui {

namespace {

// Whether two rectangles come closer than `gap` across (side by side) while sharing rows, or
// overlap: labels of one row need a blank between them, labels stacked in a column only need
// not to touch.
bool too_close(const Rect& a, const Rect& b, int gap) {
    const bool share_rows = a.top < b.bottom && b.top < a.bottom;
    if (!share_rows) return false;
    return a.left < b.right + gap && b.left < a.right + gap;
}

} // namespace

std::string_view trimmed_label(std::string_view text) {
    // "　" (the full-width blank) is 0x81 0x40 in code page 932.
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x81 && text[1] == 0x40)
            text.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        else if (text.size() >= 2 && static_cast<unsigned char>(text[text.size() - 2]) == 0x81 && text.back() == 0x40 &&
                 // The 0x81 must be a lead byte, not the trail byte of the character before.
                 (text.size() == 2 || static_cast<unsigned char>(text[text.size() - 3]) < 0x81))
            text.remove_suffix(2);
        else
            break;
    }
    return text;
}

DrawnLabels::DrawnLabels(Canvas& canvas, std::optional<Rect> strip) : canvas_(canvas), strip_(strip) {}

void DrawnLabels::add_mark(const Rect& mark) {
    marks_.push_back(mark);
}

void DrawnLabels::reserve(const Rect& placed) {
    drawn_.push_back(placed);
}

void DrawnLabels::clear() {
    drawn_.clear();
    marks_.clear();
}

int DrawnLabels::blank() {
    return std::max(1, canvas_.text_extent(" ").cx);
}

Rect DrawnLabels::place(const Rect& box, std::string_view text, unsigned format) {
    const Size size = canvas_.text_extent(trimmed_label(text));
    int left = box.left;
    if (format & DtCenter)
        left = (box.left + box.right - size.cx) / 2;
    else if (format & DtRight)
        left = box.right - size.cx;
    int top = box.top;
    if (format & DtVCenter)
        top = (box.top + box.bottom - size.cy) / 2;
    else if (format & DtBottom)
        top = box.bottom - size.cy;
    return {left, top, left + size.cx, top + size.cy};
}

bool DrawnLabels::fits(const Rect& placed) {
    if (strip_ && (placed.left < strip_->left || placed.right > strip_->right || placed.top < strip_->top ||
                   placed.bottom > strip_->bottom))
        return false;
    const int gap = blank();
    const auto close = [&](const Rect& other) { return too_close(placed, other, gap); };
    return std::none_of(drawn_.begin(), drawn_.end(), close) && std::none_of(marks_.begin(), marks_.end(), close);
}

bool DrawnLabels::draw(const Rect& box, std::string_view text, unsigned format) {
    const std::string_view label = trimmed_label(text);
    if (label.empty()) return false;
    const Rect placed = place(box, label, format);
    if (!fits(placed)) return false;
    // A label outside the area being repainted still takes its room: the labels a part of the
    // window shows are those the whole window shows.
    if (canvas_.is_visible(placed)) canvas_.draw_text(placed, label, DtLeft | DtSingleLine | DtNoClip);
    drawn_.push_back(placed);
    return true;
}

} // namespace platform::ui
