/*
 * Shows the spread ledger's preferences as three radio buttons and a check box. The constructor
 * fills them from the page object, and Commit carries the choices back and has the page store
 * them. Until Commit is called, changes live in the controls alone, so cancelling the notice sheet
 * drops them.
 */
#include "ledgers/spread_property_page_window.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/wx_text.h>

#include <wx/bookctrl.h>
#include <wx/propdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace chart {

using platform::ui::to_wx;
using platform::ui::wx_id;

SpreadPropertyPageWindow::SpreadPropertyPageWindow(wxWindow* parent, SpreadPropertyPage& page)
    : wxPanel(parent, wxID_ANY), page_(page) {
    // Must come before the controls are made, as they start from the page's fields.
    page_.ToControls();
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, to_wx("限月交代"));
    const char* texts[] = {"このダイアログボックスで通知する(&D)", "音で通知する(&B)", "通知しない(&N)"};
    // The button's index is the value kept in deliveryChange. Only the first has wxRB_GROUP, which
    // makes the other two join its group.
    for (int i = 0; i < 3; ++i) {
        deliveryChange_[i] =
            new wxRadioButton(group->GetStaticBox(), i == 0 ? wx_id(SpreadPropertyPage::DeliveryChangeGroup) : wxID_ANY,
                              to_wx(texts[i]), wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        group->Add(deliveryChange_[i], 0, wxALL, 4);
    }
    // A value outside 0 to 2, such as 3 or -1, selects the first button.
    const int chosen = page_.deliveryChange >= 0 && page_.deliveryChange <= 2 ? page_.deliveryChange : 0;
    deliveryChange_[chosen]->SetValue(true);
    body->Add(group, 0, wxEXPAND | wxALL, 8);
    negativeRed_ = new wxCheckBox(this, wx_id(SpreadPropertyPage::NegativeRedCheck), to_wx("逆ザヤの場合赤色表示(&R)"));
    negativeRed_->SetValue(page_.negativeRed);
    body->Add(negativeRed_, 0, wxALL, 8);
    SetSizerAndFit(body);
}

void SpreadPropertyPageWindow::Commit() {
    for (int i = 0; i < 3; ++i)
        if (deliveryChange_[i]->GetValue()) page_.deliveryChange = i;
    page_.negativeRed = negativeRed_->GetValue();
    page_.FromControls();
    page_.OnOK();
}

void ShowDeliveryChangeSheet(wxWindow* parent, const platform::Profile& profile) {
    // Declared before the sheet so that it is destroyed after it: the window inside the sheet
    // keeps a reference to the page.
    SpreadPropertyPage page(profile);
    wxPropertySheetDialog sheet(parent, wxID_ANY, to_wx("限月が交代しました"));
    sheet.CreateButtons(wxOK | wxCANCEL);
    auto* window = new SpreadPropertyPageWindow(sheet.GetBookCtrl(), page);
    sheet.GetBookCtrl()->AddPage(window, to_wx("サヤ場帳"));
    sheet.LayoutDialog();
    if (sheet.ShowModal() == wxID_OK) window->Commit();
}

} // namespace chart
