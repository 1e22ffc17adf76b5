/*
 * Builds the window of the verification settings: the constructor lays out the rows of controls
 * from top to bottom and then hands them to the InspectProperty base, which finds them by id. A
 * selection or click runs through the reactions to OnSelection or OnClick, and confirming runs
 * OnOK, which reports refusals through ExclaimBox. The constructor lays in no stored choice, so
 * OnInitDialog has to run before the window is used: ShowModal does this itself, and Prepare does
 * it for a caller that shows the window another way.
 */
#include "search/search_dialogs_verification_dlg.h"

#include "search/search_dialogs_controls.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace chart {

using namespace inspect_property_ids;

namespace {

// The control has proportion 1 and takes the row's spare width, while the caption keeps its own
// size. The caption's id is 0 because nothing here addresses it later.
wxSizer* Pair(common::selection::ControlBuilder& make, const char* label, wxWindow* control) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(make.Label(0, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(control, 1);
    return row;
}

} // namespace

InspectPropertyDlg::InspectPropertyDlg(wxWindow* parent, const platform::Profile& profile, ledra::Date latest, int step)
    : SelectionDialog(parent, "検証条件", Dialog), InspectProperty(profile, latest, step) {
    common::selection::ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* direction = new wxBoxSizer(wxHORIZONTAL);
    // Two separate choices share this row, direction and holding rule; the flag is true on the
    // first button of each pair and false on the second.
    direction->Add(make.Radio(Buy, "買い(&B)", true), 0, wxRIGHT, 8);
    direction->Add(make.Radio(Sell, "売り(&S)", false), 0, wxRIGHT, 16);
    direction->Add(make.Radio(DayTrade, "日計り(&D)", true), 0, wxRIGHT, 8);
    direction->Add(make.Radio(Hold, "条件指定(&C)", false), 0, wxRIGHT, 8);
    direction->Add(make.Edit(ExitPath), 1, wxRIGHT, 4);
    direction->Add(make.Button(BrowseExit, "参照..."));
    body->Add(direction, 0, wxEXPAND | wxBOTTOM, 8);
    // The entry and exit rows differ only in their caption and id sets, so a list and its
    // parameter set must be passed as a matching pair.
    body->Add(IndicatorRow(make, "仕掛け(&N):", Entry, EntryParameters), 0, wxBOTTOM, 6);
    body->Add(IndicatorRow(make, "手仕舞い(&X):", Exit, ExitParameters), 0, wxBOTTOM, 8);
    auto* cut = new wxBoxSizer(wxHORIZONTAL);
    cut->Add(Pair(make, "損切り率(%):", make.Edit(CutRate)), 0, wxRIGHT, 12);
    cut->Add(Pair(make, "最長保持日数:", make.Edit(CutDays)));
    body->Add(cut, 0, wxBOTTOM, 8);
    auto* market = new wxBoxSizer(wxHORIZONTAL);
    market->Add(Pair(make, "対象(&M):", make.Choice(Market)), 0, wxRIGHT, 8);
    market->Add(make.Edit(NameGroup), 1, wxRIGHT, 4);
    market->Add(make.Button(BrowseNameGroup, "参照(&G)..."));
    body->Add(market, 0, wxEXPAND | wxBOTTOM, 8);
    auto* period = new wxBoxSizer(wxHORIZONTAL);
    period->Add(Pair(make, "開始日:", make.Edit(First)), 0, wxRIGHT, 12);
    period->Add(Pair(make, "終了日:", make.Edit(Last)));
    body->Add(period, 0, wxBOTTOM, 8);
    auto* optim = new wxBoxSizer(wxHORIZONTAL);
    optim->Add(Pair(make, "変数の範囲:", make.Edit(OptimMin)), 0, wxRIGHT, 4);
    optim->Add(Pair(make, "-", make.Edit(OptimMax)), 0, wxRIGHT, 8);
    optim->Add(make.Label(0, "(倍率などに ? で指定)"), 0, wxALIGN_CENTER_VERTICAL);
    body->Add(optim, 0, wxBOTTOM, 8);
    auto* money = new wxBoxSizer(wxHORIZONTAL);
    money->Add(make.Radio(PerUnit, "1単位(&T)", true), 0, wxRIGHT, 8);
    money->Add(make.Radio(PerYen, "1円(&P)", false), 0, wxRIGHT, 16);
    money->Add(Pair(make, "手数料(%):", make.Edit(Commission)), 0, wxRIGHT, 16);
    money->Add(make.Check(TestMode, "テスト(&E)"));
    body->Add(money);
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.selection = [this](int id) { OnSelection(id); };
    reactions.click = [this](int id) {
        // The default extension is dropped, since an existing file is picked here and no new name
        // has to be completed.
        OnClick(id, [this](const std::string& current, const char*, const char* filter) {
            return BrowseExistingFile(this, current, filter);
        });
    };
    Finish(body, std::move(reactions), [this] { return OnOK(ExclaimBox); });
    // Attached last, once the rows are built, so that the base logic finds its controls.
    Attach(windows_);
}

// The stored choice goes in before Fit, so the window is sized for the controls as they then
// stand. The last call is qualified because a plain ShowModal would call this override again.
int InspectPropertyDlg::ShowModal() {
    InspectProperty::OnInitDialog();
    Fit();
    return SelectionDialog::ShowModal();
}

} // namespace chart
