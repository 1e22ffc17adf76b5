#pragma once
// Every trading day of one instrument with its four prices, volume and ex-rights value;
// activating a cell edits that day in the price dialog and writes it at once.
#include "editors/price_edit.h"
#include "editors/single_futures_doc.h"

#include <platform/ui/grid/selection_table.h>

namespace datamanager {

class FourPricesEditor : public platform::ui::SelectionTable {
public:
    // The table's columns; the dialog's fields are the columns after the date, in this order.
    enum Column { date_column, open_column, high_column, low_column, close_column, volume_column, exr_column };
    static constexpr int column_count = exr_column + 1;

    FourPricesEditor(SingleFuturesDoc& document, PriceEditPrompt& prompt) : doc_(document), prompt_(prompt) {}

    // The dialog's fields for a row, as Activate fills them (the focus on the column's field).
    PriceEditFields fields_for(int row, int column) const;
    // Writes the fields for a row: the writer selects the very record the document read.
    WriteOutcome write(int row, const PriceEditFields& fields);

    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int row, int column) override;
    void Activate(int row, int column, unsigned flags) override;

private:
    SingleFuturesDoc& doc_;
    PriceEditPrompt& prompt_;
};

} // namespace datamanager
