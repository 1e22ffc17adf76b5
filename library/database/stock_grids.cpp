// Values at which a chart draws grid lines and labels on a price axis.
#include <ledra/stock.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

namespace ledra {
namespace {

constexpr double near = 0.000001;

// floor() as an int; values beyond int (or NaN from a degenerate range) are held at its edges.
int floor_int(double x) {
    if (std::isnan(x)) return 0;
    x = std::floor(x);
    if (x <= INT_MIN) return INT_MIN;
    if (x >= INT_MAX) return INT_MAX;
    return static_cast<int>(x);
}

// The nice values of a decade with the least line density at which each is used.
struct NiceValue {
    int value;
    int least_n;
};
constexpr NiceValue nice_values[] = {{10, 1}, {12, 8}, {15, 5}, {20, 3}, {25, 10},
                                     {30, 2}, {40, 9}, {50, 3}, {60, 7}, {80, 6}};
constexpr int nice_count = sizeof nice_values / sizeof nice_values[0];

} // namespace

float Stock::proportional_step(int n, float a, float b, bool whole) {
    if (n < 1) n = 1;
    const float r = std::fabs(b - a);
    if (r == 0) return 1;
    const float s = r / static_cast<float>(n);
    // The truncation of log10 s + 16, minus 16: the floor for any step a price axis can have.
    const int e = floor_int(std::trunc(std::log10(static_cast<double>(s)) + 16)) - 16;
    float p = static_cast<float>(std::pow(10.0, e));
    if (whole && p < 1) p = 1;
    const float w = s / p;
    if (w <= 1) return p;
    if (w <= 2) return p * 2;
    if (w <= 5) return p * 5;
    return p * 10;
}

int Stock::proportional_grids(float* values, int count, float lo, float hi, bool whole) {
    if (count <= 0) return 0;
    if (hi < lo) std::swap(lo, hi);
    values[0] = lo;
    if (count == 1) return 1;
    const float step = proportional_step(count - 1, lo, hi, whole);
    // The first value lies above lo. A step with no exact binary form (0.2) can leave
    // lo - fmod(lo, step) a rounding error short of a whole step below lo, hence the second try.
    // Rounding grows with the values (24 + 0.2 * 5 is 24.0000019): a value within a thousandth of
    // a step of lo or hi repeats it.
    const float close = step * 0.001f;
    float m = lo - std::fmod(lo, step);
    for (int i = 0; i < 2 && m - lo < close; ++i)
        m += step;
    int stored = 1;
    // At most count - 1 values, lo included.
    while (m < hi - close && stored < count - 1) {
        if (std::fabs(m) < near) m = 0;
        values[stored++] = m;
        m += step;
    }
    return stored;
}

int Stock::logarithmic_grids(float* values, int count, float lo, float hi, float scale, bool whole) {
    if (count <= 0) return 0;
    for (;;) {
        if (hi < lo) std::swap(lo, hi);
        if (hi <= 2 * lo || lo <= 0) return proportional_grids(values, count, scale * lo, scale * hi, whole);
        // Work in the decade [10, 100); scale brings the values back. Scaling by tens in float
        // lands a low such as 0.01 just short of 10 (9.9999991): within rounding it has arrived.
        const bool below = lo < 10 * (1 - near);
        if (below && !whole) {
            whole = hi >= 10;
        } else if (below && scale > 10) {
            // whole stays set
        } else if (lo >= 100 * (1 - near)) {
            lo /= 10;
            hi /= 10;
            scale *= 10;
            whole = true;
            continue;
        } else {
            break;
        }
        lo *= 10;
        hi *= 10;
        scale /= 10;
    }

    if (hi > 100) {
        // Split at 100: the lower part gets its share of the lines by its share of the range.
        int k = floor_int(std::log10(100.0 / lo) * count / std::log10(static_cast<double>(hi) / lo));
        k = std::min(k, count);
        int stored;
        if (k > 1) {
            stored = logarithmic_grids(values, k, lo, 100, scale, true);
        } else {
            values[0] = lo * scale;
            stored = k = 1;
        }
        // The upper part follows what the lower part wrote, so no value is left unset.
        return stored + logarithmic_grids(values + stored, count - k, 100, hi, scale, true);
    }

    values[0] = lo * scale;
    int stored = 1;
    // The number of lines one decade can carry.
    const int n = floor_int((count - 1) / std::log10(static_cast<double>(hi) / lo));
    for (int i = 0; i < nice_count && stored < n && stored < count; ++i) {
        const float v = static_cast<float>(nice_values[i].value);
        const float next = i + 1 < nice_count ? static_cast<float>(nice_values[i + 1].value) : 100.0f;
        if (v < lo || v >= hi || n < nice_values[i].least_n || (n == 3 && v == 30)) continue;
        // A nice value within rounding of the first would repeat it.
        if (v - lo <= near * v && stored == 1) continue;
        if (whole && scale < 1 && (v == 12 || v == 15)) continue;
        if (n / 10 < 2) {
            values[stored++] = v * scale;
            continue;
        }
        // Dense axes fill the span to the next nice value linearly.
        const int span = n / 10;
        if (span - 1 <= count - stored) {
            stored += proportional_grids(values + stored, span, v * scale, next * scale, true);
        } else {
            std::vector<float> part(static_cast<std::size_t>(span));
            const int made = proportional_grids(part.data(), span, v * scale, next * scale, true);
            for (int j = 0; j < made && stored < count; ++j)
                values[stored++] = part[static_cast<std::size_t>(j)];
        }
    }
    return stored;
}

} // namespace ledra
