#include "chart_window.h"

#include "scroll_target.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace morvid {

using platform::ui::Canvas;
using platform::ui::Point;
using platform::ui::Rect;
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

int ChartWindow::BarX(int bar) const {
    return (bar - first_bar_) * day_width_ + left_margin_;
}

int ChartWindow::ValueY(double value) const {
    return ToPixel(top_margin_ + (maximum_ - value) * plot_height_ / (maximum_ - minimum_));
}

const ChartPenPair& ChartWindow::Pen(int index) {
    auto it = pens_.find(index);
    if (it == pens_.end()) it = pens_.emplace(index, ReadChartPen(profile_.profile(), index)).first;
    return it->second;
}

void ChartWindow::AdjustLayout(int&, int&, int&, Size) {}

void ChartWindow::InitCursor(bool& enabled, int& bar) {
    enabled = true;
    bar = bar_count_ - 1;
}

bool ChartWindow::FormatValueLabel(std::ostream& text, double value) {
    text << value;
    return true;
}

int ChartWindow::FormatDateMark(std::ostream&, int) {
    return 0;
}

void ChartWindow::CreatePens(Canvas& dc, int index, bool printing) {
    const ChartPenPair& pair = Pen(index);
    const ChartPen& pen = printing ? pair.print : pair.screen;
    dc.set_pen(platform::ui::pen_style_of(pen.style), std::max(pen.width, 0), pen.colour & 0xFFFFFF);
    if (index >= 0) dc.set_brush(pen.colour & 0xFFFFFF);
}

void ChartWindow::MeasureLabels() {
    if (!has_host()) return;
    std::unique_ptr<Canvas> canvas = host().client_canvas();
    canvas->set_font(label_font() ? &*label_font() : nullptr);
    const Size extent = canvas->text_extent(LABEL_SAMPLE);
    label_width_ = extent.cx;
    label_height_ = extent.cy;
}

void ChartWindow::ComputeRange() {
    // No positive price leaves the range inverted or unreadable: it draws as a flat 0.
    if (!std::isfinite(minimum_) || !std::isfinite(maximum_) || maximum_ < minimum_) minimum_ = maximum_ = 0;
    double pad = (maximum_ - minimum_) / 32;
    if (pad > -0.002 && pad < 0.002) pad = 1;
    if (minimum_ != 0) minimum_ -= pad;
    maximum_ += pad;
    grid_step_ = GridStep(minimum_, maximum_);
}

void ChartWindow::UpdatePlotHeight() {
    const int height = has_host() ? host().client_size().cy : 0;
    plot_height_ = std::max(height, 100) - bottom_margin_ - top_margin_;
}

void ChartWindow::UpdateChart(bool reset) {
    pens_.clear();
    MeasureLabels();
    day_width_ = SCREEN_DAY_WIDTH;
    top_margin_ = 0;
    extra_bottom_ = 0;
    AdjustLayout(day_width_, top_margin_, extra_bottom_, {label_width_, label_height_});
    day_width_ = std::max(day_width_, 1);
    left_margin_ = label_width_ + 2;
    bottom_margin_ = extra_bottom_ + label_height_ + 2;
    series_count_ = 0;
    bar_count_ = 0;
    minimum_ = 0;
    maximum_ = 0;
    GetSeriesInfo(series_count_, bar_count_, minimum_, maximum_);
    bar_count_ = std::max(bar_count_, 0);
    ComputeRange();
    UpdatePlotHeight();
    InitCursor(cursor_enabled_, cursor_bar_);
    if (cursor_bar_ >= bar_count_) cursor_bar_ = bar_count_ - 1;
    if (reset) ResetScrolling();
    if (has_host()) host().invalidate();
}

void ChartWindow::OnInitialUpdate() {
    UpdateChart(true);
}

void ChartWindow::OnUpdate(View*, long hint) {
    UpdateChart(hint != 0);
}

void ChartWindow::FitFrame(Size total) {
    if (!has_host() || frame_.IsMaximized() || !host().frame_is_top_level()) return;
    const Size client = host().client_size();
    const Size fitted{std::min(client.cx, total.cx), std::min(client.cy, total.cy)};
    if (fitted == client) return;
    const Size frame = host().frame_size();
    host().resize_frame({frame.cx + fitted.cx - client.cx, frame.cy + fitted.cy - client.cy});
}

