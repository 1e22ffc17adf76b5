/*
 * Turns the recorded calls of a canvas into facts a test can compare: which texts were drawn, in
 * which font and where, and which of them outgrow their box, crowd one another or lie partly over
 * a mark. The calls are replayed in order, so a text gets the font and origin in force when it was
 * drawn. The checks measure it again through the canvas's own measure function and place it by its
 * format flags. Text and mark rectangles both include the origin and can be compared directly. An
 * empty result means nothing was found.
 */
#include <testing/drawn_text.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace testing_support {

using platform::ui::RecordingCanvas;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

// The em of a font in pixels: a negative height is the character height, a positive one the line.
double em_of(const platform::ui::Font* font) {
    // No font, or a height of zero, counts as a 12 pixel em. A height of -12 gives 12, and a
    // height of 13 gives 13 * 12 / 13 = 12 as well.
    if (!font || font->height == 0) return 12;
    return font->height < 0 ? -font->height : font->height * 12.0 / 13.0;
}

// The lead byte ranges of code page 932: such a byte and the next form one character. Half-width
// kana, 0xA1 to 0xDF, lie between the ranges and stand alone.
bool is_lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The lines are views into text, which must outlive them. Without DtSingleLine, a text that ends
// in a line break yields an empty last line.
std::vector<std::string_view> lines_of(std::string_view text, unsigned format) {
    std::vector<std::string_view> lines;
    if (format & platform::ui::DtSingleLine) return {text};
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

// The width is that of the widest line, the height the sum of the line heights.
Size measure_text(const RecordingCanvas& canvas, const DrawnText& text) {
    Size size{0, 0};
    for (std::string_view line : lines_of(text.call.text, text.call.format)) {
        const Size s = canvas.measure(line, text.font ? &*text.font : nullptr);
        size.cx = std::max(size.cx, s.cx);
        size.cy += s.cy;
    }
    return size;
}

// Takes off spaces only; a text of nothing but spaces comes back empty.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string quoted(const DrawnText& text) {
    return "\"" + text.call.text + "\"";
}

} // namespace

// Adds up a width for each character of a code page 932 text. With a 12 pixel em, "309,000" is
// seven characters of 8 pixels: 56 wide and 13 high.
Size shown_face_measure(std::string_view text, const platform::ui::Font* font) {
    const double em = em_of(font);
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The trail byte is skipped along with its lead byte, or it would be measured as a
        // character of its own. A lead byte at the very end gets the narrow width.
        if (is_lead_byte(c) && i + 1 < text.size()) {
            width += em;
            ++i;
        } else if (c >= 0xA1 && c <= 0xDF) {
            width += em / 2; // half-width kana
        } else {
            width += em * 8 / 12;
        }
    }
    // Rounds part of a pixel up and leaves whole pixels alone: one letter at an em of 13 is 8.67
    // wide and becomes 9.
    return {static_cast<int>(width + 0.999), static_cast<int>(em * 13 / 12 + 0.999)};
}

std::vector<DrawnText> drawn_texts(const RecordingCanvas& canvas) {
    std::vector<DrawnText> texts;
    std::optional<platform::ui::Font> font;
    platform::ui::Point origin;
    for (const RecordingCanvas::Call& call : canvas.calls) {
        // A new origin replaces the earlier one; they do not add up.
        if (call.op == RecordingCanvas::Op::Origin && !call.points.empty()) origin = call.points.front();
        // A font call holds the face, the height (width) and the weight (format); no face and
        // no height: the device's default font.
        if (call.op == RecordingCanvas::Op::Font)
            font = call.text.empty() && call.width == 0
                       ? std::nullopt
                       : std::optional<platform::ui::Font>(
                             platform::ui::Font{call.text, call.width, static_cast<int>(call.format), false});
        else if (call.op == RecordingCanvas::Op::Text)
            texts.push_back({call, font, origin});
    }
    return texts;
}

// The result may reach outside the box: a centred text 16 wide in the empty box 60,50-60,50 gets
// left (60 + 60 - 16) / 2 = 52 and right 68.
Rect drawn_text_rect(const RecordingCanvas& canvas, const DrawnText& text) {
    const Size size = measure_text(canvas, text);
    const Rect& box = text.call.rect;
    const unsigned format = text.call.format;
    int left = box.left;
    if (format & platform::ui::DtCenter)
        left = (box.left + box.right - size.cx) / 2;
    else if (format & platform::ui::DtRight)
        left = box.right - size.cx;
    int top = box.top;
    if (format & platform::ui::DtVCenter)
        top = (box.top + box.bottom - size.cy) / 2;
    else if (format & platform::ui::DtBottom)
        top = box.bottom - size.cy;
    return {left + text.origin.x, top + text.origin.y, left + text.origin.x + size.cx, top + text.origin.y + size.cy};
}

