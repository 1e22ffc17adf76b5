#pragma once
// Daily candlesticks on a logarithmic price axis (analysis 4): no averages, no volume pane.
#include "engine/day_chart.h"

namespace swellmark {

class LogCandleChart : public DayChart {
public:
    explicit LogCandleChart(SwellState& state);

    int scroll(int value, Picture& picture) override;
    bool mouse(UserPoint at) override;
    // Date, open, high, low, close and volume.
    std::vector<ReadoutField> readout_of(int day) const override;

    // The frame, month marks, the price grid at equal price steps and the titles.
    void AXISL1(Picture& picture);

private:
    double x_unit() const;
    double low() const;  // log10 PriceMin
    double high() const; // log10 PriceMax
    void draw_candles(Picture& picture);
};

} // namespace swellmark
