/*
 * Counts rates into bins and keeps running statistics beside them. A rate beyond the outermost
 * bins is clamped for its bin only: with offset 1200, a rate of 150 lands in bin 2400 while the
 * maximum still reads 150.
 */
#include "engine/rate_histogram.h"

#include <algorithm>
#include <cmath>

namespace swellmark {

int rate_bin(float rate, int offset) {
    float limit = static_cast<float>(offset) / 10;
    if (rate < -limit) return 0;
    if (rate > limit) return 2 * offset;
    // The tenfold rate and the offset in single precision, the half added in double.
    float shifted = rate * 10.0f + static_cast<float>(offset);
    // With offset 1200 a rate of 1.23 gives 1212.8 and so bin 1212. After the limit checks above
    // the sum is not negative, so truncation rounds down.
    return static_cast<int>(std::trunc(static_cast<double>(shifted) + 0.5));
}

void RateStatistics::add(float rate) {
    ++count;
    sum += rate;
    sum_of_squares += rate * rate;
    if (rate < min) min = rate;
    if (rate > max) max = rate;
}

float RateStatistics::mean() const {
    return count > 0 ? sum / static_cast<float>(count) : 0;
}

float RateStatistics::deviation() const {
    if (count < 2) return 0;
    // Rates 1 and 3 give 10 - 16 / 2 = 2, and a deviation of about 1.41.
    float squares = sum_of_squares - sum * sum / static_cast<float>(count);
    return static_cast<float>(std::sqrt(std::max(0.0f, squares / static_cast<float>(count - 1))));
}

RateHistogram::RateHistogram(int offset) : offset_(offset), bins_(2 * offset + 1, 0) {}

void RateHistogram::add(float rate) {
    statistics_.add(rate);
    int b = rate_bin(rate, offset_);
    top_bin_ = std::max(top_bin_, b);
    peak_ = std::max(peak_, ++bins_[b]);
}

void RateHistogram::count_series(const DayFloats& series, int day_count) {
    for (int i = 1; i <= std::min(day_count, LastStorageDay); ++i)
        if (series[i] != NoValue) add(series[i]);
}

} // namespace swellmark
