/*
 * Keeps two charts on one period, one scroll position and one cursor column, and prints them as
 * paired rows. The charts ask clip_period for their range while updating and send scrolling and
 * cursor moves here; the new state is then applied to the panes that are ready. Positions are
 * half-open ranges, with the end one past the last day. Printing sets up both panes before
 * measuring or drawing and releases them afterwards.
 */
#include "views/dual_chart_panes.h"

#include "views/chart_window.h"
#include "views/page_decoration.h"

#include <ledra/stock.h>

#include <algorithm>
#include <sstream>

namespace corspr {

using platform::ui::Canvas;
using platform::ui::Point;

void DualChartPanes::clip_period(platform::ui::ViewDocument* document, int& begin, int& end) {
    if (!document_) document_ = document;
    // Narrowed by every caller, even once the period is fixed: panes holding [100, 900) and [300,
    // 800) leave [300, 800).
    commonBegin_ = std::max(commonBegin_, begin);
    commonEnd_ = std::min(commonEnd_, end);
    // A negative begin means no period has been fixed yet; later callers get the stored one
    // whatever their own range is.
    if (periodBegin_ >= 0) {
        begin = periodBegin_;
        end = periodEnd_;
        return;
    }
    if (end > begin) {
        const ledra::Date yearBefore = ledra::Stock::date(end - 1).forward_year(-1);
        const int from = ledra::Stock::datepos_eq_or_next(yearBefore);
        // A result before the pane's own data, or a negative one, leaves begin as it was.
        if (from > begin) begin = from;
    }
    periodBegin_ = std::max(begin, 0);
    periodEnd_ = end;
    begin = periodBegin_;
}

void DualChartPanes::set_period(ledra::Date start, ledra::Date last) {
    int from = ledra::Stock::datepos_eq_or_next(start);
    // With no trading day on or after the start, the period begins at the common end and is
    // therefore empty.
    if (from < 0 || from < commonBegin_) from = from < 0 ? commonEnd_ : commonBegin_;
    int to = ledra::Stock::datepos_eq_or_prev(last);
    // The last day is included, hence the + 1: with a common end of 800, position 850 is cut to
    // 800 and position 600 gives 601.
    to = to < 0 ? commonBegin_ : std::min(to + 1, commonEnd_);
    periodBegin_ = from;
    periodEnd_ = to;
    // The hint of 1 makes the charts reset their scrolling as well as their range.
    if (document_) document_->update_all_views(nullptr, 1);
}

int DualChartPanes::scroll_panes(ChartWindow* view, int pixels) {
    // One position for both, set absolutely: a pane that moves by itself (its first update puts
    // the marked day in view) would otherwise carry the other one along by the same amount again.
    int x = (view ? view->scroll_position().x : scrollX_) + pixels;
    int limit = -1;
    // The smaller limit wins: with 400 and 250, a wish for 300 ends at 250. If no pane is ready,
    // the limit stays -1 and the position becomes 0.
    for (ChartWindow* pane : panes_)
        if (pane && pane->ready()) limit = limit < 0 ? pane->scroll_limit() : std::min(limit, pane->scroll_limit());
    x = std::clamp(x, 0, std::max(limit, 0));
    scrollX_ = x;
    for (ChartWindow* pane : panes_)
        if (pane && pane->ready()) pane->scroll_by(x - pane->scroll_position().x);
    return 2;
}

void DualChartPanes::sync_cursor(int column, ChartWindow* origin) {
    std::ostringstream text;
    bool first = true;
    for (ChartWindow* pane : panes_) {
        if (!pane || !pane->ready()) continue;
        // Naming this object as origin stops the pane from reporting the move back here.
        if (pane != origin) pane->set_cursor(column, this);
        if (first) pane->cursor_date_text(text, column);
        first = false;
        text << ' ';
        pane->cursor_text(text, column);
    }
    if (!text.str().empty() && status_) status_(text.str());
}

void DualChartPanes::begin_printing(Canvas& printer, const platform::ui::PrintInfo& info) {
    int rowHeight = 0;
    for (ChartWindow* pane : panes_)
        if (pane) {
            pane->begin_printing(printer, info);
            rowHeight += pane->print_row_height();
        }
    const int width = info.page_pixels.cx;
    // The two panes count as one row. A page of 3200 by 4500 with a joint row height of 1000 has
    // margins and gaps of 100, so (4500 - 200) / 1100 gives 3 rows; at least one is kept.
    rowsPerPage_ = std::max((info.page_pixels.cy - 2 * (width / 32)) / std::max(rowHeight + width / 32, 1), 1);
}

void DualChartPanes::end_printing() {
    for (ChartWindow* pane : panes_)
        if (pane) pane->end_printing();
}

bool DualChartPanes::prepare_printing(Canvas& printer, platform::ui::PrintInfo& info) {
    begin_printing(printer, info);
    ChartWindow* last = panes_[1] ? panes_[1] : panes_[0];
    info.min_page = 1;
    info.max_page = last ? last->column_count() / last->columns_per_row() / rowsPerPage_ + 1 : 1;
    end_printing();
    return true;
}

void DualChartPanes::print_row(Canvas& printer, int first, int last, Point& origin) {
    for (ChartWindow* pane : panes_) {
        if (!pane) continue;
        printer.set_origin(origin);
        pane->draw_columns(printer, first, last);
        // The caller's origin moves down too, so print_page adds only the gap between rows.
        origin.y += pane->print_row_height();
    }
}

void DualChartPanes::print_page(Canvas& printer, platform::ui::PrintInfo& info) {
    ChartWindow* lead = panes_[0] ? panes_[0] : panes_[1];
    if (!lead) return;
    begin_printing(printer, info);
    printer.set_printing(true);
    PrintPageTitle(printer, info, document_ ? document_->title() : std::string());
    PrintPageFooter(printer, info);
    const Point saved = printer.origin();
    const int width = info.page_pixels.cx;
    Point origin{saved.x + width / 16, saved.y + width / 32};
    const int perRow = lead->columns_per_row();
    const int count = lead->column_count();
    // With 60 columns a row and 3 rows a page, page 2 starts at column 180.
    int first = perRow * (info.current_page - 1) * rowsPerPage_;
    int last = first + perRow - 1;
    for (int row = 0; row < rowsPerPage_ && first < count; ++row) {
        // The final row is cut at the last column and ends the page.
        if (last >= count - 1) {
            print_row(printer, first, count - 1, origin);
            break;
        }
        print_row(printer, first, last, origin);
        origin.y += width / 32;
        first += perRow;
        last += perRow;
    }
    printer.set_origin(saved);
    end_printing();
}

} // namespace corspr
