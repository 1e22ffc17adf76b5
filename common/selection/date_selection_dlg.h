#pragma once
// Dialog 105: one date, preset by the owner with its prompt.
#include "common/selection/date_selection.h"
#include "common/selection/selection_dialog.h"

namespace common::selection {

class DateSelectionDlg : public SelectionDialog, public DateSelection {
public:
    explicit DateSelectionDlg(wxWindow* parent);
    int ShowModal() override;
};

} // namespace common::selection
