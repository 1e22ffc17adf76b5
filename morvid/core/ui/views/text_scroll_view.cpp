/*
 * Keeps a scroll position in cells and lines and turns it into pixels, scroll bars and printed
 * pages. Derived views set the text size, cell size and bands, then call UpdateScrollBars, which
 * settles the bars and pages; Limit reads these, and bar messages, the wheel and ScrollTo clamp
 * against it before SetScrollPosition shifts the pixels and stores the position. The bars stay
 * untouched until OnInitialUpdate has run. Printing takes its own path: BeginPrintPage may change
 * the measures, PlanPrinting lays out from them and EndPrintPage ends their use, once to count the
 * pages and again for each page drawn.
 */
#include "text_scroll_view.h"

#include <platform/ui/scroll_target.h>

#include <algorithm>
#include <cmath>

namespace morvid {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::ScrollBar;
using platform::ui::Size;

namespace {

// The wheel turns this many lines a notch.
constexpr int WHEEL_LINES = 3;
constexpr int WHEEL_DELTA = 120;

// Rounds to the nearest dot: 20 mm at 300 dpi is 236.2, so 236.
int Millimetres(int dpi, int mm) {
    return static_cast<int>(dpi / 25.4 * mm + 0.5);
}

} // namespace

CTextScrollView::CTextScrollView(int bar_trim) : bar_trim_(bar_trim) {}

int CTextScrollView::ContentWidth() const {
    return text_width_ * cell_width_;
}

int CTextScrollView::ContentHeight() const {
    return line_count_ * line_height_;
}

int CTextScrollView::TotalWidth() const {
    return ContentWidth() + left_band_;
}

int CTextScrollView::TotalHeight() const {
    return ContentHeight() + top_band_;
}

Size CTextScrollView::TotalSize() const {
    return {TotalWidth(), TotalHeight()};
}

bool CTextScrollView::bar_shown(ScrollBar bar) const {
    return bar == ScrollBar::Horizontal ? h_shown_ : v_shown_;
}

// Adding the shown bars back gives a size that does not depend on which bars are up now, so
// UpdateScrollBars can decide afresh. The trim may exceed a bar's width, hence the floor of 0.
Size CTextScrollView::FullClientSize() const {
    if (!has_host()) return {};
    Size size = host().client_size();
    if (v_shown_) size.cx += std::max(host().scroll_bar_extent(ScrollBar::Vertical) - bar_trim_, 0);
    if (h_shown_) size.cy += std::max(host().scroll_bar_extent(ScrollBar::Horizontal) - bar_trim_, 0);
    return size;
}

CellRange CTextScrollView::VisibleRange() const {
    const Size size = FullClientSize();
    CellRange range;
    range.first_cell = h_pos_;
    range.first_line = v_pos_;
    // With no left band, a width of 60 and cells of 6, (60 - 1) / 6 + 2 is 11: ten cells fit, and
    // the eleventh is the spare. The floor of 1 keeps a zero cell size from dividing by zero.
    range.right = h_pos_ + (size.cx - left_band_ - 1) / std::max(cell_width_, 1) + 2;
    range.bottom = v_pos_ + (size.cy - top_band_ - 1) / std::max(line_height_, 1) + 2;
    return range;
}

Point CTextScrollView::CellToClient(int cell, int line) const {
    return {left_band_ + (cell - h_pos_) * cell_width_, top_band_ + (line - v_pos_) * line_height_};
}

Point CTextScrollView::ClientToCell(Point point) const {
    return {(point.x - left_band_) / std::max(cell_width_, 1) + h_pos_,
            (point.y - top_band_) / std::max(line_height_, 1) + v_pos_};
}

Rect CTextScrollView::CornerRect() const {
    return {0, 0, left_band_, top_band_};
}

// Runs down to the client's bottom edge. With no left band it has no width, which ScrollContents
// and the drawing code take as nothing to do.
Rect CTextScrollView::LeftBandRect() const {
    const Size size = has_host() ? host().client_size() : Size{};
    return {0, top_band_, left_band_, size.cy};
}

Rect CTextScrollView::TopBandRect() const {
    const Size size = has_host() ? host().client_size() : Size{};
    return {left_band_, 0, size.cx, top_band_};
}

// The largest first position that still fills a page: 100 lines with a page of 20 give 80. A
// direction without a bar has the limit 0, so its position is pinned to the start.
int CTextScrollView::Limit(ScrollBar bar) const {
    if (bar == ScrollBar::Horizontal) return h_shown_ ? std::max(text_width_ - std::max(h_bar_page_, 1), 0) : 0;
    return v_shown_ ? std::max(line_count_ - std::max(v_bar_page_, 1), 0) : 0;
}

void CTextScrollView::UpdateScrollBars() {
    if (!initial_update_done_ || in_update_ || !has_host()) return;
    // Changing the bars can resize the client area and call OnSize, which comes back here; the
    // flag stops that inner call. Each way out below has to clear it.
    in_update_ = true;
    const Size client = host().client_size();
    const Size full = FullClientSize();
    const int v_bar = std::max(host().scroll_bar_extent(ScrollBar::Vertical) - bar_trim_, 0);
    const int h_bar = std::max(host().scroll_bar_extent(ScrollBar::Horizontal) - bar_trim_, 0);
    auto hide = [this](ScrollBar bar) {
        host().set_scroll_page(bar, 0, false);
        host().set_scroll_range(bar, 0, 0, true);
    };
    // The window has no room beyond the bars themselves, so both are taken away instead of
    // computing pages from nothing.
    if (full.cx <= v_bar || full.cy <= h_bar) {
        if (client.cx > 0 && client.cy > 0) {
            hide(ScrollBar::Horizontal);
            hide(ScrollBar::Vertical);
            h_shown_ = v_shown_ = false;
        }
        in_update_ = false;
        return;
    }
    // As a standard scroll view: a needed bar takes its room from the other direction.
    const Size total = TotalSize();
    bool need_h = total.cx > full.cx;
    bool need_v = total.cy > full.cy;
    // A full area of 200 by 130 with bars of 16 and text of 210 by 120 needs the horizontal bar;
    // that leaves 114 of height, less than 120, so the vertical bar is needed too.
    if (need_h && !need_v) need_v = total.cy > full.cy - h_bar;
    if (need_v && !need_h) need_h = total.cx > full.cx - v_bar;
    const int width = full.cx - (need_v ? v_bar : 0);
    const int height = full.cy - (need_h ? h_bar : 0);
    h_bar_page_ = std::max((width - left_band_) / std::max(cell_width_ * column_step_, 1), 0);
    v_bar_page_ = std::max((height - top_band_) / std::max(line_height_ * line_step_, 1), 0);
    if (auto_page_width_) page_width_ = h_bar_page_;
    if (auto_page_height_) page_height_ = v_bar_page_;
    h_shown_ = need_h;
    v_shown_ = need_v;
    // Comes after the pages and shown flags are stored, because Limit reads them. Text that became
    // shorter, or a bar that went away, pulls the position back here.
    SetScrollPosition(std::clamp(h_pos_, 0, Limit(ScrollBar::Horizontal)),
                      std::clamp(v_pos_, 0, Limit(ScrollBar::Vertical)));
    if (need_h) {
        host().set_scroll_range(ScrollBar::Horizontal, 0, std::max(text_width_ - 1, 0), false);
        host().set_scroll_page(ScrollBar::Horizontal, h_bar_page_, true);
    } else {
        hide(ScrollBar::Horizontal);
    }
    if (need_v) {
        // The range ends at the last line, not at the count: with 100 lines and a page of 20, 99 -
        // 20 + 1 is 80, the same end that Limit gives.
        host().set_scroll_range(ScrollBar::Vertical, 0, std::max(line_count_ - 1, 0), false);
        host().set_scroll_page(ScrollBar::Vertical, v_bar_page_, true);
    } else {
        hide(ScrollBar::Vertical);
    }
    in_update_ = false;
}

// Marks for drawing only the strip that a shift of dx, dy uncovered. For a rectangle ending at 200
// and a dy of -39, that is 161 to 200. Each strip is cut to the rectangle, so a shift longer than
// the rectangle marks it once and nothing outside it.
void CTextScrollView::InvalidateExposed(const Rect& rect, int dx, int dy) {
    if (!has_host() || rect.empty()) return;
    auto strip = [this, &rect](Rect r) {
        r.left = std::max(r.left, rect.left);
        r.top = std::max(r.top, rect.top);
        r.right = std::min(r.right, rect.right);
        r.bottom = std::min(r.bottom, rect.bottom);
        if (!r.empty()) host().invalidate(r);
    };
    if (dx < 0) strip({rect.right + dx, rect.top, rect.right, rect.bottom});
    if (dx > 0) strip({rect.left, rect.top, rect.left + dx, rect.bottom});
    if (dy < 0) strip({rect.left, rect.bottom + dy, rect.right, rect.bottom});
    if (dy > 0) strip({rect.left, rect.top, rect.right, rect.top + dy});
}

void CTextScrollView::ScrollContents(int old_cell, int old_line, int new_cell, int new_line) {
    const Point from = CellToClient(old_cell, old_line);
    const Point to = CellToClient(new_cell, new_line);
    const int dx = from.x - to.x;
    const int dy = from.y - to.y;
    if (!has_host() || (dx == 0 && dy == 0)) return;
    const Size client = host().client_size();
    const Rect body{left_band_, top_band_, client.cx, client.cy};
    if (!body.empty()) {
        host().scroll_rect(dx, dy, body);
        InvalidateExposed(body, dx, dy);
    }
    const Rect left = LeftBandRect();
    // The left band follows the lines alone and the top band below follows the cells alone; either
    // stays still when its scroll flag is off.
    if (dy != 0 && scroll_left_band_ && !left.empty()) {
        host().scroll_rect(0, dy, left);
        InvalidateExposed(left, 0, dy);
    }
    const Rect top = TopBandRect();
    if (dx != 0 && scroll_top_band_ && !top.empty()) {
        host().scroll_rect(dx, 0, top);
        InvalidateExposed(top, dx, 0);
    }
}

// Does not clamp; the callers in this class do so first. Without a host the position is still
// stored, and only the pixels and the bars are left alone.
void CTextScrollView::SetScrollPosition(int cell, int line) {
    if (cell == h_pos_ && line == v_pos_) return;
    const int old_cell = h_pos_;
    const int old_line = v_pos_;
    ScrollContents(old_cell, old_line, cell, line);
    h_pos_ = cell;
    v_pos_ = line;
    if (!has_host()) return;
    host().set_scroll_pos(ScrollBar::Horizontal, h_pos_, true);
    host().set_scroll_pos(ScrollBar::Vertical, v_pos_, true);
}

void CTextScrollView::ScrollTo(int cell, int line) {
    SetScrollPosition(std::clamp(cell, 0, Limit(ScrollBar::Horizontal)),
                      std::clamp(line, 0, Limit(ScrollBar::Vertical)));
}

bool CTextScrollView::OnScrollBy(int dx, int dy, bool scroll) {
    if (!h_shown_) dx = 0;
    if (!v_shown_) dy = 0;
    const int cell = std::clamp(h_pos_ + dx, 0, Limit(ScrollBar::Horizontal));
    const int line = std::clamp(v_pos_ + dy, 0, Limit(ScrollBar::Vertical));
    if (cell == h_pos_ && line == v_pos_) return false;
    if (!scroll) return true;
    SetScrollPosition(cell, line);
    return true;
}

void CTextScrollView::ScrollByCode(ScrollBar bar, int code, int pos) {
    const bool horizontal = bar == ScrollBar::Horizontal;
    const int current = horizontal ? h_pos_ : v_pos_;
    // The target is an absolute position, while OnScrollBy takes a distance, hence the subtraction
    // of the current position below. A code that yields no target moves nothing.
    const std::optional<int> target =
        platform::ui::scroll_target(code, pos, current, horizontal ? column_step_ : line_step_,
                                    horizontal ? page_width_ : page_height_, Limit(bar), false);
    if (!target) return;
    const bool moved = horizontal ? OnScrollBy(*target - current, 0) : OnScrollBy(0, *target - current);
    if (moved && has_host()) host().update_window();
}

void CTextScrollView::OnHScroll(int code, int pos) {
    ScrollByCode(ScrollBar::Horizontal, code, pos);
}

void CTextScrollView::OnVScroll(int code, int pos) {
    ScrollByCode(ScrollBar::Vertical, code, pos);
}

// The wheel turns the lines while the vertical bar is shown and the cells otherwise. It answers
// true even when the position is already at its limit.
bool CTextScrollView::OnMouseWheel(int delta) {
    const bool vertical = v_shown_;
    const int step = vertical ? line_step_ : column_step_;
    const int page = vertical ? page_height_ : page_width_;
    // Whole lines a notch, rounded as the system rounds.
    const long long scaled = -static_cast<long long>(delta) * WHEEL_LINES;
    // The sign is turned, so a positive delta goes towards the start: 120 gives -3 lines and 40
    // gives -1. A delta of 20 gives -0.5, which llround takes away from zero to -1.
    const int amount = static_cast<int>(std::llround(static_cast<double>(scaled) / WHEEL_DELTA));
    const int move = std::min(amount * step, std::max(page, 1));
    const bool moved = vertical ? OnScrollBy(0, move) : OnScrollBy(move, 0);
    if (moved && has_host()) host().update_window();
    return true;
}

void CTextScrollView::ResizeParentToFit(bool shrink_only) {
    if (!has_host() || !host().frame_is_top_level()) return;
    const Size client = host().client_size();
    const Size total = TotalSize();
    const Size wanted = shrink_only ? Size{std::min(total.cx, client.cx), std::min(total.cy, client.cy)} : total;
    if (wanted == client) return;
    const Size frame = host().frame_size();
    // Borders and captions keep their size, as only the client's difference is applied: a frame
    // 416 wide around a client of 400 becomes 316 for text 300 wide.
    host().resize_frame({frame.cx + wanted.cx - client.cx, frame.cy + wanted.cy - client.cy});
}

void CTextScrollView::OnInitialUpdate() {
    // Set before OnUpdate, because UpdateScrollBars returns at once until it is true. The frame is
    // fitted last, when the text has been measured.
    initial_update_done_ = true;
    OnUpdate(nullptr, 0);
    ResizeParentToFit(true);
}

void CTextScrollView::OnSize(int, int) {
    UpdateScrollBars();
}

Rect CTextScrollView::ApplyPrintMargins(const platform::ui::PrintInfo& info) {
    const int x = Millimetres(info.dpi.cx, 20);
    const int y = Millimetres(info.dpi.cy, 20);
    return {x, y, info.page_pixels.cx - x, info.page_pixels.cy - y};
}

int CTextScrollView::PrintLinePitch(const platform::ui::PrintInfo& info) {
    return Millimetres(info.dpi.cy, 5);
}

int CTextScrollView::PrintBodyGap(const platform::ui::PrintInfo& info) {
    return PrintLinePitch(info);
}

void CTextScrollView::PlanPrinting(const platform::ui::PrintInfo& info) {
    print_rect_ = ApplyPrintMargins(info);
    print_pitch_ = std::max(PrintLinePitch(info), 1);
    // On a page 3508 dots high at 300 dpi the rectangle is 3036 high. With a pitch and gap of 59
    // and no header or footer, 2977 / 59 gives 50 lines.
    const int body = print_rect_.height() - PrintHeaderHeight(info) - PrintFooterHeight(info) - PrintBodyGap(info);
    // A page too short for a line still prints one.
    lines_per_page_ = std::max(body / print_pitch_, 1);
}

bool CTextScrollView::OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) {
    // The pitch follows the print font as measured on the printer.
    BeginPrintPage(printer, info);
    PlanPrinting(info);
    EndPrintPage();
    info.min_page = 1;
    // Rounds up to whole pages: with 50 lines a page, 50 lines take one page and 51 take two.
    info.max_page = (line_count_ - 1) / lines_per_page_ + 1;
    return true;
}

void CTextScrollView::OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) {
    // The print layout stands only while a page draws: a preview stays open beside the window.
    BeginPrintPage(printer, info);
    // Planned again for each page, since the pitch may depend on measures that stand only between
    // BeginPrintPage and EndPrintPage. PrintBody reads the rectangle, pitch and line count set
    // here.
    PlanPrinting(info);
    set_printing(true);
    PrintHeader(printer, info);
    PrintBody(printer, info);
    PrintFooter(printer, info);
    set_printing(false);
    EndPrintPage();
}

} // namespace morvid
