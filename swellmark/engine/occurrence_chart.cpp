#include "engine/occurrence_chart.h"

#include "engine/axis_steps.h"
#include "engine/chart_frame.h"
#include "engine/number_text.h"
#include "engine/ole_date.h"

#include <algorithm>
#include <cmath>

namespace swellmark {

namespace {

using platform::ui::PenStyle;

// Half a day on each side of the first and last day.
constexpr double HalfDay = 0.5;

} // namespace

OccurrenceChart::OccurrenceChart(SwellState& state) : state_(state) {
    state_.ScreenDays = OccurrenceScreenDays;
    state_.DayCount = std::clamp<std::int16_t>(state_.ReferenceDayCount, 0, LastStorageDay);
    // Counts are never negative: an empty period keeps the axis at 0.
    std::int32_t largest = 0;
    for (int k = 1; k <= state_.DayCount; ++k)
        largest = std::max(largest, state_.ScanBins[k]);
    count_min_ = 0;
    count_max_ = static_cast<float>(largest);
    window_ = window_at(state_.DayCount, OccurrenceScreenDays, state_.DayCount);
    compute_steps();
}

ScrollRange OccurrenceChart::scroll_range() const {
    return swellmark::scroll_range(OccurrenceScreenDays, state_.DayCount);
}

int OccurrenceChart::scroll_to(int value) {
    window_ = window_at(value, OccurrenceScreenDays, state_.DayCount);
    compute_steps();
    return window_.last;
}

void OccurrenceChart::compute_steps() {
    AxisSteps a = bar_graph_count_axis(count_min_, count_max_);
    count_min_ = a.min;
    count_max_ = a.max;
    minor_ = a.minor;
    step_ = a.step;
}

void OccurrenceChart::draw(Picture& picture) {
    draw_axes(picture);
    draw_bars(picture);
}

void OccurrenceChart::draw_axes(Picture& picture) {
    const int first = window_.first, last = window_.last;
    const double u = (last - first + 1) / 9.0, v = (count_max_ - count_min_) / 9.0, h = HalfDay;
    const double bottom = count_min_, top = count_max_;
    picture.scale(first - h - 0.7 * u, top + 0.2 * v, last + h + 0.3 * u, bottom - 0.8 * v);
    picture.clear();
    picture.set_draw_style(PenStyle::Solid);
    picture.box(first - h, bottom, last + h, top, Black);

    // The captions before the labels: a label that would cover one is left out.
    picture.set_fore_color(Black);
    const char* const caption = "立  会  年  月  日";
    picture.set_current((first + last - picture.text_width(caption)) / 2, bottom - 0.55 * v);
    picture.print(caption);
    const double left = first - h - 0.7 * u;
    const struct {
        const char* text;
        double top;
    } vertical[] = {{"銘", top - 3 * v}, {"柄", (bottom + top) / 2}, {"数", bottom + 3 * v}};
    for (const auto& c : vertical) {
        picture.set_current(left, c.top);
        picture.print(c.text);
    }

    // A line and the month at each change of month, the year at each change of year.
    picture.set_fore_color(Black);
    int last_month = -1, year_shown = -1;
    for (int i = first; i <= last; ++i) {
        CivilDate date = civil_date(state_.DayDate[i]);
        if (date.month == last_month) continue;
        last_month = date.month;
        picture.line(i, bottom, i, top, GridColor);
        std::string month = S(date.month);
        // The year first: it marks its first month, whose own label gives way where the two
        // crowd each other. A year crowded out goes under the next month that has room.
        if (date.year != year_shown && label_year(picture, i, bottom, month, bottom - 0.3 * v, S(date.year)))
            year_shown = date.year;
        picture.set_current(i - picture.text_width(month) / 2, bottom);
        picture.print_label(month);
    }
    picture.line(first, bottom, first, top, GridColor);
    picture.line(last, bottom, last, top, GridColor);

    // Counts at each label step, a dotted line at each but the top.
    for (double y = count_min_ + step_; y <= count_max_ + step_ / 1000; y += step_) {
        std::string label = S(static_cast<float>(y));
        picture.set_current(first - h - u / 20 - picture.text_width(label), y + v / 10);
        picture.print_label(label);
        if (std::fabs(count_max_ - y) < 0.0001) break;
        picture.set_draw_style(PenStyle::Dot);
        picture.line(first - h, y, last + h, y, GridColor);
        picture.set_draw_style(PenStyle::Solid);
    }
    picture.box(first - h, bottom, last + h, top, Black);

}

void OccurrenceChart::draw_bars(Picture& picture) {
    for (int i = window_.first; i <= window_.last; ++i)
        if (state_.ScanBins[i] > 0) picture.line(i, 0, i, state_.ScanBins[i], Black);
}

} // namespace swellmark
