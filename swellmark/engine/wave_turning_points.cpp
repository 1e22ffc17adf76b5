#include "engine/wave_turning_points.h"

#include <algorithm>

namespace swellmark {

WaveFactors wave_factors(float rate) {
    float up = static_cast<float>((static_cast<double>(rate) + 2) / (2 - static_cast<double>(rate)));
    return {up, 1.0f / up};
}

namespace {

// The pass over close[start..end], written for speed: a leg runs in a loop of its own, and the
// rise and fall of a day are not branched on. The closes seen since the last confirmation always
// lie between the running low and high (each restarts at the confirmation day's close), so a new
// high is always a rise and a new low always a fall; a day whose close equals the day before's
// neither moves an extreme nor passes a confirmation test that needs a move. `open` may be null
// when nobody reads the opens.
void turning_point_pass(float* close, float* open, int start, int end, WaveFactors factors,
                        const TurningPointTable& table) {
    enum Direction { Undecided, Rising, Falling }; // Rising: the last turning point was a bottom
    const float up = factors.up, down = factors.down;
    float high = close[start], low = high, previous = high;
    int high_day = start, low_day = start;
    int n = 0;
    const int capacity = table.capacity;
    Direction direction = Undecided;
    // Records a turning point and restarts both extremes at day i; false when the table is full.
    auto confirm = [&](float value, int extreme, int i, float c) {
        if (n >= capacity) return false;
        ++n;
        table.value[n] = value;
        table.extreme_day[n] = static_cast<std::int16_t>(extreme);
        table.confirm_day[n] = static_cast<std::int16_t>(i);
        high = low = previous = c;
        high_day = low_day = i;
        return true;
    };
    // A missing day (a close not above 0) takes the day before's close and open.
    auto fill = [&](int i) {
        close[i] = close[i - 1];
        if (open) open[i] = open[i - 1];
    };
    // A day that turns nothing: the leg's extremes follow it without a branch.
    auto extend = [&](float c, int i) {
        const bool new_high = c > high, new_low = c < low;
        high = new_high ? c : high;
        high_day = new_high ? i : high_day;
        low = new_low ? c : low;
        low_day = new_low ? i : low_day;
        previous = c;
    };
    bool full = false;
    int i = start + 1;
    while (i <= end && !full) {
        switch (direction) {
        case Undecided:
            for (; i <= end; ++i) {
                const float c = close[i];
                if (!(c > 0)) {
                    fill(i);
                    continue;
                }
                if (c > high) {
                    if (c >= low * up) {
                        full = !confirm(low, low_day, i, c);
                        direction = Rising;
                        ++i;
                        break;
                    }
                    high = c;
                    high_day = i;
                } else if (c < low) {
                    if (c <= high * down) {
                        full = !confirm(high, high_day, i, c);
                        direction = Falling;
                        ++i;
                        break;
                    }
                    low = c;
                    low_day = i;
                }
                previous = c;
            }
            break;
        case Rising:
            for (; i <= end; ++i) {
                const float c = close[i];
                if (!(c > 0)) {
                    fill(i);
                    continue;
                }
                if ((c < previous) & (high >= c * up)) {
                    full = !confirm(high, high_day, i, c);
                    direction = Falling;
                    ++i;
                    break;
                }
                extend(c, i);
            }
            break;
        case Falling:
            for (; i <= end; ++i) {
                const float c = close[i];
                if (!(c > 0)) {
                    fill(i);
                    continue;
                }
                if ((c > previous) & (low <= c * down)) {
                    full = !confirm(low, low_day, i, c);
                    direction = Rising;
                    ++i;
                    break;
                }
                extend(c, i);
            }
            break;
        }
    }
    // A full table records nothing further; the missing days are still filled.
    for (; i <= end; ++i)
        if (!(close[i] > 0)) fill(i);
    *table.count = static_cast<std::int16_t>(n);
}

} // namespace

std::int16_t FindWaveTurningPoints(SwellState& state, const TurningPointTable& table, int start, int end,
                                   float start_threshold) {
    return find_wave_turning_points(state, table, start, end, start_threshold, true);
}

std::int16_t find_wave_turning_points(SwellState& state, const TurningPointTable& table, int start, int end,
                                      float start_threshold, bool fill_opens) {
    *table.count = 0;
    end = std::min(end, LastStorageDay);
    start = std::max(start, 1);
    while (start < end && !(state.DayClose[start] > start_threshold))
        ++start;
    turning_point_pass(state.DayClose.data(), fill_opens ? state.DayOpen.data() : nullptr, start, end,
                       wave_factors(state.WaveRate), table);
    return static_cast<std::int16_t>(start);
}

std::int16_t FirstIsTop(const SwellState& state, const TurningPointTable& table) {
    int n = *table.count;
    if (n == 0) return 0;
    float other = n == 1 ? state.DayClose[std::clamp<int>(state.DayCount, 0, LastStorageDay)] : table.value[2];
    return table.value[1] >= other ? 1 : 0;
}

void BuildDailyChangeRates(const SwellState& state, const TurningPointTable& table, FirstExtreme first,
                           DayFloats& rates) {
    rates.fill(NoValue);
    int n = *table.count;
    if (n == 0) return;
    int last_day = std::clamp<int>(state.DayCount, 0, LastStorageDay);
    if (first == FirstExtreme::Zero && table.extreme_day[1] <= last_day) rates[table.extreme_day[1]] = 0;
    for (int k = 1; k <= n; ++k) {
        int extreme = table.extreme_day[k];
        int to = k < n ? table.extreme_day[k + 1] : last_day;
        float base = state.DayClose[extreme];
        for (int day = extreme + 1; day <= std::min(to, last_day); ++day)
            rates[day] = WaveChangeRate(state.DayClose[day], base);
    }
}

bool is_top(std::int16_t first_is_top, int k) {
    return (first_is_top + k - 1) % 2 == 1;
}

int turning_point_on(const TurningPointTable& table, int day) {
    for (int k = 1; k <= *table.count; ++k)
        if (table.extreme_day[k] == day) return k;
    return 0;
}

float turning_point_rate(const TurningPointTable& table, int j) {
    return WaveChangeRate(table.value[j], table.value[j - 1]);
}

} // namespace swellmark
