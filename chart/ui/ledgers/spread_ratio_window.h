#pragma once
// Dialog 119 "取引比率設定": the window of RatioDlg.
#include "common/selection/selection_dialog.h"
#include "search/ratio_dlg_rules.h"

namespace chart {

class RatioWindow : public common::selection::SelectionDialog {
public:
    RatioWindow(wxWindow* parent, RatioDlg& dialog);

private:
    RatioDlg& dialog_;
};

} // namespace chart
