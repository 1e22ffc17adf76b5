/*
 * Builds the controls of the selection dialogs and leaves the decisions about them to rules
 * objects. A dialog with a rules member creates its controls through a ControlBuilder on the
 * shared windows_, stacks them in a body sizer and ends with Complete, which ties the control
 * events and the OK check to the rules. The rules' OnInitDialog waits for the first ShowModal, so
 * a caller can still change the public rules member after construction. The action list is a plain
 * function with a local dialog that goes through the same stages in one call: build, attach,
 * initialise, show, then run the choice.
 */
#include "ui/spread_dialogs.h"

#include "common/instrument/code_text.h"
#include "common/selection/control_builder.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/html_help.h>
#include <platform/ui/wx_text.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

namespace corspr {

using common::selection::ControlBuilder;
using platform::ui::to_wx;

namespace {

constexpr auto kCentre = wxALIGN_CENTER_VERTICAL;

// One row of labelled controls.
wxBoxSizer* Row(std::initializer_list<wxWindow*> controls) {
    // The caller must add the returned row to another sizer, which then owns it.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    bool first = true;
    for (wxWindow* control : controls) {
        // The first control gets no left border, so rows stacked in one body start at the same x;
        // each later control stands 6 pixels after its neighbour.
        row->Add(control, 0, kCentre | (first ? 0 : wxLEFT), 6);
        first = false;
    }
    return row;
}

// A code edit with its name list and, when asked, its kind radios and month list.
void AddInstrumentRows(ControlBuilder& make, wxBoxSizer* body, const char* codeLabel, int code, int names,
                       const char* spot = nullptr, int spotId = 0, const char* futures = nullptr, int futuresId = 0,
                       const char* monthLabel = nullptr, int monthLabelId = 0, int month = 0) {
    wxComboBox* list = make.Combo(names);
    list->SetMinSize(wxSize(200, -1));
    body->Add(Row({make.Label(0, codeLabel), make.Edit(code, common::instrument::CodeTextLimit), list}), 0,
              wxBOTTOM, 6);
    // spot decides for the whole second row: callers that pass only the code and name ids get one
    // row, and the radio and month ids stay unused. A caller that passes spot must pass the
    // futures and month texts too.
    if (spot)
        body->Add(Row({make.Radio(spotId, spot, true), make.Radio(futuresId, futures, false),
                       make.Label(monthLabelId, monthLabel), make.Combo(month)}),
                  0, wxBOTTOM, 10);
}

wxBoxSizer* RatioRow(ControlBuilder& make) {
    return Row({make.Label(0, "取引比率(&R):"), make.Edit(ids::Ratio1), make.Label(0, ":"), make.Edit(ids::Ratio2)});
}

} // namespace

// The subclasses pass their own rules member here before it is constructed, because a base is
// built before the members of the derived class. Binding the reference is fine at this point, but
// nothing in this constructor may call into the rules.
SpreadSelectionDialog::SpreadSelectionDialog(wxWindow* parent, const char* title, int resource, SelectionRules& rules)
    : SelectionDialog(parent, title, resource), rules_(rules) {}

// Comes last in a subclass constructor, when the rules member exists and the controls of the body
// have been made. The handlers capture this and reach the rules through rules_, so the rules must
// live as long as the dialog, which they do as its member. The fourth handler is left empty. The
// result of the rules' OnOK is handed back to the base dialog.
void SpreadSelectionDialog::Complete(wxSizer* body, bool withHelp) {
    Finish(
        body,
        {[this](int id) { rules_.OnTextChanged(id); },
         [this](int id) { rules_.OnSelectionChanged(id); },
         [this](int id) { rules_.OnClicked(id); },
         {}},
        [this] { return rules_.OnOK(); }, withHelp);
    rules_.Attach(windows_);
}

// Initialises the rules on the first showing only. A second call on the same object skips
// OnInitDialog, which would otherwise set the controls up afresh over the user's entries. The
// layout and Fit come after the initialisation, so that the dialog is sized for the controls as
// the rules left them.
int SpreadSelectionDialog::ShowModal() {
    if (!opened_) {
        opened_ = true;
        rules_.OnInitDialog();
        windows_.layout();
        Fit();
    }
    return SelectionDialog::ShowModal();
}

ContractSelectionDlg::ContractSelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SpreadSelectionDialog(parent, "銘柄選択", ids::ContractDialog, rules), rules(profile) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    AddInstrumentRows(make, body, "銘柄ｺｰﾄﾞ(&C):", ids::Code1, ids::Names1, "現物(&S)", ids::Spot1, "先物(&F)",
                      ids::Futures1, "限月(&D):", ids::MonthLabel1, ids::Month1);
    Complete(body, false);
}

