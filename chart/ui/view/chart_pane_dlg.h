#pragma once
// The pane scale dialog ("段の設定"): minimum, maximum and step with their fixed boxes and the
// logarithmic box; its rules are ChartPaneDlgRules.
#include "view/chart_pane_dlg_rules.h"

#include "common/selection/selection_dialog.h"

namespace chart {

class ChartPaneDlg : public common::selection::SelectionDialog {
public:
    static constexpr int ResourceId = 130;

    // The form holds the pane's values; on OK it holds the accepted ones.
    ChartPaneDlg(wxWindow* parent, ChartPane& pane, PaneScaleForm& form);

    ChartPaneDlgRules& rules() { return rules_; }

private:
    ChartPaneDlgRules rules_;
};

} // namespace chart
