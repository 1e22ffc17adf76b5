#pragma once
// Dialog 138: a stock found by part of its name.
#include "selection/name_search.h"
#include "selection/selection_dialog.h"

namespace chart::selection {

class NameSearchDlg : public SelectionDialog, public NameSearch {
public:
    explicit NameSearchDlg(wxWindow* parent);
};

} // namespace chart::selection
