/*
 * Shows two stock selection pages in one sheet and reads the chosen instruments back from their
 * rules.
 */
#include "frame/replace_stock_sheet.h"

#include "selection/name_selection_page_window.h"

#include <platform/ui/property_sheet.h>
#include <platform/ui/wx_text.h>

namespace chart {

ReplaceStockSheet::ReplaceStockSheet(const platform::Profile& profile, int step, const SeriesInstrument& old)
    : after_(profile, step), before_(profile, step) {
    // The stock to replace is filled in beforehand; the replacement page starts without it.
    CopyInstrument(old, before_);
}

bool ReplaceStockSheet::Run(wxWindow* parent, const document::SheetRunner& run) {
    platform::ui::PropertySheet sheet(parent, platform::ui::to_wx(Caption));
    // The windows work on the members after_ and before_, which Old and Replacement read later.
    sheet.AddPage(new selection::NameSelectionPageWindow(after_, "置換後"));
    sheet.AddPage(new selection::NameSelectionPageWindow(before_, "置換前"));
    return run(sheet) == wxID_OK;
}

SeriesInstrument ReplaceStockSheet::Read(const selection::NameSelectionPage& page) {
    SeriesInstrument stock;
    CopyInstrument(page, stock);
    return stock;
}

} // namespace chart
