/*
 * Feeds the chart base classes with prices, volumes and spreads read from the documents, one
 * trading-day position per column. In each chart get_range comes first: it fills period_ from the
 * document's limits and the frame's narrowing, and the values, labels and cursor texts then turn a
 * column into a position through it. A day without a trade or a valid spread yields no value and
 * reads as an asterisk under the cursor.
 */
#include "views/price_charts.h"

#include "engine/chart_scale.h"
#include "views/dual_chart_panes.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace corspr {

using platform::ui::Canvas;

namespace {

// The order of the tests matters: the stock must exist and the position lie inside its data before
// the trade flag is asked for.
bool traded(const ledra::Stock* stock, int p) {
    return stock && stock->is_inbound(p) && stock->is_traded(p);
}

// The pane's own positions as the frame's period narrows them.
void clip(ChartWindow& chart, ChartFrame& frame, PeriodColumns& period, int begin, int end) {
    period.begin = begin;
    period.end = end;
    // begin and end go in by reference, so a dual frame can change them in place. Without one the
    // document's full range stands.
    if (DualChartPanes* dual = frame.dual()) dual->clip_period(chart.document(), period.begin, period.end);
}

// A close in its contract's price format, on a stream of its own so the read-out's other numbers
// keep the general format.
void write_price(std::ostream& text, const ledra::Stock& stock, double price) {
    std::ostringstream formatted;
    stock.set_price_format(formatted) << price;
    text << formatted.str();
}

void write_date(std::ostream& text, const PeriodColumns& period, int column) {
    const int p = period.position(column);
    // Positions outside 0 to 8191 write nothing, so a column off the calendar leaves the date text
    // empty.
    if (p >= 0 && p < 8192) text << ledra::Stock::date(p);
}

} // namespace

int PeriodColumns::date_label(std::ostream& text, int column, bool on_the_15th) const {
    const int p = position(column);
    // Position 0 is left out as well, because the day before it is read below.
    if (p <= 0 || p >= 8192) return 0;
    const ledra::Date day = ledra::Stock::date(p);
    const ledra::Date before = ledra::Stock::date(p - 1);
    if (day.month() != before.month()) return 2;
    // Comparing with the previous trading day finds the middle of the month even when the 15th
    // itself has no column. If the 14th is followed by the 17th, both variants label the 17th; if
    // the 15th is followed by the 18th, the first labels the 15th and the second the 18th.
    const bool crossed = on_the_15th ? day.day() >= 15 && before.day() < 15 : day.day() > 15 && before.day() <= 15;
    if (crossed) text << ledra::Month(day);
    return 0;
}

// A negative position means that no day is marked and puts the cursor on the last column. With a
// period of 100 to 150 (end excluded), position 120 gives column 20, 90 gives column 0 and 150
// gives column 49.
void marked_cursor(int markedPosition, const PeriodColumns& period, int& shown, int& column) {
    shown = 1;
    if (markedPosition < 0)
        column = period.count() - 1;
    else if (markedPosition < period.begin)
        column = 0;
    else if (markedPosition >= period.end)
        column = period.count() - 1;
    else
        column = markedPosition - period.begin;
}

// --- FourPricesChart ---

void FourPricesChart::get_range(int& series, int& columns, double& minimum, double& maximum) {
    series = 1;
    const ledra::Stock* stock = doc_.stock.get();
    if (!stock) return;
    clip(*this, frame(), period_, stock->begin(), stock->end());
    columns = period_.count();
    // An empty period stops here, so the stock is not asked for the extremes of no days.
    if (columns == 0) return;
    minimum = stock->min_price(period_.begin, period_.end);
    maximum = stock->max_price(period_.begin, period_.end);
}

int FourPricesChart::value_label(std::ostream& text, double value) {
    if (doc_.stock) write_price(text, *doc_.stock, value);
    return 1;
}

bool FourPricesChart::get_four_prices(double& open, double& high, double& low, double& close, int column) {
    const int p = period_.position(column);
    if (!traded(doc_.stock.get(), p)) return false;
    open = doc_.stock->o(p);
    high = doc_.stock->h(p);
    low = doc_.stock->l(p);
    close = doc_.stock->c(p);
    return true;
}

