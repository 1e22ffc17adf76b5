// Input to the chart: cursor and selected range, scroll bars, wheel, keys, pointer, pane dragging, context menu.
#include "view/chart_view.h"

#include <algorithm>
#include <sstream>

namespace chart {

using platform::ui::Point;
using platform::ui::Rect;

// Moves the cursor and keeps the selected range, which runs from anchorColumn_ to the cursor. With
// extend, the first move makes the old cursor column the anchor; without it, the range is dropped.
// A call for the column the cursor already stands on changes nothing, not even the range.
int ChartView::SetCursorColumn(int column, bool extend) {
    if (column == cursorColumn_) return cursorColumn_;
    const int old = cursorColumn_;
    // This comes before the rectangles are worked out, since it may shift the visible columns that
    // the tests below and ColumnToX go by.
    EnsureVisible(column);
    // The paint draws the cursor: the old and the new line are repainted.
    const auto lineAt = [this](int c) {
        const int x = ColumnToX(c) + columnWidth_ / 2;
        return Rect{x, chartTop_, x + 1, GetChartBottom()};
    };
    if (chartHost_ && old >= firstColumn_ && old < endColumn_) chartHost_->invalidate(lineAt(old), true);
    cursorColumn_ = column;
    if (chartHost_ && column >= firstColumn_ && column < endColumn_) chartHost_->invalidate(lineAt(column), true);
    if (extend) {
        if (anchorColumn_ < 0) anchorColumn_ = old;
        // Only the columns between the old and the new cursor change shade. With the anchor at 5,
        // going from 8 to 6 repaints 6 to 8 and leaves 5 to 6 alone.
        InvalidateSpan(old, column);
    } else if (anchorColumn_ >= 0) {
        // The range still ends at the old cursor here, so its whole band is repainted before the
        // anchor is cleared.
        InvalidateSpan(anchorColumn_, old);
        anchorColumn_ = -1;
    }
    UpdateStatusText();
    return cursorColumn_;
}

// Takes the columns in either order. The band runs from centre to centre, as DrawColumns shades
// it, and includes the pixel of the cursor line at both ends.
void ChartView::InvalidateSpan(int a, int b) {
    if (!chartHost_) return;
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    chartHost_->invalidate(
        Rect{ColumnToX(low) + columnWidth_ / 2, chartTop_, ColumnToX(high) + columnWidth_ / 2 + 1, GetChartBottom()},
        true);
}

// With no panes the text is empty and the status bar keeps what it showed; a single pane already
// writes its separator.
void ChartView::UpdateStatusText() {
    std::ostringstream text;
    WriteValues(text, cursorColumn_);
    const std::string s = text.str();
    if (!s.empty() && chartHost_) chartHost_->set_status_text(s);
}

void ChartView::WriteValues(std::ostream& out, int column) {
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_) {
        out << ": ";
        pane->WriteValues(out, column);
    }
}

// HitTest leaves draggedPane_ set after the pointer has moved off the handle, so the pointer must
// be dropped here whether or not a drag is running. A running pane drag is ended too, which gives
// the mouse back.
void ChartView::ForgetPane(ChartPane* pane) {
    if (draggedPane_ == pane) {
        draggedPane_ = nullptr;
        if (hitKind_ == 2) EndTracking();
        hitKind_ = 0;
    }
}

void ChartView::OnHScroll(int code, int pos) {
    const int page = endColumn_ - firstColumn_;
    switch (code) {
    case platform::ui::SbLineLeft:
        ScrollColumns(-1);
        break;
    case platform::ui::SbLineRight:
        ScrollColumns(1);
        break;
    case platform::ui::SbPageLeft:
        ScrollColumns(-page);
        break;
    case platform::ui::SbPageRight:
        ScrollColumns(page);
        break;
    case platform::ui::SbThumbTrack:
        // The thumb gives an absolute column and ScrollColumns takes a distance: position 40 with
        // column 25 first scrolls by 15.
        ScrollColumns(pos - firstColumn_);
        break;
    default:
        break;
    }
}

