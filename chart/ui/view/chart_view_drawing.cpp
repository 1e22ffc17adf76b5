// Drawing the chart: the selected range, the date axis and grids, the scales, the panes and the cursor.
#include "view/chart_view.h"

#include <platform/ui/drawn_labels.h>

#include <algorithm>
#include <sstream>

namespace chart {

using platform::ui::Canvas;
using platform::ui::Rect;

void ChartView::OnDraw(Canvas& dc) {
    DrawColumns(dc, firstColumn_, endColumn_);
}

void ChartView::DrawColumns(Canvas& dc, int from, int to) {
    const bool printing = dc.is_printing();
    if (!printing) {
        if (const platform::ui::Font* font = GetFont()) dc.set_font(font);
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
    // The date row runs under the columns and the value-scale strip beside them; a label that
    // would crowd the one before it (narrow columns, a long history) is left out.
    const int scaleLeft = layout_.scaleOnRight ? rect.left : rect.left - scaleWidth_;
    const int scaleRight = layout_.scaleOnRight ? rect.right + 2 * scaleWidth_ : rect.right;
    // On the screen the row ends at the window's bottom edge, a pixel short of a label's height
    // below the chart's bottom: the labels stand that much higher (over the axis line's pixel,
    // which their cells' blank top row leaves clear) rather than be cut by the edge.
    int rowTop = rect.bottom;
    if (!printing) rowTop = std::min(rowTop, ClientSize().cy - dc.text_extent("0").cy);
    platform::ui::DrawnLabels dates(dc, Rect{std::max(0, scaleLeft), rowTop, scaleRight, rect.bottom + 2 * textHeight_});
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
            const Rect box{cx - scaleWidth_ / 2, rowTop, cx + scaleWidth_ / 2, rowTop + textHeight_};
            dates.draw(box, label, platform::ui::DtCenter);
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
    for (ChartPane* pane = firstPane_; pane; pane = pane->next_)
        pane->DrawScaleLabels(dc, rect.left, rect.right);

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

void ChartView::GetPens(SeriesPen& pen, SeriesBrush& brush, int index, bool printing) {
    pen = ReadChartPen(profile_, index, printing);
    brush.color = index >= 0 ? std::optional<platform::ui::Colorref>(pen.color) : std::nullopt;
}

} // namespace chart
