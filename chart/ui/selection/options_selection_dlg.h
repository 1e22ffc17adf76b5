#pragma once
// Dialog 146: an option underlying and its delivery date for a new option ledger.
#include "selection/options_selection.h"
#include "selection/selection_dialog.h"

namespace chart::selection {

class OptionsSelectionDlg : public SelectionDialog, public OptionsSelection {
public:
    OptionsSelectionDlg(wxWindow* parent, const platform::Profile& profile);
};

} // namespace chart::selection
