#pragma once
// Dialog 137: one or two futures codes and their trade ratios for a new spread ledger.
#include "selection/dual_futures_selection.h"
#include "selection/selection_dialog.h"

namespace chart::selection {

class DualFuturesSelectionDlg : public SelectionDialog, public DualFuturesSelection {
public:
    DualFuturesSelectionDlg(wxWindow* parent, const platform::Profile& profile);
};

} // namespace chart::selection
