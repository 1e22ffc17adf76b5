#pragma once
// Dialog 159 "検証条件": the window of InspectProperty.
#include "views/search_dialogs_inspect_property.h"

#include <selection/selection_dialog.h>

namespace chart {

class InspectPropertyDlg : public selection::SelectionDialog, public InspectProperty {
public:
    InspectPropertyDlg(wxWindow* parent, const platform::Profile& profile, ledra::Date latest, int step);
    int ShowModal() override;
    // Lays the stored choice into the controls (ShowModal does it first).
    void Prepare() { InspectProperty::OnInitDialog(); }
};

// An open-file dialog for an existing file, from the current text (code page 932).
std::optional<std::string> BrowseExistingFile(wxWindow* parent, const std::string& current, const char* extension,
                                              const char* filter);

} // namespace chart
