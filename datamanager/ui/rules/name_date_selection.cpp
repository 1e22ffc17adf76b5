/*
 * Asks for a futures code and a date, starting from the last code used and the newest calendar
 * day. Attach has to come before the handlers can do anything, since they return or skip their
 * work without controls. OK parses both texts, refuses a text that is no date, and only then
 * stores the code for the next dialog.
 */
#include "rules/name_date_selection.h"

#include "rules/rules_common.h"

#include <ledra/stock.h>

#include <platform/message_box.h>

#include <cstring>

namespace cordtmgr {

using namespace name_date_ids;

// The member date_text hides the free function of the same name inside the class, hence the
// qualified call.
NameDateSelection::NameDateSelection()
    : date_text(cordtmgr::date_text(ledra::Stock::latest_date())),
      code_text(profile().get_string(LastSelection, "Code1", "")), date(ledra::Stock::latest_date()) {}

void NameDateSelection::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    names_ = std::make_unique<common::instrument::StockNameComboBox>(controls, Names);
}

void NameDateSelection::OnInitDialog() {
    if (!controls_) return;
    names_->Fill(common::instrument::FuturesBit);
    controls_->set_text(Date, date_text);
    // Cut to 7, the limit NameDateSelectionDlg gives the Code edit.
    controls_->set_text(Code, code_text.substr(0, 7));
}

void NameDateSelection::OnText(int id) {
    if (controls_ && id == Code) names_->ApplyTypedCode(Code);
}

void NameDateSelection::OnSelection(int id) {
    if (controls_ && id == Names) names_->ApplyListChoice(Code);
}

bool NameDateSelection::OnOK() {
    if (controls_) {
        code_text = controls_->text(Code);
        date_text = controls_->text(Date);
    }
    code = ledra::StockCode(code_text.c_str());
    market = ledra::StockCode::last_market;
    date = ledra::Date(date_text.c_str());
    if (!date) {
        platform::message_box("日付の指定が誤っています。", {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
        if (controls_) controls_->focus(Date);
        return false;
    }
    auto p = profile();
    // Stores the parsed code rather than the typed text; strnlen stops after 8 bytes if no NUL
    // comes sooner.
    p.write_string(LastSelection, "Code1", std::string(code.c_str(), strnlen(code.c_str(), 8)));
    // 1 is the futures kind, so NameSelection and TradingTerm open on futures next time.
    p.write_int(LastSelection, "StockType1", 1);
    return true;
}

} // namespace cordtmgr
