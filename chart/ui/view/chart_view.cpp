// The chart view's layout and scales: its panes, columns and font metrics, scrolling, columns to pixels.
#include "view/chart_view.h"

#include <algorithm>
#include <cmath>

namespace chart {

using platform::ui::Canvas;
using platform::ui::Rect;
using platform::ui::ScrollBar;

namespace {

// Bounds the pixel distance in PositionToX so that its conversion to int, and the addition of the
// left edge, cannot overflow.
constexpr double CoordinateLimit = 16777216.0;
// Scroll steps beyond any column count.
constexpr long long ColumnLimit = 1LL << 30;
// Widths the layout divides by; the commands write 2 to 16.
constexpr int MinimumColumnWidth = 1;
constexpr int MaximumColumnWidth = 64;

// Shared by the chart views and not owned here: whoever calls SetFont keeps the font alive while
// it is set.
const platform::ui::Font* viewFont = nullptr;

// A width out of range is replaced by the default, not moved to the nearest limit: 100 gives 8,
// not 64. A result of at least 1 keeps the divisions by the column width valid.
int UsableColumnWidth(int width) {
    return width >= MinimumColumnWidth && width <= MaximumColumnWidth ? width : ChartView::DefaultColumnWidth;
}

} // namespace

// The links cover the first and last pointers and the panes' neighbours. paneCount_ is not among
// them, so InsertPane and RemovePane adjust it themselves.
ListLinks<ChartPane> ChartView::PaneLinks() {
    return {firstPane_, lastPane_, &ChartPane::previous_, &ChartPane::next_};
}

ChartView::~ChartView() {
    ChartPane* pane = firstPane_;
    while (pane) {
        // The view owns its panes; the next pointer must be read before the pane holding it is
        // freed.
        ChartPane* next = pane->next_;
        delete pane;
        pane = next;
    }
}

const platform::ui::Font* ChartView::SetFont(const platform::ui::Font* font) {
    const platform::ui::Font* previous = viewFont;
    viewFont = font;
    return previous;
}

const platform::ui::Font* ChartView::GetFont() {
    return viewFont;
}

platform::ui::Size ChartView::ClientSize() const {
    return has_host() ? host().client_size() : platform::ui::Size{};
}

void ChartView::InvalidateAll() {
    if (chartHost_) chartHost_->invalidate({}, true);
}

void ChartView::MeasureFont(Canvas& dc) {
    if (viewFont) dc.set_font(viewFont);
    const platform::ui::Size zero = dc.text_extent("0");
    scaleWidth_ = 8 * zero.cx;
    textHeight_ = zero.cy;
}

// Measures the font first because the top margin comes from the text height, then asks the derived
// view for a fresh layout and fits the column range and cursor to it. Without a host the old
// layout stays.
void ChartView::OnUpdate(platform::ui::View*, long hint) {
    if (!has_host()) return;
    if (auto dc = host().client_canvas()) MeasureFont(*dc);

    layout_ = ChartLayout{};
    layout_.topMargin = textHeight_ / 2;
    GetLayout(layout_);
    if (layout_.columnCount <= 0) layout_.columnCount = ColumnCountWhenUnknown;
    const int stored = profile_ ? profile_->GetInt("Chart", "ColumnWidth", DefaultColumnWidth) : DefaultColumnWidth;
    columnWidth_ = UsableColumnWidth(layout_.columnWidth != 0 ? layout_.columnWidth : stored);
    chartTop_ = layout_.topMargin;

    const int count = layout_.columnCount;
    int& initial = layout_.initialCursor;
    if (initial < 0) initial = layout_.scaleOnRight ? count - 1 : 0;
    if (initial >= count) initial = count - 1;
    if (initial + 1 < endColumn_) {
        // Slides the visible range left until the initial column is its last one, but not past
        // column 0. With columns [100, 180) and initial 149, the shift is 30 and the range becomes
        // [70, 150).
        const int shift = std::min(endColumn_ - initial - 1, firstColumn_);
        firstColumn_ -= shift;
        endColumn_ -= shift;
        endColumn_ = std::min(endColumn_, count);
    }
    if (cursorColumn_ >= count) cursorColumn_ = count - 1;
    if (anchorColumn_ >= count) anchorColumn_ = count - 1;

    host().set_scroll_range(ScrollBar::Horizontal, 0, count - 1, true);
    // With hint 0 the horizontal layout is left to the caller, as in SetColumnWidth.
    if (hint != 0) {
        const platform::ui::Size client = ClientSize();
        LayoutColumns(client.cx, client.cy);
        // LayoutColumns rescales just when the visible range moved; this call also catches changed
        // values under an unchanged range.
        RescalePanes();
    }
    InvalidateAll();
    if (layout_.cursorShown) SetCursorColumn(initial, false);
}

void ChartView::OnInitialUpdate() {
    firstColumn_ = 0;
    endColumn_ = 0;
    verticalOffset_ = 0;
    anchorColumn_ = -1;
    tracking_ = false;
    autoScrollInterval_ = 0;
    hitKind_ = 0;
    View::OnInitialUpdate();
    if (!has_host()) return;
    // The frame is only ever narrowed here, by the client width the columns do not need: 50
    // columns of 8 plus a strip of 56 need 456, so a client of 800 takes 344 off the frame.
    const int needed = layout_.columnCount * columnWidth_ + scaleWidth_;
    const platform::ui::Size client = ClientSize();
    if (client.cx > needed && host().frame_is_top_level()) {
        const platform::ui::Size frame = host().frame_size();
        host().resize_frame({frame.cx - (client.cx - needed), frame.cy});
    }
    // The first horizontal layout does not wait for a size event.
    const platform::ui::Size now = ClientSize();
    OnSize(now.cx, now.cy);
}

void ChartView::OnSize(int cx, int cy) {
    // The column count starts at -1, so a size event before the first update does nothing.
    if (layout_.columnCount > 0 && paneCount_ > 0) LayoutColumns(cx, cy);
}

void ChartView::LayoutColumns(int width, int height) {
    const int count = layout_.columnCount;
    const int oldFirst = firstColumn_;
    const int oldEnd = endColumn_;
    // Counts whole columns only: a width of 800 with a strip of 56 and columns of 8 shows 93, or
    // fewer if the chart has fewer.
    const int visible = std::clamp((width - scaleWidth_) / columnWidth_, 0, std::max(count, 0));
    if (layout_.scaleOnRight) {
        // With the scale on the right, resizing keeps the last visible column in place; otherwise
        // it keeps the first. Where that would pass column 0 or the column count, the range is
        // moved back inside.
        firstColumn_ = endColumn_ - visible;
        InvalidateAll();
        if (firstColumn_ < 0) {
            firstColumn_ = 0;
            endColumn_ = visible;
        }
    } else {
        endColumn_ = firstColumn_ + visible;
        if (endColumn_ > count) {
            endColumn_ = count;
            firstColumn_ = endColumn_ - visible;
            InvalidateAll();
        }
    }
    if (has_host()) {
        host().set_scroll_range(ScrollBar::Horizontal, 0, count - 1, false);
        host().set_scroll_page(ScrollBar::Horizontal, std::max((width - scaleWidth_) / columnWidth_, 0), false);
        host().set_scroll_pos(ScrollBar::Horizontal, firstColumn_, true);
    }
    LayoutPanes(height);
    handleRight_ = layout_.scaleOnRight ? width - 2 : 9;
    handleLeft_ = handleRight_ - 8;
    if (visible > 0 && (firstColumn_ != oldFirst || endColumn_ != oldEnd)) {
        RescalePanes();
        if (cursorColumn_ > 0) EnsureVisible(cursorColumn_);
    }
}

// Distributes the height among the panes in proportion to their old heights, after setting aside
// one text line between neighbours. Two panes of 300 and 100 with 16-pixel text, laid out in 216
// visible pixels, become 150 and 50; the minimum of four text lines lifts the second to 64. The
// total is then 230, and the excess is reached by vertical scrolling.
void ChartView::LayoutPanes(int height) {
    if (layout_.columnCount <= 0) return;
    visibleHeight_ = height - chartTop_ - textHeight_;
    if (paneCount_ > 0) {
        const int gaps = (paneCount_ - 1) * textHeight_;
        const long long oldSum = static_cast<long long>(totalHeight_) - gaps;
        const long long newSum = static_cast<long long>(visibleHeight_) - gaps;
        // Panes without heights yet: four shares for the top one, one for each other.
        const long long share = newSum / (paneCount_ + 3);
        int offset = 0;
        for (ChartPane* pane = firstPane_; pane; pane = pane->next_) {
            pane->top_ = offset + chartTop_;
            long long h;
            if (oldSum > 0)
                h = static_cast<long long>(pane->height_) * newSum / oldSum;
            else
                h = pane == firstPane_ ? newSum - (paneCount_ - 1) * share : share;
            pane->height_ = static_cast<int>(std::max<long long>(h, 4LL * textHeight_));
            offset += pane->height_ + textHeight_;
        }
        totalHeight_ = offset - textHeight_;
        // Whole-pixel division can lose up to a pixel per pane; a remainder that small goes to the
        // last pane so the stack ends flush with the visible area.
        const int rest = visibleHeight_ - totalHeight_;
        if (rest >= 0 && rest < paneCount_) {
            lastPane_->height_ += rest;
            totalHeight_ = visibleHeight_;
        }
    } else {
        totalHeight_ = 0;
    }
    // Pulls the offset back when the content would end above the bottom edge: total 600, visible
    // 400 and offset 300 give offset 200.
    if (totalHeight_ < verticalOffset_ + visibleHeight_) verticalOffset_ = std::max(totalHeight_ - visibleHeight_, 0);
    if (has_host()) {
        host().set_scroll_range(ScrollBar::Vertical, 0, totalHeight_ - 1, false);
        host().set_scroll_page(ScrollBar::Vertical, std::max(visibleHeight_, 0), false);
        host().set_scroll_pos(ScrollBar::Vertical, verticalOffset_, true);
    }
}

void ChartView::EnsureVisible(int column) {
    // Before the first horizontal layout no column is visible; that layout brings the cursor in.
    if (firstColumn_ == endColumn_) return;
    // In 64 bits: ScrollColumns limits the step to the columns there are.
    long long n = 0;
    // Scrolls by the least that brings the column in: with [70, 150) visible, column 160 needs 11
    // steps, giving [81, 161).
    if (column < firstColumn_)
        n = static_cast<long long>(column) - firstColumn_;
    else if (column >= endColumn_)
        n = static_cast<long long>(column) + 1 - endColumn_;
    if (n != 0) ScrollColumns(static_cast<int>(std::clamp<long long>(n, -ColumnLimit, ColumnLimit)));
}

void ChartView::ScrollColumns(int n) {
    const int count = layout_.columnCount;
    if (n < 0) {
        if (static_cast<long long>(firstColumn_) + n < 0) n = -firstColumn_;
    } else if (n > 0) {
        if (static_cast<long long>(endColumn_) + n > count) n = count - endColumn_;
    }
    if (n == 0) return;
    firstColumn_ += n;
    endColumn_ += n;
    if (has_host()) host().set_scroll_pos(ScrollBar::Horizontal, firstColumn_, true);
    // A changed value scale moves the drawing vertically too, so the old pixels cannot be reused
    // and the whole view is repainted.
    if (RescalePanes()) {
        InvalidateAll();
        return;
    }
    if (!chartHost_) return;
    const int left = GetColumnLeft();
    const int right = left + (endColumn_ - firstColumn_) * columnWidth_ + 1;
    const int bottom = GetChartBottom() + 1;
    chartHost_->scroll_rect(-n * columnWidth_, 0, Rect{left, chartTop_, right, bottom});
    // Repaints one column more than the scroll uncovered: 3 columns of 8 pixels invalidate 32.
    if (n > 0) chartHost_->invalidate(Rect{right - n * columnWidth_ - columnWidth_, chartTop_, right, bottom}, true);
    chartHost_->invalidate(Rect{right + 2, chartTop_, right + 2 + scaleWidth_, bottom}, false);
    chartHost_->invalidate(Rect{0, bottom, right + 2 + 2 * scaleWidth_, bottom + textHeight_}, false);
}

void ChartView::ScrollVertically(int dy) {
    if (dy < 0) {
        dy = std::max(dy, -verticalOffset_);
    } else if (dy > 0) {
        // When the panes fit in the visible height this limit is zero or negative, and the next
        // line turns it into no movement.
        dy = std::min(dy, totalHeight_ - verticalOffset_ - visibleHeight_);
        if (dy < 0) dy = 0;
    }
    if (dy == 0) return;
    verticalOffset_ += dy;
    if (has_host()) host().set_scroll_pos(ScrollBar::Vertical, verticalOffset_, true);
    if (!chartHost_) return;
    const int left = GetColumnLeft();
    const int right = left + (endColumn_ - firstColumn_) * columnWidth_ + 1;
    chartHost_->scroll_rect(0, -dy, Rect{left, chartTop_, right, GetChartBottom()});
    const Rect strip =
        layout_.scaleOnRight
            ? Rect{right + 1, chartTop_ - textHeight_, right + 2 * scaleWidth_, GetChartBottom() + textHeight_}
            : Rect{0, chartTop_ - textHeight_, left - 1, GetChartBottom() + textHeight_};
    chartHost_->invalidate(strip, false);
    if (has_host()) host().update_window();
}

// Takes ownership of the pane. The height set here is a provisional proportion that LayoutPanes
// scales to the window: beside a pane of 400 a second one starts at 200, and in 400 visible pixels
// with 16-pixel text they become 256 and 128.
void ChartView::InsertPane(ChartPane* before, ChartPane* pane) {
    pane->view_ = this;
    pane->ResetScale();
    if (paneCount_ == 0) {
        visibleHeight_ = ClientSize().cy;
        pane->height_ = visibleHeight_;
    } else if (paneCount_ == 1) {
        pane->height_ = totalHeight_ / 2;
    } else {
        pane->height_ = before ? before->height_ : lastPane_->height_;
    }
    PaneLinks().InsertBefore(before, pane);
    ChartPane* above = pane->previous_;
    ++paneCount_;
    // Before the first update the total stays 0, which makes LayoutPanes hand out fresh shares
    // instead of scaling these heights.
    if (layout_.columnCount > 0) {
        totalHeight_ += textHeight_ + pane->height_;
        LayoutPanes(ClientSize().cy);
    }
    if (tree_) tree_->InsertPaneItem(*pane, above);
}

void ChartView::RemovePane(ChartPane* pane) {
    if (!pane || pane->view_ != this) return;
    if (tree_ && pane->treeItem) tree_->DeleteItem(pane->treeItem);
    // LayoutPanes derives the old pane heights from the total and the pane count, so both must
    // drop this pane before it runs.
    totalHeight_ -= textHeight_ + pane->height_;
    PaneLinks().Unlink(pane);
    // Input state pointing at the pane has to be cleared while the pane still exists.
    ForgetPane(pane);
    delete pane;
    --paneCount_;
    LayoutPanes(ClientSize().cy);
    InvalidateAll();
    if (chartDocument_) {
        chartDocument_->UpdateAllViews(0);
        chartDocument_->SetModifiedFlag();
    }
}

void ChartView::MovePaneDown(ChartPane* pane, bool select) {
    if (!pane || pane->view_ != this || !pane->next_) return;
    if (tree_ && pane->treeItem) tree_->MoveItemDown(pane->treeItem, select);
    PaneLinks().SwapWithNext(pane);
    // Swapping the links leaves the stored tops in the old order; the layout recomputes them,
    // while each height travels with its pane.
    LayoutPanes(ClientSize().cy);
    InvalidateAll();
    if (chartDocument_) {
        chartDocument_->UpdateAllViews(0);
        chartDocument_->SetModifiedFlag();
    }
}

bool ChartView::RescalePanes() {
    if (firstColumn_ == endColumn_) return false;
    bool changed = false;
    // AutoRange stands left of the || so that it runs for each pane, even after an earlier one has
    // changed.
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_)
        changed = pane->AutoRange(firstColumn_, endColumn_) || changed;
    return changed;
}