void ChartWindow::ResetScrolling() {
    const long long width =
        series_count_ > 0 ? static_cast<long long>(bar_count_) * day_width_ + 2LL * left_margin_ : EMPTY_WIDTH;
    const int total_width = static_cast<int>(std::min<long long>(width, 1LL << 30));
    FitFrame({total_width, 200});
    total_ = {total_width, 100};
    // The newest bars in view.
    scroll_ = {total_.cx, total_.cy};
    UpdateBars();
    UpdatePlotHeight();
    updated_ = true;
    SetCursorBar(cursor_bar_);
}

void ChartWindow::UpdateBars() {
    if (!has_host()) return;
    const Size client = host().client_size();
    auto apply = [this](platform::ui::ScrollBar bar, int total, int page, int& pos) {
        if (total > page) {
            pos = std::clamp(pos, 0, total - page);
            host().set_scroll_range(bar, 0, total - 1, false);
            host().set_scroll_page(bar, page, false);
        } else {
            pos = 0;
            host().set_scroll_page(bar, 0, false);
            host().set_scroll_range(bar, 0, 0, false);
        }
        host().set_scroll_pos(bar, pos, true);
    };
    apply(platform::ui::ScrollBar::Horizontal, total_.cx, client.cx, scroll_.x);
    apply(platform::ui::ScrollBar::Vertical, total_.cy, client.cy, scroll_.y);
}

void ChartWindow::ScrollTo(Point position) {
    if (!has_host()) return;
    const Size client = host().client_size();
    position.x = std::clamp(position.x, 0, std::max(total_.cx - client.cx, 0));
    position.y = std::clamp(position.y, 0, std::max(total_.cy - client.cy, 0));
    if (position == scroll_) return;
    const Point old = scroll_;
    scroll_ = position;
    host().set_scroll_pos(platform::ui::ScrollBar::Horizontal, scroll_.x, true);
    host().set_scroll_pos(platform::ui::ScrollBar::Vertical, scroll_.y, true);
    host().scroll_window(old.x - scroll_.x, old.y - scroll_.y);
}

void ChartWindow::ScrollBars(int n) {
    ScrollTo({scroll_.x + n * day_width_, scroll_.y});
    if (has_host()) host().update_window();
}

void ChartWindow::EnsureVisible(int bar) {
    if (!has_host() || bar < 0) return;
    const int width = host().client_size().cx;
    const int left = bar * day_width_ + left_margin_;
    const int right = left + day_width_;
    if (left < scroll_.x)
        ScrollTo({left, scroll_.y});
    else if (right > scroll_.x + width)
        ScrollTo({right - width, scroll_.y});
}

void ChartWindow::OnSize(int, int) {
    UpdatePlotHeight();
    UpdateBars();
}

void ChartWindow::OnHScroll(int code, int pos) {
    if (const std::optional<int> x =
            ScrollTarget(code, pos, scroll_.x, day_width_, PAGE_DAYS * day_width_, total_.cx, true))
        ScrollTo({*x, scroll_.y});
}

void ChartWindow::OnVScroll(int code, int pos) {
    // The framework's defaults: a line a hundredth, a page a tenth of the height.
    const int line = std::max(total_.cy / 100, 1);
    const int page = std::max(total_.cy / 10, 1);
    if (const std::optional<int> y = ScrollTarget(code, pos, scroll_.y, line, page, total_.cy, true))
        ScrollTo({scroll_.x, *y});
}

void ChartWindow::InvalidateCursor(int bar) {
    if (!has_host() || bar < 0 || bar >= bar_count_) return;
    const int half = std::max(Pen(CURSOR_PEN).screen.width, 1) + 1;
    const int x = bar * day_width_ + left_margin_ + day_width_ / 2 - scroll_.x;
    const int top = top_margin_ - scroll_.y;
    host().invalidate(Rect{x - half, top - 1, x + half + 1, top + plot_height_ + 1});
}

int ChartWindow::SetCursorBar(int bar, bool) {
    if (updated_ && cursor_enabled_) {
        InvalidateCursor(cursor_bar_);
        InvalidateCursor(bar);
    }
    cursor_bar_ = bar;
    std::ostringstream text;
    FormatCursorText(text, bar);
    if (!text.str().empty()) frame_.SetStatusText(text.str());
    EnsureVisible(bar);
    return cursor_bar_;
}

void ChartWindow::OnLButtonDown(unsigned, Point point) {
    if (!cursor_enabled_) return;
    // Truncated toward zero: the few pixels left of the first column still hit bar 0.
    const int bar = (point.x + scroll_.x - left_margin_) / day_width_;
    if (bar < 0 || bar >= bar_count_) {
        if (has_host()) host().beep(platform::ui::kBeepExclamation);
        return;
    }
    SetCursorBar(bar);
}

