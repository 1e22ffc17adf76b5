#pragma once
// Dialog 138: a stock found by part of its name.
#include "common/selection/selection_dialog.h"
#include "selection/name_search.h"

namespace chart::selection {

class NameSearchDlg : public common::selection::SelectionDialog, public NameSearch {
public:
    explicit NameSearchDlg(wxWindow* parent);
};

} // namespace chart::selection
