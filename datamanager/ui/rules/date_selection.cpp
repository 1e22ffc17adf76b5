/*
 * Carries one date through a dialog: the newest calendar day is formatted into the edit, and OK
 * parses the edit's text back, leaving it to the caller to test for no date.
 */
#include "rules/date_selection.h"

#include "rules/rules_common.h"

#include <ledra/stock.h>

namespace cordtmgr {

using namespace date_ids;

DateSelection::DateSelection() : text(date_text(ledra::Stock::latest_date())), date(ledra::Stock::latest_date()) {}

void DateSelection::OnInitDialog() {
    if (!controls_) return;
    controls_->set_text(Prompt, prompt);
    controls_->set_text(Date, text);
    controls_->focus(Date);
}

bool DateSelection::OnOK() {
    if (controls_) text = controls_->text(Date);
    date = ledra::Date(text.c_str());
    return true;
}

} // namespace cordtmgr