bool ChartWindow::OnKeyDown(const platform::ui::KeyEvent& key) {
    switch (key.key) {
    case platform::ui::VkLeft:
        if (cursor_bar_ <= 0)
            ScrollBars(-1);
        else
            SetCursorBar(cursor_bar_ - 1);
        return true;
    case platform::ui::VkRight:
        if (cursor_bar_ >= bar_count_ - 1)
            ScrollBars(1);
        else
            SetCursorBar(cursor_bar_ + 1);
        return true;
    default:
        return false;
    }
}

void ChartWindow::OnDraw(Canvas& canvas) {
    const Point origin = canvas.origin();
    canvas.set_origin({origin.x - scroll_.x, origin.y - scroll_.y});
    DrawRange(canvas, 0, bar_count_ - 1);
    canvas.set_origin(origin);
}

void ChartWindow::DrawScale(Canvas& dc, int right) {
    const int h = label_height_;
    double v = std::trunc(minimum_ / grid_step_) * grid_step_;
    if (v < minimum_) v += grid_step_;
    for (; v < maximum_; v += grid_step_) {
        std::ostringstream text;
        const bool line = FormatValueLabel(text, v);
        const int y = ValueY(v);
        if (line) {
            CreatePens(dc, SCALE_PEN, dc.is_printing());
            dc.line({left_margin_, y}, {right, y});
        }
        const std::string label = text.str();
        if (!label.empty()) {
            CreatePens(dc, LABEL_PEN, dc.is_printing());
            const unsigned format = platform::ui::DtSingleLine | platform::ui::DtNoClip;
            const Rect left_box{0, y - h / 2, left_margin_ - 1, y + h / 2};
            const Rect right_box{right + 3, y - h / 2, right + label_width_ - 2, y + h / 2};
            if (dc.is_visible(left_box)) dc.draw_text(left_box, label, format | platform::ui::DtRight);
            if (dc.is_visible(right_box)) dc.draw_text(right_box, label, format | platform::ui::DtLeft);
        }
        // A step lost in the value's precision would never reach the maximum.
        if (v + grid_step_ == v) break;
    }
}

void ChartWindow::DrawDateMarks(Canvas& dc, int first, int last) {
    const int bottom = top_margin_ + plot_height_;
    for (int bar = first; bar <= last; ++bar) {
        std::ostringstream text;
        const int mark = FormatDateMark(text, bar);
        const int x = BarX(bar);
        if (mark == 1 || mark == 2) {
            const int line_x = mark == 1 ? x + day_width_ / 2 : x;
            CreatePens(dc, SCALE_PEN, dc.is_printing());
            dc.line({line_x, top_margin_}, {line_x, bottom});
        }
        const std::string label = text.str();
        if (label.empty()) continue;
        const int centre = x + day_width_ / 2 + 1;
        const Rect box{centre - label_width_ / 2, bottom + 1, centre + label_width_ / 2, bottom + label_height_};
        if (!dc.is_visible(box)) continue;
        CreatePens(dc, LABEL_PEN, dc.is_printing());
        dc.draw_text(box, label, platform::ui::DtCenter | platform::ui::DtSingleLine | platform::ui::DtNoClip);
    }
}

void ChartWindow::DrawFrame(Canvas& dc, int right) {
    const int bottom = top_margin_ + plot_height_;
    CreatePens(dc, AXIS_PEN, dc.is_printing());
    dc.move_to({left_margin_, top_margin_});
    dc.line_to({left_margin_, bottom});
    dc.line_to({right, bottom});
    dc.line_to({right, top_margin_ - 1});
    dc.line_to({left_margin_ - 1, top_margin_ - 1});
}

void ChartWindow::DrawSeries(Canvas& dc, int first, int last) {
    for (int s = 0; s < series_count_; ++s) {
        const std::optional<platform::ui::Colorref> brush = dc.brush();
        CreatePens(dc, s, dc.is_printing());
        BeginSeries(dc, s, first);
        for (int bar = first; bar <= last; ++bar)
            DrawSeriesPoint(dc, s, bar);
        EndSeries(dc, s, last);
        dc.set_brush(brush);
    }
}

