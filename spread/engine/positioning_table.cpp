#include "engine/positioning_table.h"

#include <ledra/stock.h>

#include <algorithm>
#include <cstdlib>

namespace corspr {

namespace {

bool is_signal_row(const PositioningSearcher& s, int row, int count) {
    return row > 0 && row < count && s.rows[row].signal != 0;
}

} // namespace

int positioning_rows(const PositioningSearcher& searcher) {
    return std::max(PositioningSearcher::ShownRows, searcher.rowCount.load(std::memory_order_acquire));
}

std::array<int, PositioningColumns + 1> positioning_column_edges(int w) {
    std::array<int, PositioningColumns + 1> edges{};
    edges[1] = edges[0] + 9 * w / 8 + 1;
    edges[2] = edges[1] + 9 * w / 8 + 1;
    edges[3] = edges[2] + 2 * w + 1;
    edges[4] = edges[3] + 2 * w + 1;
    return edges;
}

void write_positioning_cell(std::ostream& out, const PositioningSearcher& searcher, int row, int column) {
    if (row == 0) {
        if (column == 0) out << (searcher.searching.load() ? "検索中" : "検索終了");
        return;
    }
    const int count = searcher.rowCount.load(std::memory_order_acquire);
    if (!is_signal_row(searcher, row, count)) return;
    const SearchResultRow& r = searcher.rows[row];
    const int units = std::abs(r.signal);
    const bool opening = r.signal > 0;
    switch (column) {
    case 0:
        out << ledra::Stock::date(r.markedPosition);
        break;
    case 1:
        out << (opening ? "仕掛け" : "手仕舞い");
        break;
    case 2:
        out << (opening ? "売" : "買") << units;
        break;
    case 3:
        out << (opening ? "買" : "売") << units;
        break;
    default:
        break;
    }
}

bool is_positioning_selectable(const PositioningSearcher& searcher, int row) {
    if (row == 0) return true;
    const int count = searcher.rowCount.load(std::memory_order_acquire);
    return is_signal_row(searcher, row, count) || is_signal_row(searcher, row + 1, count);
}

std::optional<PendingSelection> activate_positioning_row(const PositioningSearcher& searcher, int row) {
    if (row <= 0 || !is_positioning_selectable(searcher, row)) return std::nullopt;
    const int count = searcher.rowCount.load(std::memory_order_acquire);
    const bool blank = !is_signal_row(searcher, row, count);
    const SearchResultRow& r = searcher.rows[blank ? row + 1 : row];
    PendingSelection pending;
    pending.code1 = r.code1;
    pending.code2 = r.code2;
    pending.date1 = r.date1;
    pending.date2 = r.date2;
    pending.ratio1 = r.ratio1;
    pending.ratio2 = r.ratio2;
    pending.markedPosition = blank ? -1 : r.markedPosition;
    pending.lowerPane = LowerPane::DualSpreadChart;
    return pending;
}

} // namespace corspr
