/*
 * Shows the trading days of the open instrument as table rows and lets the user edit one. A row
 * maps to the position stock.begin() + row, which painting, filling the dialog and writing share.
 * Activate drives an edit: fields_for fills the dialog, write stores the result, and the document
 * is then reread so that the table shows what was stored.
 */
#include "editors/four_prices_editor.h"

#include <ledra/stock_modify.h>

#include <sstream>

namespace datamanager {

using ledra::Stock;

void FourPricesEditor::GetSize(int& rows, int& columns) {
    rows = doc_.is_open() ? doc_.stock().end() - doc_.stock().begin() : 0;
    if (rows < 0) rows = 0;
    columns = column_count;
}

void FourPricesEditor::WriteCell(std::ostream& out, platform::ui::Colorref&, int row, int column) {
    if (!doc_.is_open()) return;
    const Stock& stock = doc_.stock();
    const int p = stock.begin() + row;
    if (column == date_column) {
        out << Stock::date(p);
        return;
    }
    const bool inside = stock.is_inbound(p);
    if (column == exr_column) {
        // The ex-rights value also stands on a day without trade that has a record.
        if (inside && !stock.is_closed(p))
            out << stock.int_exr(p);
        else
            out << '*';
        return;
    }
    // is_inbound is tested first, so no price is asked for at a position outside the instrument's
    // data.
    if (!inside || !stock.is_traded(p)) {
        out << '*';
        return;
    }
    switch (column) {
    case open_column:
        stock.set_price_format(out) << stock.o(p);
        break;
    case high_column:
        stock.set_price_format(out) << stock.h(p);
        break;
    case low_column:
        stock.set_price_format(out) << stock.l(p);
        break;
    case close_column:
        stock.set_price_format(out) << stock.c(p);
        break;
    case volume_column:
        stock.set_volume_format(out) << stock.v(p);
        break;
    default:
        break;
    }
}

void FourPricesEditor::GetInitialSelection(int& row, int& column) {
    int columns = 0;
    GetSize(row, columns);
    // Starts on the last row: 250 rows give row 249. An empty table gives -1, which Activate turns
    // away.
    row -= 1;
    column = open_column;
}

bool FourPricesEditor::IsSelectable(int, int column) {
    return column > date_column;
}

// Needs an open document and a row in range; it checks neither, and Activate does so before the
// call.
PriceEditFields FourPricesEditor::fields_for(int row, int column) const {
    PriceEditFields fields;
    const Stock& stock = doc_.stock();
    const int p = stock.begin() + row;
    fields.instrument = doc_.title();
    std::ostringstream date;
    date << Stock::date(p);
    fields.date = date.str();
    // Three kinds of day: a closed one sets just a flag, an untraded one keeps its ex-rights
    // value, a traded one fills everything.
    if (!stock.is_inbound(p) || stock.is_closed(p)) {
        fields.market_closed = true;
    } else if (stock.is_traded(p)) {
        fields.open = stock.o(p);
        fields.high = stock.h(p);
        fields.low = stock.l(p);
        fields.close = stock.c(p);
        fields.volume = stock.v(p);
        fields.exr = stock.int_exr(p);
    } else {
        fields.no_trade = true;
        fields.exr = stock.int_exr(p);
    }
    fields.focus_column = column - open_column;
    return fields;
}

WriteOutcome FourPricesEditor::write(int row, const PriceEditFields& fields) {
    if (!doc_.is_open()) return WriteOutcome::failed;
    const int p = doc_.stock().begin() + row;
    // The record the document read: a contract month chosen as its 1st still writes the
    // contract delivering on another day.
    auto writer = std::make_unique<ledra::StockModify>();
    writer->select(doc_.stock().index_rec());
    return write_day(*writer, p, prices_of(fields), fields.market_closed);
}

void FourPricesEditor::Activate(int row, int column, unsigned) {
    if (!doc_.is_open() || row < 0 || row >= GetRowCount()) return;
    PriceEditFields fields = fields_for(row, column);
    // The same fields go back into the dialog after a failed write, so what the user entered is
    // not lost. Leaving the dialog without accepting ends the loop.
    while (prompt_.edit(fields)) {
        const WriteOutcome outcome = write(row, fields);
        if (outcome == WriteOutcome::written) {
            // Reread before repainting, or the row would be drawn from the old data.
            doc_.reread();
            if (has_host()) {
                platform::ui::Rect rect;
                GetRowRect(rect, row);
                host().invalidate(rect);
                host().update_window();
            }
            if (document()) document()->update_all_views(this, 0);
            return;
        }
        report_write(outcome);
    }
}

} // namespace datamanager
