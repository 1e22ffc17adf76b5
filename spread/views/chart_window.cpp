/*
 * Takes a chart from its data to the screen, the status bar and the printer. update_chart asks the
 * derived chart for layout, range and cursor and turns the range into a rounded scale; the
 * scrolling base then draws through short overrides that pass to the derived chart's own
 * operations. Scrolling, cursor moves and printing first ask the frame for its two-pane object: if
 * there is one, it coordinates both panes and calls back into them, otherwise the chart acts
 * alone.
 */
#include "views/chart_window.h"

#include "engine/chart_pens.h"
#include "engine/chart_scale.h"
#include "views/dual_chart_panes.h"
#include "views/page_decoration.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace corspr {

using platform::ui::Canvas;
using platform::ui::Size;

namespace {

// One pointer serves all charts and is not owned here, so a font that is set must stay alive until
// another replaces it.
const platform::ui::Font*& chart_font() {
    static const platform::ui::Font* font = nullptr;
    return font;
}

constexpr const char* PenSection = "Chart";

} // namespace

ChartWindow::ChartWindow(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame)
    : profile_(profile), frame_(std::move(frame)) {}

ChartWindow::~ChartWindow() {
    // The other pane lives on for a moment while the document deletes its views.
    if (DualChartPanes* dual = frame_->dual()) dual->forget(this);
}

// Only swaps the pointer; nothing is laid out again or repainted here.
const platform::ui::Font* ChartWindow::set_font(const platform::ui::Font* font) {
    return std::exchange(chart_font(), font);
}

int ChartWindow::value_y(double value) const {
    return scale_y(ChartScale{minimum_, maximum_, step_}, value, plot_top_, plot_height_);
}

