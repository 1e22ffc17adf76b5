#pragma once
// Dialog 146: an option underlying and its delivery date for a new option ledger.
#include "common/selection/selection_dialog.h"
#include "selection/options_selection.h"

namespace chart::selection {

class OptionsSelectionDlg : public common::selection::SelectionDialog, public OptionsSelection {
public:
    OptionsSelectionDlg(wxWindow* parent, const platform::Profile& profile);
};

} // namespace chart::selection
