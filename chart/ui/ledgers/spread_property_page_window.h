#pragma once
// The window of the spread ledger's preferences page (dialog 157 "サヤ場帳"): a page of the
// preferences sheet and, alone in its own sheet, the roll-over notice.
#include "search/spread_property_page_rules.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>

#include <array>

namespace chart {

class SpreadPropertyPageWindow : public wxPanel {
public:
    SpreadPropertyPageWindow(wxWindow* parent, SpreadPropertyPage& page);
    // Reads the controls back into the page and writes the preferences.
    void Commit();

private:
    SpreadPropertyPage& page_;
    std::array<wxRadioButton*, 3> deliveryChange_{};
    wxCheckBox* negativeRed_ = nullptr;
};

// The notice sheet titled "限月が交代しました" holding the one page, with OK and Cancel only.
void ShowDeliveryChangeSheet(wxWindow* parent, const platform::Profile& profile);

} // namespace chart