void FourPricesChart::cursor_text(std::ostream& text, int column) {
    const int p = period_.position(column);
    const ledra::Stock* stock = doc_.stock.get();
    if (!traded(stock, p)) {
        text << "* * * *";
        return;
    }
    std::ostringstream prices;
    stock->set_price_format(prices) << double(stock->o(p)) << ' ' << double(stock->h(p)) << ' '
                                    << double(stock->l(p)) << ' ' << double(stock->c(p));
    text << prices.str();
}

void FourPricesChart::cursor_date_text(std::ostream& text, int column) {
    write_date(text, period_, column);
}

// --- VolumeChart ---

void VolumeChart::get_range(int& series, int& columns, double& minimum, double& maximum) {
    series = 1;
    const ledra::Stock* stock = doc_.stock.get();
    if (!stock) return;
    clip(*this, frame(), period_, stock->begin(), stock->end());
    columns = period_.count();
    // The scale starts at 0 and not at the smallest volume of the period.
    minimum = 0;
    maximum = columns > 0 ? stock->max_volume(period_.begin, period_.end) : 0;
}

bool VolumeChart::get_value(double& value, int, int column) {
    const int p = period_.position(column);
    if (!traded(doc_.stock.get(), p)) return false;
    value = doc_.stock->v(p);
    return true;
}

void VolumeChart::cursor_text(std::ostream& text, int column) {
    double v = 0;
    if (get_value(v, 0, column))
        text << v;
    else
        text << '*';
}

void VolumeChart::cursor_date_text(std::ostream& text, int column) {
    write_date(text, period_, column);
}

// --- DualClosesChart ---

void DualClosesChart::get_range(int& series, int& columns, double& minimum, double& maximum) {
    series = 2;
    DualFuturesDoc& doc = dual();
    clip(*this, frame(), period_, doc.begin, doc.end);
    columns = period_.count();
    if (columns == 0 || !doc.stock || !doc.stock2) return;
    double low1 = 0, high1 = 0, low2 = 0, high2 = 0;
    // get_value plots closes times the trade ratio, so each contract's price span passes through
    // ratio_range with its own ratio before the two are joined. Spans of 10 to 20 and 15 to 30
    // give one scale from 10 to 30.
    ratio_range(doc.ratio1, doc.stock->min_price(period_.begin, period_.end),
                doc.stock->max_price(period_.begin, period_.end), low1, high1);
    ratio_range(doc.ratio2, doc.stock2->min_price(period_.begin, period_.end),
                doc.stock2->max_price(period_.begin, period_.end), low2, high2);
    minimum = std::min(low1, low2);
    maximum = std::max(high1, high2);
}

void DualClosesChart::initial_cursor(int& shown, int& column) {
    marked_cursor(marked_, period_, shown, column);
}

int DualClosesChart::value_label(std::ostream& text, double value) {
    // Both lines share one scale, and its labels use the first contract's price format.
    if (dual().stock) write_price(text, *dual().stock, value);
    return 1;
}

bool DualClosesChart::get_value(double& value, int series, int column) {
    const int p = period_.position(column);
    const ledra::Stock* stock = series == 0 ? dual().stock.get() : dual().stock2.get();
    if (!traded(stock, p)) return false;
    value = double(stock->c(p)) * (series == 0 ? dual().ratio1 : dual().ratio2);
    return true;
}

// Reads out the closes without the trade ratios, unlike the plotted line: a close of 250 with
// ratio 2 is drawn at 500 but shown as 250. Each contract is tested separately, so one can show a
// price while the other shows an asterisk.
void DualClosesChart::cursor_text(std::ostream& text, int column) {
    const int p = period_.position(column);
    const ledra::Stock* stocks[2] = {dual().stock.get(), dual().stock2.get()};
    for (int i = 0; i < 2; ++i) {
        if (i == 1) text << ", ";
        if (traded(stocks[i], p))
            write_price(text, *stocks[i], stocks[i]->c(p));
        else
            text << '*';
    }
}

