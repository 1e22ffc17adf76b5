#pragma once
// The moving average of the close and the deviation rate from it, with ex-rights days taken into
// account inside the average (the candlestick windows draw the prices as loaded).
#include "engine/swell_state.h"

namespace swellmark {

// Over days 1..DayCount with the period `period`: `average` and `deviation` (percent of the
// average) from the average's first full period on, NoValue before it (and everywhere when the
// period is not positive or longer than the loaded days). Fills gaps of DayClose in place with the
// day before's close. An ex-rights day scales the running sum to the new price level, and for
// the period that follows the close leaving the sum is scaled by the latest rate. A deviation
// against an average of 0 (a stock loaded without opening prices) is NoValue.
void ComputeMA(SwellState& state, int period, DayFloats& average, DayFloats& deviation);

} // namespace swellmark
