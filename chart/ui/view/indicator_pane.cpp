/*
 * Keeps the straight lines drawn on a pane and converts them between stored column positions and
 * values and client pixels. A new line passes through BeginLine, any number of TrackLine calls and
 * EndLine; until then it exists just as the pixels start_ and current_, which Draw paints as a
 * rubber band. HitTest points selected_ into lines_, and the methods that remove or replace lines
 * reset it so that it cannot dangle.
 */
#include "view/indicator_pane.h"

#include "view/chart_view.h"

#include <algorithm>
#include <cstdint>

namespace chart {

using platform::ui::Rect;

IndicatorPane::IndicatorPane(const PaneRecord& record) : storedScale_(record.scale), name_(record.name) {
    lines_.assign(record.lines.begin(), record.lines.end());
}

PaneRecord IndicatorPane::Record() const {
    PaneRecord record;
    record.scale = GetScale();
    record.name = name_;
    record.lines.assign(lines_.begin(), lines_.end());
    return record;
}

// Needs a view; Draw and HitTest check that, and HasUsableSpan, before calling it.
IndicatorPane::Segment IndicatorPane::ToClient(const UserLine& line) const {
    ChartView* view = GetView();
    return {view->PositionToX(line.position1), ValueToY(line.value1), view->PositionToX(line.position2),
            ValueToY(line.value2)};
}

void IndicatorPane::Draw(platform::ui::Canvas& dc, int from, int to) {
    ChartPane::Draw(dc, from, to);
    if (!GetView() || !HasUsableSpan()) return;
    dc.set_blend(platform::ui::BlendMode::Copy);
    dc.set_pen(platform::ui::PenStyle::Solid, 1, platform::ui::rgb(0, 0, 0));
    for (const UserLine& line : lines_) {
        if (line.kind != UserLine::StraightLine) continue;
        const Segment s = ToClient(line);
        dc.line({s.x1, s.y1}, {s.x2, s.y2});
    }
    if (rubberKind_ == UserLine::StraightLine && !dc.is_printing()) dc.line(start_, current_);
}

void IndicatorPane::BeginLine(int kind, int x, int y) {
    rubberKind_ = kind;
    start_ = {x, y};
    current_ = {x, y};
}

void IndicatorPane::InvalidateSegment(const Rect& clip, int x2, int y2) {
    ChartView* view = GetView();
    ChartHost* host = view ? view->GetChartHost() : nullptr;
    if (!host) return;
    // The right and bottom edges get + 1 so that a level line still has a height: (10, 50) to (30,
    // 50) gives 10..31 by 50..51. A box wholly outside the clip comes out empty or inverted and is
    // skipped below.
    const Rect box{std::max(std::min(start_.x, x2), clip.left), std::max(std::min(start_.y, y2), clip.top),
                   std::min(std::max(start_.x, x2) + 1, clip.right), std::min(std::max(start_.y, y2) + 1, clip.bottom)};
    if (box.left < box.right && box.top < box.bottom) host->invalidate(box, true);
}

void IndicatorPane::TrackLine(const Rect& clip, int x, int y) {
    if (rubberKind_ != UserLine::StraightLine || (x == current_.x && y == current_.y)) return;
    // No exclusive-or on every device: the paint draws the band, the old and new boxes repaint.
    InvalidateSegment(clip, current_.x, current_.y);
    // The old end must be invalidated before current_ is overwritten, or the previous band would
    // stay on the screen.
    current_ = {x, y};
    InvalidateSegment(clip, x, y);
}

void IndicatorPane::EndLine(int kind, int x, int y) {
    ChartView* view = GetView();
    rubberKind_ = 0;
    if (!view) return;
    UserLine line;
    line.kind = kind;
    line.position1 = view->XToPosition(start_.x);
    line.value1 = YToValue(start_.y);
    line.position2 = view->XToPosition(x);
    line.value2 = YToValue(y);
    // A std::list keeps its elements in place, so selected_ stays valid when a line is added.
    lines_.push_back(line);
    if (ChartHost* host = view->GetChartHost()) host->invalidate({}, true);
}

void IndicatorPane::HitTest(int x, int y) {
    selected_ = nullptr;
    if (!GetView() || !HasUsableSpan()) return;
    for (const UserLine& line : lines_) {
        if (line.kind != UserLine::StraightLine) continue;
        const Segment s = ToClient(line);
        if (x < s.x1 - 4 && x < s.x2 - 4) continue;
        if (x > s.x1 + 4 && x > s.x2 + 4) continue;
        if (y < s.y1 - 4 && y < s.y2 - 4) continue;
        if (y > s.y1 + 4 && y > s.y2 + 4) continue;
        // In 64 bits: the coordinates are clamped, their products are not.
        std::int64_t d;
        // d is the vertical distance from the point to the line, or the horizontal one for an
        // upright line, which has no slope to divide by. For (10, 100) to (30, 140) and the point
        // (20, 123), 40 * 10 / 20 + 100 - 123 = -3, a hit.
        if (s.x2 == s.x1)
            d = static_cast<std::int64_t>(s.x1) - x;
        else
            d = (static_cast<std::int64_t>(s.y2) - s.y1) * (static_cast<std::int64_t>(x) - s.x1) /
                    (static_cast<std::int64_t>(s.x2) - s.x1) +
                s.y1 - y;
        if (d >= -4 && d <= 4) {
            selected_ = &line;
            return;
        }
    }
}

void IndicatorPane::DeleteLine(const UserLine* line) {
    // Matches by address, so another line with equal ends stays, and null removes nothing.
    lines_.remove_if([line](const UserLine& l) { return &l == line; });
    selected_ = nullptr;
}

void IndicatorPane::DeleteAllLines() {
    lines_.clear();
    selected_ = nullptr;
}

void IndicatorPane::SetLines(const std::vector<UserLine>& lines) {
    selected_ = nullptr;
    lines_.assign(lines.begin(), lines.end());
}

} // namespace chart
