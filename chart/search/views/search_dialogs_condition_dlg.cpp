/*
 * Builds the window of the condition editor and joins it to the editing logic in
 * SearchConditionEdit, its second base. The constructor creates the controls through a
 * ControlBuilder that is given windows_, hands the layout and the handlers to Finish, and passes
 * windows_ to Attach. Showing the dialog runs the logic's initialisation, sizes the window and
 * then enters the modal loop.
 */
#include "views/search_dialogs_condition_dlg.h"

#include "views/search_dialogs_rules.h"

#include <platform/message_box.h>
#include <selection/control_builder.h>

#include <wx/sizer.h>

namespace chart {

using namespace condition_ids;

namespace {

// An indicator list with its caption, three parameter edits and their unit labels.
wxSizer* IndicatorRow(selection::ControlBuilder& make, const char* label, int list,
                      const selection::ParameterControls& ids) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(make.Label(0, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(make.Choice(list), 0, wxRIGHT, 8);
    // The caption and unit labels start empty but have ids of their own, so their texts can be set
    // later; labels with a fixed text share id 0.
    row->Add(make.Label(ids.caption, ""), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    for (int i = 0; i < 3; ++i) {
        row->Add(make.Edit(ids.edits[i]), 0, wxRIGHT, 2);
        row->Add(make.Label(ids.units[i], ""), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    }
    return row;
}

} // namespace

SearchConditionDlg::SearchConditionDlg(wxWindow* parent, int step, IndicatorComboBox::Loader loader)
    : SelectionDialog(parent, "検索条件", Dialog), SearchConditionEdit(step, std::move(loader)) {
    selection::ControlBuilder make(this, windows_);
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
    instrument::WxDialogControls::Reactions reactions;
    reactions.selection = [this](int id) { OnSelection(id); };
    Finish(body, std::move(reactions), [this] {
        return OnOK([](const std::string& text) {
            platform::message_box(text, selection::box_caption(), platform::MbButtons::Ok, platform::MbIcon::Warning);
        });
    });
    // Attach comes last, when windows_ has been through the creation of all the controls.
    Attach(windows_);
}

int SearchConditionDlg::ShowModal() {
    SearchConditionEdit::OnInitDialog();
    // Fit follows OnInitDialog so that the window is sized to the controls as initialised, not as
    // they were built.
    Fit();
    return SelectionDialog::ShowModal();
}

} // namespace chart
