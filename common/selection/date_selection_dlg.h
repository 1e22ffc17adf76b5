#pragma once
// Dialog 105: one date, preset by the owner with its prompt.
#include "common/selection/date_selection.h"
#include "common/selection/selection_dialog.h"

namespace common::selection {

class DateSelectionDlg : public SelectionDialog, public DateSelection {
public:
    // The ids of the prompt and the date edit: dialog 105's unless given.
    explicit DateSelectionDlg(wxWindow* parent, int promptId = date_ids::Prompt, int dateId = date_ids::Date);
    int ShowModal() override;
};

} // namespace common::selection
