/*
 * Builds the controls of the instrument page and forwards their events to a NameSelectionPage,
 * which holds the rules and the values. CreateControls has to run before the page is loaded,
 * because it attaches the control map and supplies the box caption and the search callback.
 * OnInitPage then lets the page fill the controls. Leaving the page asks CheckChoice for
 * permission, and OnOK hands over to StoreChoice, so neither decision is made in the window.
 */
#include "selection/name_selection_page_window.h"

#include "common/instrument/code_text.h"
#include "common/selection/control_builder.h"
#include "common/selection/selection_dialog.h"
#include "selection/name_search_dlg.h"

#include <wx/sizer.h>

namespace chart::selection {

using common::selection::box_caption;
using common::selection::ControlBuilder;

using namespace page_ids;

NameSelectionPageWindow::NameSelectionPageWindow(NameSelectionPage& page, std::string caption)
    : PropertyPage(caption.empty() ? std::string("銘柄") : std::move(caption)), page_(page) {}

NameSelectionPageWindow::~NameSelectionPageWindow() {
    // The page was given controls_, a member of this window, and the caller's page can live
    // longer. It must let go here, before that member is destroyed.
    page_.Detach();
}

void NameSelectionPageWindow::CreateControls() {
    ControlBuilder make(this, controls_);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    const auto centre = wxALIGN_CENTER_VERTICAL;

    grid->Add(make.Label(0, "銘柄コード(&C):"), 0, centre);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    codeRow->Add(make.Edit(Code, common::instrument::CodeTextLimit), 0, centre);
    codeRow->Add(make.Combo(Names), 1, centre | wxLEFT, 6);
    codeRow->Add(make.Button(page_ids::NameSearch, "&?"), 0, centre | wxLEFT, 6);
    grid->Add(codeRow, 1, wxEXPAND);

    grid->Add(make.Label(0, "種類:"), 0, centre);
    auto* kinds = new wxGridSizer(3, wxSize(8, 4));
    kinds->Add(make.Radio(Spot, "現物(&S)", true));
    kinds->Add(make.Radio(Futures, "先物(&F)", false));
    kinds->Add(make.Radio(Front, "当限継(&R)", false));
    kinds->Add(make.Radio(Back, "先限継(&T)", false));
    kinds->Add(make.Radio(Call, "コール(&L)", false));
    kinds->Add(make.Radio(Put, "プット(&P)", false));
    grid->Add(kinds);

    grid->Add(make.Label(DeliveryLabel, "限月(&D):"), 0, centre);
    grid->Add(make.Combo(Delivery), 0, centre);
    grid->Add(make.Label(StrikeLabel, "行使価格(&K):"), 0, centre);
    grid->Add(make.Combo(Strike), 0, centre);
    grid->Add(make.Label(IndicatorLabel, "指標(&I):"), 0, centre);
    grid->Add(make.Choice(Indicator), 0, centre | wxEXPAND);

    grid->Add(make.Label(Caption, ""), 0, centre);
    auto* parameters = new wxBoxSizer(wxHORIZONTAL);
    const int edits[3] = {Edit1, Edit2, Edit3}, units[3] = {Unit1, Unit2, Unit3};
    for (int k = 0; k < 3; ++k) {
        auto* edit = make.Edit(edits[k]);
        edit->SetMinSize(wxSize(70, -1));
        // The first edit starts flush left; the later ones keep 8 pixels from the unit label
        // before them.
        parameters->Add(edit, 0, centre | wxLEFT, k ? 8 : 0);
        parameters->Add(make.Label(units[k], ""), 0, centre | wxLEFT, 2);
    }
    grid->Add(parameters);
    for (int id : {Caption, Edit1, Edit2, Edit3, Unit1, Unit2, Unit3})
        controls_.show(id, false);

    top->Add(grid, 1, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    controls_.bind(this, {[this](int id) { page_.OnTextChanged(id); },
                          [this](int id) { page_.OnSelectionChanged(id); },
                          [this](int id) { page_.OnClicked(id); },
                          {}});
    page_.Attach(controls_);
    page_.boxCaption = box_caption();
    // Cancelling yields nullopt rather than an empty string, so the page can tell "no choice" from
    // a code and leave the edit alone.
    page_.searchName = [this]() -> std::optional<std::string> {
        NameSearchDlg dialog(this);
        if (dialog.ShowModal() != wxID_OK) return std::nullopt;
        return dialog.codeText;
    };
}

void NameSelectionPageWindow::OnInitPage() {
    page_.OnInitDialog();
    // Loading can show or hide parameter controls according to the indicator, so the sizers have
    // to place them again.
    Layout();
}

bool NameSelectionPageWindow::OnKillActive() {
    return page_.CheckChoice();
}

void NameSelectionPageWindow::OnOK() {
    page_.StoreChoice();
}

} // namespace chart::selection
