/*
 * Puts the futures pair rules into a real window: the constructor lays out the controls, routes
 * their events to the rule methods and shows the stored choice, so the dialog is ready once built.
 */
#include "common/selection/dual_futures_selection_dlg.h"

#include "common/instrument/code_text.h"
#include "common/selection/control_builder.h"

#include <wx/sizer.h>

namespace common::selection {

using namespace dual_ids;

DualFuturesSelectionDlg::DualFuturesSelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SelectionDialog(parent, "先物銘柄選択", Dialog), DualFuturesSelection(profile) {
    ControlBuilder make(this, windows_);
    auto* body = new wxFlexGridSizer(3, wxSize(6, 6));
    const auto centre = wxALIGN_CENTER_VERTICAL;
    body->Add(make.Label(0, "銘柄コード&1:"), 0, centre);
    body->Add(make.Edit(Code1, instrument::CodeTextLimit), 0, centre);
    body->Add(make.Combo(Names1), 0, centre);
    body->Add(make.Check(Dual, "2銘柄(&D)"), 0, centre);
    // Two empty cells complete the three-column row, so that the second code starts a row of its
    // own.
    body->AddSpacer(0);
    body->AddSpacer(0);
    body->Add(make.Label(0, "銘柄コード&2:"), 0, centre);
    body->Add(make.Edit(Code2, instrument::CodeTextLimit), 0, centre);
    body->Add(make.Combo(Names2), 0, centre);
    body->Add(make.Label(0, "倍率(&R):"), 0, centre);
    auto* ratios = new wxBoxSizer(wxHORIZONTAL);
    ratios->Add(make.Edit(Ratio1), 0, centre);
    ratios->Add(make.Label(0, ":"), 0, centre | wxLEFT | wxRIGHT, 4);
    ratios->Add(make.Edit(Ratio2), 0, centre);
    body->Add(ratios);
    Finish(
        body,
        {[this](int id) { OnTextChanged(id); },
         [this](int id) { OnSelectionChanged(id); },
         [this](int id) { OnClicked(id); },
         {}},
        [this] { return OnOK(); }, true);
    boxCaption = box_caption();
    Attach(windows_);
    // Comes after Attach because it writes through the controls received there. The qualified name
    // is needed because wxWindow has an OnInitDialog too.
    DualFuturesSelection::OnInitDialog();
}

} // namespace common::selection
