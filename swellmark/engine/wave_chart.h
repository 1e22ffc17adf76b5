#pragma once
// The wave windows over one screen of days: the closes with their turning points marked
// (analysis 5) and the daily change rate against the last turning point (analysis 6). Both find
// the turning points once when they open, after the ex-rights adjustment of the loaded days.
#include "engine/axis_steps.h"
#include "engine/day_chart.h"
#include "engine/wave_turning_points.h"

#include <functional>
#include <memory>

namespace swellmark {

class WaveDayChart : public DayChart {
public:
    bool mouse(UserPoint at) override;
    // Date (in the read-out colour: red on a top's extreme, blue on a bottom's), open, high, low,
    // close, volume and the change rate "##,##0.00".
    std::vector<ReadoutField> readout_of(int day) const override;

    const WaveTurningPoints& turning_points() const { return *points_; }
    const DayFloats& rates() const { return *rates_; }
    float low() const { return low_; }
    float high() const { return high_; }

protected:
    // Adjusts the loaded days, finds the turning points from `first` to DayCount and builds the
    // daily rates (`first_extreme` on the first turning point's extreme day); the start day used.
    WaveDayChart(SwellState& state, int first, FirstExtreme first_extreme);
    double x_unit() const;
    double y_unit() const;
    // The box, month and year marks and the lines at the first and last day.
    // Clears the picture and draws the box, the captions (the day axis's and the chart's own
    // `side_caption`, printed before any label so that a label never covers them) and the month marks.
    void draw_day_frame(Picture& picture, const std::function<void()>& side_caption);
    // Keeps the range on the label steps; the label step and decimals.
    void set_axis(ValueRange range);

    std::unique_ptr<WaveTurningPoints> points_;
    std::unique_ptr<DayFloats> rates_;
    int start_day_ = 1;
    float low_ = 0, high_ = 0;
    float label_step_ = 0;
    int decimals_ = 0;
};

class WaveChart : public WaveDayChart {
public:
    explicit WaveChart(SwellState& state);
    int scroll(int value, Picture& picture) override;

private:
    void draw(Picture& picture);
};

class WaveRateChart : public WaveDayChart {
public:
    explicit WaveRateChart(SwellState& state);
    int scroll(int value, Picture& picture) override;

private:
    void draw(Picture& picture);
};

} // namespace swellmark
