#pragma once
// Dialog 137: one or two futures codes and their trade ratios for a new spread ledger.
#include "common/selection/dual_futures_selection.h"
#include "common/selection/selection_dialog.h"

namespace common::selection {

class DualFuturesSelectionDlg : public SelectionDialog, public DualFuturesSelection {
public:
    DualFuturesSelectionDlg(wxWindow* parent, const platform::Profile& profile);
};

} // namespace common::selection
