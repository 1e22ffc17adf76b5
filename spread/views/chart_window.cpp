#include "views/chart_window.h"

#include "engine/chart_pens.h"
#include "engine/chart_scale.h"
#include "views/dual_chart_panes.h"
#include "views/page_decoration.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace corspr {

using platform::ui::Canvas;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

namespace {

const platform::ui::Font*& chart_font() {
    static const platform::ui::Font* font = nullptr;
    return font;
}

constexpr const char* PenSection = "Chart";
constexpr int CursorPenIndex = -4;
constexpr int LabelPenIndex = -3;
constexpr int ScalePenIndex = -2;
constexpr int AxisPenIndex = -1;

} // namespace

ChartWindow::ChartWindow(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame)
    : profile_(profile), frame_(std::move(frame)) {}

ChartWindow::~ChartWindow() {
    // The other pane lives on for a moment while the document deletes its views.
    if (DualChartPanes* dual = frame_->dual()) dual->forget(this);
}

const platform::ui::Font* ChartWindow::set_font(const platform::ui::Font* font) {
    return std::exchange(chart_font(), font);
}

int ChartWindow::value_y(double value) const {
    return scale_y(ChartScale{minimum_, maximum_, step_}, value, plot_top_, plot_height_);
}

void ChartWindow::adjust_layout(int&, int&, int&, Size) {}

void ChartWindow::initial_cursor(int& shown, int& column) {
    shown = 1;
    column = column_count_ - 1;
}

int ChartWindow::value_label(std::ostream& text, double value) {
    text << value;
    return 1;
}

int ChartWindow::date_label(std::ostream&, int) {
    return 0;
}

void ChartWindow::make_pen(Canvas& dc, int index, bool printing) {
    const char* key = pen_key(index);
    if (!key) return;
    // Read once per update: a paint selects the scale and label pens once a grid line.
    auto it = pens_.find(index);
    if (it == pens_.end()) {
        const std::string stored = profile_.get_string(PenSection, key);
        bool write_back = false;
        const ChartPen read = pen_from_profile(index, stored.empty() ? nullptr : &stored, write_back);
        if (write_back) profile_.write_string(PenSection, key, format_pen(read));
        it = pens_.emplace(index, read).first;
    }
    const ChartPen& pen = it->second;
    const PenStyle& line = printing ? pen.print : pen.screen;
    dc.set_pen(platform::ui::pen_style_of(line.style), std::max(line.width, 0), line.colour & 0xFFFFFF);
    if (index >= 0) dc.set_brush(line.colour & 0xFFFFFF);
}

void ChartWindow::measure_text() {
    if (!has_host()) return;
    std::unique_ptr<Canvas> canvas = host().client_canvas();
    if (chart_font()) canvas->set_font(chart_font());
    const Size extent = canvas->text_extent(LabelSample);
    label_width_ = extent.cx;
    text_height_ = extent.cy;
}

void ChartWindow::apply_size() {
    const int height = has_host() ? host().client_size().cy : 0;
    plot_height_ = std::max(height, 100) - bottom_margin_ - plot_top_;
}

void ChartWindow::update_chart(bool reset) {
    pens_.clear();
    measure_text();
    column_width_ = ScreenColumnWidth;
    extra_bottom_ = 0;
    plot_top_ = 0;
    adjust_layout(column_width_, extra_bottom_, plot_top_, {label_width_, text_height_});
    column_width_ = std::max(column_width_, 1);
    left_margin_ = label_width_ + 2;
    bottom_margin_ = text_height_ + extra_bottom_ + 2;
    series_count_ = 0;
    column_count_ = 0;
    double minimum = 0;
    double maximum = 0;
    get_range(series_count_, column_count_, minimum, maximum);
    column_count_ = std::max(column_count_, 0);
    const ChartScale scale = make_chart_scale(minimum, maximum);
    minimum_ = scale.minimum;
    maximum_ = scale.maximum;
    step_ = scale.step;
    apply_size();
    int shown = 1;
    initial_cursor(shown, cursor_column_);
    cursor_shown_ = shown != 0;
    if (cursor_column_ >= column_count_) set_cursor(column_count_ - 1);
    if (reset) set_up_scrolling();
    if (has_host()) host().invalidate();
}

void ChartWindow::OnInitialUpdate() {
    update_chart(true);
}