std::vector<std::string> texts_beyond_their_boxes(const RecordingCanvas& canvas) {
    std::vector<std::string> cut;
    for (const DrawnText& text : drawn_texts(canvas)) {
        const RecordingCanvas::Call& call = text.call;
        if (call.text.empty()) continue;
        // A label placed at a point has no box to stay within.
        if ((call.format & platform::ui::DtNoClip) && call.rect.empty()) continue;
        const Size need = measure_text(canvas, text);
        // An exact fit passes. Only the sizes are compared, so neither alignment nor origin
        // matters here.
        if (need.cx > call.rect.width() || need.cy > call.rect.height()) {
            std::ostringstream line;
            line << quoted(text) << " needs " << need.cx << 'x' << need.cy << ", box " << call.rect.width() << 'x'
                 << call.rect.height();
            cut.push_back(line.str());
        }
    }
    return cut;
}

std::vector<std::string> overlapping_texts(const RecordingCanvas& canvas, const std::vector<DrawnText>& texts) {
    std::vector<Rect> rects;
    std::vector<int> blanks;
    for (const auto& text : texts) {
        rects.push_back(drawn_text_rect(canvas, text));
        // At least 1, so that texts whose edges just touch are still reported.
        blanks.push_back(std::max(1, canvas.measure(" ", text.font ? &*text.font : nullptr).cx));
    }
    std::vector<std::string> overlaps;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i].call.text.empty() || texts[j].call.text.empty()) continue;
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            const bool share_rows = a.top < b.bottom && b.top < a.bottom;
            const int gap = std::min(blanks[i], blanks[j]);
            // Side by side, the smaller blank is the least distance: with 8, a text ending at 40
            // collides with one starting at 42 and not with one starting at 48.
            if (share_rows && a.left < b.right + gap && b.left < a.right + gap)
                overlaps.push_back(quoted(texts[i]) + " over " + quoted(texts[j]));
        }
    return overlaps;
}

std::vector<Rect> drawn_marks(const RecordingCanvas& canvas) {
    std::vector<Rect> marks;
    platform::ui::Point origin;
    const auto moved = [&origin](Rect r) {
        return Rect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    };
    for (const RecordingCanvas::Call& call : canvas.calls) {
        switch (call.op) {
        case RecordingCanvas::Op::Origin:
            if (!call.points.empty()) origin = call.points.front();
            break;
        case RecordingCanvas::Op::Polygon: {
            if (call.points.empty()) break;
            // Right and bottom lie one past the last point: 150,50, 155,45 and 160,50 give the box
            // 150,45-161,51.
            Rect box{call.points[0].x, call.points[0].y, call.points[0].x + 1, call.points[0].y + 1};
            for (const auto& p : call.points) {
                box.left = std::min(box.left, p.x);
                box.top = std::min(box.top, p.y);
                box.right = std::max(box.right, p.x + 1);
                box.bottom = std::max(box.bottom, p.y + 1);
            }
            marks.push_back(moved(box));
            break;
        }
        case RecordingCanvas::Op::Rectangle:
            // A hollow rectangle is a frame, drawn as lines are: labels stand along it.
            if (call.brush) marks.push_back(moved(call.rect));
            break;
        case RecordingCanvas::Op::FillRect:
        case RecordingCanvas::Op::Ellipse:
            marks.push_back(moved(call.rect));
            break;
        default:
            break;
        }
    }
    return marks;
}

std::vector<std::string> texts_over_marks(const RecordingCanvas& canvas, const std::vector<DrawnText>& texts) {
    const std::vector<Rect> marks = drawn_marks(canvas);
    std::vector<std::string> over;
    for (const auto& text : texts) {
        if (trimmed(text.call.text).empty()) continue;
        const Rect r = drawn_text_rect(canvas, text);
        for (const Rect& m : marks) {
            if (m.empty() || !r.intersects(m)) continue;
            // A mark that holds the whole text is its background. The order of drawing plays no
            // part.
            const bool ground = m.left <= r.left && m.top <= r.top && r.right <= m.right && r.bottom <= m.bottom;
            if (ground) continue;
            std::ostringstream line;
            line << quoted(text) << " over a mark at " << m.left << ',' << m.top << '-' << m.right << ',' << m.bottom;
            over.push_back(line.str());
            // One line for a text is enough, naming the first mark it meets.
            break;
        }
    }
    return over;
}

} // namespace testing_support
