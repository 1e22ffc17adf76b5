/*
 * Draws the method document's main and second lines as series of joined points. GetSeriesInfo
 * settles the shown bars and has ComputeStates give each one its flags; PointValue, SegmentVisible
 * and SquareMark then read those flags to decide what a series shows at a bar. Drawing a series
 * starts with BeginSeries and needs its bars in order, since new_line_ and position_ carry over
 * from one point to the next.
 */
#include "morvid_view.h"

#include "line_pens.h"
#include "line_walk.h"

#include "core/docs/base_document.h"

#include <algorithm>
#include <ostream>

namespace morvid {

using platform::ui::Canvas;
using platform::ui::Point;

namespace {

void SelectLinePen(Canvas& dc, const LinePen& pen) {
    dc.set_pen(pen.style, pen.width, pen.colour);
}

} // namespace

long PeriodUpdateHint(const CBaseDocument* active) {
    // The method chart's document (either edition's template 0) refills its signal list too.
    return active && active->template_index == 0 ? HINT_METHOD_DOCUMENT : 0;
}

void CMorvidView::OnUpdate(platform::ui::View*, long hint) {
    ReadFrame();
    if (hint == HINT_METHOD_DOCUMENT) source_->RefreshReport();
    UpdateChart(true);
}

void CMorvidView::GetSeriesInfo(int& series, int& bars, double& minimum, double& maximum) {
    // Must come first: the range and the states below both use the first bar and count it sets.
    // With no bars shown the range stays 0 to 0.
    shown_.Compute(source_->BarCount());
    series = source_->OneSeries() ? 1 : source_->SeriesCount();
    bars = shown_.count;
    std::int32_t low = 0, high = 0;
    if (shown_.count > 0) source_->RangeLowHigh(shown_.first, shown_.first + shown_.count - 1, low, high);
    minimum = low;
    maximum = high;
    ComputeStates();
}

// The main line alternates between series 0 and 1, and the side stored with each bar names its
// current carrier. Each start of the second line swaps it: with side 1 and a second line on bars 3
// to 5, bar 3 turns to side 0 and gets the start flag, bar 4 the after-start flag, and side 0
// stays until the next start.
void CMorvidView::ComputeStates() {
    states_.assign(shown_.count, 0);
    if (source_->OneSeries() || source_->SeriesCount() <= 1) return;
    std::uint8_t side = 1;
    bool any_previous = false;
    bool previous = false;
    bool pending = false;
    for (int i = 0; i < shown_.count; ++i) {
        const int bar = shown_.first + i;
        const bool has = source_->SecondValue(bar) != 0;
        std::uint8_t flags = 0;
        if (!any_previous || has != previous) {
            // A second line that is there from the first shown bar on starts only with a new
            // contract month.
            if (has && (i > 0 || source_->StartsContractMonth(bar))) {
                side = 1 - side;
                flags = STATE_SECOND_START;
                pending = true;
            }
            previous = has;
            any_previous = true;
        }
        if (has) flags |= STATE_SECOND;
        // Lands on the bar right after a start, even if the second line has already ended there.
        if (!(flags & STATE_SECOND_START) && pending) {
            flags |= STATE_AFTER_START;
            pending = false;
        }
        states_[i] = flags | side;
    }
}

// Series 2 always carries the second line. At a start bar the series that leaves the main line
// takes the second value, so its last segment runs into the new second line while the other series
// takes up the main one. A 0 means no point.
std::int32_t CMorvidView::PointValue(int series, int bar) const {
    const int document_bar = shown_.first + bar;
    if (source_->OneSeries() || source_->SeriesCount() <= 1) return source_->MainValue(document_bar);
    if (series == 2) return source_->SecondValue(document_bar);
    const std::uint8_t state = bar >= 0 && bar < static_cast<int>(states_.size()) ? states_[bar] : 0;
    const bool main = series == (state & STATE_SIDE);
    if (state & STATE_SECOND_START) return main ? source_->MainValue(document_bar) : source_->SecondValue(document_bar);
    return main ? source_->MainValue(document_bar) : 0;
}

// Tells whether the segment ending at this bar is drawn. At a start only the series leaving the
// main line shows; on later second-line bars the main carrier and series 2 show; elsewhere only
// the main carrier does.
bool CMorvidView::SegmentVisible(int series, int bar) const {
    if (source_->OneSeries() || source_->SeriesCount() <= 1) return true;
    const std::uint8_t state = bar >= 0 && bar < static_cast<int>(states_.size()) ? states_[bar] : 0;
    const int side = state & STATE_SIDE;
    if (state & STATE_SECOND_START) return series == 1 - side;
    if (state & STATE_SECOND) return series != 1 - side;
    return series == side;
}

bool CMorvidView::SquareMark(int series, int bar) const {
    if (source_->OneSeries() || source_->SeriesCount() <= 1) return false;
    const std::uint8_t state = bar >= 0 && bar < static_cast<int>(states_.size()) ? states_[bar] : 0;
    return (state & STATE_AFTER_START) && series == (state & STATE_SIDE);
}

void CMorvidView::BeginSeries(Canvas&, int, int) {
    new_line_ = true;
}

void CMorvidView::DrawSeriesPoint(Canvas& dc, int series, int bar) {
    const std::int32_t value = PointValue(series, bar);
    // A skipped bar leaves position_ and new_line_ alone, so the next point joins the last one
    // drawn, across the gap.
    if (value == 0) return;
    const Point point{BarX(bar) + day_width() / 2, ValueY(value)};
    if (source_->OneSeries())
        DrawClosePoint(dc, bar, point);
    else
        DrawMethodPoint(dc, series, bar, point);
    // Set only after drawing, because the square mark and the dashing need the previous point.
    position_ = point;
}

void CMorvidView::DrawMethodPoint(Canvas& dc, int series, int bar, Point point) {
    const int document_bar = shown_.first + bar;
    const bool exrights = source_->IsExRightsBar(document_bar);
    // An ex-rights bar begins the line anew at its own point, so no segment joins it to the bar
    // before.
    if (new_line_ || exrights) {
        dc.move_to(point);
        if (exrights) DrawExRightsMark(dc, point);
        new_line_ = false;
        return;
    }
    const std::optional<LinePen> pen = GetLinePen(profile_, source_->LineKind(document_bar), dc.is_printing());
    const bool visible = pen && SegmentVisible(series, bar);
    if (visible)
        SelectLinePen(dc, *pen);
    else
        dc.select_stock(platform::ui::StockObject::NullPen);
    if (SquareMark(series, bar)) {
        // The square sits on the previous point, the start bar, where this series took up the main
        // line. A one-pixel pen gives d = 2 and a square 5 pixels across.
        const int d = std::max(2, pen ? pen->width : 1);
        dc.rectangle({position_.x - d, position_.y - d, position_.x + d + 1, position_.y + d + 1});
    }
    dc.line_to(point);
    if (series == 2 && visible) DashLine(dc, position_, point);
}

void CMorvidView::DrawClosePoint(Canvas& dc, int bar, Point point) {
    const int document_bar = shown_.first + bar;
    const bool exrights = source_->IsExRightsBar(document_bar);
    if (!new_line_ && !exrights) {
        // A bar without a line kind keeps the pen in use.
        if (const std::optional<LinePen> pen = GetLinePen(profile_, source_->LineKind(document_bar), dc.is_printing()))
            SelectLinePen(dc, *pen);
        dc.line_to(point);
    } else {
        dc.move_to(point);
        if (exrights) DrawExRightsMark(dc, point);
    }
    new_line_ = false;
}

void CMorvidView::DrawExRightsMark(Canvas& dc, Point point) {
    const platform::ui::Size extent = dc.text_extent("*");
    // Moved in where it would leave the plot: over the value labels beside it, into the date
    // row below it, or cut by the window's top edge above a high point.
    const int bottom = plot_top() + plot_height();
    const int left = std::max(point.x - 10, left_margin() + 1);
    // The plot's top wins over its bottom. With the point at 500, the bottom at 505 and a text 16
    // high, the mark moves up from 490 to 489.
    const int top = std::max(std::min(point.y - 10, bottom - extent.cy), plot_top());
    const platform::ui::Rect mark{left, top, left + extent.cx, top + extent.cy};
    // A point scrolled to the window's edge leaves its mark out rather than cut.
    const platform::ui::Rect shown = visible_area(dc);
    if (mark.left < shown.left || mark.right > shown.right || mark.top < shown.top || mark.bottom > shown.bottom)
        return;
    dc.draw_text(mark, "*", platform::ui::DtNoClip);
}

// Makes dashes by painting window colour over a line already drawn, so it must follow line_to. The
// gaps depend on the pixel's x alone, which keeps the pattern even from one segment to the next.
void CMorvidView::DashLine(Canvas& dc, Point from, Point to) {
    const bool printing = dc.is_printing();
    const platform::ui::Colorref window = dc.system_color(platform::ui::SystemColor::Window);
    WalkLine(from, to, [&dc, printing, window](Point p) {
        // In print columns 0 to 2 of every 6 are blanked, on screen every even column. Adding 6
        // keeps the remainder positive left of the origin: -1 gives 5, which stays drawn.
        const bool gap = printing ? ((p.x % 6) + 6) % 6 < 3 : p.x % 2 == 0;
        if (gap) dc.fill_rect({p.x, p.y, p.x + 1, p.y + 1}, window);
    });
}

std::optional<bool> CMorvidView::CommandEnabled(int id) const {
    // A chart has no text to save.
    if (id == ID_FILE_SAVE_TEXT) return false;
    return std::nullopt;
}

} // namespace morvid
