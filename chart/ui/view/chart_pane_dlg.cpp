/*
 * Builds the pane scale dialog and leaves its decisions to the rules object. Label, edit and fixed
 * box fill three grid rows, with the logarithmic box below. Clicks are handed to Click and OK to
 * Ok, whose result tells whether the values were accepted. The rules keep references to the pane
 * and the form, so both must outlive the dialog.
 */
#include "view/chart_pane_dlg.h"

#include "common/selection/control_builder.h"

#include <wx/sizer.h>

namespace chart {

ChartPaneDlg::ChartPaneDlg(wxWindow* parent, ChartPane& pane, PaneScaleForm& form)
    : SelectionDialog(parent, "段の設定", ResourceId), rules_(pane, windows_, form, common::selection::box_caption()) {
    common::selection::ControlBuilder build(this, windows_);
    auto* grid = new wxFlexGridSizer(3, 5, 10);
    grid->Add(build.Label(0, "最大値"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(build.Edit(ScaleMaximumEdit), 1, wxEXPAND);
    grid->Add(build.Check(ScaleMaximumFixedCheck, "最大値固定(&X)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(build.Label(0, "最小値"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(build.Edit(ScaleMinimumEdit), 1, wxEXPAND);
    grid->Add(build.Check(ScaleMinimumFixedCheck, "最小値固定(&N)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(build.Label(0, "目盛幅"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(build.Edit(ScaleStepEdit), 1, wxEXPAND);
    grid->Add(build.Check(ScaleStepFixedCheck, "目盛幅固定(&S)"), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddGrowableCol(1);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(grid, 1, wxEXPAND);
    body->Add(build.Check(ScaleLogarithmicCheck, "対数(&L)"), 0, wxTOP, 8);
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.click = [this](int id) { rules_.Click(id); };
    Finish(
        body, std::move(reactions), [this] { return rules_.Ok(); }, true);
    // Init writes texts and check marks by control id, so it has to follow the building of the
    // controls.
    rules_.Init();
}

} // namespace chart
