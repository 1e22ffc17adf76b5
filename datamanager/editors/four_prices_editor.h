#pragma once
// Every trading day of one instrument with its four prices, volume and ex-rights value;
// activating a cell edits that day in the price dialog and writes it at once.
#include "editors/price_edit.h"
#include "editors/single_futures_doc.h"

#include <platform/ui/grid/selection_table.h>

namespace datamanager {

class FourPricesEditor : public platform::ui::SelectionTable {
public:
    static constexpr int column_count = 7;

    FourPricesEditor(SingleFuturesDoc& document, PriceEditPrompt& prompt) : doc_(document), prompt_(prompt) {}

    // The dialog's fields for a row, as Activate fills them (focus on column - 1).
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
