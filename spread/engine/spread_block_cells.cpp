#include "engine/spread_block_cells.h"

#include "engine/stock_doubles.h"

#include <algorithm>

namespace corspr {

using ledra::FuturesSpread;
using ledra::Month;
using ledra::Stock;

namespace {

bool traded_at(const Stock& s, int p) {
    return s && s.is_inbound(p) && s.is_traded(p);
}

bool is_difference_cell(int n, int row, int column) {
    return row > 0 && row <= n && column > 0 && column <= n && row + column > n + 1;
}

PendingSelection spread_chart(const ledra::StockCode& code1, const ledra::StockCode& code2, ledra::Date date1,
                              ledra::Date date2, int ratio1, int ratio2, int position) {
    PendingSelection pending;
    pending.code1 = code1;
    pending.code2 = code2;
    pending.date1 = date1;
    pending.date2 = date2;
    pending.ratio1 = ratio1;
    pending.ratio2 = ratio2;
    pending.markedPosition = position;
    pending.lowerPane = LowerPane::DualSpreadChart;
    return pending;
}

std::optional<PendingSelection> block_chart(const ledra::StockCode& code, const ledra::Date* deliveries, int n,
                                            int position, int row, int column) {
    if (!is_difference_cell(n, row, column)) return std::nullopt;
    return spread_chart(code, code, deliveries[column - 1], deliveries[n - row], 1, 1, position);
}

} // namespace

void write_block_cell(std::ostream& out, const FuturesSpread& spread, int position, int row, int column) {
    const int n = spread.get_num_futures();
    if (row < 0 || row > n || column < 0 || column > n) return;
    if (row == 0 && column == 0) {
        out << Stock::date(position);
        return;
    }
    if (row == 0) {
        out << Month(spread.get_delivery(column - 1));
        return;
    }
    if (column == 0) {
        out << Month(spread.get_delivery(n - row));
        return;
    }
    if (row + column < n + 1) return;
    const Stock& later = spread.get_futures(column - 1);
    const Stock& earlier = spread.get_futures(n - row);
    if (!traded_at(later, position) || !traded_at(earlier, position)) {
        out << '*';
        return;
    }
    const double value = row + column == n + 1 ? c(later, position) : c(later, position) - c(earlier, position);
    later.set_price_format(out) << value;
}

BlockLayout2 block_layout2(const MultiFuturesDoc2& doc) {
    const int n = doc.futuresSpread->get_num_futures();
    const int m = doc.futuresSpread2->get_num_futures();
    return {2 * n + m + 5, std::max(n, m) + 1, n + 2, n + m + 4};
}

void write_block2_cell(std::ostream& out, const MultiFuturesDoc2& doc, const BlockLayout2& layout, int position,
                       int row, int column) {
    const FuturesSpread& a = *doc.futuresSpread;
    const FuturesSpread& b = *doc.futuresSpread2;
    const int n = a.get_num_futures();
    const int m = b.get_num_futures();
    if (row <= n) {
        write_block_cell(out, a, position, row, column);
        return;
    }
    if (row >= layout.b2 && row <= layout.b2 + m) {
        write_block_cell(out, b, position, row - layout.b2, column);
        return;
    }
    const int q = row - layout.b3;
    if (q < 0 || q > n || column < 0 || column > m) return;
    if (q == 0 && column == 0) {
        out << doc.ratio1 << " : " << doc.ratio2;
        return;
    }
    if (q == 0) {
        out << Month(b.get_delivery(column - 1));
        return;
    }
    if (column == 0) {
        out << Month(a.get_delivery(q - 1));
        return;
    }
    const Stock& sa = a.get_futures(q - 1);
    const Stock& sb = b.get_futures(column - 1);
    if (!traded_at(sa, position) || !traded_at(sb, position)) {
        out << '*';
        return;
    }
    const double value = doc.ratio1 * c(sa, position) - doc.ratio2 * c(sb, position);
    // The finer of the two price formats.
    (sa.pexp() < sb.pexp() ? sa : sb).set_price_format(out) << value;
}

TableCell block_initial_selection(const FuturesSpread& spread) {
    const int n = spread.get_num_futures();
    // A single month has no difference: its block starts on the date cell.
    if (n < 2) return {0, 0};
    return {n, 2};
}

TableCell block2_initial_selection(const BlockLayout2& layout) {
    return {layout.b3 + 1, 1};
}

bool is_block_selectable(const FuturesSpread& spread, int row, int column) {
    return (row == 0 && column == 0) || is_difference_cell(spread.get_num_futures(), row, column);
}

bool is_block2_selectable(const MultiFuturesDoc2& doc, const BlockLayout2& layout, int row, int column) {
    const int n = doc.futuresSpread->get_num_futures();
    const int m = doc.futuresSpread2->get_num_futures();
    if (column == 0 && (row == 0 || row == layout.b2 || row == layout.b3)) return true;
    if (is_difference_cell(n, row, column)) return true;
    if (is_difference_cell(m, row - layout.b2, column)) return true;
    return row > layout.b3 && row <= layout.b3 + n && column >= 1 && column <= m;
}

BlockAction block_activation(int row, int) {
    return row == 0 ? BlockAction::GivenDay : BlockAction::SpreadChart;
}

BlockAction block2_activation(const BlockLayout2& layout, int row, int column) {
    if (column != 0) return BlockAction::SpreadChart;
    if (row == layout.b3) return BlockAction::TradeRatios;
    if (row == 0 || row == layout.b2) return BlockAction::GivenDay;
    return BlockAction::None;
}

bool can_show_next_day(const FuturesSpread& spread, int position) {
    return position < spread.end() - 1;
}

bool can_show_previous_day(const FuturesSpread& spread, int position) {
    return position > spread.begin();
}

bool can_show_next_day2(const MultiFuturesDoc2& doc, int position) {
    return can_show_next_day(*doc.futuresSpread, position) && can_show_next_day(*doc.futuresSpread2, position);
}

bool can_show_previous_day2(const MultiFuturesDoc2& doc, int position) {
    return can_show_previous_day(*doc.futuresSpread, position) && can_show_previous_day(*doc.futuresSpread2, position);
}

bool can_show_spread_chart(int column) {
    return column != 0;
}

bool can_show_all_months2(const BlockLayout2& layout, int row) {
    return row < layout.b3;
}

bool block_accepts_day(const FuturesSpread& spread, int position) {
    return spread.begin() <= position && position < spread.end();
}

bool block2_accepts_day(const MultiFuturesDoc2& doc, int position) {
    return block_accepts_day(*doc.futuresSpread, position) && block_accepts_day(*doc.futuresSpread2, position);
}

std::optional<PendingSelection> block_spread_chart_selection(const MultiFuturesDoc& doc, int position, int row,
                                                             int column) {
    return block_chart(doc.code, doc.deliveries.get(), doc.futuresSpread->get_num_futures(), position, row, column);
}

std::optional<PendingSelection> block2_spread_chart_selection(const MultiFuturesDoc2& doc, const BlockLayout2& layout,
                                                              int position, int row, int column) {
    const int n = doc.futuresSpread->get_num_futures();
    const int m = doc.futuresSpread2->get_num_futures();
    if (row <= n) return block_chart(doc.code, doc.deliveries.get(), n, position, row, column);
    if (row < layout.b3) return block_chart(doc.code2, doc.deliveries2.get(), m, position, row - layout.b2, column);
    const int q = row - layout.b3;
    if (q < 1 || q > n || column < 1 || column > m) return std::nullopt;
    return spread_chart(doc.code, doc.code2, doc.deliveries[q - 1], doc.deliveries2[column - 1], doc.ratio1, doc.ratio2,
                        position);
}

PendingSelection block_all_months_selection(const MultiFuturesDoc& doc, int position) {
    PendingSelection pending;
    pending.code1 = doc.code;
    pending.date1 = Stock::date(position);
    return pending;
}

PendingSelection block2_all_months_selection(const MultiFuturesDoc2& doc, const BlockLayout2& layout, int position,
                                             int row) {
    PendingSelection pending = block_all_months_selection(doc, position);
    if (row >= layout.b2) pending.code1 = doc.code2;
    return pending;
}

} // namespace corspr
