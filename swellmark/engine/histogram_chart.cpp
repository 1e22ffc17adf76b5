/*
 * Builds and draws a histogram of rates: one stock's deviation from its average, one stock's wave
 * changes, or the wave scan over all stocks. Each factory returns a chart holding its own bins,
 * axis and statistics, or just a refusal, so draw() needs nothing from the state. The one-stock
 * factories compute a series and pass it to count(), while all_stocks() copies the bins a scan has
 * left in the state.
 */
#include "engine/histogram_chart.h"

#include "engine/basic_numbers.h"
#include "engine/chart_frame.h"
#include "engine/db_io.h"
#include "engine/moving_average.h"
#include "engine/number_text.h"
#include "engine/rate_histogram.h"
#include "engine/wave_turning_points.h"

#include <algorithm>
#include <memory>

namespace swellmark {

using platform::ui::PenStyle;

HistogramChart HistogramChart::deviation_rates(SwellState& state) {
    HistogramChart chart(Labels::Deviation, OneStockBinOffset);
    if (state.DayCount < state.MADays) {
        chart.refusal_ = ChartRefusal{"この銘柄のデータ数は移動日数" + S(static_cast<int>(state.MADays)) +
                                          "より少ないため計算できません",
                                      "計算不能"};
        return chart;
    }
    auto average = std::make_unique<DayFloats>(), deviation = std::make_unique<DayFloats>();
    ComputeMA(state, state.MADays, *average, *deviation);
    chart.count(*deviation, state.DayCount);
    return chart;
}

HistogramChart HistogramChart::wave_rates(SwellState& state) {
    HistogramChart chart(Labels::Wave, OneStockBinOffset);
    auto points = std::make_unique<WaveTurningPoints>();
    // Changes the loaded prices in place, so this runs once per load. It comes before the search
    // because an ex-rights drop would otherwise read as a price move: a rate of 0.5 on day 10
    // turns a close of 1000 on day 9 into 500.
    AdjustForExRights(state);
    FindWaveTurningPoints(state, points->table(), 1, state.DayCount, 0);
    if (points->N < 1) {
        chart.refusal_ = ChartRefusal{"この銘柄には" + S(state.WaveRatePercent) + "％波動率の天底がありません", ""};
        return chart;
    }
    auto rates = std::make_unique<DayFloats>();
    BuildDailyChangeRates(state, points->table(), FirstExtreme::NoValue, *rates);
    chart.count(*rates, state.DayCount);
    return chart;
}

void HistogramChart::count(const DayFloats& series, int day_count) {
    RateHistogram histogram(offset_);
    histogram.count_series(series, day_count);
    bins_ = histogram.bins();
    axis_ = histogram_count_axis(static_cast<float>(histogram.peak()));
    statistics_ = statistics_texts(histogram.statistics());
}

HistogramChart HistogramChart::all_stocks(SwellState& state) {
    HistogramChart chart(Labels::Wave, AllStockBinOffset);
    // Bins lie on both sides of the middle one, which stands for a rate of 0, hence twice the
    // offset plus one.
    chart.bins_.assign(state.ScanBins.begin(), state.ScanBins.begin() + 2 * AllStockBinOffset + 1);
    chart.axis_ = histogram_count_axis(static_cast<float>(state.ScanBinPeak));
    // The axis also goes back into the shared state, replacing whatever these fields held.
    state.PriceMin = chart.axis_.min;
    state.PriceMax = chart.axis_.max;
    state.PriceStep = chart.axis_.step;
    chart.statistics_ = scan_statistics_texts(state);
    return chart;
}

void HistogramChart::draw(Picture& picture) const {
    if (refusal_) return;
    const int last_bin = 2 * offset_;
    const double u = last_bin / 20.0, top = axis_.max, v = top / 20;
    picture.scale(-2 * u, top + v, last_bin + u, -2 * v);
    picture.clear();
    picture.set_draw_style(PenStyle::Solid);
    picture.box(-10, 0, last_bin + 10, top, Black);
    // The captions before the labels: a label that would cover one is left out.
    if (labels_ == Labels::Deviation)
        print_centred(picture, offset_, -v, "乖    離    率（％）");
    else
        print_centred(picture, last_bin / 2.0, -v, "ＴＷ　変　化　率（％）");
    print_at(picture, -u, top - 8 * v, "度");
    print_at(picture, -u, 8 * v, "数");

    for (int x = 0; x <= last_bin; x += 100) {
        picture.set_draw_style(PenStyle::Dot);
        picture.line(x, 0, x, top, GridColor);
        // Ten bins make one percent: with an offset of 500, bin 0 is -50 and bin 600 is 10.
        int percent = (x - offset_) / 10;
        if (labels_ == Labels::Deviation)
            label_at(picture, x - static_cast<double>(S(percent).size()) * u / 10, 0, format_number(percent, "#,##0"));
        else
            label_centred(picture, x, 0, S(percent));
    }
    picture.set_draw_style(PenStyle::Dot);
    for (float y : label_values(0, axis_.max, axis_.step)) {
        if (labels_ == Labels::Deviation) {
            std::string label = format_number(Int(y + 0.5f), "#,##0");
            label_right_aligned(picture, -u / 10, centred_top(picture, y, label), label);
            if (at_top(axis_.max, y)) break;
        } else {
            // The wave histograms mark the top of the count axis with neither label nor line.
            if (at_top(axis_.max, y)) break;
            std::string label = S(y);
            label_right_aligned(picture, -10 - u / 20, centred_top(picture, y, label), label);
        }
        picture.line(0, y, last_bin, y, GridColor);
    }
    picture.set_draw_style(PenStyle::Solid);
    picture.line(offset_, 0, offset_, top, Red);
    // The dotted verticals run up to the frame, so it is drawn again over them.
    if (labels_ == Labels::Deviation) picture.box(-10, 0, last_bin + 10, top, Black);

    // Drawn last, so the bars cover the grid and the middle bar covers the foot of the red line.
    // Empty bins are skipped and leave no mark on the baseline.
    for (int b = 0; b <= last_bin && b < static_cast<int>(bins_.size()); ++b)
        if (bins_[b] > 0) picture.line(b, 0, b, bins_[b]);
}

} // namespace swellmark
