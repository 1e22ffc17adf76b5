/*
 * Offers the latest stock date, shows it when the dialog opens and reads the edited text back on
 * OK; Attach must come before OnInitDialog, which writes through controls_.
 */
#include "common/selection/date_selection.h"

#include <ledra/stock.h>

#include <sstream>

namespace common::selection {

using namespace date_ids;

DateSelection::DateSelection(int promptId, int dateId)
    : date(ledra::Stock::latest_date()), promptId_(promptId), dateId_(dateId) {}

void DateSelection::OnInitDialog() {
    std::ostringstream text;
    text << date;
    controls_->set_text(dateId_, text.str());
    if (!prompt.empty()) controls_->set_text(promptId_, prompt);
}

void DateSelection::OnOK() {
    if (controls_) date = ledra::Date(controls_->text(dateId_).c_str());
}

} // namespace common::selection
