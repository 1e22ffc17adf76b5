/*
 * Lets the user pick an instrument and turns the choice into code, market, delivery and strike.
 * The constructor restores the last choice from the profile, and a caller may then overwrite the
 * parsed fields, because OnInitDialog rebuilds the shown texts from them. While the dialog is
 * open, the kind radios decide which contract lists are enabled, and the code decides what they
 * are filled with. OK reads everything back, checks the month and stores the choice.
 */
#include "rules/name_selection.h"

#include "rules/rules_common.h"

#include "common/instrument/code_text.h"

#include <platform/message_box.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace cordtmgr {

using namespace name_ids;
using common::instrument::enable_all;

namespace {
const common::instrument::KindRadios radios{Spot, Futures, FrontContinuous, BackContinuous, Call, Put};
const common::instrument::ContractControls contract{Month, MonthLabel, Strike, StrikeLabel};

// The sign of a strike only tells call from put, so it is dropped for display: -15000 shows as
// "15000".
std::string strike_number(float value) {
    std::ostringstream out;
    out << std::fabs(value);
    return out.str();
}
} // namespace

NameSelection::NameSelection() {
    auto p = profile();
    code_text = p.get_string(LastSelection, "Code1", "");
    month_text = p.get_string(LastSelection, "Month1", "");
    kind = p.get_int(LastSelection, "StockType1", 0);
    // A stored number outside the six kinds falls back to spot, because kind is later matched
    // against the radio indexes.
    if (kind < spot || kind > put) kind = spot;
    code = ledra::StockCode(code_text.c_str());
    // last_market is a static of StockCode, not part of `code`, so it is read directly after the
    // code is built; keep the two lines together.
    market = ledra::StockCode::last_market;
    if (!without_contract(kind)) delivery = ledra::Month(month_text.c_str()).date();
}

void NameSelection::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    names_ = std::make_unique<common::instrument::StockNameComboBox>(controls, Names);
    months_ = std::make_unique<common::instrument::DeliveryMonthComboBox>(controls, Month);
    strikes_ = std::make_unique<common::instrument::StrikePriceComboBox>(controls, Strike);
}

// Relies on Radios being in the order of Kind, so the index is the kind itself. With no radio
// checked the answer is spot.
int NameSelection::checked_kind() const {
    for (int i = 0; i < 6; ++i)
        if (controls_->checked(Radios[i])) return i;
    return 0;
}

// Futures enable the month alone, calls and puts the month and the strike, and the other three
// kinds neither. Lists that stay disabled aren't filled.
void NameSelection::contract_controls(int k) {
    bool option = k == call || k == put;
    enable_all(*controls_, {Month, MonthLabel}, !without_contract(k));
    enable_all(*controls_, {Strike, StrikeLabel}, option);
    if (!without_contract(k)) months_->Fill(Code, Spot, Futures);
    if (option) strikes_->Fill(Code, Spot, Futures);
}

void NameSelection::OnInitDialog() {
    if (!controls_) return;
    // What the dialog shows of its fields.
    code_text = common::instrument::code_text(code, market);
    if (delivery) month_text = cordtmgr::month_text(ledra::Month(delivery));
    // A strike set by the caller overrides the stored kind: a negative one selects call, a
    // positive one put. With strike 0 the kind stays as it was.
    if (strike != 0) {
        strike_text = strike_number(strike);
        kind = strike < 0 ? call : put;
    }
    for (int id : {FrontContinuous, BackContinuous})
        controls_->show(id, false);
    names_->Fill(common::instrument::AllKinds);
    for (int i = 0; i < 6; ++i)
        controls_->set_checked(Radios[i], i == kind);
    contract_controls(kind);
    controls_->set_text(Code, code_text);
    controls_->set_text(Month, month_text);
    controls_->set_text(Strike, strike_text);
}

void NameSelection::OnText(int id) {
    if (!controls_ || id != Code) return;
    names_->ApplyTypedCode(Code, radios, contract);
    // Read after ApplyTypedCode, which is given the radios, so that the lists follow the kind as
    // it stands after the typing.
    int k = checked_kind();
    months_->Fill(Code, Spot, Futures);
    if (k == call || k == put) strikes_->Fill(Code, Spot, Futures);
}

void NameSelection::OnSelection(int id) {
    if (controls_ && id == Names) names_->ApplyListChoice(Code, radios, contract);
}

// Changes only the controls; the field `kind` is set from the radios when OK is pressed. Ids other
// than the six radios do nothing.
void NameSelection::OnClick(int id) {
    if (!controls_) return;
    for (int i = 0; i < 6; ++i)
        if (id == Radios[i]) contract_controls(i);
}

bool NameSelection::OnOK() {
    if (controls_) {
        code_text = controls_->text(Code);
        month_text = controls_->text(Month);
        strike_text = controls_->text(Strike);
        kind = checked_kind();
    }
    code = ledra::StockCode(code_text.c_str());
    market = ledra::StockCode::last_market;
    // For kinds without a contract, text left in the disabled lists is ignored, so an old month or
    // strike can't get into the result.
    if (without_contract(kind)) {
        delivery = ledra::Date();
        strike = 0;
    } else {
        delivery = ledra::Month(month_text.c_str()).date();
        float value = static_cast<float>(std::atof(strike_text.c_str()));
        // The kind is folded into the sign: "15000" becomes -15000 for a call, 15000 for a put and
        // 0 for futures. OnInitDialog reads it back the same way.
        strike = kind == call ? -value : kind == put ? value : 0;
    }
    if (!without_contract(kind) && !delivery) {
        platform::message_box("限月の指定が誤っています。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        if (controls_) controls_->focus(Month);
        return false;
    }
    // Reached only after the month check, so a refused OK leaves the stored choice alone. The
    // month is stored in its parsed form, and as an empty text for kinds without a contract.
    auto p = profile();
    p.write_string(LastSelection, "Code1", code_text);
    p.write_int(LastSelection, "StockType1", kind);
    p.write_string(LastSelection, "Month1", delivery ? cordtmgr::month_text(ledra::Month(delivery)) : std::string());
    p.write_string(LastSelection, "Strike1", strike_text);
    return true;
}

} // namespace cordtmgr
