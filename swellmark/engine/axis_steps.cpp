/*
 * Turns the range of a chart's values into axis ends and a label step. The linear axes divide the
 * range into a raw step, lower it to a 1-2-5 minor step and round the ends to steps; the
 * logarithmic axis chooses its step by thresholds instead. The price and volume axes both work in
 * ScaleMin, ScaleMax and ScaleStep, so a result is copied out before the next axis overwrites it.
 */
#include "engine/axis_steps.h"

#include "engine/basic_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace swellmark {

namespace {

// False for a flat, reversed, infinite or NaN range, whose raw step log10 in one_two_five_step
// could not take.
bool usable_range(float raw) {
    return raw > 0 && std::isfinite(raw);
}

// Up to a multiple of `step`, as the windows round the top of an axis.
float round_up(float value, float step) {
    // Adding 0.9999 rather than 1 leaves a value already on a multiple where it is: 1045 / 5 +
    // 0.9999 gives 209, not 210.
    return static_cast<float>(static_cast<double>(step) * Int(static_cast<double>(value / step) + 0.9999));
}

float round_down(float value, float step) {
    return Int(value / step) * step;
}

double six_significant_digits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.5e", value);
    return std::strtod(text, nullptr);
}

} // namespace

float one_two_five_step(float raw) {
    // The result lies between about raw / 2.5 and raw, so a fortieth of a range makes some 40 to
    // 100 minor steps. A raw step of 5.775 has p = 1 and m = 5.775, hence 5.
    float p = static_cast<float>(std::pow(10.0, std::floor(std::log10(static_cast<double>(raw)))));
    float m = raw / p;
    if (m >= 5)
        p = 5 * p;
    else if (m >= 2)
        p = 2 * p;
    return p;
}

AxisSteps compute_steps(float min, float max) {
    float raw = (max - min) / 40;
    if (!usable_range(raw)) return {Int(min), Int(min) + 1, 1, 1};
    AxisSteps a;
    a.minor = one_two_five_step(raw);
    a.step = 5 * a.minor;
    a.min = round_down(min, a.step);
    a.max = round_up(max, a.minor);
    return a;
}

void ComputeSteps(SwellState& state) {
    AxisSteps a = compute_steps(state.ScaleMin, state.ScaleMax);
    state.ScaleMin = a.min;
    state.ScaleMax = a.max;
    state.ScaleStep = a.step;
}

void set_price_axis(SwellState& state, const DayFloats& short_ma, const DayFloats& long_ma, DayWindow& window) {
    FindRange(state, short_ma, long_ma, window);
    ComputeSteps(state);
    state.PriceMin = state.ScaleMin;
    state.PriceMax = state.ScaleMax;
    state.PriceStep = state.ScaleStep;
    // Only PriceStep is doubled; the ends and ScaleStep keep to the undoubled step.
    if (state.PriceStep != Int(state.PriceStep)) state.PriceStep = 2 * state.PriceStep;
}

void set_volume_axis(SwellState& state, const DayWindow& window) {
    state.VolumeMin = 0;
    FindVolumeMax(state, window);
    if (state.ScaleMin != state.ScaleMax && state.ScaleMax > state.ScaleMin) {
        ComputeSteps(state);
        state.VolumeMax = state.ScaleMax;
        // For 0..1000 the raw step is 25, the minor step 20 and ScaleStep 100, so the labels stand
        // 500 apart.
        state.VolumeStep = 5 * state.ScaleStep;
    } else {
        state.VolumeMax = 10;
        state.VolumeStep = 5;
    }
}

int label_decimals(float step) {
    double s = six_significant_digits(step);
    int n = 0;
    double scale = 1;
    // Unrounded, a step a hair below 0.05 would give floor(4.9999997) = 4, almost 1 off, and the
    // count would run on to 6.
    while (n < 6 && std::fabs(std::floor(scale * s) - scale * s) >= 0.0001) {
        ++n;
        scale *= 10;
    }
    return n;
}

