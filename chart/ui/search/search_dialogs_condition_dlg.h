#pragma once
// Dialog 148 "検索条件": the window of SearchConditionEdit.
#include "search/search_dialogs_condition.h"

#include "common/selection/selection_dialog.h"

namespace chart {

class SearchConditionDlg : public common::selection::SelectionDialog, public SearchConditionEdit {
public:
    SearchConditionDlg(wxWindow* parent, int step, IndicatorComboBox::Loader loader = {});
    int ShowModal() override;
    // Lays the condition into the controls (ShowModal does it first).
    void Prepare() { SearchConditionEdit::OnInitDialog(); }
};

} // namespace chart
