/*
 * Lays out the window of the condition dialog and leaves its behaviour to the SearchConditionEdit
 * base. The constructor creates the controls through a builder working on windows_, routes list
 * changes and OK to the base, and attaches the same windows_ to it. ShowModal then has the base
 * fill the controls before the window appears.
 */
#include "search/search_dialogs_condition_dlg.h"

#include "search/search_dialogs_controls.h"
#include "search/search_dialogs_rules.h"

#include <wx/sizer.h>

namespace chart {

using namespace condition_ids;

SearchConditionDlg::SearchConditionDlg(wxWindow* parent, int step, IndicatorComboBox::Loader loader)
    : SelectionDialog(parent, "検索条件", Dialog), SearchConditionEdit(step, std::move(loader)) {
    common::selection::ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(IndicatorRow(make, "指標&1:", Left, LeftParameters), 0, wxBOTTOM, 8);
    auto* relation = new wxBoxSizer(wxHORIZONTAL);
    relation->Add(make.Label(0, "条件(&C):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    relation->Add(make.Choice(Relation));
    body->Add(relation, 0, wxBOTTOM, 8);
    body->Add(IndicatorRow(make, "指標&2:", Right, RightParameters), 0, wxBOTTOM, 8);
    auto* remark = new wxBoxSizer(wxHORIZONTAL);
    remark->Add(make.Label(0, "備考(&R):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    remark->Add(make.Edit(Remark, search_dialogs::RemarkLimit), 1);
    body->Add(remark, 0, wxEXPAND);
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.selection = [this](int id) { OnSelection(id); };
    Finish(body, std::move(reactions), [this] { return OnOK(ExclaimBox); });
    Attach(windows_);
}

int SearchConditionDlg::ShowModal() {
    SearchConditionEdit::OnInitDialog();
    // Fitted only after OnInitDialog, because IndicatorRow creates the parameter captions and unit
    // labels empty and their final width is unknown in the constructor.
    Fit();
    return SelectionDialog::ShowModal();
}

} // namespace chart
