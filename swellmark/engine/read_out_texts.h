#pragma once
// The read-out texts of the charts and histograms: a day's date, prices, volume, averages and
// rates, and the statistics of a histogram. "----" stands for a value that is not there.
#include "engine/rate_histogram.h"
#include "engine/swell_state.h"

#include <cstdint>
#include <string>

namespace swellmark {

inline constexpr const char* MissingText = "----";

// A value in a digit pattern, "----" for NoValue.
std::string value_text(float value, const char* pattern);
// Open, high, low, close: "#,###,###".
std::string price_text(float value);
// Volume: "#,###,##0.0".
std::string volume_text(float value);
// A moving average: "#,###,###.0".
std::string average_text(float value);
// A deviation rate rounded to hundredths (Int(v × 100 + 0.5) / 100): "##0.00".
std::string deviation_text(float value);
// The change rate against the last turning point: "##,##0.00".
std::string wave_rate_text(float value);

// A number of stocks as the picker's and the all-stock histogram's labels show it: FNNUM of the
// count in the pattern "#,###" (1234 "1,234", 0 "").
std::string stock_count_text(std::int16_t count);

// "code name": the stock above the read-out.
std::string stock_label(const SwellState& state);

struct DayReadout {
    std::string date; // "yy/mm/dd"
    std::string open, high, low, close, volume;
};
DayReadout day_readout(const SwellState& state, int day);

// A histogram's statistics: count "###,###", the others "#,###,##0.00". Without a rate every
// figure but the count reads "----"; with one rate the deviation does.
struct StatisticsTexts {
    std::string count, mean, deviation, min, max;
};
StatisticsTexts statistics_texts(const RateStatistics& statistics);
// The same from the all-stock scan's results in the public state.
StatisticsTexts scan_statistics_texts(const SwellState& state);

} // namespace swellmark
