/*
 * Lays out, scrolls, paints and prints a chart of equal-width columns, asking the derived class's
 * hooks for labels, pens and series. An update runs start_layout, finish_layout and
 * reset_scrolling in that order: the margins need the measured label, and the scroll width and
 * plot height need the margins. Painting and printing meet in draw_columns, which works in drawing
 * coordinates and leaves scrolling or page placement to the canvas origin. Printing uses the same
 * layout fields as the screen, so begin_printing and end_printing must bracket print_rows.
 */
#include "common/scrolling_chart/scrolling_chart.h"

#include <platform/ui/drawn_labels.h>
#include <platform/ui/scroll_target.h>

#include <algorithm>
#include <limits>
#include <sstream>

namespace common {

using platform::ui::Canvas;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Size;

// Reads a pen on first use and keeps it in the map. Later insertions leave the returned reference
// valid; start_layout clears the map and ends its life.
const ChartPenValue& ScrollingChart::chart_pen(int index) {
    auto it = pens_.find(index);
    if (it == pens_.end()) it = pens_.emplace(index, read_chart_pen(index)).first;
    return it->second;
}

// Only series indexes (0 and up) set the brush as well, so selecting a scale, label, axis or
// cursor pen leaves the current brush alone. A negative stored width becomes 0, and the colour
// keeps its low 24 bits.
void ScrollingChart::apply_chart_pen(Canvas& dc, int index, bool printing) {
    const ChartPenValue& pen = chart_pen(index);
    const ChartPenLine& line = printing ? pen.print : pen.screen;
    dc.set_pen(platform::ui::pen_style_of(line.style), std::max(line.width, 0), line.colour & 0xFFFFFF);
    if (index >= 0) dc.set_brush(line.colour & 0xFFFFFF);
}

// Without a host there is no canvas to measure on, and the former label sizes stay.
void ScrollingChart::measure_labels() {
    if (!has_host()) return;
    std::unique_ptr<Canvas> canvas = host().client_canvas();
    select_label_font(*canvas);
    const Size extent = canvas->text_extent(LabelSample);
    label_width_ = extent.cx;
    text_height_ = extent.cy;
}

// Resets extra_bottom_ and plot_top_, so a derived class has to set its own values after this call
// and before finish_layout, which folds extra_bottom_ into the bottom margin.
void ScrollingChart::start_layout() {
    pens_.clear();
    measure_labels();
    column_width_ = ScreenColumnWidth;
    extra_bottom_ = 0;
    plot_top_ = 0;
}

// The width is held at 1 or more because clicks and the page layout divide by it. A label 64 wide
// and 16 high, with no extra bottom, gives margins of 66 and 18.
void ScrollingChart::finish_layout() {
    column_width_ = std::max(column_width_, 1);
    left_margin_ = label_width_ + 2;
    bottom_margin_ = text_height_ + extra_bottom_ + 2;
}

// A client height below 100 counts as 100, so the plot keeps some height in a very low window.
// With a bottom margin of 18 and plot_top_ 0, a height of 400 gives 382 and a height of 40 gives
// 82.
void ScrollingChart::apply_size() {
    const int height = has_host() ? host().client_size().cy : 0;
    plot_height_ = std::max(height, 100) - bottom_margin_ - plot_top_;
}

void ScrollingChart::reset_scrolling(bool frame_maximized) {
    // Computed in 64 bits so that many columns cannot overflow: 250 columns of 8 with margins of
    // 66 give 2132.
    const long long width =
        series_count_ > 0 ? static_cast<long long>(column_count_) * column_width_ + 2LL * left_margin_ : EmptyWidth;
    // Capped at 2^30 before narrowing, which leaves room in an int for later sums with the scroll
    // position.
    const int total_width = static_cast<int>(std::min<long long>(width, 1LL << 30));
    // The frame shrinks to fit a short chart, never grows.
    if (has_host() && !frame_maximized && host().frame_is_top_level()) {
        // A client of 2400 x 500 over a 2132 wide chart is fitted to 2132 x 200.
        const Size client = host().client_size();
        const Size fitted{std::min(client.cx, total_width), std::min(client.cy, 200)};
        if (fitted != client) {
            const Size outer = host().frame_size();
            // Only the client's change is added to the outer size, so borders and title keep
            // theirs: an outer 2410 x 530 becomes 2142 x 230 in that example.
            host().resize_frame({outer.cx + fitted.cx - client.cx, outer.cy + fitted.cy - client.cy});
        }
    }
    // The scroll position set next lies past the end on purpose; update_bars clamps it to the last
    // full page, 2132 - 800 = 1332 for a client 800 wide.
    total_ = {total_width, 100};
    // The newest columns in view.
    scroll_ = {total_.cx, total_.cy};
    update_bars();
    apply_size();
    ready_ = true;
}

// Fits both bars to the client size and pulls the scroll position back into range. It moves no
// pixels itself, unlike scroll_to.
void ScrollingChart::update_bars() {
    if (!has_host()) return;
    const Size client = host().client_size();
    // pos is a reference into scroll_, so clamping here corrects the stored position as well as
    // the bar.
    auto apply = [this](platform::ui::ScrollBar bar, int total, int page, int& pos) {
        if (total > page) {
            pos = std::clamp(pos, 0, total - page);
            host().set_scroll_range(bar, 0, total - 1, false);
            host().set_scroll_page(bar, page, false);
        } else {
            // Everything fits along this axis, so the position returns to 0 and the range is
            // emptied.
            pos = 0;
            host().set_scroll_page(bar, 0, false);
            host().set_scroll_range(bar, 0, 0, false);
        }
        host().set_scroll_pos(bar, pos, true);
    };
    apply(platform::ui::ScrollBar::Horizontal, total_.cx, client.cx, scroll_.x);
    apply(platform::ui::ScrollBar::Vertical, total_.cy, client.cy, scroll_.y);
}

void ScrollingChart::scroll_to(Point position) {
    if (!has_host()) return;
    const Size client = host().client_size();
    // The inner max keeps the upper bound at 0 when the client is larger than the chart;
    // std::clamp requires bounds in order.
    position.x = std::clamp(position.x, 0, std::max(total_.cx - client.cx, 0));
    position.y = std::clamp(position.y, 0, std::max(total_.cy - client.cy, 0));
    if (position == scroll_) return;
    const Point old = scroll_;
    scroll_ = position;
    host().set_scroll_pos(platform::ui::ScrollBar::Horizontal, scroll_.x, true);
    host().set_scroll_pos(platform::ui::ScrollBar::Vertical, scroll_.y, true);
    // The content moves against the scroll position: going from 100 to 140 shifts it by -40.
    host().scroll_window(old.x - scroll_.x, old.y - scroll_.y);
}

void ScrollingChart::scroll_by(int pixels) {
    scroll_to({scroll_.x + pixels, scroll_.y});
    if (has_host()) host().update_window();
}

// Column width and margins do not depend on the window, so no new layout is needed; the scroll
// position is kept unless the new size pushes it out of range.
void ScrollingChart::OnSize(int, int) {
    apply_size();
    update_bars();
}

// A line is one column and a page PageColumns of them, 200 pixels at width 8. The result goes
// through the hook, not straight to scroll_to, so an override can move another pane too.
void ScrollingChart::OnHScroll(int code, int pos) {
    if (const std::optional<int> x = platform::ui::scroll_target(code, pos, scroll_.x, column_width_,
                                                                 PageColumns * column_width_, total_.cx, true))
        scroll_horizontally_to(*x);
}

void ScrollingChart::OnVScroll(int code, int pos) {
    // The framework's defaults: a line a hundredth, a page a tenth of the height.
    const int line = std::max(total_.cy / 100, 1);
    // With the total height of 100 set by reset_scrolling, a line is 1 pixel and a page 10.
    const int page = std::max(total_.cy / 10, 1);
    if (const std::optional<int> y = platform::ui::scroll_target(code, pos, scroll_.y, line, page, total_.cy, true))
        scroll_to({scroll_.x, *y});
}

// Works in client coordinates, hence the subtraction of scroll_. Column 10 at width 8 and margin
// 66, unscrolled, has its line at 150 and repaints 148 up to but excluding 153. The x must agree
// with draw_cursor, or traces of the old cursor remain. A column outside the chart, such as the
// initial -1, is ignored.
void ScrollingChart::invalidate_cursor(int column, int half) {
    if (!has_host() || column < 0 || column >= column_count_) return;
    const int x = column * column_width_ + left_margin_ + column_width_ / 2 - scroll_.x;
    const int top = plot_top_ - scroll_.y;
    host().invalidate(Rect{x - half, top - 1, x + half + 1, top + plot_height_ + 1});
}

void ScrollingChart::OnLButtonDown(unsigned, Point point) {
    if (!cursor_shown_) return;
    // Truncated toward zero: a press up to one column left of the plot still gives column 0.
    const int column = (point.x + scroll_.x - left_margin_) / column_width_;
    // Only x decides: a press at 150, unscrolled with margin 66 and width 8, is 84 / 8 = column
    // 10. Outside the columns it beeps and leaves the cursor where it was.
    if (column < 0 || column >= column_count_) {
        if (has_host()) host().beep(platform::ui::kBeepExclamation);
        return;
    }
    step_cursor(column);
}

// Both arrows count as handled even when nothing can move further.
bool ScrollingChart::OnKeyDown(const platform::ui::KeyEvent& key) {
    switch (key.key) {
    case platform::ui::VkLeft:
        // Covers the first column and the initial -1: there is no column to the left, so the chart
        // scrolls instead.
        if (cursor_column_ <= 0)
            scroll_columns(-1);
        else
            step_cursor(cursor_column_ - 1);
        return true;
    case platform::ui::VkRight:
        if (cursor_column_ >= column_count_ - 1)
            scroll_columns(1);
        else
            step_cursor(cursor_column_ + 1);
        return true;
    default:
        return false;
    }
}

// Shifting the origin lets the drawing code ignore scrolling. The origin is put back afterwards
// because it belongs to the caller's canvas.
void ScrollingChart::OnDraw(Canvas& canvas) {
    const Point origin = canvas.origin();
    canvas.set_origin({origin.x - scroll_.x, origin.y - scroll_.y});
    draw_columns(canvas, 0, column_count_ - 1);
    canvas.set_origin(origin);
}

Rect ScrollingChart::visible_area(const Canvas& dc) const {
    // Half the maximum, so that even the width of the resulting rectangle, far - (-far), fits in
    // an int.
    constexpr int far = std::numeric_limits<int>::max() / 2;
    if (dc.is_printing() || !has_host()) return {-far, -far, far, far};
    // The drawing is scrolled by the origin: the window shows the client size from its negation.
    const Size client = host().client_size();
    return {-dc.origin().x, -dc.origin().y, -dc.origin().x + client.cx, -dc.origin().y + client.cy};
}

// Draws each scale value's line and its label on both sides, and returns the rectangles of the
// labels that stand so that the date labels can avoid them.
std::vector<Rect> ScrollingChart::draw_grid(Canvas& dc, int right) {
    const int h = text_height_;
    const int bottom = plot_top_ + plot_height_;
    // A label stands beside the plot centred on its line, and only where it keeps its room: one
    // that would touch the one before it (a low window) or that the window's edge would cut (a
    // scrolled chart, a line near the window's top) is left out. On paper a label stands within
    // its row, clear of the rows above and below.
    const Rect shown = visible_area(dc);
    const int strip_top = dc.is_printing() ? plot_top_ - h : shown.top;
    const int strip_bottom = dc.is_printing() ? bottom + 1 : shown.bottom;
    const auto strip = [&](int left, int right_edge) {
        return Rect{std::max(left, shown.left), strip_top, std::min(right_edge, shown.right), strip_bottom};
    };
    platform::ui::DrawnLabels left_labels(dc, strip(0, left_margin_));
    platform::ui::DrawnLabels right_labels(dc, strip(right + 1, right + left_margin_ + 1));
    for (double v : scale_values()) {
        std::ostringstream text;
        // Line and label are independent answers: a value may have a line without text, or text
        // without a line.
        const bool line = scale_label(text, v);
        const int y = value_y(v);
        if (line) {
            select_pen(dc, ScalePenIndex, dc.is_printing());
            dc.line({left_margin_, y}, {right, y});
        }
        const std::string label = text.str();
        if (label.empty()) continue;
        select_pen(dc, LabelPenIndex, dc.is_printing());
        const unsigned format = platform::ui::DtSingleLine | platform::ui::DtNoClip;
        // On paper a label at the bottom line stands above it, clear of the date labels below the
        // plot (the printed face's tall line would otherwise run into them).
        const int height = 2 * (h / 2);
        const int top = dc.is_printing() ? std::min(y - h / 2, bottom - height) : y - h / 2;
        // Drawn in its box as the scale's labels are; the rule only decides whether it stands.
        const auto draw = [&](platform::ui::DrawnLabels& labels, const Rect& box, unsigned align) {
            const Rect placed = labels.place(box, label, align);
            if (!labels.fits(placed)) return;
            // Room is reserved before the visibility test below, so a partial repaint decides
            // which labels stand just as a full one does.
            labels.reserve(placed);
            if (dc.is_visible(box)) dc.draw_text(box, label, format | align);
        };
        draw(left_labels, {0, top, left_margin_ - 1, top + height}, platform::ui::DtRight);
        draw(right_labels, {right + 3, top, right + label_width_ - 2, top + height}, platform::ui::DtLeft);
    }
    std::vector<Rect> taken = left_labels.drawn();
    taken.insert(taken.end(), right_labels.drawn().begin(), right_labels.drawn().end());
    return taken;
}

void ScrollingChart::draw_date_labels(Canvas& dc, int first, int last, const std::vector<Rect>& value_labels) {
    const int bottom = plot_top_ + plot_height_;
    // A label that would stand partly outside the window (the drawing is scrolled by the origin),
    // crowd the one before it or a mark of the date row is left out: cut, written over or run
    // together, it could not be read.
    // On the screen the window's right and bottom edges end the row as well: a label they would cut
    // (a low window) is left out.
    const Rect shown = visible_area(dc);
    platform::ui::DrawnLabels labels(dc, Rect{std::max(-dc.origin().x, shown.left), bottom + 1, shown.right,
                                              std::min(bottom + 1 + 2 * text_height_, shown.bottom)});
    // Marks of all columns are registered before the first label is placed, so a label also keeps
    // clear of marks to its right.
    for (int c = first; c <= last; ++c)
        if (const std::optional<Rect> mark = date_row_mark(c)) labels.add_mark(*mark);
    // The value labels, drawn first, reach down beside the first and the last columns' labels.
    for (const Rect& taken : value_labels)
        labels.reserve(taken);
    for (int c = first; c <= last; ++c) {
        std::ostringstream text;
        const DateLine line = column_label(text, c);
        const int x = column_x(c);
        if (line != DateLine::None) {
            // The line is drawn even when the column has no label text; at width 8, Centre puts it
            // 4 pixels into the column.
            const int line_x = line == DateLine::Centre ? x + column_width_ / 2 : x;
            select_pen(dc, ScalePenIndex, dc.is_printing());
            dc.line({line_x, plot_top_}, {line_x, bottom});
        }
        const std::string label = text.str();
        if (label.empty()) continue;
        const int centre = x + column_width_ / 2 + 1;
        // The box is as wide as the sample text, not the column: 64 pixels span eight columns of
        // 8, so labels on neighbouring columns compete for room.
        const Rect box{centre - label_width_ / 2, bottom + 1, centre + label_width_ / 2, bottom + text_height_};
        select_pen(dc, LabelPenIndex, dc.is_printing());
        labels.draw(box, label, platform::ui::DtCenter);
    }
}

// The top edge runs one pixel above plot_top_, outside the plot's own rows.
void ScrollingChart::draw_frame(Canvas& dc, int right) {
    const int bottom = plot_top_ + plot_height_;
    select_pen(dc, AxisPenIndex, dc.is_printing());
    dc.move_to({left_margin_, plot_top_});
    dc.line_to({left_margin_, bottom});
    dc.line_to({right, bottom});
    dc.line_to({right, plot_top_ - 1});
    dc.line_to({left_margin_ - 1, plot_top_ - 1});
}

// Each series is finished before the next begins, so later ones paint over earlier ones. Selecting
// a series pen may change the brush, which is therefore restored after each series.
void ScrollingChart::draw_series(Canvas& dc, int first, int last) {
    for (int s = 0; s < series_count_; ++s) {
        const std::optional<platform::ui::Colorref> brush = dc.brush();
        select_pen(dc, s, dc.is_printing());
        begin_series_columns(dc, s, first);
        for (int c = first; c <= last; ++c)
            draw_series_column(dc, s, c);
        end_series_columns(dc, s, last);
        dc.set_brush(brush);
    }
}

// On paper the range test puts the cursor only in the row that holds its column.
void ScrollingChart::draw_cursor(Canvas& dc, int first, int last) {
    if (!cursor_shown_ || cursor_column_ < first || cursor_column_ > last) return;
    const int x = column_x(cursor_column_) + column_width_ / 2;
    select_pen(dc, CursorPenIndex, dc.is_printing());
    dc.line({x, plot_top_}, {x, plot_top_ + plot_height_});
}

// Draws nothing for a chart without series. The order matters: the grid's labels claim their room
// before the date labels, and the cursor comes last, on top of the series.
void ScrollingChart::draw_columns(Canvas& dc, int first, int last) {
    if (series_count_ == 0) return;
    if (!dc.is_printing()) {
        select_label_font(dc);
        dc.set_background_color(dc.system_color(platform::ui::SystemColor::Window));
        dc.set_text_color(dc.system_color(platform::ui::SystemColor::WindowText));
    }
    // column_x counts from this column, so a printed row starting at column 100 begins at the left
    // margin. It returns to 0 at the end for callers outside a drawing.
    first_drawn_ = first;
    const int right = (last - first + 1) * column_width_ + left_margin_;
    const std::vector<Rect> value_labels = draw_grid(dc, right);
    draw_date_labels(dc, first, last, value_labels);
    draw_frame(dc, right);
    draw_series(dc, first, last);
    draw_cursor(dc, first, last);
    first_drawn_ = 0;
}

void ScrollingChart::begin_printing(Canvas& printer, const platform::ui::PrintInfo& info) {
    // Saved only once, so a repeated call scales from the screen's layout and not from values
    // already scaled for the printer.
    if (!saved_) saved_ = Layout{column_width_, plot_height_, left_margin_, bottom_margin_, label_width_, text_height_};
    const Layout& screen = *saved_;
    // The printer's own font: the label font is for the screen.
    printer.set_font(nullptr);
    const Size text = printer.text_extent(LabelSample);
    label_width_ = text.cx;
    text_height_ = text.cy;
    left_margin_ = label_width_ + 2;
    bottom_margin_ = text_height_ + 2;
    const int width = info.page_pixels.cx;
    const int height = info.page_pixels.cy;
    // Columns and plot keep their size relative to the label text.
    if (screen.label_width > 0)
        column_width_ =
            static_cast<int>(static_cast<long long>(screen.column_width) * label_width_ / screen.label_width);
    // With a screen label of 64 and a printed one of 600, columns of 8 become 75.
    column_width_ = std::max(column_width_, 1);
    if (screen.text_height > 0)
        plot_height_ = static_cast<int>(static_cast<long long>(screen.plot_height) * text_height_ / screen.text_height);
    // Kept to nine tenths of the page height; a plot of 382 with text growing from 16 to 120
    // becomes 2865.
    plot_height_ = std::max(std::min(plot_height_, height * 9 / 10), 1);
    // A page 5000 wide with margins of 602 leaves 5000 - 1204 - 312 = 3484, which holds 46 columns
    // of 75.
    columns_per_row_ = std::max((width - 2 * left_margin_ - width / 16) / column_width_, 1);
    const long long row_height = std::max(plot_height_ + 2LL * text_height_, 1LL);
    // The top offset of print_rows is taken off twice. At page height 7000, 6688 / (2865 + 240)
    // gives 2 rows.
    rows_per_page_ = std::max(static_cast<int>((height - 2LL * (width / 32)) / row_height), 1);
}

// Does nothing without a saved layout. The column and row counts per page keep their printed
// values.
void ScrollingChart::end_printing() {
    if (!saved_) return;
    column_width_ = saved_->column_width;
    plot_height_ = saved_->plot_height;
    left_margin_ = saved_->left_margin;
    bottom_margin_ = saved_->bottom_margin;
    label_width_ = saved_->label_width;
    text_height_ = saved_->text_height;
    saved_.reset();
}

void ScrollingChart::print_rows(Canvas& printer, const platform::ui::PrintInfo& info) {
    const Point saved = printer.origin();
    Point origin{saved.x + info.page_pixels.cx / 16, saved.y + info.page_pixels.cx / 32};
    // Pages count from 1: with 46 columns a row and 2 rows, page 3 starts at column 184. A page
    // past the last column prints nothing.
    long long first = static_cast<long long>(columns_per_row_) * (info.current_page - 1) * rows_per_page_;
    for (int row = 0; row < rows_per_page_ && first < column_count_; ++row) {
        printer.set_origin(origin);
        const long long last = std::min<long long>(first + columns_per_row_ - 1, column_count_ - 1);
        draw_columns(printer, static_cast<int>(first), static_cast<int>(last));
        if (last >= column_count_ - 1) break;
        first += columns_per_row_;
        origin.y += print_row_height();
    }
    printer.set_origin(saved);
}

} // namespace common
