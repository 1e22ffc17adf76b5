/*
 * Draws profit curves over trading days with a date grid, a value grid and the statistics of one
 * curve. All layout derives from two values, the client size and a unit measured from the current
 * font, through PositionToX and ValueToY. OnUpdate picks the curve with the highest profit and
 * measures the font, and commands then step from there. Printing saves both values, replaces them
 * with page sizes so that the same OnDraw serves paper, and puts them back at the end.
 */
#include "profit_curve_view.h"

#include <ledra/stock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace chart {

using platform::ui::Canvas;
using platform::ui::Point;
using platform::ui::Rect;

namespace {

// One font shared by the views, created on first use. An empty value selects the canvas default.
std::optional<platform::ui::Font>& ViewFont() {
    static std::optional<platform::ui::Font> font;
    return font;
}

} // namespace

ProfitCurveView::ProfitCurveView(const ProfitCurveDoc& doc, const ProfitCurvePens& pens, DateOfPosition date)
    : doc_(doc), pens_(pens), date_(std::move(date)) {}

// Open windows are not redrawn from here; their unit follows the new font only when OnUpdate runs
// again.
std::optional<platform::ui::Font> ProfitCurveView::SetFont(std::optional<platform::ui::Font> font) {
    auto previous = std::move(ViewFont());
    ViewFont() = std::move(font);
    return previous;
}

// The unit is eight digits wide and one line high: a "0" of 7 by 16 pixels gives 56 by 16.
void ProfitCurveView::Measure(Canvas& canvas) {
    const auto extent = canvas.text_extent("0");
    unit_ = {8 * extent.cx, extent.cy};
}

// Each update goes back to the best curve and drops the one stepped to. The choice is made before
// the host is looked for, so it also holds for a view without a window.
void ProfitCurveView::OnUpdate(View*, long) {
    const int count = doc_.CurveCount();
    currentCurve_ = ledra::TotalPositionProfit::max_profit_elem(doc_.Curves(), count);
    // A NaN net profit matches no curve; the first one is shown then.
    if (count > 0 && (currentCurve_ < 0 || currentCurve_ >= count)) currentCurve_ = 0;
    if (!has_host()) return;
    if (auto canvas = host().client_canvas()) {
        canvas->set_font(ViewFont() ? &*ViewFont() : nullptr);
        Measure(*canvas);
    }
    host().invalidate();
}

void ProfitCurveView::OnSize(int cx, int cy) {
    clientSize_ = {cx, cy};
}

// Leaves four units free on the left and one on the right. With a unit of 56, a width of 1000 and
// positions 100 to 300, position 200 gives 100 * 720 / 200 + 224 = 584, and the last lands on 944.
// The product is taken in 64 bits to keep wide calendars from overflowing.
int ProfitCurveView::PositionToX(int position) const {
    const int first = doc_.FirstPosition();
    const int last = doc_.LastPosition();
    if (last == first) return 4 * unit_.cx;
    const long long span = static_cast<long long>(position - first) * (clientSize_.cx - 5 * unit_.cx);
    return static_cast<int>(span / (last - first)) + 4 * unit_.cx;
}

// The lowest value lies one line above the bottom edge and the highest one line below the top. For
// a height of 400, lines of 16 and values 0 to 1000, 500 gives an offset of 184 and y = 384 - 184
// = 200.
int ProfitCurveView::ValueToY(double value) const {
    const double low = doc_.MinValue();
    const double high = doc_.MaxValue();
    const int base = clientSize_.cy - unit_.cy;
    if (high == low) return base;
    const double offset = std::trunc((value - low) * (clientSize_.cy - 2 * unit_.cy) / (high - low));
    // A value the range cannot place (NaN, or beyond any window) stays on the axis.
    if (!std::isfinite(offset) || std::fabs(offset) > 1e8) return base;
    return base - static_cast<int>(offset);
}

