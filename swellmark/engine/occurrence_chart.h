#pragma once
// The bar graph of the over-reaction scan by trading day: how many stocks had an over-reaction
// on each reference day (ScanBins 1..ReferenceDayCount), 300 days a screen along the dates of
// the reference stock, on a count axis fixed when the graph opens.
#include "engine/picture.h"
#include "engine/screen_window.h"
#include "engine/swell_state.h"

namespace swellmark {

inline constexpr int OccurrenceScreenDays = 300;

class OccurrenceChart {
public:
    // The graph opens on the last 300 reference days (all of them when there are fewer), the
    // count axis from 0 to the largest count of the whole period: ScreenDays becomes 300 and
    // DayCount ReferenceDayCount. The day arrays must hold the reference stock's dates.
    explicit OccurrenceChart(SwellState& state);

    // The scroll bar: minimum 300 (the day count when smaller), maximum and value the day count.
    ScrollRange scroll_range() const;
    // The window ending at the scroll value, within the days; the value to write back.
    int scroll_to(int value);
    DayWindow window() const { return window_; }
    float count_min() const { return count_min_; }
    float count_max() const { return count_max_; }
    float count_step() const { return step_; }

    // Axes, then bars, on a cleared picture.
    void draw(Picture& picture);

private:
    // The axis steps from the current range: the range a scroll starts from is the one the
    // open made, so the scale stays.
    void compute_steps();
    void draw_axes(Picture& picture);
    void draw_bars(Picture& picture);

    SwellState& state_;
    DayWindow window_;
    float count_min_ = 0, count_max_ = 0, minor_ = 0, step_ = 0;
};

} // namespace swellmark
