/*
 * Draws daily candlesticks with the day index as x and log10 of the price as y. A scroll chooses
 * the day window first, then sets the log price axis for it, then draws frame and candles in that
 * order, because the frame step sets the picture's scale and clears it. PriceMin, PriceMax and
 * PriceStep are read from the shared state at each use, so drawing and the mouse test follow the
 * range it holds at that moment.
 */
#include "engine/log_candle_chart.h"

#include "engine/axis_steps.h"
#include "engine/basic_numbers.h"
#include "engine/chart_frame.h"
#include "engine/number_text.h"
#include "engine/read_out_texts.h"

#include <algorithm>
#include <cmath>

namespace swellmark {

using platform::ui::PenStyle;

namespace {

// A day owns the x range from day − 0.5 to day + 0.5, which keeps the candles at both edges of the
// window, 0.25 wide on each side, inside the frame.
constexpr double HalfSlot = 0.5;

} // namespace

LogCandleChart::LogCandleChart(SwellState& state) : DayChart(state) {
    window_ = window_at(state.DayCount, state.ScreenDays, state.DayCount);
    text_color_ = Black;
    shown_day_ = state.DayCount;
}

double LogCandleChart::x_unit() const {
    return (static_cast<double>(window_.last) - window_.first + 1) / 9;
}

double LogCandleChart::low() const {
    return std::log10(static_cast<double>(state_.PriceMin));
}

double LogCandleChart::high() const {
    return std::log10(static_cast<double>(state_.PriceMax));
}

int LogCandleChart::scroll(int value, Picture& picture) {
    window_ = window_at(value, state_.ScreenDays, state_.DayCount);
    set_log_price_axis(state_, window_);
    AXISL1(picture);
    draw_candles(picture);
    text_color_ = Black;
    shown_day_ = window_.last;
    return window_.last;
}

void LogCandleChart::AXISL1(Picture& picture) {
    const double S = window_.first, E = window_.last, h = HalfSlot, u = x_unit();
    const double L = low(), H = high(), v = (H - L) / 9;
    const double left = S - h - 0.7 * u;
    // The frame is nine units wide and nine high, and the margins add one more each way (0.7 + 0.3
    // across, 0.2 + 0.8 down), so it fills nine tenths of the picture in both directions.
    picture.scale(left, H + 0.2 * v, E + h + 0.3 * u, L - 0.8 * v);
    picture.clear();
    picture.set_draw_style(PenStyle::Solid);
    picture.box(S - h, L, E + h, H, Black);
    // The captions before the labels: a label that would cover one is left out.
    print_centred(picture, (S + E) / 2, L - 0.6 * v, "立  会  年  月  日", Black);
    print_characters(picture, left, {"対", "数", "株", "価"}, {H - 3 * v, H - 4 * v, H - 5 * v, H - 6 * v});
    draw_month_marks(picture, state_, window_.first, window_.last, {L, H, L, L - 0.3 * v});
    picture.set_draw_style(PenStyle::Solid);
    picture.line(S, L, S, H, GridColor);
    picture.line(E, L, E, H, GridColor);

    // Equal steps in price, so the lines crowd towards the top; none and no label at the top.
    picture.set_draw_style(PenStyle::Dot);
    if (state_.PriceStep > 0) {
        for (int k = 1;; ++k) {
            // Multiplying by k instead of adding the step repeatedly keeps rounding errors from
            // piling up. With PriceMin 100, PriceMax 200 and PriceStep 25 the lines fall at 125,
            // 150 and 175.
            float p = state_.PriceMin + k * state_.PriceStep;
            if (!(p < state_.PriceMax)) break;
            double y = std::log10(static_cast<double>(p));
            picture.line(S - h, y, E + h, y, GridColor);
            std::string label = swellmark::S(p);
            label_right_aligned(picture, S - h - u / 20, centred_top(picture, y, label), label, Black);
        }
    }
}

void LogCandleChart::draw_candles(Picture& picture) {
    picture.set_draw_style(PenStyle::Solid);
    for (int i = window_.first; i <= window_.last; ++i) {
        // A day whose close is zero, negative or NaN gets no candle, and its slot stays empty.
        if (!(state_.DayClose[i] > 0)) continue;
        Colorref color = candle_color(state_.DayOpen[i], state_.DayClose[i]);
        // A missing open or low (0) is drawn at the axis' bottom rather than at log10 0.
        auto y = [this](float price) { return std::log10(static_cast<double>(std::max(price, state_.PriceMin))); };
        picture.filled_box(i - 0.25, y(state_.DayOpen[i]), i + 0.25, y(state_.DayClose[i]), color);
        picture.line(i, y(state_.DayLow[i]), i, y(state_.DayHigh[i]), color);
    }
}

bool LogCandleChart::mouse(UserPoint at) {
    // Compared in single precision.
    float y = static_cast<float>(at.y);
    return point_at(at, y >= static_cast<float>(low()) && y <= static_cast<float>(high()));
}

std::vector<ReadoutField> LogCandleChart::readout_of(int day) const {
    DayReadout r = day_readout(state_, day);
    std::vector<ReadoutField> fields;
    for (std::string text : {r.date, r.open, r.high, r.low, r.close, r.volume})
        fields.push_back({std::move(text), text_color_});
    return fields;
}

} // namespace swellmark
