#pragma once
// The value ranges the charts are scaled to. A window whose values give no range (no value, or
// all equal) moves on screen by screen and goes on searching without forgetting what it found;
// the window moves only while its new last day stays within the loaded days (and, where the
// chart has that limit, within day 2560). When it can move no further the search ends on the
// last window searched with the range widened by 5 on both sides (−5..5 when nothing was found).
#include "engine/screen_window.h"
#include "engine/swell_state.h"

namespace swellmark {

struct ValueRange {
    float min = 0;
    float max = 0;
    bool operator==(const ValueRange&) const = default;
};

// The candlestick chart: lows and highs of the days with a positive close and the two moving
// averages where they have a value, into ScaleMin and ScaleMax. Moves `window` (limit 2560).
void FindRange(SwellState& state, const DayFloats& short_ma, const DayFloats& long_ma, DayWindow& window);
// ScaleMin 0 and ScaleMax the largest volume of the window (−10^9 for an empty window).
void FindVolumeMax(SwellState& state, const DayWindow& window);
// The wave chart: the positive closes alone (limit 2560).
ValueRange find_close_range(const SwellState& state, DayWindow& window);
// The deviation curves: both deviation series where they have a value (limit 2560).
ValueRange FindDevRange(const SwellState& state, const DayFloats& short_dev, const DayFloats& long_dev,
                        DayWindow& window);
// The change-rate curve: the daily rates where they have a value (no day limit but the loaded days).
ValueRange find_rate_range(const SwellState& state, const DayFloats& rates, DayWindow& window);
// The deviation histogram's search over days 1..DayCount, once (the histogram sets its own axes).
ValueRange MNXMKR(const SwellState& state, const DayFloats& deviation);

} // namespace swellmark
