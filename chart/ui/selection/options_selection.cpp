/*
 * Holds the rules for choosing an option underlying and its delivery, working on abstract controls
 * so that no window is needed. The constructor reads the last choice from the profile, Attach
 * creates the two list helpers, and OnInitDialog puts the values into the controls; they must run
 * in that order. A typed code selects the name and refills the deliveries, while a chosen name
 * writes its code back. OnOK reads the controls and saves the result.
 */
#include "selection/options_selection.h"

#include "common/instrument/code_text.h"
#include "common/selection/last_selection.h"

#include <platform/ui/framework_texts.h>

#include <sstream>

namespace chart::selection {

using common::selection::LastSelectionSection;
using common::selection::refuse;

using namespace option_ids;

namespace {

std::string date_text(ledra::Date date) {
    std::ostringstream os;
    os << date;
    return os.str();
}

} // namespace

OptionsSelection::OptionsSelection(const platform::Profile& profile) : profile_(profile) {
    std::string text = profile.get_string(LastSelectionSection, "Code1", "");
    code = ledra::StockCode(text.c_str());
    // last_market is shared by all StockCode values, so it is read straight after the parse that
    // set it.
    market = ledra::StockCode::last_market;
    delivery = ledra::Date(profile.get_string(LastSelectionSection, "Month1", "").c_str());
}

void OptionsSelection::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    names_ = std::make_unique<common::instrument::StockNameComboBox>(controls, Names);
    deliveries_ = std::make_unique<common::instrument::DeliveryMonthComboBox>(controls, Delivery);
}

void OptionsSelection::OnInitDialog() {
    // Setting the texts may report changes; the flag holds those back until the name list is
    // filled, and OnCodeEdit is then called once directly.
    loading_ = true;
    controls_->set_text(Code, common::instrument::code_text(common::instrument::code_text(code, market)));
    controls_->set_text(Delivery, date_text(delivery));
    loading_ = false;
    names_->Fill(common::instrument::OptionBit);
    OnCodeEdit();
}

void OptionsSelection::OnCodeEdit() {
    names_->ApplyTypedCode(Code);
    deliveries_->Fill(Code, 0, 0, true);
}

void OptionsSelection::OnTextChanged(int id) {
    if (!loading_ && controls_ && id == Code) OnCodeEdit();
}

void OptionsSelection::OnSelectionChanged(int id) {
    if (!loading_ && controls_ && id == Names) names_->ApplyListChoice(Code);
}

bool OptionsSelection::OnOK() {
    if (!controls_) return false;
    std::string text = controls_->text(Code);
    if (text.size() > common::instrument::CodeTextLimit) {
        refuse(platform::ui::framework_texts::text_too_long(static_cast<int>(common::instrument::CodeTextLimit)),
               boxCaption);
        // Returning here leaves both the members and the profile as they were.
        controls_->focus(Code);
        return false;
    }
    code = ledra::StockCode(text.c_str());
    market = ledra::StockCode::last_market;
    delivery = ledra::Date(controls_->text(Delivery).c_str());
    profile_.write_string(LastSelectionSection, "Code1", text);
    profile_.write_string(LastSelectionSection, "Month1", date_text(delivery));
    return true;
}

} // namespace chart::selection