// For 0 to 1000 a third is 333.3, the magnitude 100 and k = 3, so the step is 200. The table maps
// a leading digit of 1 to 1, 2 to 4 to 2, and 5 to 9 to 5.
double ProfitCurveView::NiceStep(double minValue, double maxValue) {
    static constexpr int Factors[10] = {1, 1, 2, 2, 2, 5, 5, 5, 5, 5};
    const double range = maxValue - minValue;
    // Written as a negation so that NaN is caught as well.
    if (!(range > 0) || !std::isfinite(range)) return 1;
    const double third = range / 3;
    // Adding 16 first makes trunc round down for fractions too: 0.035 has the logarithm -1.46 and
    // gives -2, where plain truncation would give -1 and a step larger than the third.
    const double exponent = std::trunc(std::log10(third) + 16) - 16;
    const double magnitude = std::pow(10.0, exponent);
    int k = static_cast<int>(std::trunc(third / magnitude));
    // Rounding in log10 and pow can push the digit just outside the table.
    if (k < 0) k = 0;
    if (k > 9) k = 9;
    return magnitude * Factors[k];
}

void ProfitCurveView::SelectPen(Canvas& canvas, int index, bool printing, int widthFactor) const {
    const SeriesPen pen = pens_.GetPen(index, printing);
    canvas.set_pen(pen.style, pen.width * widthFactor, pen.color);
}

void ProfitCurveView::OnDraw(Canvas& canvas) {
    if (!printing()) {
        canvas.set_font(ViewFont() ? &*ViewFont() : nullptr);
        canvas.set_transparent_background(true);
        if (has_host()) {
            canvas.set_background_color(canvas.system_color(platform::ui::SystemColor::Window));
            canvas.set_text_color(canvas.system_color(platform::ui::SystemColor::WindowText));
        }
    }
    const int u = unit_.cx;
    const int h = unit_.cy;
    // The bottom is one past the axis row, so the axis at plot.bottom - 1 meets the y that
    // ValueToY gives the lowest value.
    const Rect plot{4 * u, 0, clientSize_.cx - u, clientSize_.cy - h + 1};
    if (plot.left < plot.right && plot.bottom > 0) {
        SelectPen(canvas, ScalePenIndex, printing());
        DrawDateGrid(canvas, plot);
        DrawValueGrid(canvas, plot);
        SelectPen(canvas, AxisPenIndex, printing());
        canvas.line({plot.left, plot.bottom - 1}, {plot.right, plot.bottom - 1});
        canvas.line({plot.right, plot.top}, {plot.right, plot.bottom});
        DrawCurves(canvas);
    }
    // Drawn last, because it paints its own ground over grid and curves, and drawn even when no
    // room is left for the plot.
    DrawStatistics(canvas);
}

void ProfitCurveView::DrawDateGrid(Canvas& canvas, const Rect& plot) const {
    const int first = doc_.FirstPosition();
    const int last = doc_.LastPosition();
    const bool years = last - first > 500;
    const int u = unit_.cx;
    const int h = unit_.cy;
    // Each day is compared with the one before, so the loop starts at the second position.
    for (int p = first + 1; p < last; ++p) {
        const ledra::Date d = date_(p);
        const ledra::Date e = date_(p - 1);
        const int x = PositionToX(p);
        if (years ? d.year() != e.year() : d.month() != e.month()) {
            canvas.line({x, plot.top}, {x, plot.bottom});
            continue;
        }
        // The label goes to the first trading day past the middle, found by comparing neighbours
        // so that a 15th without trading does no harm: from Friday 13th to Monday 16th the 16th
        // gets it. Over more than 500 positions the middle is the first trading day of July.
        const bool middle = years ? d.month() > 6 && e.month() < 7 : d.day() > 14 && e.day() < 15;
        if (!middle) continue;
        const Rect box{x - u / 2, plot.bottom, x + u / 2, plot.bottom + h};
        if (!canvas.is_visible(box)) continue;
        char label[8];
        std::snprintf(label, sizeof label, years ? "%02d" : "%d", years ? d.year() % 100 : d.month());
        canvas.draw_text(box, label, platform::ui::DtCenter | platform::ui::DtSingleLine);
    }
}

