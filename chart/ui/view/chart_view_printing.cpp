// Printing a chart in strips of columns: the range question, the printer metrics and plan, the pages.
#include "view/chart_view.h"

#include <algorithm>

namespace chart {

using platform::ui::Canvas;
using platform::ui::Point;

// Fixes the columns to print as first up to, but not including, end. Without a selection the user
// is asked to confirm printing everything, and a refusal leaves the plan untouched; without a host
// it goes ahead unasked.
bool ChartView::OnPrintCommand() {
    const int count = layout_.columnCount;
    if (anchorColumn_ < 0) {
        if (has_host() && host().message_box("チャートのすべての範囲を印刷します。範囲を指定して\n印刷コマンドを実行す"
                                             "ると、その範囲のみ印刷します。",
                                             "印刷範囲の確認", platform::MbButtons::OkCancel,
                                             platform::MbIcon::Information) != platform::MbAnswer::Ok)
            return false;
        plan_.first = 0;
        plan_.end = count;
    } else {
        // The anchor may lie on either side of the cursor, and both columns are printed: anchor 30
        // and cursor 10 give first 10 and end 31. The end is clamped from first upward, so the
        // range never turns negative.
        plan_.first = std::clamp(std::min(anchorColumn_, cursorColumn_), 0, count);
        plan_.end = std::clamp(std::max(anchorColumn_, cursorColumn_) + 1, plan_.first, count);
    }
    // Keeps ApplyPrinterMetrics from replacing this range, until OnEndPrinting clears it.
    printRangeChosen_ = true;
    return true;
}

// Puts the chart into printer metrics and works out strips and pages. RestoreMetrics must follow,
// or the screen would go on using the printer's sizes.
void ChartView::ApplyPrinterMetrics(Canvas& printer, const platform::ui::PrintInfo& info) {
    if (!printRangeChosen_) {
        // Printed without the command's question: the selection, or everything.
        plan_.first = anchorColumn_ < 0 ? 0 : std::min(anchorColumn_, cursorColumn_);
        plan_.end = anchorColumn_ < 0 ? layout_.columnCount : std::max(anchorColumn_, cursorColumn_) + 1;
    }
    // Only the first call takes the copy; a second one before the restore would otherwise save
    // printer sizes as the screen's.
    if (!saved_) {
        saved_ = Metrics{scaleWidth_, textHeight_,  columnWidth_, visibleHeight_, totalHeight_,
                         chartTop_,   firstColumn_, endColumn_,   verticalOffset_};
        for (ChartPane* pane = firstPane_; pane; pane = pane->next_) {
            pane->savedTop_ = pane->top_;
            pane->savedHeight_ = pane->height_;
        }
    }
    const Metrics& screen = *saved_;
    MeasureFont(printer);
    const long long a = std::max(screen.textHeight, 1);
    long long b = std::max(textHeight_, 1);
    // Scales by the ratio of the text heights: from 16 on the screen to 100 on the printer, a
    // width of 6 becomes 37. It holds b by reference, so lowering b further down changes later
    // calls.
    const auto scaled = [&](long long v) { return static_cast<int>(std::clamp(v * b / a, 0LL, 1LL << 30)); };

    plan_.summary = profile_ && profile_->GetInt("Preferences", "SummaryOnPrint", 1) == 1;
    plan_.summaryHeight = 0;
    if (plan_.summary && tree_) {
        int items = 0;
        // One line for each pane and one for each of its series.
        for (ChartPane* pane = firstPane_; pane; pane = pane->next_)
            items += 1 + pane->GetSeriesCount();
        plan_.summaryHeight = static_cast<int>(std::min<long long>(items * b, 1LL << 30));
    }
    // A small printer font would make the columns vanish.
    columnWidth_ = std::max(scaled(screen.columnWidth), 1);
    chartTop_ = scaled(screen.chartTop);
    totalHeight_ =
        static_cast<int>(std::min<long long>(scaled(screen.totalHeight) + 0LL + plan_.summaryHeight, 1LL << 30));
    visibleHeight_ = totalHeight_;
    verticalOffset_ = 0;
    const int hres = info.page_pixels.cx;
    const int vres = info.page_pixels.cy;
    const long long limit = static_cast<long long>(vres) * 8 / 10;
    // A chart taller than 80% of the page has its heights reduced: with a limit of 4800 and a
    // total of 6000, b goes from 100 to 80. Column width, chart top and text height were settled
    // before and keep their size.
    if (totalHeight_ > limit && totalHeight_ > 0) {
        b = b * limit / totalHeight_;
        totalHeight_ = scaled(screen.totalHeight);
        visibleHeight_ = totalHeight_;
    }
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_) {
        // Always scaled from the saved screen values, so repeated calls do not add up.
        pane->top_ = scaled(pane->savedTop_);
        pane->height_ = scaled(pane->savedHeight_);
        // Ranged once over everything printed, not strip by strip, so that all strips share it.
        pane->AutoRange(plan_.first, plan_.end);
    }
    if (lastPane_) visibleHeight_ = lastPane_->top_ + lastPane_->height_;
    // The left margin and the value scale come off the width. At least one column per strip also
    // keeps perPage from being zero below.
    plan_.stripColumns = std::max((hres - hres / 16 - scaleWidth_) / columnWidth_, 1);
    const long long stripHeight = static_cast<long long>(visibleHeight_) + 2LL * textHeight_;
    plan_.stripsPerPage =
        std::max(static_cast<int>((vres - 2LL * (vres / 32) - plan_.summaryHeight) / std::max(stripHeight, 1LL)), 1);
    const long long perPage = static_cast<long long>(plan_.stripColumns) * plan_.stripsPerPage;
    const long long columns = std::max(plan_.end - plan_.first, 0);
    // Rounds up: 250 columns at 116 a page make 3 pages. An empty range still gives one.
    plan_.pages = static_cast<int>(std::clamp((columns + perPage - 1) / perPage, 1LL, 0xFFFFLL));
}

