#pragma once
// The value scale of a chart: the range padded by a thirty-second of its span and a grid step of
// 1, 2 or 5 times a power of ten, about a third of the padded range.
#include <vector>

namespace corspr {

struct ChartScale {
    double minimum = 0;
    double maximum = 1;
    // Not finite and positive: no grid is drawn.
    double step = 1;
};

// A minimum above the maximum (no trade in the period) counts as the range 0 ... 0.
ChartScale make_chart_scale(double minimum, double maximum);

// The lower and higher of ratio x minimum and ratio x maximum (a negative ratio turns them round).
void ratio_range(double ratio, double minimum, double maximum, double& low, double& high);

// y of a value: plot top + integer part of (maximum - v) x plot height / (maximum - minimum).
int scale_y(const ChartScale& scale, double value, int plot_top, int plot_height);

// The grid values: from the smallest multiple of the step not below the minimum, below the maximum.
std::vector<double> grid_values(const ChartScale& scale);

} // namespace corspr
