#include "chart_window.h"

#include "printing_helper.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace morvid {

using platform::ui::Canvas;
using platform::ui::Size;

namespace {

std::optional<platform::ui::Font>& label_font() {
    static std::optional<platform::ui::Font> font;
    return font;
}

// A real number as a pixel coordinate: truncated toward zero, kept far from the ends of int.
int ToPixel(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::clamp(value, -1e8, 1e8));
}

// The grid step of a value range: a third of it rounded down to 1, 2 or 5 times a power of
// ten. An empty or unreadable range gives 1.
double GridStep(double minimum, double maximum) {
    static const double factor[10] = {1, 1, 2, 2, 2, 5, 5, 5, 5, 5};
    const double raw = (maximum - minimum) / 3;
    if (!std::isfinite(raw) || raw <= 0) return 1;
    const double p = std::pow(10.0, std::trunc(std::log10(raw)));
    // log10 of a power of ten may come out a hair short: the leading digit then reads 10.
    const double t = std::clamp(std::trunc(raw / p), 0.0, 9.0);
    const double step = p * factor[static_cast<int>(t)];
    return std::isfinite(step) && step > 0 ? step : 1;
}

} // namespace

ChartWindow::ChartWindow(PAppProfile& profile, ViewFrame& frame) : profile_(profile), frame_(frame) {}

std::optional<platform::ui::Font> ChartWindow::SetLabelFont(std::optional<platform::ui::Font> font) {
    return std::exchange(label_font(), std::move(font));
}

int ChartWindow::ValueY(double value) const {
    return ToPixel(plot_top_ + (maximum_ - value) * plot_height_ / (maximum_ - minimum_));
}

common::ChartPenValue ChartWindow::read_chart_pen(int index) {
    return ReadChartPen(profile_.profile(), index);
}

void ChartWindow::AdjustLayout(int&, int&, int&, Size) {}

void ChartWindow::InitCursor(bool& enabled, int& bar) {
    enabled = true;
    bar = column_count_ - 1;
}

bool ChartWindow::FormatValueLabel(std::ostream& text, double value) {
    text << value;
    return true;
}

int ChartWindow::FormatDateMark(std::ostream&, int) {
    return 0;
}

bool ChartWindow::scale_label(std::ostream& text, double value) {
    return FormatValueLabel(text, value);
}

common::ScrollingChart::DateLine ChartWindow::column_label(std::ostream& text, int column) {
    const int mark = FormatDateMark(text, column);
    return mark == 1 ? DateLine::Centre : mark == 2 ? DateLine::LeftEdge : DateLine::None;
}

void ChartWindow::CreatePens(Canvas& dc, int index, bool printing) {
    apply_chart_pen(dc, index, printing);
}

void ChartWindow::select_pen(Canvas& dc, int index, bool printing) {
    CreatePens(dc, index, printing);
}

void ChartWindow::select_label_font(Canvas& dc) const {
    dc.set_font(label_font() ? &*label_font() : nullptr);
}

void ChartWindow::draw_series_column(Canvas& dc, int series, int column) {
    DrawSeriesPoint(dc, series, column);
}

void ChartWindow::begin_series_columns(Canvas& dc, int series, int column) {
    BeginSeries(dc, series, column);
}

void ChartWindow::end_series_columns(Canvas& dc, int series, int column) {
    EndSeries(dc, series, column);
}

void ChartWindow::ComputeRange() {
    // No positive price leaves the range inverted or unreadable: it draws as a flat 0.
    if (!std::isfinite(minimum_) || !std::isfinite(maximum_) || maximum_ < minimum_) minimum_ = maximum_ = 0;
    double pad = (maximum_ - minimum_) / 32;
    if (pad > -0.002 && pad < 0.002) pad = 1;
    if (minimum_ != 0) minimum_ -= pad;
    maximum_ += pad;
    step_ = GridStep(minimum_, maximum_);
}

std::vector<double> ChartWindow::scale_values() const {
    std::vector<double> values;
    double v = std::trunc(minimum_ / step_) * step_;
    if (v < minimum_) v += step_;
    for (; v < maximum_; v += step_) {
        values.push_back(v);
        // A step lost in the value's precision would never reach the maximum.
        if (v + step_ == v) break;
    }
    return values;
}

