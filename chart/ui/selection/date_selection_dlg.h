#pragma once
// Dialog 105: one date, preset by the owner with its prompt.
#include "selection/date_selection.h"
#include "selection/selection_dialog.h"

namespace chart::selection {

class DateSelectionDlg : public SelectionDialog, public DateSelection {
public:
    explicit DateSelectionDlg(wxWindow* parent);
    int ShowModal() override;
};

} // namespace chart::selection
