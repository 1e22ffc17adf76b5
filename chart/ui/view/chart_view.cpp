#include "view/chart_view.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace chart {

using platform::ui::Canvas;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::ScrollBar;

namespace {

constexpr double CoordinateLimit = 16777216.0;
// Scroll steps beyond any column count.
constexpr long long ColumnLimit = 1LL << 30;
// Widths the layout divides by; the commands write 2 to 16.
constexpr int MinimumColumnWidth = 1;
constexpr int MaximumColumnWidth = 64;

const platform::ui::Font* viewFont = nullptr;
bool windowResourcesMade = false;

int UsableColumnWidth(int width) {
    return width >= MinimumColumnWidth && width <= MaximumColumnWidth ? width : ChartView::DefaultColumnWidth;
}

} // namespace

ListLinks<ChartPane> ChartView::PaneLinks() {
    return {firstPane_, lastPane_, &ChartPane::previous_, &ChartPane::next_};
}

ChartView::~ChartView() {
    ChartPane* pane = firstPane_;
    while (pane) {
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
        const int shift = std::min(endColumn_ - initial - 1, firstColumn_);
        firstColumn_ -= shift;
        endColumn_ -= shift;
        endColumn_ = std::min(endColumn_, count);
    }
    if (cursorColumn_ >= count) cursorColumn_ = count - 1;
    if (anchorColumn_ >= count) anchorColumn_ = count - 1;

    host().set_scroll_range(ScrollBar::Horizontal, 0, count - 1, true);
    if (hint != 0) {
        const platform::ui::Size client = ClientSize();
        LayoutColumns(client.cx, client.cy);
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
    // The window's cursors and the handle brush are the host's; made once per process.
    windowResourcesMade = true;
    View::OnInitialUpdate();
    if (!has_host()) return;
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
    if (layout_.columnCount > 0 && paneCount_ > 0) LayoutColumns(cx, cy);
}

void ChartView::LayoutColumns(int width, int height) {
    const int count = layout_.columnCount;
    const int oldFirst = firstColumn_;
    const int oldEnd = endColumn_;
    const int visible = std::clamp((width - scaleWidth_) / columnWidth_, 0, std::max(count, 0));
    if (layout_.scaleOnRight) {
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
        const int rest = visibleHeight_ - totalHeight_;
        if (rest >= 0 && rest < paneCount_) {
            lastPane_->height_ += rest;
            totalHeight_ = visibleHeight_;
        }
    } else {
        totalHeight_ = 0;
    }
    if (totalHeight_ < verticalOffset_ + visibleHeight_) verticalOffset_ = std::max(totalHeight_ - visibleHeight_, 0);
    if (has_host()) {
        host().set_scroll_range(ScrollBar::Vertical, 0, totalHeight_ - 1, false);
        host().set_scroll_page(ScrollBar::Vertical, std::max(visibleHeight_, 0), false);
        host().set_scroll_pos(ScrollBar::Vertical, verticalOffset_, true);
    }
}

void ChartView::OnDraw(Canvas& dc) {
    DrawColumns(dc, firstColumn_, endColumn_);
}

void ChartView::DrawColumns(Canvas& dc, int from, int to) {
    const bool printing = dc.is_printing();
    if (!printing) {
        if (viewFont) dc.set_font(viewFont);
        dc.set_transparent_background(true);
        dc.set_background_color(dc.system_color(platform::ui::SystemColor::Window));
        dc.set_text_color(dc.system_color(platform::ui::SystemColor::WindowText));
    }
    const int left = GetColumnLeft();
    const Rect rect{left, chartTop_, left + (to - from) * columnWidth_ + 1, GetChartBottom() + 1};

    if (!printing && anchorColumn_ >= 0 && cursorColumn_ >= 0) {
        const int a = std::min(anchorColumn_, cursorColumn_);
        const int b = std::max(anchorColumn_, cursorColumn_);
        const int x1 = std::max(ColumnToX(a) + columnWidth_ / 2 + 1, rect.left);
        const int x2 = std::min(ColumnToX(b) + columnWidth_ / 2 + 1, rect.right);
        if (x1 < x2) dc.fill_rect({x1, rect.top, x2, rect.bottom}, platform::ui::rgb(192, 192, 192));
    }

    // Date axis and value grids.
    SeriesPen pen;
    SeriesBrush brush;
    GetPens(pen, brush, ScalePen, printing);
    dc.set_pen(pen.style, pen.width, pen.color);
    const int last = to == layout_.columnCount ? to - 1 : to;
    for (int c = from; c <= last; ++c) {
        const int x0 = rect.left + (c - from) * columnWidth_;
        std::ostringstream text;
        const int level = WriteAxisLabel(text, c);
        if (level == 1)
            dc.line({x0 + columnWidth_ / 2, rect.top}, {x0 + columnWidth_ / 2, rect.bottom});
        else if (level == 2)
            dc.line({x0, rect.top}, {x0, rect.bottom});
        const std::string label = text.str();
        if (!label.empty()) {
            const int cx = x0 + columnWidth_ / 2 + 1;
            const Rect box{cx - scaleWidth_ / 2, rect.bottom, cx + scaleWidth_ / 2, rect.bottom + textHeight_};
            if (dc.is_visible(box)) dc.draw_text(box, label, platform::ui::DtCenter);
        }
    }
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_)
        pane->DrawScale(dc, rect.left, rect.right);

    GetPens(pen, brush, AxisPen, printing);
    dc.set_pen(pen.style, pen.width, pen.color);
    dc.line({rect.left, rect.bottom - 1}, {rect.right, rect.bottom - 1});
    const int axisX = layout_.scaleOnRight ? rect.right : rect.left - 1;
    dc.line({axisX, rect.top}, {axisX, rect.bottom});

    if (!printing && firstPane_) {
        dc.set_brush(platform::ui::rgb(255, 255, 0));
        dc.select_stock(platform::ui::StockObject::BlackPen);
        const int r = handleRight_;
        for (ChartPane* pane = firstPane_->next_; pane; pane = pane->next_) {
            const int y = pane->top_ - verticalOffset_ - textHeight_ / 2;
            dc.polygon({{r, y}, {r - 4, y - 4}, {r - 8, y}, {r - 4, y + 4}});
        }
    }

    const auto savedClip = dc.clip();
    dc.set_clip(Rect{rect.left, rect.top, rect.right, rect.bottom - 1});
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_)
        pane->Draw(dc, std::max(from - 1, 0), to);
    dc.set_clip(savedClip);

    // Drawn last: the cursor lies over everything (there is no exclusive-or on every device).
    if (layout_.cursorShown && from <= cursorColumn_ && cursorColumn_ <= to) {
        GetPens(pen, brush, CursorPen, printing);
        dc.set_blend(platform::ui::BlendMode::NotXorPen);
        dc.set_pen(pen.style, pen.width, pen.color);
        const int x = ColumnToX(cursorColumn_) + columnWidth_ / 2;
        dc.line({x, rect.top}, {x, rect.bottom - 1});
        dc.set_blend(platform::ui::BlendMode::Copy);
    }
}

