#pragma once
// The histogram windows' picture and figures: the deviation rates of one stock from its moving
// average (analysis 3), the daily wave change rates of one stock (analysis 7) and the change
// rates between turning points of every stock the scan passed (analysis 8). Bins of 0.1 point,
// a count axis from 0, the zero line in red and the count, mean, deviation and extremes.
#include "engine/axis_steps.h"
#include "engine/day_chart.h"
#include "engine/read_out_texts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace swellmark {

class HistogramChart {
public:
    // Analysis 3: the deviation rates of period MADays over every loaded day. Refused when the
    // stock has fewer days than the period.
    static HistogramChart deviation_rates(SwellState& state);
    // Analysis 7: the daily change rates against the last turning point. Refused when the stock
    // has no turning point at the wave rate.
    static HistogramChart wave_rates(SwellState& state);
    // Analysis 8: the scan's results as the public state holds them (the axis into PriceMin,
    // PriceMax and PriceStep).
    static HistogramChart all_stocks(SwellState& state);

    const std::optional<ChartRefusal>& refusal() const { return refusal_; }
    void draw(Picture& picture) const;
    const StatisticsTexts& statistics() const { return statistics_; }

    const std::vector<std::int32_t>& bins() const { return bins_; }
    const AxisSteps& count_axis() const { return axis_; }

private:
    enum class Labels { Deviation, Wave };
    HistogramChart(Labels labels, int offset) : labels_(labels), offset_(offset) {}
    // Bins, count axis and figures of a one-stock series over days 1..DayCount.
    void count(const DayFloats& series, int day_count);

    Labels labels_;
    int offset_;
    std::optional<ChartRefusal> refusal_;
    std::vector<std::int32_t> bins_;
    AxisSteps axis_;
    StatisticsTexts statistics_;
};

} // namespace swellmark