CodeDateSelectionDlg::CodeDateSelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SpreadSelectionDialog(parent, "銘柄選択", ids::CodeDateDialog, rules), rules(profile) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    AddInstrumentRows(make, body, "銘柄ｺｰﾄﾞ(&C):", ids::Code1, ids::Names1);
    body->Add(Row({make.Label(ids::DateLabel, "日付(&D):"), make.Edit(ids::DateEdit)}));
    Complete(body, false);
}

ContractPairSelectionDlg::ContractPairSelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SpreadSelectionDialog(parent, "2銘柄選択", ids::ContractPairDialog, rules), rules(profile) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    AddInstrumentRows(make, body, "銘柄ｺｰﾄﾞ&1:", ids::Code1, ids::Names1, "現物(&S)", ids::Spot1, "先物(&F)",
                      ids::Futures1, "限月(&D):", ids::MonthLabel1, ids::Month1);
    AddInstrumentRows(make, body, "銘柄ｺｰﾄﾞ&2:", ids::Code2, ids::Names2, "現物(&P)", ids::Spot2, "先物(&T)",
                      ids::Futures2, "限月(&M):", ids::MonthLabel2, ids::Month2);
    body->Add(RatioRow(make));
    // Must stay before Complete, so that the rules already have the empty caption when they are
    // attached; the rows of this dialog stand directly in the body with no box around them.
    rules.boxCaption.clear();
    Complete(body, true);
}

TwoCommoditySelectionDlg::TwoCommoditySelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SpreadSelectionDialog(parent, "2銘柄選択", ids::TwoCommodityDialog, rules), rules(profile) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    AddInstrumentRows(make, body, "銘柄ｺｰﾄﾞ&1:", ids::Code1, ids::Names1);
    AddInstrumentRows(make, body, "銘柄ｺｰﾄﾞ&2:", ids::Code2, ids::Names2);
    body->Add(Row({make.Label(0, "日付(&D):"), make.Edit(ids::DateEdit)}), 0, wxBOTTOM, 6);
    body->Add(RatioRow(make));
    Complete(body, true);
}

PeriodSelectionDlg::PeriodSelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SpreadSelectionDialog(parent, "日付指定", ids::PeriodDialog, rules), rules(profile) {
    ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(make.Label(ids::Prompt, "表示したい日付を入力してください。"), 0, wxBOTTOM, 8);
    body->Add(Row({make.Label(0, "開始日(&F):"), make.Edit(ids::FirstDate)}), 0, wxBOTTOM, 6);
    body->Add(Row({make.Label(0, "終了日(&L):"), make.Edit(ids::LastDate)}));
    Complete(body, false);
}