int ChartView::SetCursorColumn(int column, bool extend) {
    if (column == cursorColumn_) return cursorColumn_;
    const int old = cursorColumn_;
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
        InvalidateSpan(old, column);
    } else if (anchorColumn_ >= 0) {
        InvalidateSpan(anchorColumn_, old);
        anchorColumn_ = -1;
    }
    UpdateStatusText();
    return cursorColumn_;
}

void ChartView::InvalidateSpan(int a, int b) {
    if (!chartHost_) return;
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    chartHost_->invalidate(
        Rect{ColumnToX(low) + columnWidth_ / 2, chartTop_, ColumnToX(high) + columnWidth_ / 2 + 1, GetChartBottom()},
        true);
}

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

void ChartView::EnsureVisible(int column) {
    // Before the first horizontal layout no column is visible; that layout brings the cursor in.
    if (firstColumn_ == endColumn_) return;
    // In 64 bits: ScrollColumns limits the step to the columns there are.
    long long n = 0;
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
    if (RescalePanes()) {
        InvalidateAll();
        return;
    }
    if (!chartHost_) return;
    const int left = GetColumnLeft();
    const int right = left + (endColumn_ - firstColumn_) * columnWidth_ + 1;
    const int bottom = GetChartBottom() + 1;
    chartHost_->scroll_rect(-n * columnWidth_, 0, Rect{left, chartTop_, right, bottom});
    if (n > 0) chartHost_->invalidate(Rect{right - n * columnWidth_ - columnWidth_, chartTop_, right, bottom}, true);
    chartHost_->invalidate(Rect{right + 2, chartTop_, right + 2 + scaleWidth_, bottom}, false);
    chartHost_->invalidate(Rect{0, bottom, right + 2 + 2 * scaleWidth_, bottom + textHeight_}, false);
}

