/*
 * Keeps the box's items parallel to the inherited month list: Fill loads the list and appends one
 * text per month, after which an item's index is also the index of its month.
 */
#include "delivery_combo_box.h"

#include "month_text.h"

#include "core/data/code_tables.h"

#include <platform/ui/wx_text.h>

namespace morvid {

CDeliveryComboBox::CDeliveryComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxComboBox(parent, id, wxEmptyString, pos, size, 0, nullptr, wxCB_DROPDOWN) {}

bool CDeliveryComboBox::Fill(std::int32_t code, ledra::Date date) {
    Clear();
    if (code != -1 && !IsFuturesCode(OpenValueCode(code))) {
        Disable();
        return false;
    }
    // An earlier Fill with another code may have left the box disabled.
    Enable();
    if (date)
        SetCodeForDate(OpenValueCode(code), date);
    else
        SetCode(OpenValueCode(code));
    for (ledra::Date month : months())
        Append(platform::ui::to_wx(MonthText(month)));
    return true;
}

ledra::Date CDeliveryComboBox::GetMonth() const {
    const int selected = GetSelection();
    if (selected != wxNOT_FOUND)
        return selected < static_cast<int>(months().size()) ? months()[selected] : ledra::Date();
    return ReadTypedMonth(platform::ui::from_wx(GetValue()));
}

bool CDeliveryComboBox::SelectMonth(ledra::Date date) {
    // Searches from the end, so of several entries in the same month the last wins. The day is
    // ignored: the 1st and the 20th of March 2002 find the same item.
    for (int i = static_cast<int>(months().size()) - 1; i >= 0; --i) {
        if (months()[i].year() == date.year() && months()[i].month() == date.month()) {
            SetSelection(i);
            return true;
        }
    }
    return false;
}

} // namespace morvid
