#pragma once
// The deviation of the close from its short and long moving averages, in percent, as two curves
// over one screen of days (analysis 2).
#include "engine/axis_steps.h"
#include "engine/candle_chart.h"

namespace swellmark {

class DeviationChart : public DayChart {
public:
    explicit DeviationChart(SwellState& state);

    // "青色折れ線： 25日ＭＡからの乖離率曲線" and "赤色折れ線： 200日ＭＡからの乖離率曲線".
    std::string short_legend() const;
    std::string long_legend() const;

    int scroll(int value, Picture& picture) override;
    bool mouse(UserPoint at) override;
    std::vector<ReadoutField> readout_of(int day) const override;

    const MovingAverages& averages() const { return *averages_; }
    const DevSteps& axis() const { return axis_; }

private:
    double x_unit() const;
    void draw_axes(Picture& picture);
    void draw_curves(Picture& picture);

    std::unique_ptr<MovingAverages> averages_;
    DevSteps axis_;
};

} // namespace swellmark
