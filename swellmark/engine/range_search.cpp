/*
 * Finds the smallest and largest values a chart is scaled to. The searches that may move the
 * window share one loop, search_range; it passes each day to the caller's lambda, which alone
 * decides what values of that day reach the Bounds. The window is changed in place, so after a
 * search the caller's window may be a later one than it passed in. FindVolumeMax and MNXMKR make a
 * single pass and move nothing.
 */
#include "engine/range_search.h"

#include <algorithm>

namespace swellmark {

namespace {

constexpr float Nothing = 1e9f;
constexpr int ChartDayLimit = 2560;

// Min starts above max, so the first value taken sets both. found() stays false until each of them
// has left its starting value.
struct Bounds {
    float min = Nothing;
    float max = -Nothing;
    void take(float v) {
        if (v < min) min = v;
        if (v > max) max = v;
    }
    bool found() const { return min < Nothing && max > -Nothing; }
};

template <class Scan>
ValueRange search_range(DayWindow& window, int screen_days, int day_count, int day_limit, Scan scan) {
    // Kept outside the loop: a window of nothing but 100 followed by one that reaches 120 gives
    // 100..120.
    Bounds b;
    int last_allowed = std::min({day_count, day_limit, LastStorageDay});
    for (;;) {
        for (int i = std::max<int>(window.first, 1); i <= std::min<int>(window.last, LastStorageDay); ++i)
            scan(i, b);
        if (b.found() && b.min != b.max) return {b.min, b.max};
        int first = window.first + screen_days;
        int last = first + screen_days - 1;
        // With screen_days below 1 the window would not advance and the loop would not end. With
        // 100-day screens, 2560 loaded days and limit 2560, 2401..2500 is the last window, since
        // 2501..2600 passes the limit.
        if (screen_days < 1 || last > last_allowed) {
            if (!b.found()) b.min = b.max = 0;
            return {b.min - 5, b.max + 5};
        }
        window = {static_cast<std::int16_t>(first), static_cast<std::int16_t>(last)};
    }
}

} // namespace

void FindRange(SwellState& state, const DayFloats& short_ma, const DayFloats& long_ma, DayWindow& window) {
    ValueRange r = search_range(window, state.ScreenDays, state.DayCount, ChartDayLimit, [&](int i, Bounds& b) {
        // Skips the whole day, so its moving averages do not count either.
        if (!(state.DayClose[i] > 0)) return;
        if (state.DayLow[i] < b.min) b.min = state.DayLow[i];
        if (state.DayHigh[i] > b.max) b.max = state.DayHigh[i];
        if (short_ma[i] > NoValue) b.take(short_ma[i]);
        if (long_ma[i] > NoValue) b.take(long_ma[i]);
    });
    state.ScaleMin = r.min;
    state.ScaleMax = r.max;
}

void FindVolumeMax(SwellState& state, const DayWindow& window) {
    state.ScaleMin = 0;
    state.ScaleMax = -Nothing;
    for (int i = std::max<int>(window.first, 1); i <= std::min<int>(window.last, LastStorageDay); ++i)
        if (state.DayVolume[i] > state.ScaleMax) state.ScaleMax = state.DayVolume[i];
}

ValueRange find_close_range(const SwellState& state, DayWindow& window) {
    return search_range(window, state.ScreenDays, state.DayCount, ChartDayLimit, [&](int i, Bounds& b) {
        if (state.DayClose[i] > 0) b.take(state.DayClose[i]);
    });
}

ValueRange FindDevRange(const SwellState& state, const DayFloats& short_dev, const DayFloats& long_dev,
                        DayWindow& window) {
    return search_range(window, state.ScreenDays, state.DayCount, ChartDayLimit, [&](int i, Bounds& b) {
        if (short_dev[i] > NoValue) b.take(short_dev[i]);
        if (long_dev[i] > NoValue) b.take(long_dev[i]);
    });
}

ValueRange find_rate_range(const SwellState& state, const DayFloats& rates, DayWindow& window) {
    return search_range(window, state.ScreenDays, state.DayCount, LastStorageDay, [&](int i, Bounds& b) {
        if (rates[i] > NoValue) b.take(rates[i]);
    });
}

ValueRange MNXMKR(const SwellState& state, const DayFloats& deviation) {
    Bounds b;
    for (int i = 1; i <= std::min<int>(state.DayCount, LastStorageDay); ++i)
        if (deviation[i] > NoValue) b.take(deviation[i]);
    // Without a value this is 1e9 and -1e9, min above max, and equal values come back unwidened;
    // the caller has to allow for both.
    return {b.min, b.max};
}

} // namespace swellmark
