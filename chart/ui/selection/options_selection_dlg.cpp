/*
 * Puts the option underlying choice into a real dialog by joining the window base with the rules
 * of OptionsSelection. The constructor lays out the controls, gives Finish the event handlers and
 * the OK check, and then loads the values, so the dialog is filled before it is shown.
 */
#include "selection/options_selection_dlg.h"

#include "common/instrument/code_text.h"
#include "common/selection/control_builder.h"

#include <wx/sizer.h>

namespace chart::selection {

using common::selection::box_caption;
using common::selection::ControlBuilder;

using namespace option_ids;

OptionsSelectionDlg::OptionsSelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SelectionDialog(parent, "オプション銘柄選択"), OptionsSelection(profile) {
    ControlBuilder make(this, windows_);
    auto* body = new wxFlexGridSizer(3, wxSize(6, 6));
    const auto centre = wxALIGN_CENTER_VERTICAL;
    body->Add(make.Label(0, "銘柄コード(&C):"), 0, centre);
    body->Add(make.Edit(Code, common::instrument::CodeTextLimit), 0, centre);
    body->Add(make.Combo(Names), 0, centre);
    body->Add(make.Label(0, "受渡日(&D):"), 0, centre);
    body->Add(make.Combo(Delivery), 0, centre);
    Finish(body, {[this](int id) { OnTextChanged(id); }, [this](int id) { OnSelectionChanged(id); }, {}, {}},
           [this] { return OnOK(); });
    boxCaption = box_caption();
    Attach(windows_);
    // Attach has to come first, since loading writes through the pointer it sets.
    OptionsSelection::OnInitDialog();
}

} // namespace chart::selection
