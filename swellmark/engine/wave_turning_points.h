#pragma once
// The wave method: turning points of the daily closes, alternately tops and bottoms, each
// confirmed once the close has moved away from the extreme by the wave rate, and the change
// rate, a move measured against the mean of its two prices.
#include "engine/swell_state.h"

#include <cstdint>

namespace swellmark {

// (a − b) × 200 / (a + b) in single precision: the difference first, then × 200, then ÷ the sum.
// NoValue for a zero sum (the callers pass positive prices). Inline: the scans take it every day.
inline float WaveChangeRate(float a, float b) {
    float sum = a + b;
    if (sum == 0) return NoValue;
    float difference = a - b;
    float scaled = difference * 200.0f;
    return scaled / sum;
}

// The factors of a wave rate r (a fraction): up u = (r + 2) / (2 − r), worked out in double and
// kept in single precision, down d = 1 / u. A move by u has the change rate 100 r.
struct WaveFactors {
    float up = 0;
    float down = 0;
};
WaveFactors wave_factors(float rate);

// The pass over DayClose from the first day at or after `start` whose close exceeds
// `start_threshold` (the advance stops at `end`) up to `end`, at the wave rate WaveRate, into
// `table`. Missing days (a close not above 0) take the day before's close and open in place.
// A full table records nothing further; the pass still fills missing days. Returns the start day
// used.
std::int16_t FindWaveTurningPoints(SwellState& state, const TurningPointTable& table, int start, int end,
                                   float start_threshold = 0);
// The same pass; without `fill_opens` a missing day takes only the close before it (a scan that
// loaded the closes alone).
std::int16_t find_wave_turning_points(SwellState& state, const TurningPointTable& table, int start, int end,
                                      float start_threshold, bool fill_opens);

// 1 when the first turning point is a top, else 0: with one turning point it is compared with
// the last loaded day's close, otherwise with the second. 0 without turning points.
std::int16_t FirstIsTop(const SwellState& state, const TurningPointTable& table);

// What the extreme day of the first turning point holds in the daily series.
enum class FirstExtreme { NoValue, Zero };

// Each day's change rate against the close at the extreme of the last turning point before it
// (days after the last one up to DayCount against the last); NoValue before the first extreme,
// on every day of storage beyond DayCount and everywhere when there is no turning point.
void BuildDailyChangeRates(const SwellState& state, const TurningPointTable& table, FirstExtreme first,
                           DayFloats& rates);

// Tops and bottoms alternate from the first turning point's kind: whether turning point k
// (1-based) is a top.
bool is_top(std::int16_t first_is_top, int k);
// The turning point whose extreme lies on `day` (its k), 0 when none does.
int turning_point_on(const TurningPointTable& table, int day);

// The change rate from turning point j − 1 to turning point j (j = 2..N).
float turning_point_rate(const TurningPointTable& table, int j);

} // namespace swellmark
