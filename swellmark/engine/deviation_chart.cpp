/*
 * Draws a stock's deviation from its short and long averages as two curves, one screen of days at
 * a time. The averages are computed once, at construction, so the stock must already be loaded
 * into the shared state. Each scroll then picks the window of days, fits the value axis to it and
 * redraws; the mouse works on the window and axis the last scroll left.
 */
#include "engine/deviation_chart.h"

#include "engine/axis_labels.h"
#include "engine/basic_numbers.h"
#include "engine/chart_frame.h"
#include "engine/range_search.h"

namespace swellmark {

using platform::ui::PenStyle;

namespace {

constexpr double HalfSlot = 0.5;

// A polyline through the days that have a value, bridging the days that have none.
void draw_curve(Picture& picture, const DayFloats& series, const DayWindow& w, Colorref color) {
    bool started = false;
    for (int i = w.first; i <= w.last; ++i) {
        // The negated test passes over a NaN as well as values at or below NoValue.
        if (!(series[i] > NoValue)) continue;
        if (started)
            picture.line_to(i, series[i], color);
        else
            picture.move_to(i, series[i]);
        started = true;
    }
}

} // namespace

DeviationChart::DeviationChart(SwellState& state) : DayChart(state), averages_(compute_averages(state)) {
    window_ = window_at(state.DayCount, state.ScreenDays, state.DayCount);
    text_color_ = Black;
    shown_day_ = state.DayCount;
}

std::string DeviationChart::short_legend() const {
    return average_legend("青色折れ線：", state_.ShortMADays, "日ＭＡからの乖離率曲線");
}

std::string DeviationChart::long_legend() const {
    return average_legend("赤色折れ線：", state_.LongMADays, "日ＭＡからの乖離率曲線");
}

std::vector<ReadoutField> DeviationChart::readout_of(int day) const {
    return average_readout(state_, *averages_, day, text_color_);
}

// For days 1 to 200 this is 198 / 9 = 22 days, the unit of the side margins.
double DeviationChart::x_unit() const {
    // Two days narrower than the candlestick chart's.
    return (static_cast<double>(window_.last) - window_.first - 1) / 9;
}

int DeviationChart::scroll(int value, Picture& picture) {
    window_ = window_at(value, state_.ScreenDays, state_.DayCount);
    int shown_value = window_.last;
    // The range is taken over this window and both curves, so the axis can change from screen to
    // screen. It must be set before the drawing below, and mouse() reads it later.
    ValueRange range = FindDevRange(state_, averages_->short_dev, averages_->long_dev, window_);
    axis_ = ComputeDevSteps(range.min, range.max);
    text_color_ = Black;
    shown_day_ = window_.last;
    draw_axes(picture);
    draw_curves(picture);
    // The read-out stays red until the mouse points into the new chart.
    text_color_ = Red;
    return shown_value;
}

void DeviationChart::draw_axes(Picture& picture) {
    const double S = window_.first, E = window_.last, h = HalfSlot, u = x_unit();
    const double v = (static_cast<double>(axis_.max) - axis_.min) / 9;
    const double left = S - h - 0.7 * u;
    // The larger value comes first, so y grows upwards. An axis from -20 to 25 has v = 5 and a
    // scale from 26 down to -24, which leaves room below for the month marks and the caption.
    picture.scale(left, axis_.max + 0.2 * v, E + h + 0.3 * u, axis_.min - 0.8 * v);
    picture.clear();
    picture.set_draw_style(PenStyle::Solid);
    picture.box(S - h, axis_.min, E + h, axis_.max, Black);
    // The captions before the labels: a label that would cover one is left out.
    print_centred(picture, (S + E) / 2, axis_.min - 0.55 * v, "立  会  年  月  日", Black);
    print_characters(picture, left, {"乖", "離", "率"}, {axis_.max - 3 * v, axis_.max - 4.5 * v, axis_.min + 3 * v});
    draw_month_marks(picture, state_, window_.first, window_.last,
                     {axis_.min, axis_.max, axis_.min, axis_.min - 0.3 * v});
    picture.set_draw_style(PenStyle::Solid);
    picture.line(S, axis_.min, S, axis_.max, GridColor);
    picture.line(E, axis_.min, E, axis_.max, GridColor);

    picture.set_draw_style(PenStyle::Dot);
    // The zero line takes the colour the grid left: black after a label at the top, else the
    // grid's.
    Colorref last_color = GridColor;
    for (float y : label_values(axis_.min, axis_.max, axis_.step)) {
        std::string label = FormatDevLabel(y, axis_.decimals);
        label_right_aligned(picture, S - h - u / 20, centred_top(picture, y, label), label, Black);
        last_color = Black;
        // The frame already runs along the top, so that value gets a label but no grid line, and
        // last_color stays black for the zero line.
        if (at_top(axis_.max, y)) break;
        picture.line(S - h, y, E + h, y, GridColor);
        last_color = GridColor;
    }
    picture.set_draw_style(PenStyle::Solid);
    picture.line(S - h, 0, E + h, 0, last_color);
}

void DeviationChart::draw_curves(Picture& picture) {
    picture.set_draw_style(PenStyle::Solid);
    draw_curve(picture, averages_->short_dev, window_, Blue);
    // Drawn second, so red lies over blue where the curves meet.
    draw_curve(picture, averages_->long_dev, window_, Red);
}

bool DeviationChart::mouse(UserPoint at) {
    return point_at(at, at.y >= axis_.min && at.y <= axis_.max);
}

} // namespace swellmark
