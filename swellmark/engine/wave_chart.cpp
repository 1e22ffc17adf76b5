/*
 * Draws one screen of days as a close line with its turning points or as a change-rate curve.
 * Building a chart adjusts the loaded days in the shared state, finds the turning points and works
 * out the daily rates once. Every scroll that is not refused then picks a window, searches its
 * value range, rounds that to an axis and redraws. The mouse and the read-out use the window and
 * axis the last scroll left, so a scroll must come before them.
 */
#include "engine/wave_chart.h"

#include "engine/axis_labels.h"
#include "engine/basic_numbers.h"
#include "engine/chart_frame.h"
#include "engine/db_io.h"
#include "engine/number_text.h"
#include "engine/range_search.h"
#include "engine/read_out_texts.h"

#include <algorithm>

namespace swellmark {

using platform::ui::PenStyle;

namespace {

// A day is centred on its whole number, so the box needs half a day more on both sides: days
// 301..500 fill 300.5..500.5.
constexpr double HalfDay = 0.5;
constexpr const char* DayAxisTitle = "立  会  年  月  日";

} // namespace

// The order matters: the turning points are sought in adjusted closes, and that pass also fills
// missing closes in place, which FirstIsTop and the daily rates then read.
WaveDayChart::WaveDayChart(SwellState& state, int first, FirstExtreme first_extreme)
    : DayChart(state), points_(std::make_unique<WaveTurningPoints>()), rates_(std::make_unique<DayFloats>()) {
    AdjustForExRights(state);
    start_day_ = FindWaveTurningPoints(state, points_->table(), first, state.DayCount, 0);
    points_->first_is_top = FirstIsTop(state, points_->table());
    BuildDailyChangeRates(state, points_->table(), first_extreme, *rates_);
    text_color_ = Black;
}

// A ninth of the days shown, so margins and marks keep their proportion at any window length: 200
// days give about 22.2 days.
double WaveDayChart::x_unit() const {
    return (static_cast<double>(window_.last) - window_.first + 1) / 9;
}

// A ninth of the value range; 0 until set_axis has run, because both limits start at 0.
double WaveDayChart::y_unit() const {
    return (static_cast<double>(high_) - low_) / 9;
}

// Coordinates are days and chart values, so the caller sets the picture's scale first.
void WaveDayChart::draw_day_frame(Picture& picture, const std::function<void()>& side_caption) {
    const double first = window_.first, last = window_.last, uy = y_unit();
    picture.clear();
    picture.set_draw_style(PenStyle::Solid);
    picture.box(first - HalfDay, low_, last + HalfDay, high_, Black);
    print_centred(picture, (first + last) / 2, low_ - 0.55 * uy, DayAxisTitle, Black);
    side_caption();
    draw_month_marks(picture, state_, window_.first, window_.last, {low_, high_, low_, low_ - 0.3 * uy, true});
    picture.set_draw_style(PenStyle::Solid);
    picture.line(first, low_, first, high_, GridColor);
    picture.line(last, low_, last, high_, GridColor);
}

// A point above or below the value range is refused, and the date colour is then not set here.
bool WaveDayChart::mouse(UserPoint at) {
    if (!point_at(at, at.y >= low_ && at.y <= high_)) return false;
    // The date in the colour of a turning point whose extreme lies on the day.
    if (int k = turning_point_on(points_->table(), shown_day_); k > 0)
        text_color_ = is_top(points_->first_is_top, k) ? Red : Blue;
    return true;
}

std::vector<ReadoutField> WaveDayChart::readout_of(int day) const {
    DayReadout r = day_readout(state_, day);
    // The rates have entries 0..8193 only, so a day outside them is clamped before indexing; entry
    // 0 holds NoValue.
    int d = std::clamp(day, 0, LastStorageDay);
    return {{r.date, text_color_}, {r.open, Black},   {r.high, Black},
            {r.low, Black},        {r.close, Black},  {r.volume, Black},
            {wave_rate_text((*rates_)[d]), Black}};
}

void WaveDayChart::set_axis(ValueRange range) {
    low_ = range.min;
    high_ = range.max;
}

// The window ends at the last loaded day, but the value range stays 0..0 until the first scroll.
WaveChart::WaveChart(SwellState& state) : WaveDayChart(state, 1, FirstExtreme::NoValue) {
    window_ = window_at(state.DayCount, state.ScreenDays, state.DayCount);
}

int WaveChart::scroll(int value, Picture& picture) {
    window_ = window_at(value, state_.ScreenDays, state_.DayCount);
    // Taken before the range search, which may move the window past flat screens. The caller gets
    // back the day it asked for within the limits, while the read-out goes to the last day of the
    // window drawn.
    int shown_value = window_.last;
    ValueRange range = find_close_range(state_, window_);
    AxisSteps steps = compute_steps(range.min, range.max);
    set_axis({steps.min, steps.max});
    label_step_ = steps.step;
    text_color_ = Black;
    shown_day_ = window_.last;
    draw(picture);
    return shown_value;
}

void WaveChart::draw(Picture& picture) {
    const double first = window_.first, last = window_.last, ux = x_unit(), uy = y_unit();
    const double left = first - HalfDay - 0.7 * ux;
    picture.scale(left, high_ + 0.2 * uy, last + HalfDay + 0.3 * ux, low_ - 0.8 * uy);
    const WaveTurningPoints& p = *points_;
    // The radius and w are in days, h is in price: the two axes have different scales, so the arms
    // of the cross need a size for each.
    const double radius = ux / 30, w = ux / 30, h = uy / 20;
    auto visible = [this](int day) { return day >= window_.first && day <= window_.last; };
    // The circles are reserved inside the callback because draw_day_frame runs it after clearing
    // the picture and before placing the month marks.
    draw_day_frame(picture, [&] {
        print_at(picture, left, high_ - 3 * uy, "株", Black);
        print_at(picture, left, low_ + 3 * uy, "価", Black);
        // The circles at the extremes reach below the frame into the month row: its labels
        // keep clear of them.
        for (int k = 1; k <= p.N; ++k)
            if (visible(p.extreme_day[k])) picture.reserve_circle(p.extreme_day[k], p.value[k], radius);
    });
    picture.set_draw_style(PenStyle::Dot);
    for (float y : label_values(low_, high_, label_step_)) {
        label_right_aligned(picture, first - HalfDay - ux / 20, y + uy / 10, S(y), Black);
        // The top label is printed, but its grid line would fall on the edge of the box.
        if (at_top(high_, y)) break;
        picture.line(first - HalfDay, y, last + HalfDay, y, GridColor);
    }
    picture.set_draw_style(PenStyle::Solid);
    // The dotted lines end on the sides of the box, so it is drawn again over them.
    picture.box(first - HalfDay, low_, last + HalfDay, high_, Black);

    // The close line.
    bool started = false;
    for (int i = window_.first; i <= window_.last; ++i) {
        // Gaps after the first positive close are already filled, so the days skipped here lie
        // before it. The line therefore starts at the first day with a close, not at the window's
        // first day.
        if (!(state_.DayClose[i] > 0)) continue;
        if (started)
            picture.line_to(i, state_.DayClose[i], Black);
        else
            picture.move_to(i, state_.DayClose[i]);
        started = true;
    }

    // A circle at each extreme, a cross at the close of the day that confirmed it.
    for (int k = 1; k <= p.N; ++k) {
        Colorref color = is_top(p.first_is_top, k) ? Red : Blue;
        // The extreme and its confirmation are tested separately, since the window may hold only
        // one of them.
        if (visible(p.extreme_day[k])) picture.circle(p.extreme_day[k], p.value[k], radius, color);
        int j = p.confirm_day[k];
        if (visible(j)) {
            double close = state_.DayClose[j];
            picture.line(j - w, close - h, j + w, close + h, color);
            picture.line(j - w, close + h, j + w, close - h, color);
        }
    }
}

WaveRateChart::WaveRateChart(SwellState& state) : WaveDayChart(state, 1, FirstExtreme::Zero) {
    state.WaveFirstDay = static_cast<std::int16_t>(start_day_);
    state.WaveLastDay = state.DayCount;
    window_ = {state.WaveFirstDay, state.WaveLastDay};
    // Without a turning point every rate is NoValue; scroll then returns its value and leaves the
    // picture alone.
    if (points_->N < 1)
        refusal_ = ChartRefusal{"この銘柄にはＴＷ波動率" + S(state.WaveRatePercent) + "％の天底がありません", ""};
}

int WaveRateChart::scroll(int value, Picture& picture) {
    if (refusal_) return value;
    window_ = window_at(value, state_.ScreenDays, state_.DayCount);
    int shown_value = window_.last;
    ValueRange range = find_rate_range(state_, *rates_, window_);
    DevSteps steps = ComputeDevSteps(range.min, range.max);
    set_axis({steps.min, steps.max});
    label_step_ = steps.step;
    decimals_ = steps.decimals;
    // Stored after the search, so the state names the window really drawn, even when the search
    // moved it.
    state_.WaveFirstDay = window_.first;
    state_.WaveLastDay = window_.last;
    text_color_ = Black;
    shown_day_ = window_.last;
    draw(picture);
    return shown_value;
}

void WaveRateChart::draw(Picture& picture) {
    const double first = window_.first, last = window_.last, ux = x_unit(), uy = y_unit();
    picture.scale(first - HalfDay - 0.9 * ux, high_ + 0.2 * uy, last + HalfDay + 0.1 * ux, low_ - 0.8 * uy);
    draw_day_frame(picture, [&] {
        print_characters(picture, first - HalfDay - 0.6 * ux, {"Ｔ", "Ｗ", "波", "動", "率"},
                         {high_ - 3 * uy, high_ - 4 * uy, high_ - 5 * uy, high_ - 6 * uy, high_ - 7 * uy});
    });
    picture.set_draw_style(PenStyle::Dot);
    for (float y : label_values(low_, high_, label_step_)) {
        std::string label = FormatDevLabel(y, decimals_);
        label_right_aligned(picture, first - HalfDay - ux / 20, centred_top(picture, y, label), label, Black);
        if (at_top(high_, y)) break;
        picture.line(first - HalfDay, y, last + HalfDay, y, GridColor);
    }
    picture.set_draw_style(PenStyle::Solid);
    picture.box(first - HalfDay, low_, last + HalfDay, high_, Black);
    picture.line(first - HalfDay, 0, last + HalfDay, 0, Black);

    // One piece a turning point, from 0 at its extreme to the next extreme; pieces never join.
    const WaveTurningPoints& p = *points_;
    for (int k = 1; k <= p.N; ++k) {
        int from = p.extreme_day[k];
        // The last turning point has no successor, so its piece runs to the last loaded day.
        int to = k < p.N ? p.extreme_day[k + 1] : state_.DayCount;
        bool started = false;
        for (int day = std::max<int>(from, window_.first); day <= std::min<int>(to, window_.last); ++day) {
            float rate = (*rates_)[day];
            if (!started) {
                // An extreme's day stores the rate against the turning point before it. With
                // extremes of 100 and then 120, the first piece ends at 20 × 200 / 220 = 18.18 and
                // the next starts at 0 on that same day. A piece cut by the window's left edge
                // starts at its stored rate.
                picture.move_to(day, day == from ? 0.0f : rate);
                started = true;
            } else {
                picture.line_to(day, rate, Black);
            }
        }
    }
}

} // namespace swellmark
