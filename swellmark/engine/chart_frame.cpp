/*
 * Places texts and axis marks on a picture whose y axis may grow upwards or downwards. The
 * right-aligned and centred variants turn their anchor into a left edge with the text's width and
 * pass it to print_at or label_at; the first prints regardless, the second reports whether the
 * label found room. draw_month_marks builds on the label functions and uses that answer to decide
 * whether a year is still owed.
 */
#include "engine/chart_frame.h"

#include "engine/number_text.h"
#include "engine/ole_date.h"

#include <algorithm>
#include <cmath>

namespace swellmark {

void print_at(Picture& picture, double x, double y, std::string_view text, std::optional<Colorref> color) {
    // The colour is saved and put back, so a caller's own fore colour survives a text printed in
    // another.
    Colorref fore = picture.fore_color();
    if (color) picture.set_fore_color(*color);
    picture.set_current(x, y);
    picture.print(text);
    picture.set_fore_color(fore);
}

void print_right_aligned(Picture& picture, double right, double top, std::string_view text,
                         std::optional<Colorref> color) {
    print_at(picture, right - picture.text_width(text), top, text, color);
}

void print_centred(Picture& picture, double x, double top, std::string_view text, std::optional<Colorref> color) {
    print_at(picture, x - picture.text_width(text) / 2, top, text, color);
}

bool label_at(Picture& picture, double x, double y, std::string_view text, std::optional<Colorref> color) {
    Colorref fore = picture.fore_color();
    if (color) picture.set_fore_color(*color);
    picture.set_current(x, y);
    // The answer is held back until the fore colour is restored, so a refused label leaves no
    // changed colour behind.
    bool printed = picture.print_label(text);
    picture.set_fore_color(fore);
    return printed;
}

bool label_right_aligned(Picture& picture, double right, double top, std::string_view text,
                         std::optional<Colorref> color) {
    return label_at(picture, right - picture.text_width(text), top, text, color);
}

bool label_centred(Picture& picture, double x, double top, std::string_view text, std::optional<Colorref> color) {
    return label_at(picture, x - picture.text_width(text) / 2, top, text, color);
}

// With y growing upwards, a height of -20 at y = 500 gives 510, which is above the centre as
// wanted.
double centred_top(Picture& picture, double y, std::string_view text) {
    // Text heights carry the scale's sign: negative where y grows upwards.
    return y - picture.text_height(text) / 2;
}

bool label_year(Picture& picture, double x, double month_top, std::string_view month, double year_top,
                std::string_view year, std::optional<Colorref> color) {
    // Text heights carry the scale's sign: downwards is the way the height points.
    double height = picture.text_height(month);
    double month_bottom = month_top + height;
    // Takes whichever top is lower on the picture. With y upwards, a month top of 0 and height of
    // -40 end at -40, so a year top of -25 gives way to -40.
    double top = height < 0 ? std::min(year_top, month_bottom) : std::max(year_top, month_bottom);
    // Where the picture ends above that row, the row moves up into it (the day axis's caption row).
    return label_at(picture, x, top, year, color);
}

void draw_month_marks(Picture& picture, const SwellState& state, int first, int last, const MonthMarks& marks) {
    using platform::ui::PenStyle;
    picture.set_draw_style(marks.solid_until_first_year ? PenStyle::Solid : PenStyle::Dot);
    // Zero matches no month or year, so the first day walked gets a mark even in mid-month.
    int last_month = 0, last_year = 0, year_shown = 0;
    for (int i = std::max(first, 1); i <= std::min(last, LastStorageDay); ++i) {
        CivilDate date = civil_date(state.DayDate[i]);
        if (date.month == last_month) continue;
        last_month = date.month;
        picture.line(i, marks.line_bottom, i, marks.line_top, GridColor);
        std::string month = S(date.month);
        if (date.year != last_year) {
            last_year = date.year;
            // The pen changes after this mark's line is drawn, and the first mark comes through
            // here, so a solid start covers just that first line.
            picture.set_draw_style(PenStyle::Dot);
        }
        // The year first: it marks its first month, whose own label gives way where the two
        // crowd each other. A year crowded out goes under the next month that has room.
        if (date.year != year_shown &&
            label_year(picture, i, marks.month_top, month, marks.year_top, S(date.year), Black))
            year_shown = date.year;
        label_centred(picture, i, marks.month_top, month, Black);
    }
    picture.set_draw_style(PenStyle::Dot);
}

std::vector<float> label_values(float min, float max, float step) {
    std::vector<float> values;
    // A zero step would never reach max and the loop would not end; the negated test refuses NaN
    // too.
    if (!(step > 0)) return values;
    for (int k = 1;; ++k) {
        // Multiplying from min avoids the rounding error that repeated addition would pile up.
        // From 0 to 10 in steps of 3 this gives 3, 6 and 9; min itself gets no label.
        float y = min + k * step;
        // A last step that rounding has put just above max still counts as the top.
        if (y > max && !at_top(max, y)) break;
        values.push_back(y);
        if (at_top(max, y)) break;
    }
    return values;
}

bool at_top(float max, float value) {
    return std::fabs(max - value) < 0.0001f;
}

Colorref candle_color(float open, float close) {
    if (open > close) return Blue;
    if (open == close) return Yellow;
    return Red;
}

void print_characters(Picture& picture, double x, const std::vector<std::string>& characters,
                      const std::vector<double>& tops) {
    // Stops at the shorter list, so a character without a top is not printed.
    for (std::size_t k = 0; k < characters.size() && k < tops.size(); ++k)
        print_at(picture, x, tops[k], characters[k], Black);
}

} // namespace swellmark
