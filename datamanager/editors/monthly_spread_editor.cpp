/*
 * Shows the closes of a futures code's contracts as an editable table, with days down and
 * contracts across. Row 0 holds the delivery months and column 0 the dates, so both indexes are
 * shifted by one against the spread. A typed close is written for the one contract and day, then
 * the document is reread to bring the table up to date.
 */
#include "editors/monthly_spread_editor.h"

#include <ledra/stock_modify.h>

#include <istream>
#include <memory>

namespace datamanager {

using ledra::Stock;

void MonthlySpreadEditor::GetSize(int& rows, int& columns) {
    if (!doc_.is_open()) {
        rows = columns = 0;
        return;
    }
    const ledra::FuturesSpread& spread = doc_.spread();
    // With 60 days there are 61 rows, and row 60 is position begin() + 59.
    rows = spread.end() - spread.begin() + 1;
    columns = spread.get_num_futures() + 1;
}

void MonthlySpreadEditor::WriteCell(std::ostream& out, platform::ui::Colorref&, int row, int column) {
    if (!doc_.is_open()) return;
    const ledra::FuturesSpread& spread = doc_.spread();
    if (row == 0) {
        if (column > 0) out << ledra::Month(spread.get_delivery(column - 1));
        return;
    }
    const int p = spread.begin() + row - 1;
    if (column == 0) {
        out << Stock::date(p);
        return;
    }
    if (column > spread.get_num_futures()) return;
    const Stock& contract = spread.get_futures(column - 1);
    if (!contract || !contract.is_inbound(p) || !contract.is_traded(p)) {
        out << '*';
        return;
    }
    contract.set_price_format(out) << contract.c(p);
}

void MonthlySpreadEditor::GetInitialCell(int& row, int& column) {
    int columns = 0;
    GetSize(row, columns);
    row -= 1;
    column = 1;
}

bool MonthlySpreadEditor::IsEditable(int row, int column) {
    // ParseCell relies on this: column 0 would ask for contract -1 and row 0 for the day before
    // begin().
    return row > 0 && column > 0;
}

bool MonthlySpreadEditor::ParseCell(std::istream& in, int row, int column) {
    float value = 0;
    if (!(in >> value)) return false;
    if (!doc_.is_open() || column > doc_.spread().get_num_futures()) return false;
    ledra::RealP4VE prices;
    prices.open = prices.high = prices.low = prices.close = value;
    prices.volume = 1;
    // The contract the document read.
    auto writer = std::make_unique<ledra::StockModify>();
    writer->select(doc_.spread().get_futures(column - 1).index_rec());
    const WriteOutcome outcome = write_day(*writer, doc_.spread().begin() + row - 1, prices);
    if (outcome != WriteOutcome::written) {
        report_write(outcome);
        return false;
    }
    // Done only after a successful write; a failed one is reported and leaves the loaded table
    // alone.
    doc_.reread();
    return true;
}

} // namespace datamanager