void ChartView::ScrollVertically(int dy) {
    if (dy < 0) {
        dy = std::max(dy, -verticalOffset_);
    } else if (dy > 0) {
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

void ChartView::GetPens(SeriesPen& pen, SeriesBrush& brush, int index, bool printing) {
    pen = ReadChartPen(profile_, index, printing);
    brush.color = index >= 0 ? std::optional<platform::ui::Colorref>(pen.color) : std::nullopt;
}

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
    if (layout_.columnCount > 0) {
        totalHeight_ += textHeight_ + pane->height_;
        LayoutPanes(ClientSize().cy);
    }
    if (tree_) tree_->InsertPaneItem(*pane, above);
}

void ChartView::RemovePane(ChartPane* pane) {
    if (!pane || pane->view_ != this) return;
    if (tree_ && pane->treeItem) tree_->DeleteItem(pane->treeItem);
    totalHeight_ -= textHeight_ + pane->height_;
    PaneLinks().Unlink(pane);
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
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_)
        changed = pane->AutoRange(firstColumn_, endColumn_) || changed;
    return changed;
}

void ChartView::SetColumnWidth(int pixels) {
    if (profile_) profile_->WriteInt("Chart", "ColumnWidth", pixels);
    if (chartDocument_)
        chartDocument_->UpdateAllViews(0);
    else
        OnUpdate(nullptr, 0);
    const platform::ui::Size client = ClientSize();
    LayoutColumns(client.cx, client.cy);
}

int ChartView::XToColumn(int x) const {
    return (x - GetColumnLeft()) / columnWidth_ + firstColumn_;
}

double ChartView::XToPosition(int x) const {
    return static_cast<double>(x - GetColumnLeft()) / columnWidth_ + firstColumn_;
}

int ChartView::PositionToX(double position) const {
    double d = (position - firstColumn_) * columnWidth_;
    if (std::isnan(d)) d = 0;
    d = std::clamp(std::trunc(d), -CoordinateLimit, CoordinateLimit);
    return static_cast<int>(d) + GetColumnLeft();
}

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
    case platform::ui::VkPrior:
        ScrollColumns(firstColumn_ - endColumn_);
        return true;
    case platform::ui::VkNext:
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

void ChartView::HitTest(Point point) {
    const int left = GetColumnLeft();
    const long long right = left + static_cast<long long>(endColumn_ - firstColumn_) * columnWidth_;
    if (left <= point.x && point.x <= right) {
        hitKind_ = 1;
        return;
    }
    hitKind_ = 0;
    if (point.x < handleLeft_ || point.x > handleRight_ || !firstPane_) return;
    for (ChartPane* pane = firstPane_->next_; pane; pane = pane->next_) {
        const int y = pane->top_ - verticalOffset_ - textHeight_ / 2;
        if (y - 4 <= point.y && point.y <= y + 4) {
            hitKind_ = 2;
            draggedPane_ = pane;
            return;
        }
    }
}

