/*
 * Sets a static text's label from the code tables; SetLabelText keeps an ampersand in a name
 * literal instead of making it a mnemonic.
 */
#include "stock_static.h"

#include "core/data/code_tables.h"

#include <platform/ui/wx_text.h>

namespace morvid {

CStockStatic::CStockStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxStaticText(parent, id, wxEmptyString, pos, size, style) {}

void CStockStatic::SetCode(std::int32_t code) {
    SetLabelText(platform::ui::to_wx(code_tables().FormatOpenValueLabel(OpenValueCode(code), 0)));
}

} // namespace morvid