std::vector<double> ChartWindow::scale_values() const {
    return grid_values(ChartScale{minimum_, maximum_, step_});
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

bool ChartWindow::scale_label(std::ostream& text, double value) {
    return value_label(text, value) != 0;
}

common::ScrollingChart::DateLine ChartWindow::column_label(std::ostream& text, int column) {
    const int kind = date_label(text, column);
    return kind == 0 ? DateLine::None : kind == 1 ? DateLine::Centre : DateLine::LeftEdge;
}

void ChartWindow::make_pen(Canvas& dc, int index, bool printing) {
    if (pen_key(index)) apply_chart_pen(dc, index, printing);
}

void ChartWindow::select_pen(Canvas& dc, int index, bool printing) {
    make_pen(dc, index, printing);
}

common::ChartPenValue ChartWindow::read_chart_pen(int index) {
    const char* key = pen_key(index);
    const std::string stored = profile_.get_string(PenSection, key);
    bool write_back = false;
    // An empty stored string is passed as null and so counts as no stored pen. When
    // pen_from_profile asks for it, the pen it settled on is written back under the same key.
    const ChartPen read = pen_from_profile(index, stored.empty() ? nullptr : &stored, write_back);
    if (write_back) profile_.write_string(PenSection, key, format_pen(read));
    return read;
}

void ChartWindow::select_label_font(Canvas& dc) const {
    if (chart_font()) dc.set_font(chart_font());
}

void ChartWindow::draw_series_column(Canvas& dc, int series, int column) {
    draw_column(dc, series, column);
}

void ChartWindow::begin_series_columns(Canvas& dc, int series, int column) {
    begin_series(dc, series, column);
}

void ChartWindow::end_series_columns(Canvas& dc, int series, int column) {
    end_series(dc, series, column);
}

// The order matters: layout comes first, then the data range, then the scale made from it, and the
// cursor last because its default is the last column.
void ChartWindow::update_chart(bool reset) {
    start_layout();
    adjust_layout(column_width_, extra_bottom_, plot_top_, {label_width_, text_height_});
    finish_layout();
    // Cleared before the question, so a derived chart without data may return early and leaves a
    // chart with no columns.
    series_count_ = 0;
    column_count_ = 0;
    double minimum = 0;
    double maximum = 0;
    get_range(series_count_, column_count_, minimum, maximum);
    column_count_ = std::max(column_count_, 0);
    const ChartScale scale = make_chart_scale(minimum, maximum);
    // The rounded bounds replace the raw ones, so value_y and the grid values work from the same
    // scale.
    minimum_ = scale.minimum;
    maximum_ = scale.maximum;
    step_ = scale.step;
    apply_size();
    int shown = 1;
    initial_cursor(shown, cursor_column_);
    cursor_shown_ = shown != 0;
    // Fewer columns may have come back than before. With none at all, a cursor at 0 moves to -1,
    // which stands for no column.
    if (cursor_column_ >= column_count_) set_cursor(column_count_ - 1);
    if (reset) set_up_scrolling();
    if (has_host()) host().invalidate();
}

void ChartWindow::OnInitialUpdate() {
    update_chart(true);
}

// A hint of 0 keeps the scroll position; any other, such as the 1 that DualChartPanes::set_period
// sends, sets the scrolling up again.
void ChartWindow::OnUpdate(View*, long hint) {
    update_chart(hint != 0);
}

void ChartWindow::set_up_scrolling() {
    reset_scrolling(frame_->IsMaximized());
    // Set again after the reset, because set_cursor also scrolls the cursor's column into view.
    set_cursor(cursor_column_);
    // The pane set up last decides where both stand, the cursor's day in view: the other pane,
    // set up before it, takes the same position.
    if (DualChartPanes* dual = frame_->dual()) dual->scroll_panes(this, 0);
}

int ChartWindow::scroll_limit() const {
    const int client = has_host() ? host().client_size().cx : 0;
    // A chart 1000 wide in a window of 600 can scroll 400; one narrower than its window stays at
    // 0.
    return std::max(total_.cx - client, 0);
}

void ChartWindow::scroll_columns(int n) {
    if (DualChartPanes* dual = frame_->dual())
        dual->scroll_panes(this, n * column_width_);
    else
        scroll_by(n * column_width_);
}

// scroll_panes takes a distance from this chart's position, so the absolute x is turned into a
// difference first.
void ChartWindow::scroll_horizontally_to(int x) {
    if (DualChartPanes* dual = frame_->dual())
        dual->scroll_panes(this, x - scroll_.x);
    else
        scroll_to({x, scroll_.y});
}

void ChartWindow::step_cursor(int column) {
    set_cursor(column);
}

// A move that starts here goes to sync_cursor, which calls the other pane with the two-pane object
// as origin. That origin skips the read-out and the scrolling below, so the panes do not call each
// other without end.
int ChartWindow::set_cursor(int column, const void* origin) {
    if (ready_ && cursor_shown_) {
        // Both the old and the new column need repainting: one loses the cursor line, the other
        // gains it.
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
            // Scrolls just far enough to show the whole column. With columns 10 wide, a margin of
            // 40, no scrolling and a client width of 500, column 50 starts at 540 and the shift is
            // 50; a column starting at -30 gives -30.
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

bool ChartWindow::show_read_out() {
    if (!ready_ || !cursor_shown_ || cursor_column_ < 0 || cursor_column_ >= column_count_) return false;
    if (DualChartPanes* dual = frame_->dual()) {
        // Passing itself as origin leaves this chart's cursor alone, while the other pane's is set
        // to the same column again.
        dual->sync_cursor(cursor_column_, this);
        return true;
    }
    std::ostringstream text;
    cursor_text(text, cursor_column_);
    if (text.str().empty()) return false;
    frame_->SetStatusText(text.str());
    return true;
}

bool ChartWindow::OnCommand(int) {
    return false;
}

bool ChartWindow::OnPreparePrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    if (DualChartPanes* dual = frame_->dual()) return dual->prepare_printing(printer, info);
    // The printer's layout stands only while a page is drawn: a preview stays open beside the
    // window, which keeps painting with the screen's.
    begin_printing(printer, info);
    end_printing();
    info.min_page = 1;
    // 250 columns at 60 a row and 3 rows a page give 250 / 60 = 4, 4 / 3 = 1, plus 1: two pages
    // for the five rows.
    info.max_page = column_count_ / columns_per_row_ / rows_per_page_ + 1;
    return true;
}

void ChartWindow::OnPrint(Canvas& printer, platform::ui::PrintInfo& info) {
    if (DualChartPanes* dual = frame_->dual()) {
        dual->print_page(printer, info);
        return;
    }
    // OnPreparePrinting has already dropped the printer's layout, so each page sets it up anew and
    // drops it again at the end.
    begin_printing(printer, info);
    set_printing(true);
    printer.set_printing(true);
    PrintPageFooter(printer, info);
    print_rows(printer, info);
    set_printing(false);
    end_printing();
}

void ChartWindow::OnEndPrinting(platform::ui::PrintInfo&) {
    end_printing();
    set_printing(false);
}

} // namespace corspr