void ChartView::OnLButtonDown(unsigned flags, Point point) {
    if (hitKind_ == 1) {
        if (layout_.cursorShown) {
            const int c = XToColumn(point.x);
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
    if (!tracking_) {
        HitTest(point);
        return;
    }
    if (hitKind_ == 1) {
        const int c = XToColumn(point.x);
        // Left of the columns the division truncates toward zero: the pixel decides.
        const bool before = point.x < GetColumnLeft() || c < firstColumn_;
        if (!before && c < endColumn_) {
            autoScrollInterval_ = 0;
            SetCursorColumn(c, true);
        } else if (autoScrollInterval_ == 0 && endColumn_ > firstColumn_) {
            autoScrollInterval_ = AutoScrollMilliseconds;
            autoScrollBackward_ = before;
            SetCursorColumn(before ? firstColumn_ : endColumn_ - 1, true);
            if (chartHost_) chartHost_->set_timer(AutoScrollTimer, autoScrollInterval_);
        }
    } else if (hitKind_ == 2 && draggedPane_ && draggedPane_->previous_) {
        ChartPane* p = draggedPane_;
        ChartPane* q = p->previous_;
        const int m = 4 * textHeight_;
        int dy = point.y - lastDragY_;
        if (p->height_ - dy < m)
            dy = p->height_ - m;
        else if (q->height_ + dy < m)
            dy = m - q->height_;
        if (dy != 0) {
            p->top_ += dy;
            p->height_ -= dy;
            q->height_ += dy;
            InvalidateAll();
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
        if (firstColumn_ - 1 < 0)
            autoScrollInterval_ = 0;
        else
            SetCursorColumn(firstColumn_ - 1, true);
    } else if (endColumn_ < layout_.columnCount) {
        SetCursorColumn(endColumn_, true);
    } else {
        autoScrollInterval_ = 0;
    }
    if (autoScrollInterval_ == 0 && chartHost_) chartHost_->kill_timer(AutoScrollTimer);
}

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
    tracking_ = false;
    EndTracking();
}

ChartCursor ChartView::GetCursorShape() const {
    if (hitKind_ == 1) return ChartCursor::Crosshair;
    if (hitKind_ == 2) return ChartCursor::SplitBar;
    return ChartCursor::Standard;
}

void ChartView::OnContextMenu(std::optional<Point> client) {
    if (chartHost_) chartHost_->popup_context_menu(client.value_or(Point{5, 5}));
}

bool ChartView::IsCommandEnabled(int) const {
    return true;
}

bool ChartView::IsCommandChecked(int) const {
    return false;
}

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
        plan_.first = std::clamp(std::min(anchorColumn_, cursorColumn_), 0, count);
        plan_.end = std::clamp(std::max(anchorColumn_, cursorColumn_) + 1, plan_.first, count);
    }
    printRangeChosen_ = true;
    return true;
}

void ChartView::ApplyPrinterMetrics(Canvas& printer, const platform::ui::PrintInfo& info) {
    if (!printRangeChosen_) {
        // Printed without the command's question: the selection, or everything.
        plan_.first = anchorColumn_ < 0 ? 0 : std::min(anchorColumn_, cursorColumn_);
        plan_.end = anchorColumn_ < 0 ? layout_.columnCount : std::max(anchorColumn_, cursorColumn_) + 1;
    }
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
    const auto scaled = [&](long long v) { return static_cast<int>(std::clamp(v * b / a, 0LL, 1LL << 30)); };

    plan_.summary = profile_ && profile_->GetInt("Preferences", "SummaryOnPrint", 1) == 1;
    plan_.summaryHeight = 0;
    if (plan_.summary && tree_) {
        int items = 0;
        for (ChartPane* pane = firstPane_; pane; pane = pane->next_)
            items += 1 + pane->seriesCount_;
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
    if (totalHeight_ > limit && totalHeight_ > 0) {
        b = b * limit / totalHeight_;
        totalHeight_ = scaled(screen.totalHeight);
        visibleHeight_ = totalHeight_;
    }
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_) {
        pane->top_ = scaled(pane->savedTop_);
        pane->height_ = scaled(pane->savedHeight_);
        pane->AutoRange(plan_.first, plan_.end);
    }
    if (lastPane_) visibleHeight_ = lastPane_->top_ + lastPane_->height_;
    plan_.stripColumns = std::max((hres - hres / 16 - scaleWidth_) / columnWidth_, 1);
    const long long stripHeight = static_cast<long long>(visibleHeight_) + 2LL * textHeight_;
    plan_.stripsPerPage =
        std::max(static_cast<int>((vres - 2LL * (vres / 32) - plan_.summaryHeight) / std::max(stripHeight, 1LL)), 1);
    const long long perPage = static_cast<long long>(plan_.stripColumns) * plan_.stripsPerPage;
    const long long columns = std::max(plan_.end - plan_.first, 0);
    plan_.pages = static_cast<int>(std::clamp((columns + perPage - 1) / perPage, 1LL, 0xFFFFLL));
}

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
    long long first =
        static_cast<long long>(info.current_page - 1) * plan_.stripColumns * plan_.stripsPerPage + plan_.first;
    long long stripEnd = first + plan_.stripColumns;
    const int stripHeight = visibleHeight_ + 2 * textHeight_;
    for (int strip = 0; strip < plan_.stripsPerPage && first < plan_.end; ++strip) {
        dc.set_clip(std::nullopt);
        const int from = static_cast<int>(first);
        const int to = static_cast<int>(std::min<long long>(stripEnd, plan_.end));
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
    printRangeChosen_ = false;
    InvalidateAll();
}

} // namespace chart
