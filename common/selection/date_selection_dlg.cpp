/*
 * Builds the one-date dialog's controls, binds OK to the date rules and hands the controls to
 * those rules with Attach once they all exist.
 */
#include "common/selection/date_selection_dlg.h"

#include "common/selection/control_builder.h"

#include <wx/sizer.h>

namespace common::selection {

using namespace date_ids;

DateSelectionDlg::DateSelectionDlg(wxWindow* parent, int promptId, int dateId)
    : SelectionDialog(parent, "日付指定"), DateSelection(promptId, dateId) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(make.Label(promptId, "表示したい日付を入力してください。"), 0, wxBOTTOM, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(make.Label(0, "日付(&D):"), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(make.Edit(dateId), 0, wxLEFT, 6);
    body->Add(row);
    Finish(body, {}, [this] {
        OnOK();
        return true;
    });
    Attach(windows_);
}

int DateSelectionDlg::ShowModal() {
    // The owner sets the prompt and the date after construction.
    DateSelection::OnInitDialog();
    // Fitted again because OnInitDialog may have put in a longer prompt than the one the
    // constructor sized the frame for.
    Fit();
    return SelectionDialog::ShowModal();
}

} // namespace common::selection