void ChartWindow::DrawCursor(Canvas& dc, int first, int last) {
    if (!cursor_enabled_ || cursor_bar_ < first || cursor_bar_ > last) return;
    const int x = BarX(cursor_bar_) + day_width_ / 2;
    CreatePens(dc, CURSOR_PEN, dc.is_printing());
    dc.line({x, top_margin_}, {x, top_margin_ + plot_height_});
}

void ChartWindow::DrawRange(Canvas& dc, int first, int last) {
    if (series_count_ == 0) return;
    if (!dc.is_printing()) {
        dc.set_font(label_font() ? &*label_font() : nullptr);
        dc.set_background_color(dc.system_color(platform::ui::SystemColor::Window));
        dc.set_text_color(dc.system_color(platform::ui::SystemColor::WindowText));
    }
    first_bar_ = first;
    const int right = (last - first + 1) * day_width_ + left_margin_;
    DrawScale(dc, right);
    DrawDateMarks(dc, first, last);
    DrawFrame(dc, right);
    DrawSeries(dc, first, last);
    DrawCursor(dc, first, last);
    first_bar_ = 0;
}

void ChartWindow::ApplyPrintMetrics(Canvas& printer, const platform::ui::PrintInfo& info) {
    if (!saved_)
        saved_ = ScreenMetrics{day_width_, plot_height_, left_margin_, bottom_margin_, label_width_, label_height_};
    const ScreenMetrics& screen = *saved_;
    printer.set_font(nullptr);
    const Size label = printer.text_extent(LABEL_SAMPLE);
    label_width_ = label.cx;
    label_height_ = label.cy;
    left_margin_ = label_width_ + 2;
    bottom_margin_ = label_height_ + 2;
    const int width = info.page_pixels.cx;
    const int height = info.page_pixels.cy;
    if (screen.label_width > 0)
        day_width_ = static_cast<int>(static_cast<long long>(screen.day_width) * label_width_ / screen.label_width);
    day_width_ = std::max(day_width_, 1);
    if (screen.label_height > 0)
        plot_height_ =
            static_cast<int>(static_cast<long long>(screen.plot_height) * label_height_ / screen.label_height);
    plot_height_ = std::min(plot_height_, height * 9 / 10);
    bars_per_row_ = std::max((width - 2 * left_margin_ - width / 16) / day_width_, 1);
    const long long row_height = std::max(plot_height_ + 2LL * label_height_, 1LL);
    rows_per_page_ = std::max(static_cast<int>((height - 2LL * (width / 32)) / row_height), 1);
}

void ChartWindow::RestoreScreenMetrics() {
    if (!saved_) return;
    day_width_ = saved_->day_width;
    plot_height_ = saved_->plot_height;
    left_margin_ = saved_->left_margin;
    bottom_margin_ = saved_->bottom_margin;
    label_width_ = saved_->label_width;
    label_height_ = saved_->label_height;
    saved_.reset();
}

bool ChartWindow::OnPreparePrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    // The printer's metrics stand only while they are needed: a preview stays open beside the
    // window, which keeps painting with the screen's.
    ApplyPrintMetrics(printer, info);
    RestoreScreenMetrics();
    const long long rows = (static_cast<long long>(bar_count_) + bars_per_row_ - 1) / bars_per_row_;
    const long long pages = (rows + rows_per_page_ - 1) / rows_per_page_;
    info.min_page = 1;
    info.max_page = static_cast<int>(std::clamp(pages, 1LL, 0xFFFFLL));
    return true;
}

void ChartWindow::OnPrint(Canvas& printer, platform::ui::PrintInfo& info) {
    ApplyPrintMetrics(printer, info);
    set_printing(true);
    const Point saved = printer.origin();
    Point origin{saved.x + info.page_pixels.cx / 16, saved.y + info.page_pixels.cx / 32};
    long long first = static_cast<long long>(bars_per_row_) * (info.current_page - 1) * rows_per_page_;
    for (int row = 0; row < rows_per_page_ && first < bar_count_; ++row) {
        printer.set_origin(origin);
        const long long last = std::min<long long>(first + bars_per_row_ - 1, bar_count_ - 1);
        DrawRange(printer, static_cast<int>(first), static_cast<int>(last));
        if (last >= bar_count_ - 1) break;
        first += bars_per_row_;
        origin.y += plot_height_ + 2 * label_height_;
    }
    printer.set_origin(saved);
    set_printing(false);
    RestoreScreenMetrics();
}

void ChartWindow::OnEndPrinting(platform::ui::PrintInfo&) {
    RestoreScreenMetrics();
    set_printing(false);
}

} // namespace morvid
