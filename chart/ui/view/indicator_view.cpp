/*
 * Shows a document's dates as chart columns and lets the user draw, select and delete lines on its
 * panes. Mouse moves in range mode set paneUnderMouse_ and, through its HitTest, the selected
 * line; later presses and commands act on what the last such move found. In line mode press, move
 * and release become BeginLine, TrackLine and EndLine on that pane, after which range mode
 * returns. Cursor moves go to the base first, then to the document and the table.
 */
#include "view/indicator_view.h"

#include <iomanip>
#include <stdexcept>

namespace chart {

using platform::ui::Point;

namespace {

const char* StepUnit(int step) {
    switch (step) {
    case 1:
        return "週";
    case 2:
        return "か月";
    case 6:
        return "年";
    default:
        return "日";
    }
}

// Indexed by day_of_week(), so the order, Sunday first, must match its numbering.
const char* const weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

// The fill character sticks to the stream while the width does not, so the blank is put back. 7
// gives 07.
void TwoDigits(std::ostream& out, int n) {
    out << std::setw(2) << std::setfill('0') << n << std::setfill(' ');
}

} // namespace

void IndicatorView::OnInitialUpdate() {
    // The panes come in before the base's first update, so that it already finds them.
    doc_.MovePanesToView(*this);
    ChartView::OnInitialUpdate();
}

void IndicatorView::GetLayout(ChartLayout& layout) {
    layout.columnCount = doc_.NumDates();
    layout.scaleOnRight = true;
    // The document holds a position, not a column, so it is mapped to the column on or before it;
    // with -1 the layout's own initial cursor stands.
    if (doc_.CursorPosition() >= 0) layout.initialCursor = doc_.ColumnOnOrBefore(doc_.CursorPosition());
}

int IndicatorView::SetCursorColumn(int column, bool extend) {
    const int cursor = ChartView::SetCursorColumn(column, extend);
    const int n = doc_.NumDates();
    // The column the base returns counts, not the one asked for; outside the dates the document
    // gets -1.
    doc_.SetCursorPosition(cursor >= 0 && cursor < n ? doc_.PositionOf(cursor) : -1);
    if (tableRow_) tableRow_(cursor);
    return cursor;
}

// Compares a column with the one before it: a new period returns 2 and writes nothing, while the
// column that crosses the middle of a period may write text and returns 0. Column 0 has no
// predecessor and gets neither.
int IndicatorView::WriteAxisLabel(std::ostream& out, int column) {
    if (column <= 0 || column >= doc_.NumDates()) return 0;
    const ledra::Date d = doc_.DateOf(column);
    const ledra::Date p = doc_.DateOf(column - 1);
    switch (doc_.Step()) {
    case 2:
        if (d.year() != p.year()) return 2;
        if (d.month() >= 7 && p.month() <= 6) TwoDigits(out, d.year() % 100);
        return 0;
    case 6:
        if (d.year() / 10 != p.year() / 10) return 2;
        // The decade's two digits: 2014 to 2015 writes 10, and 2004 to 2005 writes 00.
        if (d.year() % 10 >= 5 && p.year() % 10 <= 4) out << (d.year() / 10) % 10 << '0';
        return 0;
    case 1:
        if (d.month() != p.month()) return 2;
        if (d.day() >= 15 && p.day() <= 14) {
            // January carries the year in place of the month, so 2024-01-12 to 2024-01-19 writes
            // 24. Other months are left out when columns are 2 wide or less.
            if (d.month() == 1)
                TwoDigits(out, d.year() % 100);
            else if (GetColumnWidth() > 2)
                out << d.month();
        }
        return 0;
    default:
        if (d.month() != p.month()) return 2;
        if (d.day() >= 15 && p.day() <= 14) out << ledra::Month(d);
        return 0;
    }
}

void IndicatorView::WriteValues(std::ostream& out, int column) {
    const int n = doc_.NumDates();
    if (n <= 0 || column < 0 || column >= n) return;
    const ledra::Date d = doc_.DateOf(column);
    const bool daily = doc_.Step() == DailyStep;
    const int anchor = GetBaseColumn();
    if (anchor < 0 || anchor >= n) {
        out << d << ' ';
        if (daily) out << weekdays[d.day_of_week()] << ' ';
    } else {
        const ledra::Date da = doc_.DateOf(anchor);
        out << da << " : " << d << " (";
        if (daily) out << (d - da) << ',';
        // With the anchor at column 10 and step 2, column 13 writes 3か月; a column left of the
        // anchor gives a negative count.
        out << column - anchor << StepUnit(doc_.Step()) << ") ";
    }
    ChartView::WriteValues(out, column);
}

void IndicatorView::OnLButtonDown(unsigned flags, Point point) {
    if (mouseMode_ == 0) {
        ChartView::OnLButtonDown(flags, point);
        return;
    }
    if (!paneUnderMouse_ || drawing_) return;
    drawing_ = true;
    // Gives OnCaptureLost an end point even when no move follows the press.
    lastPoint_ = point;
    paneUnderMouse_->BeginLine(UserLine::StraightLine, point.x, point.y);
    if (ChartHost* host = GetChartHost()) host->capture_mouse();
}

void IndicatorView::OnMouseMove(unsigned flags, Point point) {
    if (mouseMode_ != 0) {
        // The pane is not looked up again in line mode, so a line stays on the pane it began on
        // even when the mouse leaves it.
        if (drawing_ && paneUnderMouse_) {
            lastPoint_ = point;
            const int left = GetColumnLeft();
            const platform::ui::Rect clip{left, GetChartTop(),
                                          left + (GetEndColumn() - GetFirstColumn()) * GetColumnWidth() + 1,
                                          GetChartBottom()};
            paneUnderMouse_->TrackLine(clip, point.x, point.y);
        }
        return;
    }
    ChartPane* found = GetLastPane();
    if (ChartPane* first = GetFirstPane()) {
        // The first pane that begins below the point ends the search, and the one before it is the
        // match; past all of them the last pane stays. Each border lies half a text height above
        // the pane's top: with tops 0, 100 and 200, no offset and text height 16, the borders are
        // 92 and 192, so y = 95 finds the second pane.
        for (ChartPane* pane = first->GetNext(); pane; pane = pane->GetNext()) {
            if (pane->GetTop() - GetVerticalOffset() - GetTextHeight() / 2 > point.y) {
                found = pane->GetPrevious();
                break;
            }
        }
    }
    // The cast needs each pane of this view to be an IndicatorPane, the kind that AppendPane
    // creates from a record.
    paneUnderMouse_ = static_cast<IndicatorPane*>(found);
    if (paneUnderMouse_) paneUnderMouse_->HitTest(point.x, point.y);
    ChartView::OnMouseMove(flags, point);
}

void IndicatorView::FinishLine(Point point) {
    drawing_ = false;
    if (paneUnderMouse_) {
        paneUnderMouse_->EndLine(UserLine::StraightLine, point.x, point.y);
        if (ChartViewDocument* document = GetChartDocument()) document->SetModifiedFlag();
    }
    // Line mode lasts for one line; the next one needs the LineMode command again.
    mouseMode_ = 0;
}

void IndicatorView::OnLButtonUp(unsigned flags, Point point) {
    if (!drawing_) {
        ChartView::OnLButtonUp(flags, point);
        return;
    }
    if (ChartHost* host = GetChartHost()) host->release_mouse();
    FinishLine(point);
}

void IndicatorView::OnCaptureLost() {
    if (drawing_)
        FinishLine(lastPoint_);
    else
        ChartView::OnCaptureLost();
}

ChartCursor IndicatorView::GetCursorShape() const {
    if (paneUnderMouse_ && paneUnderMouse_->GetSelectedLine()) return ChartCursor::Arrow;
    return ChartView::GetCursorShape();
}

bool IndicatorView::OnCommand(int id) {
    switch (id) {
    case RangeMode:
        mouseMode_ = 0;
        return true;
    case LineMode:
        mouseMode_ = 1;
        return true;
    case DeleteLine:
        if (paneUnderMouse_ && paneUnderMouse_->GetSelectedLine()) {
            paneUnderMouse_->DeleteLine(paneUnderMouse_->GetSelectedLine());
            LinesChanged();
        }
        // The command counts as handled even when no line was selected.
        return true;
    case DeleteAll:
        DeleteAllLines();
        LinesChanged();
        return true;
    default:
        return ChartView::OnCommand(id);
    }
}

const char* IndicatorView::CommandText(int id) {
    switch (id) {
    case RangeMode:
        return "範囲選択(&S)";
    case LineMode:
        return "線(&L)";
    case DeleteLine:
        return "線を削除(&D)";
    case DeleteAll:
        return "すべての線を削除(&A)";
    default:
        return "";
    }
}

bool IndicatorView::IsCommandEnabled(int id) const {
    if (id == DeleteLine) return paneUnderMouse_ && paneUnderMouse_->GetSelectedLine();
    return ChartView::IsCommandEnabled(id);
}

bool IndicatorView::IsCommandChecked(int id) const {
    if (id == RangeMode) return mouseMode_ == 0;
    if (id == LineMode) return mouseMode_ == 1;
    return ChartView::IsCommandChecked(id);
}

void IndicatorView::LinesChanged() {
    InvalidateAll();
    if (ChartViewDocument* document = GetChartDocument()) document->SetModifiedFlag();
}

// Neither repaints nor marks the document modified; OnCommand calls LinesChanged for that.
void IndicatorView::DeleteAllLines() {
    for (ChartPane* pane = GetFirstPane(); pane; pane = pane->GetNext())
        static_cast<IndicatorPane*>(pane)->DeleteAllLines();
}

void IndicatorView::ForgetPane(ChartPane* pane) {
    // The mouse handlers and commands dereference this pointer, so it must not outlive the pane.
    if (paneUnderMouse_ == pane) {
        paneUnderMouse_ = nullptr;
        drawing_ = false;
    }
    // The panes a line may go on changed under the user (and line mode keeps the pane it
    // started over): the mouse selects ranges again, rather than leaving presses that do
    // nothing. A line being drawn on another pane ends line mode itself once it is finished.
    if (!drawing_) mouseMode_ = 0;
    ChartView::ForgetPane(pane);
}

void IndicatorView::AppendPane(std::unique_ptr<PaneRecord> record) {
    // A null record gives a pane with default scale, no name and no lines.
    ChartView::AppendPane(record ? new IndicatorPane(*record) : new IndicatorPane);
}

void IndicatorView::AppendSeries(std::unique_ptr<ChartSeries> series) {
    if (!GetLastPane()) throw std::logic_error("a series before its pane");
    // A series joins the last pane, so each pane must be appended before its own series and ahead
    // of the next pane.
    GetLastPane()->AppendSeries(std::move(series));
}

ChartPane* IndicatorView::PaneAt(int index) const {
    ChartPane* pane = GetFirstPane();
    for (int i = 0; pane && i < index; ++i)
        pane = pane->GetNext();
    // An index past the end throws, so callers can use the result without a null test.
    if (!pane) throw std::out_of_range("pane");
    return pane;
}

int IndicatorView::SeriesCount(int pane) const {
    return PaneAt(pane)->GetSeriesCount();
}

ChartSeries& IndicatorView::Series(int pane, int index) const {
    ChartSeries* series = PaneAt(pane)->GetFirstSeries();
    for (int i = 0; series && i < index; ++i)
        series = series->next;
    if (!series) throw std::out_of_range("series");
    return *series;
}

PaneRecord IndicatorView::Record(int pane) const {
    return static_cast<const IndicatorPane*>(PaneAt(pane))->Record();
}

} // namespace chart
