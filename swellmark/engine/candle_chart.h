#pragma once
// The daily candlestick chart with a short and a long moving average of the close over a volume
// pane (analysis 1), and what the deviation curves share with it: the two averages and the
// read-out of a day with them.
#include "engine/day_chart.h"

#include <memory>
#include <string>

namespace swellmark {

// The short and long moving averages with their deviation rates, computed once per opening:
// the long period first (kept), then the short one; MADays ends as the short period.
struct MovingAverages {
    DayFloats short_ma, short_dev, long_ma, long_dev;
};
std::unique_ptr<MovingAverages> compute_averages(SwellState& state);

// Date, open, high, low, close, volume, short average and deviation, long average and
// deviation, all in `color`.
std::vector<ReadoutField> average_readout(const SwellState& state, const MovingAverages& averages, int day,
                                          Colorref color);

// The legend of an average: prefix + S(period) + suffix.
std::string average_legend(const char* prefix, int period, const char* suffix);

class CandleChart : public DayChart {
public:
    explicit CandleChart(SwellState& state);

    // "水色折れ線： 25日移動平均線" and "緑色折れ線： 200日移動平均線".
    std::string short_legend() const;
    std::string long_legend() const;

    int scroll(int value, Picture& picture) override;
    bool mouse(UserPoint at) override;
    std::vector<ReadoutField> readout_of(int day) const override;

    const MovingAverages& averages() const { return *averages_; }

    // The drawing steps of one screen, in this order; scroll() runs them all.
    void draw_axes(Picture& picture);
    void draw_candles(Picture& picture);
    void draw_averages(Picture& picture);
    void draw_volume(Picture& picture);

private:
    double x_unit() const;
    void use_price_scale(Picture& picture);
    void use_volume_scale(Picture& picture);
    double volume_unit() const;

    std::unique_ptr<MovingAverages> averages_;
};

} // namespace swellmark
