#include "common/selection/date_selection.h"

#include <ledra/stock.h>

#include <sstream>

namespace common::selection {

using namespace date_ids;

DateSelection::DateSelection() : date(ledra::Stock::latest_date()) {}

void DateSelection::OnInitDialog() {
    std::ostringstream text;
    text << date;
    controls_->set_text(Date, text.str());
    if (!prompt.empty()) controls_->set_text(Prompt, prompt);
}

void DateSelection::OnOK() {
    if (controls_) date = ledra::Date(controls_->text(Date).c_str());
}

} // namespace common::selection
