/*
 * Lets the user edit the two ratios of a RatioDlg, each beside its name. The window only shows and
 * collects text; RatioDlg decides whether the input is acceptable. It is held by reference and
 * must outlive the window.
 */
#include "ledgers/spread_ratio_window.h"

#include "common/selection/control_builder.h"
#include "common/selection/last_selection.h"
#include "common/selection/number_text.h"

#include <wx/sizer.h>

namespace chart {

RatioWindow::RatioWindow(wxWindow* parent, RatioDlg& dialog)
    : SelectionDialog(parent, "取引比率設定"), dialog_(dialog) {
    common::selection::ControlBuilder make(this, windows_);
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->Add(make.Label(RatioDlg::Name1, dialog.name1.c_str()), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(make.Edit(RatioDlg::Ratio1));
    grid->Add(make.Label(RatioDlg::Name2, dialog.name2.c_str()), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(make.Edit(RatioDlg::Ratio2));
    // The texts are set by control id, so both edits have to exist by now.
    windows_.set_text(RatioDlg::Ratio1, common::selection::edit_number_text(dialog.ratio1));
    windows_.set_text(RatioDlg::Ratio2, common::selection::edit_number_text(dialog.ratio2));
    Finish(grid, {}, [this] {
        std::string refusal;
        // The typed texts go over unconverted. On a refusal the user sees the reason RatioDlg
        // gave, and false reports that the input was not accepted.
        if (dialog_.OnOK(windows_.text(RatioDlg::Ratio1), windows_.text(RatioDlg::Ratio2), refusal)) return true;
        common::selection::refuse(refusal, {});
        return false;
    });
}

} // namespace chart