void ChartWindow::UpdateChart(bool reset) {
    start_layout();
    AdjustLayout(column_width_, plot_top_, extra_bottom_, {label_width_, text_height_});
    finish_layout();
    series_count_ = 0;
    column_count_ = 0;
    minimum_ = 0;
    maximum_ = 0;
    GetSeriesInfo(series_count_, column_count_, minimum_, maximum_);
    column_count_ = std::max(column_count_, 0);
    ComputeRange();
    apply_size();
    InitCursor(cursor_shown_, cursor_column_);
    if (cursor_column_ >= column_count_) cursor_column_ = column_count_ - 1;
    if (reset) ResetScrolling();
    if (has_host()) host().invalidate();
}

void ChartWindow::OnInitialUpdate() {
    UpdateChart(true);
}

void ChartWindow::OnUpdate(View*, long hint) {
    UpdateChart(hint != 0);
}

void ChartWindow::ResetScrolling() {
    reset_scrolling(frame_.IsMaximized());
    SetCursorBar(cursor_column_);
}

void ChartWindow::EnsureVisible(int bar) {
    if (!has_host() || bar < 0) return;
    const int width = host().client_size().cx;
    const int left = bar * column_width_ + left_margin_;
    const int right = left + column_width_;
    if (left < scroll_.x)
        scroll_to({left, scroll_.y});
    else if (right > scroll_.x + width)
        scroll_to({right - width, scroll_.y});
}

int ChartWindow::SetCursorBar(int bar, bool) {
    if (ready_ && cursor_shown_) {
        // The strip is as wide as the cursor pen draws.
        const int half = std::max(Pen(CURSOR_PEN).screen.width, 1) + 1;
        invalidate_cursor(cursor_column_, half);
        invalidate_cursor(bar, half);
    }
    cursor_column_ = bar;
    std::ostringstream text;
    FormatCursorText(text, bar);
    if (!text.str().empty()) frame_.SetStatusText(text.str());
    EnsureVisible(bar);
    return cursor_column_;
}

void ChartWindow::step_cursor(int column) {
    SetCursorBar(column);
}

platform::ui::PrintInfo ChartWindow::BodyOfPage(Canvas& printer, const platform::ui::PrintInfo& info,
                                                platform::ui::Point& offset) {
    // The rows of bars keep inside the page's margins, between the header and the footer
    // (CPrintingHelper), so that nothing is printed over them.
    printer.set_font(nullptr);
    const platform::ui::Rect area = PrintedArea(info);
    const int band = CPrintingHelper::BandHeight(printer);
    platform::ui::PrintInfo body = info;
    body.page_pixels = {std::max(area.width(), 1), std::max(area.height() - 2 * band, 1)};
    offset = {area.left, area.top + band};
    return body;
}

bool ChartWindow::OnPreparePrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    // The printer's metrics stand only while they are needed: a preview stays open beside the
    // window, which keeps painting with the screen's.
    platform::ui::Point offset;
    const platform::ui::PrintInfo body = BodyOfPage(printer, info, offset);
    begin_printing(printer, body);
    end_printing();
    const long long rows = (static_cast<long long>(column_count_) + columns_per_row_ - 1) / columns_per_row_;
    const long long pages = (rows + rows_per_page_ - 1) / rows_per_page_;
    info.min_page = 1;
    info.max_page = static_cast<int>(std::clamp(pages, 1LL, 0xFFFFLL));
    return true;
}

void ChartWindow::OnPrint(Canvas& printer, platform::ui::PrintInfo& info) {
    platform::ui::Point offset;
    platform::ui::PrintInfo body = BodyOfPage(printer, info, offset);
    const platform::ui::Point saved = printer.origin();
    printer.set_origin({saved.x + offset.x, saved.y + offset.y});
    begin_printing(printer, body);
    set_printing(true);
    print_rows(printer, body);
    set_printing(false);
    end_printing();
    printer.set_origin(saved);
}

void ChartWindow::OnEndPrinting(platform::ui::PrintInfo&) {
    end_printing();
    set_printing(false);
}

} // namespace morvid