void ProfitCurveView::DrawValueGrid(Canvas& canvas, const Rect& plot) const {
    const double low = doc_.MinValue();
    const double high = doc_.MaxValue();
    const double step = NiceStep(low, high);
    const int u = unit_.cx;
    const int h = unit_.cy;
    // Starts from a multiple of the step: for a high of 1050 and a low of 0 the step is 200, fmod
    // leaves 50, and lines follow at 1000, 800 and so on down to 0.
    for (double v = high - std::fmod(high, step); v >= low;) {
        // Repeated subtraction can leave a tiny remainder instead of 0; snapping it keeps the
        // label clean and lets the zero line be recognised below.
        const float value = ledra::Stock::is_near_zero(v) ? 0.0f : static_cast<float>(v);
        const int y = ValueToY(value);
        if (value == 0) SelectPen(canvas, AxisPenIndex, printing());
        canvas.line({plot.left, y}, {plot.right, y});
        // The scale pen has to return, as the remaining grid lines rely on it being selected.
        if (value == 0) SelectPen(canvas, ScalePenIndex, printing());
        const Rect box{plot.right + 2, y - h / 2, plot.right + u, y + h / 2};
        if (canvas.is_visible(box)) {
            std::ostringstream label;
            label << value;
            canvas.draw_text(box, label.str(), platform::ui::DtLeft | platform::ui::DtSingleLine);
        }
        const double next = v - step;
        // With high and low both 1e17 the step is 1, which the subtraction cannot register;
        // without this exit the loop would not end.
        if (!(next < v)) break; // a step lost in the magnitude of the values
        v = next;
    }
}

void ProfitCurveView::DrawCurves(Canvas& canvas) const {
    const int count = doc_.CurveCount();
    for (int i = 0; i < count; ++i) {
        // Curves keep their screen pens on paper.
        SelectPen(canvas, i, false, count > 1 && i == currentCurve_ ? 3 : 1);
        const auto& curve = doc_.Curve(i);
        bool started = false;
        for (int p = curve.begin(); p < curve.end(); ++p) {
            // Missing points are skipped without lifting the pen, so the line runs straight from
            // the last valid point to the next.
            if (!curve.is_inbound(p) || !curve.is_valid(p)) continue;
            const Point point{PositionToX(p), ValueToY(curve.get(p))};
            if (started) {
                canvas.line_to(point);
            } else {
                canvas.move_to(point);
                started = true;
            }
        }
    }
}

void ProfitCurveView::DrawStatistics(Canvas& canvas) const {
    // The order must follow the statistic indexes of the document, since label k is paired with
    // Statistic(currentCurve_, k).
    static const char* const Labels[ProfitCurveDoc::StatisticCount] = {
        "取引回数", "総利益", "勝率", "損益比", "最大引かされ幅", "最長回復日数", "平均保持日数"};
    const int u = unit_.cx;
    const int h = unit_.cy;
    Rect label{h / 2, h / 2, 2 * u + h / 2, h + h / 2};
    const unsigned format = platform::ui::DtLeft | platform::ui::DtSingleLine;
    // The grid and the curves run under the statistics: each text is drawn on its own ground, so
    // that no line crosses it.
    const platform::ui::Colorref ground =
        printing() || !has_host() ? 0xFFFFFF : canvas.system_color(platform::ui::SystemColor::Window);
    // Covers only the width of the text, cut at the box, so the plot stays visible beside short
    // values.
    auto clear = [&](const Rect& box, const std::string& text) {
        if (text.empty()) return;
        const int width = std::min(canvas.text_extent(text).cx, box.right - box.left);
        canvas.fill_rect({box.left, box.top, box.left + width, box.bottom}, ground);
    };
    // Each call moves the shared label box down by a line and a pixel, so the order of calls is
    // the order on screen.
    auto line = [&](const std::string& name, const std::string& value) {
        const Rect valueBox{label.right, label.top, label.right + 6 * u, label.bottom};
        clear(label, name);
        canvas.draw_text(label, name, format);
        clear(valueBox, value);
        canvas.draw_text(valueBox, value, format);
        label.top += h + 1;
        label.bottom += h + 1;
    };
    // False when there are no curves; the names are then still drawn, with empty values.
    const bool current = currentCurve_ >= 0 && currentCurve_ < doc_.CurveCount();
    if (current) {
        if (const auto variable = doc_.Variable(currentCurve_)) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(*variable));
            line("変数値", text);
        }
    }
    for (int k = 0; k < ProfitCurveDoc::StatisticCount; ++k)
        line(Labels[k], current ? doc_.Statistic(currentCurve_, k) : std::string());
}