DevSteps ComputeDevSteps(float min, float max) {
    float raw = (max - min) / 20;
    if (!usable_range(raw)) return {Int(min), Int(min) + 1, 1, 1, 0};
    DevSteps d;
    d.minor = one_two_five_step(raw);
    d.step = 5 * d.minor;
    d.decimals = label_decimals(d.step);
    d.min = round_down(min, d.step);
    d.max = round_up(max, d.step);
    return d;
}

LogAxis FindLogRange(const SwellState& state, const DayWindow& window) {
    float low = 1e9f, high = -1e9f;
    for (int i = std::max<int>(window.first, 1); i <= std::min<int>(window.last, LastStorageDay); ++i) {
        if (!(state.DayClose[i] > 0)) continue;
        if (state.DayLow[i] < low) low = state.DayLow[i];
        if (state.DayHigh[i] > high) high = state.DayHigh[i];
    }
    if (high < low) return {1, 1, 0}; // no day to show: a flat axis from 1, never log10 of nothing
    if (low <= 1)
        low = 1;
    else if (low < 50)
        low = Int(low / 10) * 10;
    // A low between 1 and 10 has become 0 here; ComputeLogSteps lifts it to 1.
    return {low, high, 0};
}

LogAxis ComputeLogSteps(float low, float high) {
    float r = high - low;
    float step = 1;
    if (low >= 50) {
        static constexpr struct {
            float above;
            float step;
        } steps[] = {{10, 10},    {100, 20},     {300, 50},     {1000, 200},
                     {3000, 500}, {10000, 1000}, {30000, 5000}, {100000, 10000}};
        // The thresholds ascend and the last one passed wins: a range of 340 takes 50.
        for (const auto& s : steps)
            if (r > s.above) step = s.step;
        // The step exceeds low, so the bottom rounds to 0 and ends as 1, and the step is widened:
        // 60..2000 goes from 200 to 1000.
        if (Int(low / step) == 0) {
            double quarter_decade = 2.5 * std::pow(10.0, std::floor(std::log10(static_cast<double>(step))));
            step *= std::fabs(step - quarter_decade) < 0.0001 ? 2 : 5;
        }
    } else if (low >= 10) {
        step = 10;
    }
    LogAxis a{round_down(low, step), round_up(high, step), step};
    if (a.low == 0) a.low = 1;
    // The 1..1 of a window without a positive close becomes 1..2.
    if (a.low == a.high) a.high = a.high + 1;
    return a;
}

void set_log_price_axis(SwellState& state, const DayWindow& window) {
    LogAxis range = FindLogRange(state, window);
    LogAxis a = ComputeLogSteps(range.low, range.high);
    state.PriceMin = a.low;
    state.PriceMax = a.high;
    state.PriceStep = a.step;
}

AxisSteps histogram_count_axis(float peak) {
    float raw = peak / 40;
    if (!usable_range(raw)) return {0, 1, 1, 1};
    AxisSteps a;
    a.minor = one_two_five_step(raw);
    a.min = 0;
    a.max = round_up(peak, a.minor);
    // Peak 30 has a minor step of 0.5, so 2.5 is cut to 2; for peak 3, 0.25 is cut to 0 and raised
    // to 1 below.
    a.step = Fix(5 * a.minor);
    if (a.step == 0) a.step = 1;
    return a;
}

AxisSteps bar_graph_count_axis(float min, float max) {
    float raw = (max - min) / 40;
    if (!usable_range(raw)) return {0, 1, 1, 1};
    AxisSteps a;
    a.minor = one_two_five_step(raw);
    // A fraction above 1 stays, unlike in the histograms: a range of 30 keeps 2.5.
    a.step = std::max(5 * a.minor, 1.0f);
    a.min = round_down(min, a.step);
    a.max = round_up(max, a.step);
    return a;
}

} // namespace swellmark