// Does nothing without a saved copy, so OnEndPrinting may call it again after OnPrint.
void ChartView::RestoreMetrics() {
    if (!saved_) return;
    const Metrics& m = *saved_;
    scaleWidth_ = m.scaleWidth;
    textHeight_ = m.textHeight;
    columnWidth_ = m.columnWidth;
    visibleHeight_ = m.visibleHeight;
    totalHeight_ = m.totalHeight;
    chartTop_ = m.chartTop;
    firstColumn_ = m.firstColumn;
    endColumn_ = m.endColumn;
    verticalOffset_ = m.verticalOffset;
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_) {
        pane->top_ = pane->savedTop_;
        pane->height_ = pane->savedHeight_;
        // Needs the screen's columns, restored above, to undo the ranging done for the printed
        // columns.
        if (firstColumn_ != endColumn_) pane->AutoRange(firstColumn_, endColumn_);
    }
    saved_.reset();
}

bool ChartView::OnPreparePrinting(Canvas& printer, platform::ui::PrintInfo& info) {
    // The plan needs the printer; the screen's metrics come back at once, so that an open
    // preview never leaves the chart in printer metrics.
    ApplyPrinterMetrics(printer, info);
    RestoreMetrics();
    info.min_page = 1;
    info.max_page = plan_.pages;
    return true;
}

void ChartView::OnBeginPrinting(Canvas&, platform::ui::PrintInfo&) {}

// Every page applies the metrics anew and restores them at the end, so between pages the chart is
// in screen metrics.
void ChartView::OnPrint(Canvas& dc, platform::ui::PrintInfo& info) {
    ApplyPrinterMetrics(dc, info);
    const Point saved = dc.origin();
    dc.set_origin({0, 0});
    platform::ui::print_page_header(dc, info);
    const int hres = info.page_pixels.cx;
    const int vres = info.page_pixels.cy;
    Point origin{hres / 16, vres / 32};
    dc.set_origin(origin);
    if (plan_.summary && tree_) {
        tree_->PrintItems(dc, textHeight_);
        origin.y += plan_.summaryHeight;
        dc.set_origin(origin);
    }
    // Pages count from 1. With 116 columns a strip, 2 strips a page and a range starting at 10,
    // page 2 starts at column 242.
    long long first =
        static_cast<long long>(info.current_page - 1) * plan_.stripColumns * plan_.stripsPerPage + plan_.first;
    long long stripEnd = first + plan_.stripColumns;
    // Must agree with the strip height in ApplyPrinterMetrics, which decided how many strips fit.
    // The two extra text lines hold the date row.
    const int stripHeight = visibleHeight_ + 2 * textHeight_;
    for (int strip = 0; strip < plan_.stripsPerPage && first < plan_.end; ++strip) {
        dc.set_clip(std::nullopt);
        const int from = static_cast<int>(first);
        const int to = static_cast<int>(std::min<long long>(stripEnd, plan_.end));
        // The strip stands in for the visible columns while it is drawn; RestoreMetrics brings the
        // screen's back.
        firstColumn_ = from;
        endColumn_ = to;
        DrawColumns(dc, from, to);
        if (stripEnd >= plan_.end) break;
        first += plan_.stripColumns;
        stripEnd += plan_.stripColumns;
        origin.y += stripHeight;
        dc.set_origin(origin);
    }
    dc.set_clip(std::nullopt);
    dc.set_origin(saved);
    RestoreMetrics();
}

void ChartView::OnEndPrinting(platform::ui::PrintInfo&) {
    RestoreMetrics();
    // The next print not started by the command goes by the selection again.
    printRangeChosen_ = false;
    InvalidateAll();
}

} // namespace chart
