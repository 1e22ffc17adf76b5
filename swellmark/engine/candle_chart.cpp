/*
 * Draws one screen of daily candles, two averages and volume bars on a single picture by switching
 * between two coordinate scales. The averages are computed at construction and serve both the
 * curves and the read-out. scroll picks the window of days, derives both axes from it and then
 * runs the drawing steps; the scales are worked out from those axis limits, so the limits have to
 * be set first. The volume scale is the last one set, and the mouse test depends on that.
 */
#include "engine/candle_chart.h"

#include "engine/axis_steps.h"
#include "engine/basic_numbers.h"
#include "engine/chart_frame.h"
#include "engine/moving_average.h"
#include "engine/number_text.h"
#include "engine/read_out_texts.h"

#include <algorithm>
#include <cmath>

namespace swellmark {

using platform::ui::PenStyle;

namespace {

// Day i owns the slot from i - 0.5 to i + 0.5, so the first and last candles keep their full width
// inside the frame.
constexpr double HalfSlot = 0.5;
constexpr Colorref ShortAverageColor = platform::ui::rgb(0, 255, 150);
constexpr Colorref LongAverageColor = platform::ui::rgb(0, 255, 0);
constexpr Colorref VolumeColor = platform::ui::rgb(50, 0, 50);

// A polyline over the days that restarts at every ex-rights day, so that an average is never
// joined across a change of price level.
void draw_average(Picture& picture, const SwellState& state, const DayFloats& average, const DayWindow& w,
                  Colorref color) {
    bool started = false;
    for (int i = w.first; i <= w.last; ++i) {
        // Days before the first valid average draw nothing, and the first valid one just moves the
        // pen. A later day holding NoValue gets no segment, which keeps the marker value from
        // being plotted as a price.
        if (state.DayExRights[i] != 0 || !started) {
            if (average[i] != NoValue) {
                picture.move_to(i, average[i]);
                started = true;
            }
        } else if (average[i] != NoValue) {
            picture.line_to(i, average[i], color);
        }
    }
}

} // namespace

std::unique_ptr<MovingAverages> compute_averages(SwellState& state) {
    auto averages = std::make_unique<MovingAverages>();
    state.MADays = state.LongMADays;
    // The long period is worked out in the short arrays and copied from there; the second
    // ComputeMA then overwrites them. Swapping the two runs would exchange the results and leave
    // MADays at the long period.
    ComputeMA(state, state.MADays, averages->short_ma, averages->short_dev);
    averages->long_ma = averages->short_ma;
    averages->long_dev = averages->short_dev;
    state.MADays = state.ShortMADays;
    ComputeMA(state, state.MADays, averages->short_ma, averages->short_dev);
    return averages;
}

std::vector<ReadoutField> average_readout(const SwellState& state, const MovingAverages& averages, int day,
                                          Colorref color) {
    DayReadout r = day_readout(state, day);
    // The averages are indexed directly below, so a day outside the storage is brought to its
    // nearest end first.
    int d = std::clamp(day, 0, LastStorageDay);
    std::vector<std::string> texts = {r.date,
                                      r.open,
                                      r.high,
                                      r.low,
                                      r.close,
                                      r.volume,
                                      average_text(averages.short_ma[d]),
                                      deviation_text(averages.short_dev[d]),
                                      average_text(averages.long_ma[d]),
                                      deviation_text(averages.long_dev[d])};
    std::vector<ReadoutField> fields;
    for (std::string& text : texts)
        fields.push_back({std::move(text), color});
    return fields;
}

std::string average_legend(const char* prefix, int period, const char* suffix) {
    return std::string(prefix) + S(period) + suffix;
}

CandleChart::CandleChart(SwellState& state) : DayChart(state), averages_(compute_averages(state)) {
    // Asking for DayCount as the value opens the chart on the latest days.
    window_ = window_at(state.DayCount, state.ScreenDays, state.DayCount);
    // The volume bars and their base line start at 0, so the axis has to begin there as well.
    state.VolumeMin = 0;
    text_color_ = Black;
    shown_day_ = state.DayCount;
}

std::string CandleChart::short_legend() const {
    return average_legend("水色折れ線：", state_.ShortMADays, "日移動平均線");
}

std::string CandleChart::long_legend() const {
    return average_legend("緑色折れ線：", state_.LongMADays, "日移動平均線");
}

std::vector<ReadoutField> CandleChart::readout_of(int day) const {
    return average_readout(state_, *averages_, day, text_color_);
}

int CandleChart::scroll(int value, Picture& picture) {
    window_ = window_at(value, state_.ScreenDays, state_.DayCount);
    // The caller gets the last day of the window chosen by window_at, which need not be the value
    // it passed in.
    int shown_value = window_.last;
    // Both axes come before any drawing, because the scales divide the ranges PriceMin to PriceMax
    // and VolumeMin to VolumeMax. Of the drawing steps draw_axes goes first, as it clears the
    // picture.
    set_price_axis(state_, averages_->short_ma, averages_->long_ma, window_);
    set_volume_axis(state_, window_);
    draw_axes(picture);
    draw_candles(picture);
    draw_averages(picture);
    draw_volume(picture);
    return shown_value;
}

double CandleChart::x_unit() const {
    // A ninth of the frame's width in days: days 1 to 90 give (1 + 89) / 9 = 10. With margins of
    // 0.7 and 0.3 units the picture is ten units wide.
    return (2 * HalfSlot + window_.last - window_.first) / 9;
}

double CandleChart::volume_unit() const {
    // The volume pane is 1.5 units high, so a range of 0 to 3000 gives a unit of 2000.
    return (static_cast<double>(state_.VolumeMax) - state_.VolumeMin) / 1.5;
}

void CandleChart::use_price_scale(Picture& picture) {
    double u = x_unit();
    // The price range fills seven of ten equal parts of the height, with half a part above and 2.5
    // below. Prices from 300 to 1000 give v = 100 and a picture running from 1050 down to 50.
    double v = (static_cast<double>(state_.PriceMax) - state_.PriceMin) / 7;
    picture.scale(window_.first - HalfSlot - 0.7 * u, state_.PriceMax + 0.5 * v, window_.last + HalfSlot + 0.3 * u,
                  state_.PriceMin - 2.5 * v);
}

void CandleChart::use_volume_scale(Picture& picture) {
    double u = x_unit();
    double w = volume_unit();
    // Again ten parts: 7.5 above the pane, 1.5 for it and one below. VolumeMax thus falls at the
    // height PriceMin has in the price scale, so the two frames share an edge, and VolumeMax + 7 *
    // w falls at the height of PriceMax. Changing one scale's margins without the other's would
    // pull the panes apart.
    picture.scale(window_.first - HalfSlot - 0.7 * u, state_.VolumeMax + 7.5 * w, window_.last + HalfSlot + 0.3 * u,
                  state_.VolumeMin - w);
}

void CandleChart::draw_axes(Picture& picture) {
    // The local S hides the function of that name, which is why the labels below call
    // swellmark::S.
    const double S = window_.first, E = window_.last, h = HalfSlot, u = x_unit();
    const double left = S - h - 0.7 * u;
    use_price_scale(picture);
    picture.clear();
    picture.set_draw_style(PenStyle::Solid);
    picture.box(S - h, state_.PriceMin, E + h, state_.PriceMax, Black);

    // The captions first: an axis label that would cover one is left out.
    double v = (static_cast<double>(state_.PriceMax) - state_.PriceMin) / 7;
    print_at(picture, left, state_.PriceMax - 2 * v, "株", Black);
    print_at(picture, left, state_.PriceMin + 2 * v, "価", Black);
    picture.set_draw_style(PenStyle::Dot);
    for (float y : label_values(state_.PriceMin, state_.PriceMax, state_.PriceStep)) {
        std::string label = swellmark::S(y);
        label_right_aligned(picture, S - h - u / 20, centred_top(picture, y, label), label, Black);
        // The top value gets its label but no dotted line, since the frame's edge already runs
        // there.
        if (at_top(state_.PriceMax, y)) break;
        picture.line(S - h, y, E + h, y, GridColor);
    }

    use_volume_scale(picture);
    const double w = volume_unit();
    picture.set_draw_style(PenStyle::Solid);
    picture.box(S - h, state_.VolumeMin, E + h, state_.VolumeMax, Black);
    // The three tops lie 0.2, 0.7 and 1.2 units below the upper edge, which fits the pane's 1.5
    // units.
    print_characters(picture, left, {"出", "来", "高"},
                     {state_.VolumeMax - 0.2 * w, state_.VolumeMax - 0.7 * w, state_.VolumeMax - 1.2 * w});
    const char* axis_title = "立  会  年  月  日";
    print_at(picture, (S + E - picture.text_width(axis_title)) / 2, state_.VolumeMin - 0.6 * w, axis_title, Black);
    picture.set_draw_style(PenStyle::Dot);
    for (float y : label_values(state_.VolumeMin, state_.VolumeMax, state_.VolumeStep)) {
        std::string label = swellmark::S(y);
        // The half height in whole volume units, halved without remainder.
        double half = static_cast<double>(static_cast<long long>(std::lround(std::fabs(picture.text_height(label)))) / 2);
        // Volume grows upwards, so adding the half height gives the label's top; a height of 401
        // counts as 200.
        label_right_aligned(picture, S - h - u / 20, y + half, label, Black);
        if (at_top(state_.VolumeMax, y)) break;
        picture.line(S - h, y, E + h, y, GridColor);
    }
    // The month lines run from the foot of the volume pane to the top of the price pane. Month
    // numbers hang from the axis and years start a quarter unit lower, above the axis title at
    // 0.6.
    draw_month_marks(picture, state_, window_.first, window_.last,
                     {state_.VolumeMin, state_.VolumeMax + 7 * w, state_.VolumeMin, state_.VolumeMin - 0.25 * w});
    // draw_month_marks leaves the pen dotted, and the lines at the first and last day are meant to
    // be solid.
    picture.set_draw_style(PenStyle::Solid);
    picture.line(S, state_.VolumeMin, S, state_.VolumeMax + 7 * w, GridColor);
    picture.line(E, state_.VolumeMin, E, state_.VolumeMax + 7 * w, GridColor);
}

void CandleChart::draw_candles(Picture& picture) {
    // draw_axes ends in the volume scale, so prices need their own scale set again.
    use_price_scale(picture);
    picture.set_draw_style(PenStyle::Solid);
    for (int i = window_.first; i <= window_.last; ++i) {
        // A day without a positive close is skipped; written as a negation, the test also skips a
        // NaN.
        if (!(state_.DayClose[i] > 0)) continue;
        Colorref color = candle_color(state_.DayOpen[i], state_.DayClose[i]);
        // The body spans open to close and is half a day wide; the line after it spans low to high
        // through the middle.
        picture.filled_box(i - 0.25, state_.DayOpen[i], i + 0.25, state_.DayClose[i], color);
        picture.line(i, state_.DayLow[i], i, state_.DayHigh[i], color);
    }
}

void CandleChart::draw_averages(Picture& picture) {
    use_price_scale(picture);
    picture.set_draw_style(PenStyle::Solid);
    draw_average(picture, state_, averages_->short_ma, window_, ShortAverageColor);
    picture.set_draw_style(PenStyle::Dot);
    draw_average(picture, state_, averages_->long_ma, window_, LongAverageColor);
}

void CandleChart::draw_volume(Picture& picture) {
    // This has to stay the last scale set on a screen, because mouse reads the pointer's y as a
    // volume.
    use_volume_scale(picture);
    picture.set_draw_style(PenStyle::Solid);
    for (int i = window_.first; i <= window_.last; ++i)
        if (state_.DayVolume[i] > 0) picture.line(i, 0, i, state_.DayVolume[i], VolumeColor);
    // Drawn after the bars, so the black base line lies over their feet.
    picture.line(window_.first - HalfSlot, 0, window_.last + HalfSlot, 0, Black);
}

// The upper limit is the top of the price pane expressed in volume units, so both panes count as
// inside.
bool CandleChart::mouse(UserPoint at) {
    // In the units of the volume pane, the scale set last.
    return point_at(at, at.y >= state_.VolumeMin && at.y <= state_.VolumeMax + 7 * volume_unit());
}

} // namespace swellmark