TradeRatioSelectionDlg::TradeRatioSelectionDlg(wxWindow* parent, const platform::Profile& profile)
    : SpreadSelectionDialog(parent, "取引比率設定", ids::TradeRatioDialog, rules), rules(profile) {
    ControlBuilder make(this, windows_);
    // Three columns: name, ratio edit and unit. Each pass of the loop adds exactly three cells and
    // so fills one row; a fourth control in the loop would push the second contract's cells out of
    // their columns.
    auto* body = new wxFlexGridSizer(3, wxSize(6, 6));
    for (auto [name, edit, text] :
         {std::tuple{ids::RatioName1, ids::TradeRatio1, "銘柄1"}, std::tuple{ids::RatioName2, ids::TradeRatio2, "銘柄2"}}) {
        wxStaticText* label = make.Label(name, text);
        // The starting texts are short, so the minimum width is what holds the name column at 160
        // pixels when the dialog is fitted.
        label->SetMinSize(wxSize(160, -1));
        body->Add(label, 0, kCentre);
        body->Add(make.Edit(edit), 0, kCentre);
        body->Add(make.Label(0, "倍"), 0, kCentre);
    }
    Complete(body, false);
}

// Uses the same prompt and date ids as the period dialog; the base class brings the rest.
DayDialog::DayDialog(wxWindow* parent) : DateSelectionDlg(parent, ids::Prompt, ids::FirstDate) {}

// Shows the list modally and calls run at most once, after the modal loop has ended. Any result
// other than OK returns early, so neither the rules' OnOK nor the command runs. The dialog, its
// controls and the rules are all locals, and none of them outlives the call.
void RunActionList(wxWindow* parent, const platform::Profile& profile, std::function<void(int)> run) {
    wxDialog dialog(parent, platform::ui::wx_id(action_ids::Dialog), to_wx("ｱｸｼｮﾝﾘｽﾄ"));
    common::instrument::WxDialogControls controls;
    ControlBuilder make(&dialog, controls);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(make.Label(0, "あなたのやりたいことを下の一覧から選択し、実行ボタンを押してください。"), 0, wxBOTTOM, 6);
    wxListBox* list = make.List(action_ids::List);
    list->SetMinSize(wxSize(360, 160));
    left->Add(list, 1, wxEXPAND | wxBOTTOM, 6);
    left->Add(make.Check(action_ids::ShowOnBoot, "起動時にこのﾀﾞｲｱﾛｸﾞﾎﾞｯｸｽを表示(&S)"));
    top->Add(left, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* runButton = new wxButton(&dialog, wxID_OK, to_wx("実行"));
    runButton->SetDefault();
    buttons->Add(runButton, 0, wxBOTTOM, 6);
    buttons->Add(new wxButton(&dialog, wxID_CANCEL, to_wx("閉じる")), 0, wxBOTTOM, 6);
    buttons->Add(new wxButton(&dialog, wxID_HELP, to_wx("ﾍﾙﾌﾟ(&H)")));
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    dialog.SetSizerAndFit(top);

    // The chosen command runs once the list has closed, as the menu's would.
    int chosen = 0;
    // The rules only write the command into chosen. It stays 0, meaning nothing to run, unless
    // they call this function.
    ActionList rules(profile, [&chosen](int command) { chosen = command; });
    rules.Attach(controls);
    // The fourth handler ends the dialog with wxID_OK, the result the run button gives, so both
    // ways go on to OnOK below.
    controls.bind(&dialog, {{}, {}, [&rules](int id) { rules.OnClicked(id); }, [&dialog](int) {
                                dialog.EndModal(wxID_OK);
                            }});
    dialog.Bind(
        wxEVT_BUTTON,
        [](wxCommandEvent&) {
            platform::ui::HtmlHelp help;
            help.request(platform::ui::HelpContext, platform::ui::kHelpResourceBase + action_ids::Dialog);
        },
        wxID_HELP);
    rules.OnInitDialog();
    if (dialog.ShowModal() != wxID_OK) return;
    // The modal loop is over, but the dialog is a local and its controls still exist, so the rules
    // can still use them here.
    rules.OnOK();
    // An empty run is skipped as well; calling an empty std::function would throw.
    if (chosen && run) run(chosen);
}

} // namespace corspr
