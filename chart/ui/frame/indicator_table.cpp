/*
 * Turns a chart document into table cells and keeps the selected cell in step with the chart's
 * cursor and the tree's selection. GetSize refills two parallel lists, the sequences and the
 * series owning each, and cell output and selection then index them with the table column minus
 * one, as column 0 is the date. Changes made in the table go out through OnSelectionChanged, while
 * FollowCursor and FollowTreeSelection bring in those made elsewhere.
 */
#include "frame/indicator_table.h"

#include <ledra/stock.h>

#include <algorithm>
#include <cstdint>

namespace chart {

void IndicatorTable::GetSize(int& rows, int& columns) {
    // Rebuilt at every query: the tree's series change under the table.
    sequences_.clear();
    owners_.clear();
    if (PropertyTree* tree = links_.GetPropertyTree()) tree->CollectSequences(sequences_, owners_);
    ledra::SequenceSet* set = links_.GetSequenceSet();
    rows = set ? set->num_dates() : 0;
    columns = static_cast<int>(sequences_.size()) + 1;
}

void IndicatorTable::WriteCell(std::ostream& out, platform::ui::Colorref&, int row, int column) {
    ledra::SequenceSet* set = links_.GetSequenceSet();
    if (!set || row < 0 || row >= set->num_dates()) return;
    // Sequences are indexed by date position, not by row, so the row is translated first.
    int pos = set->datepos(row);
    if (column == 0) {
        out << ledra::Stock::date(pos);
        return;
    }
    if (column < 1 || column > static_cast<int>(sequences_.size())) return;
    const ledra::RealSequence* s = sequences_[column - 1];
    // A missing sequence, a position outside its range and an invalid value all show as an
    // asterisk.
    if (!s || !s->is_inbound(pos) || !s->is_valid(pos)) {
        out << '*';
        return;
    }
    float v = s->get(pos);
    // Large values (volume sums) are written whole, truncated in 64 bits.
    if (v >= 100000)
        out << static_cast<std::int64_t>(v);
    else
        out << v;
}

// Starts from the base class's range and narrows only the rows to the chart's selection. The
// cursor may lie on either side of the anchor, and the end is exclusive: anchor 12 and cursor 8
// give rows 8 up to 13.
void IndicatorTable::GetExportRange(int& firstRow, int& endRow, int& firstColumn, int& endColumn) {
    SelectionTable::GetExportRange(firstRow, endRow, firstColumn, endColumn);
    ChartView* view = links_.GetChartView();
    if (!view || view->GetBaseColumn() < 0) return;
    int anchor = view->GetBaseColumn();
    int cursor = view->GetCursorColumn();
    firstRow = std::min(anchor, cursor);
    endRow = std::max(anchor, cursor) + 1;
}

void IndicatorTable::GetInitialSelection(int& row, int& column) {
    ChartView* view = links_.GetChartView();
    row = view ? view->GetCursorColumn() : 0;
    // With no series selected SeriesColumn gives -1, and the first value column, 1, is taken.
    column = std::max(SeriesColumn() + 1, 1);
}

void IndicatorTable::OnSelectionChanged(int row, int column) {
    // The cell is selected before the tree is told, so that a FollowTreeSelection coming back
    // finds this column already selected and keeps it.
    Select(row, column, false);
    if (ChartView* view = links_.GetChartView()) view->SetCursorColumn(row, links_.IsShiftDown());
    PropertyTree* tree = links_.GetPropertyTree();
    if (tree && column >= 1 && column <= static_cast<int>(owners_.size()) && owners_[column - 1]->treeItem)
        tree->SelectItem(owners_[column - 1]->treeItem);
}

// Returns an index into owners_, one less than the table column, or -1. A series may own several
// columns; if the selected one is among them it is kept, otherwise the series' first is taken.
int IndicatorTable::SeriesColumn() {
    PropertyTree* tree = links_.GetPropertyTree();
    ChartSeries* series = tree ? tree->SelectedSeries() : nullptr;
    if (!series) return -1;
    int c = GetSelectedColumn();
    if (c >= 1 && c <= static_cast<int>(owners_.size()) && owners_[c - 1] == series) return c - 1;
    auto it = std::find(owners_.begin(), owners_.end(), series);
    return it == owners_.end() ? -1 : static_cast<int>(it - owners_.begin());
}

void IndicatorTable::FollowTreeSelection() {
    int c = SeriesColumn();
    if (c >= 0) Select(GetSelectedRow(), c + 1, false);
}

void IndicatorTable::FollowCursor(int row) {
    // A table of dates only has nothing to select; with no column selected yet the first value
    // column is taken.
    if (GetColumnCount() < 2) return;
    Select(row, std::max(GetSelectedColumn(), 1), false);
}

bool IndicatorTable::OnCommand(int id) {
    if (id != IdShowChart) return SelectionTable::OnCommand(id);
    links_.ActivateChartFrame();
    return true;
}

} // namespace chart
