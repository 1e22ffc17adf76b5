#pragma once
// What the day charts and histograms draw alike: texts placed by a corner or a centre, the
// month and year marks under a day axis, the label values of an axis, and the colours they share.
#include "engine/picture.h"
#include "engine/swell_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace swellmark {

inline constexpr Colorref GridColor = platform::ui::rgb(100, 100, 255);
inline constexpr Colorref Black = platform::ui::rgb(0, 0, 0);
inline constexpr Colorref Red = platform::ui::rgb(255, 0, 0);
inline constexpr Colorref Blue = platform::ui::rgb(0, 0, 255);
inline constexpr Colorref Yellow = platform::ui::rgb(255, 255, 0);

// Prints `text` with its top-left corner at (x, y), in `color` (the fore colour when none).
void print_at(Picture& picture, double x, double y, std::string_view text, std::optional<Colorref> color = {});
// With its right edge at `right`, its top at `top`.
void print_right_aligned(Picture& picture, double right, double top, std::string_view text,
                         std::optional<Colorref> color = {});
// Centred on x, its top at `top`.
void print_centred(Picture& picture, double x, double top, std::string_view text,
                   std::optional<Colorref> color = {});
// Axis and date labels placed as the three above, left out where they would cover a text already
// printed (Picture::print_label); true when printed.
bool label_at(Picture& picture, double x, double y, std::string_view text, std::optional<Colorref> color = {});
bool label_right_aligned(Picture& picture, double right, double top, std::string_view text,
                         std::optional<Colorref> color = {});
bool label_centred(Picture& picture, double x, double top, std::string_view text,
                   std::optional<Colorref> color = {});
// The top of a text vertically centred on y (its top half a text height above y).
double centred_top(Picture& picture, double y, std::string_view text);

// The year label of a month mark at day x: its left edge at x, its top at `year_top`, or lower
// where the month's label (taller in the installed face than the axis was drawn for) reaches
// below it, moved up where the picture ends sooner. A year belongs to the year row alone: where
// it would crowd a text (the day axis's caption, a month's label) it is left out (false), and the
// caller tries the year again under its next month.
bool label_year(Picture& picture, double x, double month_top, std::string_view month, double year_top,
                std::string_view year, std::optional<Colorref> color = {});

// Where the month and year marks of a day axis go: a line at each first day of a month from
// `line_bottom` to `line_top`, the month number centred under it with its top at `month_top`, the
// year (on a change of year, and always on the first day shown) from x = day with its top at
// `year_top`; a month or year label that would cover another text is left out, its line stays.
// `solid_until_first_year`: the lines are solid up to the first year printed and
// dotted after it (the wave charts); otherwise every line is dotted.
struct MonthMarks {
    double line_bottom = 0;
    double line_top = 0;
    double month_top = 0;
    double year_top = 0;
    bool solid_until_first_year = false;
};
// Marks days first..last; leaves the pen dotted.
void draw_month_marks(Picture& picture, const SwellState& state, int first, int last, const MonthMarks& marks);

// The values an axis labels: min + step, min + 2 step, ... up to max (the top one included when
// the steps reach it within 0.0001). Nothing for a step that is not positive.
std::vector<float> label_values(float min, float max, float step);
// Whether a label value is the top of its axis, where no grid line is drawn.
bool at_top(float max, float value);

// Blue when the day fell (open above close), yellow when unchanged, red when it rose.
Colorref candle_color(float open, float close);

// A vertical title printed one character a line from (x, tops[k]).
void print_characters(Picture& picture, double x, const std::vector<std::string>& characters,
                      const std::vector<double>& tops);

} // namespace swellmark
