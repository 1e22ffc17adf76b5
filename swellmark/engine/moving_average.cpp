/*
 * Derives each average from a running sum: the first full period is added up day by day, then each
 * later day adds its close and drops the oldest, so the cost per day does not grow with the
 * period. Gaps are filled in the shared DayClose itself, so later readers see the filled prices.
 */
#include "engine/moving_average.h"

#include <algorithm>

namespace swellmark {

namespace {

float deviation_rate(float close, float average) {
    if (average == 0) return NoValue;
    return (close - average) * 100.0f / average;
}

} // namespace

void ComputeMA(SwellState& state, int period, DayFloats& average, DayFloats& deviation) {
    DayFloats& close = state.DayClose;
    const DayFloats& ex_rights = state.DayExRights;
    int count = std::clamp<int>(state.DayCount, 0, LastStorageDay);
    average.fill(NoValue);
    deviation.fill(NoValue);

    int s = 1;
    while (s <= count && close[s] < 0)
        ++s;
    for (int k = s + 1; k <= count; ++k)
        if (close[k - 1] > 0 && close[k] == NoValue) close[k] = close[k - 1];
    if (period <= 0) return;

    // With s = 3 and a period of 5, the first average falls on day 7.
    int e = s + period - 1;
    float sum = 0;
    int countdown = 0;
    float rate = 1;
    for (int k = s; k <= std::min(e, count); ++k) {
        if (!(close[k] > 0)) close[k] = close[k - 1];
        if (ex_rights[k] > 0) {
            countdown = period;
            rate = ex_rights[k];
            sum *= rate;
        }
        if (countdown > 0) --countdown;
        sum += close[k];
    }
    if (e > count) return; // the period is longer than the loaded days
    average[e] = sum / static_cast<float>(period);
    deviation[e] = deviation_rate(close[e], average[e]);

    for (int k = e + 1; k <= count; ++k) {
        if (!(close[k] > 0)) close[k] = close[k - 1];
        if (ex_rights[k] > 0) {
            countdown = period;
            rate = ex_rights[k];
            sum *= rate;
        }
        // The closes already in the sum were scaled on the ex-rights day, so they must leave at
        // the same scale. Period 5, ex-rights on day 10: closes 5 to 9 leave scaled on days 10 to
        // 14.
        float leaving_scale = 1;
        if (countdown > 0) {
            leaving_scale = rate;
            --countdown;
        }
        sum = sum - leaving_scale * close[k - period] + close[k];
        average[k] = sum / static_cast<float>(period);
        deviation[k] = deviation_rate(close[k], average[k]);
    }
}

} // namespace swellmark
