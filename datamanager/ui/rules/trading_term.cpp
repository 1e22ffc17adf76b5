/*
 * Asks for an instrument and its first and last trading days. Changes to the code or the delivery
 * run look_up_term, which fills the term of a contract the database knows. On OK, read_fields
 * parses all the texts and the checks follow one by one, each refusal putting the focus on the
 * edit concerned. The profile only supplies the starting code and kind; nothing is written to it.
 */
#include "rules/trading_term.h"

#include "rules/rules_common.h"

#include <ledra/stock.h>

#include <platform/message_box.h>

namespace cordtmgr {

using namespace term_ids;
using common::instrument::AllKinds;
using common::instrument::StockNameComboBox;

TradingTerm::TradingTerm(Mode m) : mode(m) {
    auto p = profile();
    code_text = p.get_string(LastSelection, "Code1", "");
    // The stored kind may be one of NameSelection's six; this dialog offers two, so all but
    // futures open as spot.
    kind = p.get_int(LastSelection, "StockType1", spot) == futures ? futures : spot;
}

void TradingTerm::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    names_ = std::make_unique<StockNameComboBox>(controls, Names);
}

void TradingTerm::OnInitDialog() {
    if (!controls_) return;
    names_->Fill(AllKinds);
    controls_->set_checked(Spot, kind == spot);
    controls_->set_checked(Futures, kind == futures);
    common::instrument::enable_all(*controls_, {Delivery, DeliveryLabel}, kind == futures);
    controls_->set_text(Code, code_text);
    controls_->set_text(Delivery, delivery_text);
    controls_->set_text(First, first_text);
    controls_->set_text(Last, last_text);
    // The texts must be in the controls by now, because the look-up reads Code and Delivery from
    // there. A contract it finds replaces the First and Last texts set just above.
    names_->ApplyTypedCode(Code);
    look_up_term();
    // In code mode the term is shown but can't be edited, so it comes from the caller's texts or
    // the look-up.
    if (mode == Mode::code) common::instrument::enable_all(*controls_, {First, Last}, false);
}

void TradingTerm::OnText(int id) {
    if (!controls_) return;
    if (id == Code) {
        names_->ApplyTypedCode(Code);
        look_up_term();
    } else if (id == Delivery) {
        look_up_term();
    }
}

void TradingTerm::OnSelection(int id) {
    if (controls_ && id == Names) names_->ApplyListChoice(Code);
}

// Only enables or disables the delivery; it looks nothing up, and `kind` is read from the radios
// on OK.
void TradingTerm::OnClick(int id) {
    if (!controls_) return;
    if (id == Spot || id == Futures)
        common::instrument::enable_all(*controls_, {Delivery, DeliveryLabel}, id == Futures);
}

void TradingTerm::look_up_term() {
    // Only the term edits of an existing contract are filled; nothing is emptied.
    ledra::StockProperty instrument;
    // The key is built from the Code and Delivery texts alone, without asking the radios. An empty
    // delivery thus looks for the code without a contract date.
    instrument.code = ledra::StockCode(controls_->text(Code).substr(0, 15).c_str());
    instrument.market = 0;
    // This local hides the member `delivery`, which changes only in read_fields.
    std::string delivery = controls_->text(Delivery);
    instrument.delivery = ledra::Date(delivery.c_str());
    instrument.strike = 0;
    if (!instrument.code) return;
    const ledra::StockIndexRec* record = ledra::Stock::select_static(instrument, true);
    if (!record) return;
    controls_->set_text(First, date_text(record->first));
    controls_->set_text(Last, date_text(record->last));
}

// Without controls the texts and the kind stay as the caller set them and are still parsed, so
// OnOK works without a window.
void TradingTerm::read_fields() {
    if (controls_) {
        code_text = controls_->text(Code);
        delivery_text = controls_->text(Delivery);
        first_text = controls_->text(First);
        last_text = controls_->text(Last);
        kind = controls_->checked(Futures) ? futures : spot;
    }
    code = ledra::StockCode(code_text.c_str());
    delivery = ledra::Date(delivery_text.c_str());
    first = ledra::Date(first_text.c_str());
    last = ledra::Date(last_text.c_str());
}

// Returns false so that a check in OnOK can show its message, move the focus and leave in one
// statement.
bool TradingTerm::refuse(const char* text, int focus) {
    platform::message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
    if (controls_) controls_->focus(focus);
    return false;
}

bool TradingTerm::OnOK() {
    read_fields();
    // A spot instrument needs no delivery, so its text isn't checked.
    if (kind == futures && !delivery) return refuse("受渡日の指定が誤っています。", Delivery);
    if (!first) return refuse("発会日の指定が誤っています。", First);
    // Code mode needs the first day but ends before the checks on the last one, which may be
    // missing.
    if (mode == Mode::code) return true;
    // An empty last day is allowed if the user confirms that trading has no end; `last` then stays
    // without a date for the caller to handle. Text that isn't a date leads to the same question.
    if (!last) {
        if (platform::message_box("納会日が指定されていません。納会しないものとして扱いますか。", {},
                                  platform::MbButtons::YesNo, platform::MbIcon::Question) == platform::MbAnswer::Yes)
            return true;
        if (controls_) controls_->focus(Last);
        return false;
    }
    // Only an earlier last day is refused, so a term of a single day passes.
    if (last < first) return refuse("発会日は納会日より前でなければなりません。", First);
    // The limit is the delivery moved on by one month, not the delivery itself, so a last day
    // shortly after the delivery passes.
    if (kind == futures && delivery.forward_month(1) < last)
        return refuse("納会日は受渡日より前でなければなりません。", Last);
    return true;
}

} // namespace cordtmgr
