#pragma once
// The sheet of the stock-replacement command: the replacement first, then the stock to replace.
// The page rules live as long as the command, so a sheet opened again shows the user's entries.
#include "document/chart_sheets.h"
#include "selection/name_selection_page.h"

#include <model/series_definition.h>

namespace chart {

class ReplaceStockSheet {
public:
    static constexpr const char* Caption = "置換銘柄選択";

    ReplaceStockSheet(const platform::Profile& profile, int step, const SeriesInstrument& old);

    // false when the sheet was not ended with OK.
    bool Run(wxWindow* parent, const document::SheetRunner& run = document::RunModal);
    SeriesInstrument Old() const { return Read(before_); }
    SeriesInstrument Replacement() const { return Read(after_); }
    bool IsReplacementAvailable() const { return after_.IsStockAvailable(); }

private:
    static SeriesInstrument Read(const selection::NameSelectionPage& page);

    selection::NameSelectionPageWithoutIndicator after_;
    selection::NameSelectionPageWithoutIndicator before_;
};

} // namespace chart
