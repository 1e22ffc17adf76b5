#include "engine/monthly_spread_cells.h"

#include "engine/stock_doubles.h"

namespace corspr {

using ledra::FuturesSpread;

int monthly_spread_rows(const FuturesSpread& spread) {
    return spread.end() - spread.begin() + 1;
}

int monthly_spread_columns(const FuturesSpread& spread) {
    return spread.get_num_futures() + 1;
}

void write_monthly_spread_cell(std::ostream& out, const FuturesSpread& spread, int row, int column) {
    if (column < 0 || column > spread.get_num_futures()) return;
    if (row == 0) {
        if (column > 0) out << ledra::Month(spread.get_delivery(column - 1));
        return;
    }
    const int p = spread.begin() + row - 1;
    if (column == 0) {
        out << FuturesSpread::date(p);
        return;
    }
    const ledra::Stock& s = spread.get_futures(column - 1);
    if (!s || !s.is_inbound(p) || !s.is_traded(p)) {
        out << '*';
        return;
    }
    s.set_price_format(out) << c(s, p);
}

TableCell monthly_spread_initial_selection(const MultiFuturesDoc& doc) {
    return {doc.currentPosition - doc.futuresSpread->begin() + 1, doc.currentIndex + 1};
}

bool is_monthly_spread_selectable(int row, int column) {
    return row != 0 && column != 0;
}

void monthly_spread_selected(MultiFuturesDoc& doc, int row, int column, const void* sender) {
    doc.SetCurrent(column - 1, doc.futuresSpread->begin() + row - 1, sender);
}

PendingSelection monthly_spread_block_selection(const MultiFuturesDoc& doc, int row) {
    PendingSelection pending;
    pending.code1 = doc.code;
    pending.date1 = FuturesSpread::date(doc.futuresSpread->begin() + row - 1);
    return pending;
}

PendingSelection monthly_spread_four_prices_selection(const MultiFuturesDoc& doc, int column) {
    PendingSelection pending;
    pending.code1 = doc.code;
    // Through a Month, which keeps the whole date.
    pending.date1 = ledra::Month(doc.futuresSpread->get_delivery(column - 1)).date();
    return pending;
}

PendingSelection monthly_spread_candle_selection(const MultiFuturesDoc& doc, int column) {
    PendingSelection pending = monthly_spread_four_prices_selection(doc, column);
    pending.lowerPane = LowerPane::VolumeChart;
    return pending;
}

} // namespace corspr
