#pragma once
// The one rule for text a view draws itself in a strip of labels (date axes, month and year
// rows, value and histogram scales, read-outs): a label is measured on its trimmed text in the
// font and on the canvas it is drawn with, and is drawn only where it keeps at least one blank's
// width from every label drawn before it in the strip and from the strip's marks (triangles,
// bars, blocks), and lies within the strip; a label that cannot is left out (the next one that
// can is drawn), never drawn over.
//
//   platform::ui::DrawnLabels row(dc, {left, bottom, right, bottom + textHeight});
//   row.add_mark(triangle);                      // a mark that shares the strip
//   for (...) row.draw(box, label, DtCenter);    // placed in its box as draw_text would place it
#include <platform/ui/canvas.h>

#include <optional>
#include <string_view>
#include <vector>

namespace platform::ui {

// The text without the blanks (ASCII and full-width) around it: what a label's room is measured on.
std::string_view trimmed_label(std::string_view text);

class DrawnLabels {
public:
    // Labels of the strip lie within `strip` (nothing: anywhere). The canvas's font must be the
    // labels' font when a label is drawn.
    explicit DrawnLabels(Canvas& canvas, std::optional<Rect> strip = std::nullopt);

    // A mark of the strip that labels keep a blank's width from.
    void add_mark(const Rect& mark);

    // Where the label's trimmed text would stand, placed in `box` by its alignment flags
    // (DtCenter, DtRight, DtVCenter, DtBottom) as draw_text places it.
    Rect place(const Rect& box, std::string_view text, unsigned format);
    // Whether a label standing at `placed` keeps its room: within the strip, a blank's width
    // from the labels drawn and from the marks.
    bool fits(const Rect& placed);
    // Draws the label's trimmed text where it stands when it fits (and takes its room, also where
    // the canvas is not being repainted); whether it fits.
    bool draw(const Rect& box, std::string_view text, unsigned format);
    // Takes the room of a text drawn otherwise (a caption) so that labels keep clear of it.
    void reserve(const Rect& placed);

    // Forgets the labels and marks: the strip is drawn afresh.
    void clear();

    // One blank's width in the canvas's font.
    int blank();
    const std::vector<Rect>& drawn() const { return drawn_; }

private:
    Canvas& canvas_;
    std::optional<Rect> strip_;
    std::vector<Rect> drawn_;
    std::vector<Rect> marks_;
};

} // namespace platform::ui