void ChartView::OnVScroll(int code, int pos) {
    switch (code) {
    case platform::ui::SbLineUp:
        ScrollVertically(-textHeight_);
        break;
    case platform::ui::SbLineDown:
        ScrollVertically(textHeight_);
        break;
    case platform::ui::SbPageUp:
        ScrollVertically(-10 * textHeight_);
        break;
    case platform::ui::SbPageDown:
        ScrollVertically(10 * textHeight_);
        break;
    case platform::ui::SbThumbTrack:
        ScrollVertically(pos - verticalOffset_);
        break;
    default:
        break;
    }
}

// One column per event, however large the delta; a positive delta goes back to earlier columns.
bool ChartView::OnMouseWheel(int delta) {
    if (delta < 0)
        ScrollColumns(1);
    else if (delta > 0)
        ScrollColumns(-1);
    return false;
}

bool ChartView::OnKeyDown(const platform::ui::KeyEvent& key) {
    const int count = layout_.columnCount;
    const int step = key.ctrl ? 10 : 1;
    switch (key.key) {
    case platform::ui::VkTab:
        if (tree_ && chartHost_) chartHost_->activate_tree();
        return true;
    case platform::ui::VkPageUp:
        ScrollColumns(firstColumn_ - endColumn_);
        return true;
    case platform::ui::VkPageDown:
        ScrollColumns(endColumn_ - firstColumn_);
        return true;
    case platform::ui::VkEnd:
        SetCursorColumn(count - 1, key.shift);
        return true;
    case platform::ui::VkHome:
        SetCursorColumn(0, key.shift);
        return true;
    case platform::ui::VkLeft:
        SetCursorColumn(std::max(cursorColumn_ - step, 0), key.shift);
        return true;
    case platform::ui::VkRight:
        // The sum is made in 64 bits and then held to the last column: Ctrl+Right from 95 of 100
        // columns gives 105, so 99.
        SetCursorColumn(static_cast<int>(std::min<long long>(static_cast<long long>(cursorColumn_) + step, count - 1)),
                        key.shift);
        return true;
    case platform::ui::VkUp:
        ScrollVertically(-textHeight_);
        return true;
    case platform::ui::VkDown:
        ScrollVertically(textHeight_);
        return true;
    default:
        return false;
    }
}

// Sets hitKind_ to 1 over the columns, 2 on the handle between two panes and 0 elsewhere.
// OnLButtonDown, OnMouseMove and GetCursorShape go by this result.
void ChartView::HitTest(Point point) {
    const int left = GetColumnLeft();
    const long long right = left + static_cast<long long>(endColumn_ - firstColumn_) * columnWidth_;
    if (left <= point.x && point.x <= right) {
        hitKind_ = 1;
        return;
    }
    hitKind_ = 0;
    if (point.x < handleLeft_ || point.x > handleRight_ || !firstPane_) return;
    // The first pane has no handle, having no pane above it to trade height with. The position
    // must match the diamonds in DrawColumns: a top of 200 with no offset and a text height of 16
    // puts the centre at 192, hit from 188 to 196.
    for (ChartPane* pane = firstPane_->next_; pane; pane = pane->next_) {
        const int y = pane->top_ - verticalOffset_ - textHeight_ / 2;
        if (y - 4 <= point.y && point.y <= y + 4) {
            hitKind_ = 2;
            draggedPane_ = pane;
            return;
        }
    }
}

// Uses the hit left by the last pointer move and does not test the point again. Over the columns,
// tracking starts even when the cursor is hidden.
void ChartView::OnLButtonDown(unsigned flags, Point point) {
    if (hitKind_ == 1) {
        if (layout_.cursorShown) {
            const int c = XToColumn(point.x);
            // HitTest counts the right edge itself as a hit, so the column can still come out as
            // endColumn_, which is not a visible one.
            if (firstColumn_ <= c && c < endColumn_)
                SetCursorColumn(c, (flags & platform::ui::MkShift) != 0);
            else if (has_host())
                host().beep(platform::ui::kBeepExclamation);
        }
    } else if (hitKind_ != 2 || !draggedPane_) {
        if (has_host()) host().beep(platform::ui::kBeepExclamation);
        return;
    }
    tracking_ = true;
    lastDragY_ = point.y;
    if (chartHost_) chartHost_->capture_mouse();
}

