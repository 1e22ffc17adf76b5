/*
 * Lays out the dialog for one deal and connects it to rules_, which holds its behaviour. The
 * controls are registered by id in windows_, and their text, selection and click events go to
 * rules_ with that id. The loss of focus by the date edit is bound separately. OnInitDialog runs
 * last, when the controls, the handlers and the title are all in place.
 */
#include "ui/regist_account.h"

#include "ui/date_edit.h"
#include "ui/remark_ime.h"

#include "common/instrument/code_text.h"
#include "common/selection/control_builder.h"

#include <platform/ui/wx_text.h>

#include <wx/sizer.h>

namespace tallybook {

using namespace deal_ids;
using common::instrument::WxDialogControls;

namespace {

// The resource's caption, replaced by the mode's title at start.
constexpr const char* kResourceCaption = "取引の変更";

} // namespace

// windows_ belongs to the base class, so it already exists when rules_ is given it; the controls
// are added to it only in the body below.
CRegistAccount::CRegistAccount(wxWindow* parent, DealDialogValues& values, const platform::Profile& profile)
    : SelectionDialog(parent, kResourceCaption, Dialog), rules_(windows_, values, profile) {
    common::selection::ControlBuilder make(this, windows_);
    const auto centre = wxALIGN_CENTER_VERTICAL;
    auto row = [] { return new wxBoxSizer(wxHORIZONTAL); };
    auto* body = new wxBoxSizer(wxVERTICAL);

    auto* instrument = row();
    instrument->Add(make.Label(0, "銘柄ｺｰﾄﾞ(&C):"), 0, centre | wxRIGHT, 6);
    instrument->Add(make.Edit(Code, common::instrument::CodeTextLimit), 0, centre | wxRIGHT, 6);
    instrument->Add(make.Combo(NameList), 1, centre);
    body->Add(instrument, 0, wxEXPAND | wxBOTTOM, 8);

    auto* kinds = row();
    // The last argument is true just for the first button of each choice: Spot for the kind, Sell
    // for the side and RateRadio for the fee.
    kinds->Add(make.Radio(Spot, "現物(&S)", true), 0, centre | wxRIGHT, 10);
    kinds->Add(make.Radio(Futures, "先物(&F)", false), 0, centre | wxRIGHT, 10);
    // Placeholders of kinds 2 and 3, never shown.
    for (int placeholder : {Kind2, Kind3}) {
        // They are created between Futures and Call but not added to the sizer, so they leave no
        // gap in the row.
        wxRadioButton* radio = make.Radio(placeholder, "", false);
        radio->Hide();
        radio->Disable();
    }
    kinds->Add(make.Radio(Call, "コール(&L)", false), 0, centre | wxRIGHT, 10);
    kinds->Add(make.Radio(Put, "プット(&P)", false), 0, centre);
    body->Add(kinds, 0, wxBOTTOM, 8);

    auto* contract = row();
    // Unlike the labels made with id 0, this one, the strike label and the fee's unit have ids of
    // their own to be addressed by.
    contract->Add(make.Label(DeliveryLabel, "限月(&M):"), 0, centre | wxRIGHT, 6);
    contract->Add(make.Combo(Delivery), 0, centre | wxRIGHT, 12);
    contract->Add(make.Label(StrikeLabel, "行使価格(&K):"), 0, centre | wxRIGHT, 6);
    contract->Add(make.Combo(Strike), 0, centre);
    body->Add(contract, 0, wxBOTTOM, 8);

    auto* sides = row();
    sides->Add(make.Radio(Sell, "売り(&E)", true), 0, centre | wxRIGHT, 10);
    sides->Add(make.Radio(Buy, "買い(&B)", false), 0, centre);
    body->Add(sides, 0, wxBOTTOM, 8);

    const long number = wxTE_RIGHT;
    // Four columns hold two pairs of label and field, so the eight cells make two rows: date and
    // price, then quantity and multiplier.
    auto* fields = new wxFlexGridSizer(4, wxSize(6, 6));
    fields->Add(make.Label(0, "日付(&D):"), 0, centre);
    auto* date = new CDateEdit(this, WxDialogControls::WindowId(Date));
    // This edit is not made by the builder, so it is registered by hand; rules_ would not find it
    // otherwise.
    windows_.add(Date, date);
    fields->Add(date, 0, centre);
    fields->Add(make.Label(0, "金額(&P):"), 0, centre);
    fields->Add(make.Edit(Price, 0, number), 0, centre);
    fields->Add(make.Label(0, "数量(&V):"), 0, centre);
    // The edit and its unit share one sizer to count as a single cell. Added separately, they
    // would push the multiplier out of its column.
    auto* quantity = row();
    quantity->Add(make.Edit(Quantity, 0, number), 0, centre | wxRIGHT, 4);
    quantity->Add(make.Label(0, "株/枚"), 0, centre);
    fields->Add(quantity, 0, centre);
    fields->Add(make.Label(0, "倍率(&U):"), 0, centre);
    fields->Add(make.Edit(Multiplier, 0, number), 0, centre);
    body->Add(fields, 0, wxBOTTOM, 8);

    auto* fee = row();
    fee->Add(make.Label(0, "手数料:"), 0, centre | wxRIGHT, 6);
    fee->Add(make.Radio(RateRadio, "定率(&T)", true), 0, centre | wxRIGHT, 10);
    fee->Add(make.Radio(FixedRadio, "定額(&A)", false), 0, centre | wxRIGHT, 10);
    fee->Add(make.Edit(Fee, 0, number), 0, centre | wxRIGHT, 4);
    fee->Add(make.Label(FeeUnit, "円"), 0, centre);
    body->Add(fee, 0, wxBOTTOM, 8);

    auto* remark = row();
    remark->Add(make.Label(0, "備考(&R):"), 0, centre | wxRIGHT, 6);
    wxTextCtrl* remarkEdit = make.Edit(Remark);
    remark->Add(remarkEdit, 1, centre);
    body->Add(remark, 0, wxEXPAND);
    FollowRemarkImeRule(remarkEdit);

    // The handlers pass only the control's id on; rules_ reads what it needs through windows_. The
    // fourth handler is left empty.
    Finish(
        body,
        {[this](int id) { rules_.OnTextChanged(id); },
         [this](int id) { rules_.OnSelectionChanged(id); },
         [this](int id) { rules_.OnClicked(id); },
         {}},
        [this] { return rules_.OnOK(); }, true);
    // Skip lets the text control do its own focus handling, which wxWidgets needs for this event,
    // besides the check by rules_.
    date->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        rules_.OnDateLostFocus();
    });
    // An empty title falls back to the resource's caption, so the dialog is not left unnamed.
    SetTitle(platform::ui::to_wx(values.title.empty() ? std::string(kResourceCaption) : values.title));
    rules_.OnInitDialog();
}

} // namespace tallybook