bool ProfitCurveView::IsCommandEnabled(int id) const {
    if (id == NextCurveCommand) return currentCurve_ < doc_.CurveCount() - 1;
    if (id == PreviousCurveCommand) return currentCurve_ > 0;
    return false;
}

// A known command that is disabled still counts as handled. Stepping stops at the first and last
// curve and does not wrap round.
bool ProfitCurveView::OnCommand(int id) {
    if (id != NextCurveCommand && id != PreviousCurveCommand) return false;
    if (!IsCommandEnabled(id)) return true;
    currentCurve_ += id == NextCurveCommand ? 1 : -1;
    if (has_host()) host().invalidate();
    return true;
}

bool ProfitCurveView::OnPreparePrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    // Must be saved here, before OnBeginPrinting overwrites both with page measures.
    savedClientSize_ = clientSize_;
    savedUnit_ = unit_;
    info.max_page = 1;
    return View::OnPreparePrinting(printer, info);
}

void ProfitCurveView::OnBeginPrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    set_printing(true);
    // The font is set before Measure, so that the unit is in printer pixels and matches the text
    // drawn later.
    printer.set_font(nullptr);
    Measure(printer);
    const int width = info.page_pixels.cx;
    // The header above and the page number below take a line and a half each.
    printBand_ = unit_.cy + unit_.cy / 2;
    printPageHeight_ = info.page_pixels.cy;
    const int room = std::max(0, info.page_pixels.cy - 2 * printBand_);
    // The report keeps the window's proportions, within the room the page leaves it.
    const int height = savedClientSize_.cx > 0
                           ? static_cast<int>(static_cast<long long>(savedClientSize_.cy) * width / savedClientSize_.cx)
                           : room;
    clientSize_ = {width, std::min(height, room)};
    View::OnBeginPrinting(printer, info);
}

void ProfitCurveView::OnPrint(Canvas& printer, platform::ui::PrintInfo& info) {
    const platform::ui::Point saved = printer.origin();
    // Header and page number are placed from the page's corner; only the report is shifted down by
    // the band. The caller's origin is restored at the end.
    printer.set_origin({0, 0});
    platform::ui::print_page_header(printer, info);
    // Set again after the header so that the number and the report use the font that was measured.
    printer.set_font(nullptr);
    const std::string number = std::to_string(info.current_page) + "/" + std::to_string(info.max_page) + " ページ";
    printer.draw_text({0, printPageHeight_ - unit_.cy, info.page_pixels.cx, printPageHeight_}, number,
                      platform::ui::DtCenter | platform::ui::DtSingleLine);
    printer.set_origin({saved.x, saved.y + printBand_});
    OnDraw(printer);
    printer.set_origin(saved);
}

// Without this the window would go on drawing with the page's size and unit.
void ProfitCurveView::OnEndPrinting(platform::ui::PrintInfo& info) {
    clientSize_ = savedClientSize_;
    unit_ = savedUnit_;
    set_printing(false);
    View::OnEndPrinting(info);
}

} // namespace chart