void ChartView::SetColumnWidth(int pixels) {
    // The width must be stored before the update, since OnUpdate reads it back from the profile. A
    // width given by GetLayout takes precedence over it.
    if (profile_) profile_->WriteInt("Chart", "ColumnWidth", pixels);
    if (chartDocument_)
        chartDocument_->UpdateAllViews(0);
    else
        OnUpdate(nullptr, 0);
    const platform::ui::Size client = ClientSize();
    LayoutColumns(client.cx, client.cy);
}

int ChartView::XToColumn(int x) const {
    // The division truncates toward zero, so an x less than one column left of the column area
    // still gives the first visible column. The result is not limited to existing columns.
    return (x - GetColumnLeft()) / columnWidth_ + firstColumn_;
}

double ChartView::XToPosition(int x) const {
    return static_cast<double>(x - GetColumnLeft()) / columnWidth_ + firstColumn_;
}

int ChartView::PositionToX(double position) const {
    double d = (position - firstColumn_) * columnWidth_;
    // NaN passes through clamp unchanged and has no valid conversion to int, so it is first mapped
    // to the left edge of the visible columns. An ordinary position of 72.5 with first column 70,
    // width 8 and left edge 56 gives 76.
    if (std::isnan(d)) d = 0;
    d = std::clamp(std::trunc(d), -CoordinateLimit, CoordinateLimit);
    return static_cast<int>(d) + GetColumnLeft();
}

} // namespace chart
