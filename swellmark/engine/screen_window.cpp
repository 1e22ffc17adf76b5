/*
 * Places the chart's window of days and sets the limits of its scroll bar.
 */
#include "engine/screen_window.h"

#include <algorithm>

namespace swellmark {

DayWindow window_at(int value, int screen_days, int day_count) {
    screen_days = std::max(screen_days, 1);
    // With 60-day screens, value 50 of 200 days gives 1..60; with 30 days loaded it gives 1..30.
    int last = std::min(std::max(value, screen_days), day_count);
    int first = std::max(1, last - screen_days + 1);
    return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(last)};
}

ScrollRange scroll_range(int screen_days, int day_count) {
    return {screen_days > day_count ? day_count : screen_days, day_count, day_count};
}

} // namespace swellmark
