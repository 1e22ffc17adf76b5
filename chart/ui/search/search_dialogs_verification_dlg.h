#pragma once
// Dialog 159 "検証条件": the window of InspectProperty.
#include "search/search_dialogs_verification.h"

#include "common/selection/selection_dialog.h"

namespace chart {

class InspectPropertyDlg : public common::selection::SelectionDialog, public InspectProperty {
public:
    InspectPropertyDlg(wxWindow* parent, const platform::Profile& profile, ledra::Date latest, int step);
    int ShowModal() override;
    // Lays the stored choice into the controls (ShowModal does it first).
    void Prepare() { InspectProperty::OnInitDialog(); }
};

} // namespace chart
