/*
 * Turns the figures of charts and histograms into display text, with one pattern for each kind of
 * value. Both statistics functions pass their figures through texts_of, so a histogram and the
 * all-stock scan treat missing figures alike.
 */
#include "engine/read_out_texts.h"

#include "engine/basic_numbers.h"
#include "engine/number_text.h"
#include "engine/ole_date.h"

#include <algorithm>

namespace swellmark {

std::string value_text(float value, const char* pattern) {
    // Only the exact NoValue counts as missing; a number calculated from it would be printed like
    // a real one.
    return value == NoValue ? MissingText : format_number(value, pattern);
}

std::string price_text(float value) {
    return value_text(value, "#,###,###");
}

std::string volume_text(float value) {
    return value_text(value, "#,###,##0.0");
}

std::string average_text(float value) {
    return value_text(value, "#,###,###.0");
}

std::string deviation_text(float value) {
    // Tested before the scaling, after which the marker could no longer be recognised. A value of
    // 1.237 becomes Int(124.2), 124, and reads 1.24.
    if (value == NoValue) return MissingText;
    return format_number(Int(static_cast<double>(value * 100.0f) + 0.5) / 100, "##0.00");
}

std::string wave_rate_text(float value) {
    return value_text(value, "##,##0.00");
}

std::string stock_count_text(std::int16_t count) {
    return format_number(Val(FNNUM(count)), "#,###");
}

std::string stock_label(const SwellState& state) {
    return state.ChosenCode + " " + state.ChosenName;
}

DayReadout day_readout(const SwellState& state, int day) {
    // Keeps the array reads in range for whatever day is asked; 0 and below show element 0, which
    // lies before the first loaded day.
    int d = std::clamp(day, 0, LastStorageDay);
    return {date_text_yymmdd(state.DayDate[d]), price_text(state.DayOpen[d]),  price_text(state.DayHigh[d]),
            price_text(state.DayLow[d]),        price_text(state.DayClose[d]), volume_text(state.DayVolume[d])};
}

namespace {

StatisticsTexts texts_of(std::int32_t count, float mean, float deviation, float min, float max) {
    const char* pattern = "#,###,##0.00";
    StatisticsTexts t;
    t.count = format_number(count, "###,###");
    // Without rates, RateStatistics still holds its starting extremes and returns 0 for mean and
    // deviation; the count tests keep these from being shown as results.
    t.mean = count >= 1 ? format_number(mean, pattern) : MissingText;
    t.deviation = count >= 2 ? format_number(deviation, pattern) : MissingText;
    t.min = count >= 1 ? format_number(min, pattern) : MissingText;
    t.max = count >= 1 ? format_number(max, pattern) : MissingText;
    return t;
}

} // namespace

StatisticsTexts statistics_texts(const RateStatistics& s) {
    return texts_of(s.count, s.mean(), s.deviation(), s.min, s.max);
}

StatisticsTexts scan_statistics_texts(const SwellState& state) {
    return texts_of(state.ScanCount, state.ScanMean, state.ScanDeviation, state.ScanMin, state.ScanMax);
}

} // namespace swellmark