void DualClosesChart::cursor_date_text(std::ostream& text, int column) {
    write_date(text, period_, column);
}

// --- DualSpreadChart ---

void DualSpreadChart::get_range(int& series, int& columns, double& minimum, double& maximum) {
    series = 1;
    clip(*this, frame(), period_, doc_.begin, doc_.end);
    columns = period_.count();
    // Set before the early return, so an empty period or a missing spread leaves a range of 0 to
    // 0.
    minimum = maximum = 0;
    const CloseSequence* spread = doc_.spread.get();
    if (columns == 0 || !spread) return;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    // Only days inside both the period and the spread's own range are scanned: a period of 100 to
    // 200 and a spread of 120 to 180 give positions 120 to 179.
    const int to = std::min(period_.end, spread->end());
    for (int p = std::max(period_.begin, spread->begin()); p < to; ++p)
        if (spread->is_valid(p)) {
            low = std::min(low, spread->get(p));
            high = std::max(high, spread->get(p));
        }
    // When no valid day was found, low is still the largest double and high the lowest, so the
    // test fails and the range stays 0 to 0.
    if (low <= high) {
        minimum = low;
        maximum = high;
    }
}

void DualSpreadChart::initial_cursor(int& shown, int& column) {
    marked_cursor(marked_, period_, shown, column);
}

bool DualSpreadChart::get_value(double& value, int, int column) {
    const int p = period_.position(column);
    const CloseSequence* spread = doc_.spread.get();
    if (p < period_.begin || p >= period_.end || !spread || !spread->is_inbound(p) || !spread->is_valid(p))
        return false;
    value = spread->get(p);
    return true;
}

// The points are base left, tip, base right, in the row just below the plot, and y grows
// downwards. With margin 40, first drawn column 10, width 6 and plot height 200, column 12 starts
// at x 52 with its tip at 55. A positive signal has its tip at y 201 and its base at 207; a
// negative one swaps the two. A signal of 0 gives no triangle.
std::optional<std::vector<platform::ui::Point>> DualSpreadChart::signal_triangle(int column) {
    const int p = period_.position(column);
    const Vaskos13bPositioning* signals = doc_.positioning.get();
    if (!signals || !signals->is_inbound(p) || !signals->is_valid(p) || signals->get(p) == 0) return std::nullopt;
    const int x = left_margin() + (column - first_drawn()) * column_width();
    const int w = column_width();
    const int up = signals->get(p) > 0;
    const int ya = up ? plot_height() + 1 : plot_height() + 1 + w;
    const int yb = up ? plot_height() + 1 + w : plot_height() + 1;
    return std::vector<platform::ui::Point>{{x, yb}, {x + w / 2, ya}, {x + w, yb}};
}

std::optional<platform::ui::Rect> DualSpreadChart::date_row_mark(int column) {
    const auto triangle = signal_triangle(column);
    if (!triangle) return std::nullopt;
    const int x = (*triangle)[0].x, w = column_width();
    const int top = std::min((*triangle)[0].y, (*triangle)[1].y);
    // The extra pixel takes in the triangle's right and bottom points, as its corners lie w apart.
    // Taking the smaller y as top gives the same square for either direction.
    return platform::ui::Rect{x, top, x + w + 1, top + w + 1};
}

void DualSpreadChart::draw_column(Canvas& dc, int series, int column) {
    // The triangle does not depend on the spread value, so a day with a signal but no bar still
    // shows it. The former brush is put back before the base class draws the bar.
    if (const auto triangle = signal_triangle(column)) {
        const std::optional<platform::ui::Colorref> brush = dc.brush();
        dc.set_brush(SignalColour);
        dc.polygon(*triangle);
        dc.set_brush(brush);
    }
    BarChart::draw_column(dc, series, column);
}

void DualSpreadChart::cursor_text(std::ostream& text, int column) {
    double v = 0;
    if (get_value(v, 0, column))
        text << v;
    else
        text << '*';
}

void DualSpreadChart::cursor_date_text(std::ostream& text, int column) {
    write_date(text, period_, column);
}

} // namespace corspr
