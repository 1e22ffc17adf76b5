#pragma once
// CDeliveryComboBox: an editable combo box of the contract months of one code ("5年 6月限"). The
// user picks a month or types one.
#include "core/data/delivery_time_list.h"

#include <wx/combobox.h>

namespace morvid {

class CDeliveryComboBox : public wxComboBox, public PDeliveryTimeList {
public:
    CDeliveryComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize);

    // Empties the box; for a code that is neither -1 nor a futures code (1 to 999 in its low 16
    // bits) the box is disabled and false returned. Otherwise the code's months (those traded on
    // the date when one is given, else all), one item each. (GTK's drop-down list opens at the
    // selection and cannot be scrolled beforehand.)
    bool Fill(std::int32_t code, ledra::Date date = {});
    // The selected item's month (no date beyond the list); without a selection the typed text
    // read as a contract month, a date or a month.
    ledra::Date GetMonth() const;
    // Selects the last item of the date's year and month; false when there is none.
    bool SelectMonth(ledra::Date date);
};

} // namespace morvid
