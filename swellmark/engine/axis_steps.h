#pragma once
// Axis steps of the charts: a 1-2-5 minor step from the range, a label step of five minor steps,
// the range rounded out to them; the variants of the deviation, logarithmic and count axes.
#include "engine/range_search.h"
#include "engine/screen_window.h"
#include "engine/swell_state.h"

namespace swellmark {

struct AxisSteps {
    float min = 0;
    float max = 0;
    float minor = 0; // the 1-2-5 step
    float step = 0;  // the label step
};

// The 1-2-5 step of a raw step: 10^Int(log10 raw), doubled from 2 and times five from 5.
float one_two_five_step(float raw);

// A fortieth of the range to a 1-2-5 minor step, the label step five of them, the bottom down to a
// label step and the top up to a minor step: (812, 1043) gives 800..1045 with label step 25.
AxisSteps compute_steps(float min, float max);
// The same on ScaleMin and ScaleMax, into ScaleMin, ScaleMax and ScaleStep.
void ComputeSteps(SwellState& state);

// The candlestick chart's price axis (PriceMin, PriceMax, PriceStep): FindRange and the steps, a
// label step with a fraction doubled (2.5 -> 5). Moves `window` as FindRange does.
void set_price_axis(SwellState& state, const DayFloats& short_ma, const DayFloats& long_ma, DayWindow& window);
// Its volume axis (VolumeMin 0, VolumeMax, VolumeStep): the steps of 0..the largest volume, the
// label step five times the step; 0..10 with step 5 when the window has no volume.
void set_volume_axis(SwellState& state, const DayWindow& window);

// The deviation and change-rate axes: a twentieth of the range to the minor step, the top up to
// a label step, and the decimals the labels need.
struct DevSteps {
    float min = 0;
    float max = 0;
    float minor = 0;
    float step = 0;
    int decimals = 0;
};
DevSteps ComputeDevSteps(float min, float max);
// The decimals a label step needs (2.5 -> 1, 0.25 -> 2, 5 -> 0). The step is rounded to six
// significant digits first: a float step of 5 × 0.01 lies just below 0.05 and is still 2.
int label_decimals(float step);

// The logarithmic candlestick chart.
struct LogAxis {
    float low = 0;
    float high = 0;
    float step = 0;
};
// Lowest low and highest high of the days with a positive close; a low of 1 or less becomes 1,
// one below 50 goes down to tens. 1..1 for a window without a positive close.
LogAxis FindLogRange(const SwellState& state, const DayWindow& window);
// The price step by the range and the range rounded to it (never below 1, never flat).
LogAxis ComputeLogSteps(float low, float high);
// Both, into PriceMin, PriceMax and PriceStep.
void set_log_price_axis(SwellState& state, const DayWindow& window);

// The count axis of the histograms: 0 to the peak rounded up to a minor step, the label step a
// whole number of at least 1 (peak 3 -> 0..3 step 1; 57 -> 0..57 step 5). A peak of 0 (nothing
// counted) gives 0..1 step 1.
AxisSteps histogram_count_axis(float peak);
// The count axis of the over-reaction bar graph: the label step at least 1 and the top rounded up
// to a label step (57 -> 0..60 step 5); an empty range gives 0..1 step 1.
AxisSteps bar_graph_count_axis(float min, float max);

} // namespace swellmark