void ChartView::OnMouseMove(unsigned, Point point) {
    // The hit is only renewed between drags: once the button is down, hitKind_ and draggedPane_
    // stay fixed until tracking ends.
    if (!tracking_) {
        HitTest(point);
        return;
    }
    if (hitKind_ == 1) {
        const int c = XToColumn(point.x);
        // Left of the columns the division truncates toward zero: the pixel decides.
        const bool before = point.x < GetColumnLeft() || c < firstColumn_;
        if (!before && c < endColumn_) {
            // Calls the auto-scroll off without stopping the timer; OnTimer stops it when it next
            // fires and finds zero.
            autoScrollInterval_ = 0;
            SetCursorColumn(c, true);
        } else if (autoScrollInterval_ == 0 && endColumn_ > firstColumn_) {
            // The first move outside puts the cursor on the edge column and starts the timer.
            // Later moves outside find the interval set and do nothing, so the scrolling speed
            // does not depend on pointer movement.
            autoScrollInterval_ = AutoScrollMilliseconds;
            autoScrollBackward_ = before;
            SetCursorColumn(before ? firstColumn_ : endColumn_ - 1, true);
            if (chartHost_) chartHost_->set_timer(AutoScrollTimer, autoScrollInterval_);
        }
    } else if (hitKind_ == 2 && draggedPane_ && draggedPane_->previous_) {
        ChartPane* p = draggedPane_;
        ChartPane* q = p->previous_;
        // Neither pane may be dragged below four text lines. With a text height of 16 the least is
        // 64, so a lower pane of 100 pulled down by 50 gives up only 36.
        const int m = 4 * textHeight_;
        int dy = point.y - lastDragY_;
        if (p->height_ - dy < m)
            dy = p->height_ - m;
        else if (q->height_ + dy < m)
            dy = m - q->height_;
        if (dy != 0) {
            // What one pane loses the other gains, so the panes' total height and the tops of the
            // panes below stay as they are.
            p->top_ += dy;
            p->height_ -= dy;
            q->height_ += dy;
            InvalidateAll();
            // Advances by the distance applied, not to the pointer. After overshooting a limit,
            // the pointer must come back to the border before it moves again.
            lastDragY_ += dy;
        }
    }
}

void ChartView::OnTimer(int id) {
    if (id != AutoScrollTimer) return;
    if (autoScrollInterval_ == 0) {
        if (chartHost_) chartHost_->kill_timer(AutoScrollTimer);
        return;
    }
    if (autoScrollBackward_) {
        // Each tick takes the range one column past the visible edge, and EnsureVisible brings
        // that column in. At either end of the data the interval goes to zero and the timer is
        // stopped below.
        if (firstColumn_ - 1 < 0)
            autoScrollInterval_ = 0;
        else
            SetCursorColumn(firstColumn_ - 1, true);
    } else if (endColumn_ < layout_.columnCount) {
        // endColumn_ is exclusive, so it is itself the next column to the right.
        SetCursorColumn(endColumn_, true);
    } else {
        autoScrollInterval_ = 0;
    }
    if (autoScrollInterval_ == 0 && chartHost_) chartHost_->kill_timer(AutoScrollTimer);
}

// Can be called at any time. tracking_ is cleared before the mouse is released, so a call made
// again from within the release finds nothing more to give back.
void ChartView::EndTracking() {
    const bool was = tracking_;
    tracking_ = false;
    if (autoScrollInterval_ != 0 && chartHost_) chartHost_->kill_timer(AutoScrollTimer);
    autoScrollInterval_ = 0;
    if (was && chartHost_) chartHost_->release_mouse();
}

void ChartView::OnLButtonUp(unsigned, Point) {
    EndTracking();
}

void ChartView::OnCaptureLost() {
    // The capture is already gone. Clearing the flag first makes EndTracking stop the timer but
    // skip the release.
    tracking_ = false;
    EndTracking();
}

ChartCursor ChartView::GetCursorShape() const {
    if (hitKind_ == 1) return ChartCursor::Crosshair;
    if (hitKind_ == 2) return ChartCursor::SplitBar;
    return ChartCursor::Standard;
}

void ChartView::OnContextMenu(std::optional<Point> client) {
    // A menu asked for from the keyboard has no position and opens near the top left corner.
    if (chartHost_) chartHost_->popup_context_menu(client.value_or(Point{5, 5}));
}

bool ChartView::IsCommandEnabled(int) const {
    return true;
}

bool ChartView::IsCommandChecked(int) const {
    return false;
}

} // namespace chart
