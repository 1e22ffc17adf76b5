#include "frame/replace_stock_sheet.h"

#include "selection/name_selection_page_window.h"

#include <platform/ui/property_sheet.h>
#include <platform/ui/wx_text.h>

namespace chart {

ReplaceStockSheet::ReplaceStockSheet(const platform::Profile& profile, int step, const SeriesInstrument& old)
    : after_(profile, step), before_(profile, step) {
    before_.code = old.code;
    before_.market = old.market;
    before_.kind = old.kind;
    before_.delivery = old.delivery;
    before_.strike = old.strike;
}

bool ReplaceStockSheet::Run(wxWindow* parent, const document::SheetRunner& run) {
    platform::ui::PropertySheet sheet(parent, platform::ui::to_wx(Caption));
    sheet.AddPage(new selection::NameSelectionPageWindow(after_, "置換後"));
    sheet.AddPage(new selection::NameSelectionPageWindow(before_, "置換前"));
    return run(sheet) == wxID_OK;
}

SeriesInstrument ReplaceStockSheet::Read(const selection::NameSelectionPage& page) {
    SeriesInstrument stock;
    stock.code = page.code;
    stock.market = page.market;
    stock.kind = static_cast<std::int8_t>(page.kind);
    stock.delivery = page.delivery;
    stock.strike = page.strike;
    return stock;
}

} // namespace chart
