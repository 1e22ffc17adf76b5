/*
 * Turns a value range into a padded scale with a round grid step, then maps values to pixel rows
 * and lists grid values from that scale. A step of 0 marks a scale without a grid, for which
 * grid_values returns an empty list.
 */
#include "engine/chart_scale.h"

#include <algorithm>
#include <cmath>

namespace corspr {

ChartScale make_chart_scale(double minimum, double maximum) {
    // The negated test also catches NaN, which becomes 0 ... 0 too.
    if (!(minimum <= maximum)) minimum = maximum = 0;
    ChartScale s;
    double d = (maximum - minimum) * 0.03125;
    if (-0.001 < d && d < 0.001) d = 1;
    // A zero minimum stays the bottom edge, so 0 ... 0 becomes 0 ... 1.
    if (minimum != 0) minimum -= d;
    maximum += d;
    s.minimum = minimum;
    s.maximum = maximum;
    const double raw = (maximum - minimum) * 0.3333333333333333;
    const double logarithm = std::log10(raw);
    if (!std::isfinite(logarithm)) {
        s.step = 0;
        return s;
    }
    const double p = std::pow(10.0, std::trunc(logarithm));
    const double quotient = std::trunc(raw / p);
    const int k = quotient < 0 ? 0 : quotient > 9 ? 9 : static_cast<int>(quotient);
    // For 100 ... 196, padded to 97 ... 199, raw is 34, p 10 and k 3, so the step is 20.
    static constexpr int factors[10] = {1, 1, 2, 2, 2, 5, 5, 5, 5, 5};
    s.step = factors[k] * p;
    return s;
}

void ratio_range(double ratio, double minimum, double maximum, double& low, double& high) {
    low = std::min(ratio * minimum, ratio * maximum);
    high = std::max(ratio * minimum, ratio * maximum);
}

int scale_y(const ChartScale& scale, double value, int plot_top, int plot_height) {
    const double y = (scale.maximum - value) * plot_height / (scale.maximum - scale.minimum);
    // Far outside the plot a value is clipped anyway: keep the conversion defined.
    if (std::isnan(y)) return plot_top;
    return plot_top + static_cast<int>(std::clamp(y, -1e9, 1e9));
}

std::vector<double> grid_values(const ChartScale& scale) {
    std::vector<double> values;
    if (!std::isfinite(scale.step) || !(scale.step > 0)) return values;
    double v = std::trunc(scale.minimum / scale.step) * scale.step;
    // trunc rounds toward zero, so a positive minimum can start too low: 97 with step 20 gives 80,
    // moved up to 100.
    if (v < scale.minimum) v += scale.step;
    // A step lost in the magnitude of the values would never advance.
    for (; v < scale.maximum && v + scale.step > v; v += scale.step)
        values.push_back(v);
    return values;
}

} // namespace corspr
