#pragma once
// CRegistAccount: the deal dialog (134) in which a deal is entered, corrected or closed. Its
// controls carry the dialog's ids; what they do is the DealDialog rules'.
#include "engine/deal_dialog.h"

#include "common/selection/selection_dialog.h"

namespace tallybook {

class CRegistAccount : public common::selection::SelectionDialog {
public:
    // The values are read at start and hold the entry after OK.
    CRegistAccount(wxWindow* parent, DealDialogValues& values, const platform::Profile& profile);

private:
    DealDialog rules_;
};

} // namespace tallybook