void ChartWindow::OnUpdate(View*, long hint) {
    update_chart(hint != 0);
}

void ChartWindow::set_up_scrolling() {
    const long long width = series_count_ > 0
                                ? static_cast<long long>(column_count_) * column_width_ + 2LL * left_margin_
                                : EmptyWidth;
    const int total_width = static_cast<int>(std::min<long long>(width, 1LL << 30));
    // The frame shrinks to fit a short chart, never grows.
    if (has_host() && !frame_->IsMaximized() && host().frame_is_top_level()) {
        const Size client = host().client_size();
        const Size fitted{std::min(client.cx, total_width), std::min(client.cy, 200)};
        if (fitted != client) {
            const Size outer = host().frame_size();
            host().resize_frame({outer.cx + fitted.cx - client.cx, outer.cy + fitted.cy - client.cy});
        }
    }
    total_ = {total_width, 100};
    scroll_ = {total_.cx, 100};
    update_bars();
    apply_size();
    ready_ = true;
    set_cursor(cursor_column_);
}

void ChartWindow::update_bars() {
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

void ChartWindow::scroll_to(Point position) {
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

void ChartWindow::scroll_by(int pixels) {
    scroll_to({scroll_.x + pixels, scroll_.y});
    if (has_host()) host().update_window();
}

void ChartWindow::scroll_columns(int n) {
    if (DualChartPanes* dual = frame_->dual())
        dual->scroll_panes(this, n * column_width_);
    else
        scroll_by(n * column_width_);
}

void ChartWindow::OnSize(int, int) {
    apply_size();
    update_bars();
}

void ChartWindow::OnHScroll(int code, int pos) {
    int x = scroll_.x;
    switch (code) {
    case platform::ui::SbLineLeft:
        x -= column_width_;
        break;
    case platform::ui::SbLineRight:
        x += column_width_;
        break;
    case platform::ui::SbPageLeft:
        x -= PageColumns * column_width_;
        break;
    case platform::ui::SbPageRight:
        x += PageColumns * column_width_;
        break;
    case platform::ui::SbThumbTrack:
    case platform::ui::SbThumbPosition:
        x = pos;
        break;
    case platform::ui::SbTop:
        x = 0;
        break;
    case platform::ui::SbBottom:
        x = total_.cx;
        break;
    default:
        return;
    }
    if (DualChartPanes* dual = frame_->dual())
        dual->scroll_panes(this, x - scroll_.x);
    else
        scroll_to({x, scroll_.y});
}

void ChartWindow::OnVScroll(int code, int pos) {
    // The framework's defaults: a line a hundredth, a page a tenth of the height.
    int y = scroll_.y;
    if (code == platform::ui::SbLineUp) y -= 1;
    else if (code == platform::ui::SbLineDown) y += 1;
    else if (code == platform::ui::SbPageUp) y -= 10;
    else if (code == platform::ui::SbPageDown) y += 10;
    else if (code == platform::ui::SbThumbTrack || code == platform::ui::SbThumbPosition) y = pos;
    else return;
    scroll_to({scroll_.x, y});
}

void ChartWindow::invalidate_cursor(int column) {
    if (!has_host() || column < 0 || column >= column_count_) return;
    const int x = column * column_width_ + left_margin_ + column_width_ / 2 - scroll_.x;
    const int top = plot_top_ - scroll_.y;
    host().invalidate(Rect{x - 2, top - 1, x + 3, top + plot_height_ + 1});
}

int ChartWindow::set_cursor(int column, const void* origin) {
    if (ready_ && cursor_shown_) {
        invalidate_cursor(cursor_column_);
        invalidate_cursor(column);
    }
    cursor_column_ = column;
    DualChartPanes* dual = frame_->dual();
    if (origin != dual || !dual) {
        if (dual) {
            dual->sync_cursor(column, this);
        } else {
            std::ostringstream text;
            cursor_text(text, column);
            if (!text.str().empty()) frame_->SetStatusText(text.str());
        }
        if (has_host() && ready_ && column >= 0) {
            const Size client = host().client_size();
            const int x = column_width_ * column + left_margin_ - scroll_.x;
            int shift = 0;
            if (x + column_width_ > client.cx)
                shift = x + column_width_ - client.cx;
            else if (x < 0)
                shift = x;
            if (shift != 0) {
                if (dual)
                    dual->scroll_panes(this, shift);
                else
                    scroll_by(shift);
            }
        }
    }
    return cursor_column_;
}

void ChartWindow::OnLButtonDown(unsigned, Point point) {
    if (!cursor_shown_) return;
    // Truncated toward zero: a press up to one column left of the plot still gives column 0.
    const int column = (point.x + scroll_.x - left_margin_) / column_width_;
    if (column < 0 || column >= column_count_) {
        if (has_host()) host().beep(platform::ui::kBeepExclamation);
        return;
    }
    set_cursor(column);
}

bool ChartWindow::OnKeyDown(const platform::ui::KeyEvent& key) {
    switch (key.key) {
    case platform::ui::VkLeft:
        if (cursor_column_ <= 0)
            scroll_columns(-1);
        else
            set_cursor(cursor_column_ - 1);
        return true;
    case platform::ui::VkRight:
        if (cursor_column_ >= column_count_ - 1)
            scroll_columns(1);
        else
            set_cursor(cursor_column_ + 1);
        return true;
    default:
        return false;
    }
}

bool ChartWindow::OnCommand(int) {
    return false;
}

void ChartWindow::OnDraw(Canvas& canvas) {
    const Point origin = canvas.origin();
    canvas.set_origin({origin.x - scroll_.x, origin.y - scroll_.y});
    draw_columns(canvas, 0, column_count_ - 1);
    canvas.set_origin(origin);
}

void ChartWindow::draw_grid(Canvas& dc, int right) {
    const int h = text_height_;
    for (double v : grid_values(ChartScale{minimum_, maximum_, step_})) {
        std::ostringstream text;
        const int line = value_label(text, v);
        const int y = value_y(v);
        if (line != 0) {
            make_pen(dc, ScalePenIndex, dc.is_printing());
            dc.line({left_margin_, y}, {right, y});
        }
        const std::string label = text.str();
        if (label.empty()) continue;
        make_pen(dc, LabelPenIndex, dc.is_printing());
        const unsigned format = platform::ui::DtSingleLine | platform::ui::DtNoClip;
        const Rect left_box{0, y - h / 2, left_margin_ - 1, y + h / 2};
        const Rect right_box{right + 3, y - h / 2, right + label_width_ - 2, y + h / 2};
        if (dc.is_visible(left_box)) dc.draw_text(left_box, label, format | platform::ui::DtRight);
        if (dc.is_visible(right_box)) dc.draw_text(right_box, label, format | platform::ui::DtLeft);
    }
}

void ChartWindow::draw_date_labels(Canvas& dc, int first, int last) {
    const int bottom = plot_top_ + plot_height_;
    for (int c = first; c <= last; ++c) {
        std::ostringstream text;
        const int kind = date_label(text, c);
        const int x = column_x(c);
        if (kind != 0) {
            const int line_x = kind == 1 ? x + column_width_ / 2 : x;
            make_pen(dc, ScalePenIndex, dc.is_printing());
            dc.line({line_x, plot_top_}, {line_x, bottom});
        }
        const std::string label = text.str();
        if (label.empty()) continue;
        const int centre = x + column_width_ / 2 + 1;
        const Rect box{centre - label_width_ / 2, bottom + 1, centre + label_width_ / 2, bottom + text_height_};
        if (!dc.is_visible(box)) continue;
        make_pen(dc, LabelPenIndex, dc.is_printing());
        dc.draw_text(box, label, platform::ui::DtCenter | platform::ui::DtSingleLine | platform::ui::DtNoClip);
    }
}

void ChartWindow::draw_frame(Canvas& dc, int right) {
    const int bottom = plot_top_ + plot_height_;
    make_pen(dc, AxisPenIndex, dc.is_printing());
    dc.move_to({left_margin_, plot_top_});
    dc.line_to({left_margin_, bottom});
    dc.line_to({right, bottom});
    dc.line_to({right, plot_top_ - 1});
    dc.line_to({left_margin_ - 1, plot_top_ - 1});
}

void ChartWindow::draw_series(Canvas& dc, int first, int last) {
    for (int s = 0; s < series_count_; ++s) {
        const std::optional<platform::ui::Colorref> brush = dc.brush();
        make_pen(dc, s, dc.is_printing());
        begin_series(dc, s, first);
        for (int c = first; c <= last; ++c)
            draw_column(dc, s, c);
        end_series(dc, s, last);
        dc.set_brush(brush);
    }
}

void ChartWindow::draw_cursor(Canvas& dc, int first, int last) {
    if (!cursor_shown_ || cursor_column_ < first || cursor_column_ > last) return;
    const int x = column_x(cursor_column_) + column_width_ / 2;
    make_pen(dc, CursorPenIndex, dc.is_printing());
    dc.line({x, plot_top_}, {x, plot_top_ + plot_height_});
}

void ChartWindow::draw_columns(Canvas& dc, int first, int last) {
    if (series_count_ == 0) return;
    first_drawn_ = first;
    if (!dc.is_printing()) {
        if (chart_font()) dc.set_font(chart_font());
        dc.set_background_color(dc.system_color(platform::ui::SystemColor::Window));
        dc.set_text_color(dc.system_color(platform::ui::SystemColor::WindowText));
    }
    const int right = (last - first + 1) * column_width_ + left_margin_;
    draw_grid(dc, right);
    draw_date_labels(dc, first, last);
    draw_frame(dc, right);
    draw_series(dc, first, last);
    draw_cursor(dc, first, last);
}

void ChartWindow::begin_printing(Canvas& printer, const platform::ui::PrintInfo& info) {
    if (!saved_)
        saved_ = Layout{column_width_, plot_height_, left_margin_, bottom_margin_, label_width_, text_height_};
    const Layout& screen = *saved_;
    // The printer's own font: the chart font is for the screen.
    printer.set_font(nullptr);
    const Size text = printer.text_extent(LabelSample);
    label_width_ = text.cx;
    text_height_ = text.cy;
    left_margin_ = label_width_ + 2;
    bottom_margin_ = text_height_ + 2;
    const int width = info.page_pixels.cx;
    const int height = info.page_pixels.cy;
    if (screen.label_width > 0)
        column_width_ =
            static_cast<int>(static_cast<long long>(text.cx) * screen.column_width / screen.label_width);
    column_width_ = std::max(column_width_, 1);
    if (screen.text_height > 0)
        plot_height_ = static_cast<int>(static_cast<long long>(text.cy) * screen.plot_height / screen.text_height);
    plot_height_ = std::max(std::min(plot_height_, height * 9 / 10), 1);
    columns_per_row_ = std::max((width - 2 * left_margin_ - width / 16) / column_width_, 1);
    rows_per_page_ = std::max((height - 2 * (width / 32)) / std::max(print_row_height(), 1), 1);
}

void ChartWindow::end_printing() {
    if (!saved_) return;
    column_width_ = saved_->column_width;
    plot_height_ = saved_->plot_height;
    left_margin_ = saved_->left_margin;
    bottom_margin_ = saved_->bottom_margin;
    label_width_ = saved_->label_width;
    text_height_ = saved_->text_height;
    saved_.reset();
}

bool ChartWindow::OnPreparePrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    if (DualChartPanes* dual = frame_->dual()) return dual->prepare_printing(printer, info);
    // The printer's layout stands only while a page is drawn: a preview stays open beside the
    // window, which keeps painting with the screen's.
    begin_printing(printer, info);
    end_printing();
    info.min_page = 1;
    info.max_page = column_count_ / columns_per_row_ / rows_per_page_ + 1;
    return true;
}

void ChartWindow::OnPrint(Canvas& printer, platform::ui::PrintInfo& info) {
    if (DualChartPanes* dual = frame_->dual()) {
        dual->print_page(printer, info);
        return;
    }
    begin_printing(printer, info);
    set_printing(true);
    printer.set_printing(true);
    PrintPageFooter(printer, info);
    const Point saved = printer.origin();
    Point origin{saved.x + info.page_pixels.cx / 16, saved.y + info.page_pixels.cx / 32};
    int first = columns_per_row_ * (info.current_page - 1) * rows_per_page_;
    for (int row = 0; row < rows_per_page_ && first < column_count_; ++row) {
        printer.set_origin(origin);
        const int last = first + columns_per_row_ - 1;
        if (last >= column_count_ - 1) {
            draw_columns(printer, first, column_count_ - 1);
            break;
        }
        draw_columns(printer, first, last);
        first += columns_per_row_;
        origin.y += print_row_height();
    }
    printer.set_origin(saved);
    set_printing(false);
    end_printing();
}

void ChartWindow::OnEndPrinting(platform::ui::PrintInfo&) {
    end_printing();
    set_printing(false);
}

} // namespace corspr
