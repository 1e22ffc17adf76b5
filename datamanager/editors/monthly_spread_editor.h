#pragma once
// The closes of all contract months of one futures code, a column per month; a typed close
// is written as all four prices of that day with volume 1.
#include "editors/multi_futures_doc.h"
#include "editors/price_edit.h"

#include <platform/ui/grid/table_editor.h>

namespace datamanager {

class MonthlySpreadEditor : public platform::ui::TableEditor {
public:
    explicit MonthlySpreadEditor(MultiFuturesDoc& document) : doc_(document) {}

    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetInitialCell(int& row, int& column) override;
    bool IsEditable(int row, int column) override;
    bool ParseCell(std::istream& in, int row, int column) override;

private:
    MultiFuturesDoc& doc_;
};

} // namespace datamanager
