/*
 * Asks for a one-line remark. wx calls TransferDataToWindow when the dialog is initialised and
 * TransferDataFromWindow on OK, so the caller sets `text` before showing the dialog and reads it
 * afterwards; Cancel leaves it unchanged.
 */
#include "namegroup/memo_dlg.h"

#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace chart {

using platform::ui::to_wx;

MemoDlg::MemoDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, to_wx("備考")) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, to_wx("備考:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    edit_ = new wxTextCtrl(this, IdRemark, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    row->Add(edit_, 1, wxEXPAND);
    column->Add(row, 0, wxEXPAND | wxALL, 8);
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, to_wx("ｷｬﾝｾﾙ")));
    // Has to follow the last AddButton, as it lays out the buttons added so far in the platform's
    // order.
    buttons->Realize();
    column->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
}

bool MemoDlg::TransferDataToWindow() {
    // ChangeValue, unlike SetValue, sends no text-changed event.
    edit_->ChangeValue(to_wx(text));
    return true;
}

bool MemoDlg::TransferDataFromWindow() {
    text = platform::ui::from_wx(edit_->GetValue());
    return true;
}

} // namespace chart
