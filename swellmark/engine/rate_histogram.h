#pragma once
// Histograms of rates in percent: bins of 0.1 point around the bin of 0, the outermost bins
// taking everything beyond, and the count, mean, sample deviation and extremes of the rates.
#include "engine/swell_state.h"

#include <cstdint>
#include <vector>

namespace swellmark {

// The histograms of one stock count −120..120 % (bins 0..2400), the all-stock scan −150..150 %
// (bins 0..3000).
inline constexpr int OneStockBinOffset = 1200;
inline constexpr int AllStockBinOffset = 1500;

// Fix(10 r + offset + 0.5); bin 0 below −offset/10 %, bin 2 × offset above +offset/10 %.
int rate_bin(float rate, int offset);

// Running statistics in single precision, as the windows keep them.
struct RateStatistics {
    std::int32_t count = 0;
    float sum = 0;
    float sum_of_squares = 0;
    float min = 1e9f;
    float max = -1e9f;

    void add(float rate);
    // Meaningful from one rate on.
    float mean() const;
    // The sample standard deviation, meaningful from two rates on (never the root of a rounding
    // error below zero).
    float deviation() const;
};

class RateHistogram {
public:
    explicit RateHistogram(int offset);

    void add(float rate);
    // Every day 1..day_count of the series that has a value.
    void count_series(const DayFloats& series, int day_count);

    int offset() const { return offset_; }
    int last_bin() const { return 2 * offset_; }
    const std::vector<std::int32_t>& bins() const { return bins_; }
    // The highest bin that received a rate, and the largest bin count.
    int top_bin() const { return top_bin_; }
    std::int32_t peak() const { return peak_; }
    const RateStatistics& statistics() const { return statistics_; }

private:
    int offset_;
    std::vector<std::int32_t> bins_;
    int top_bin_ = 0;
    std::int32_t peak_ = 0;
    RateStatistics statistics_;
};

} // namespace swellmark
