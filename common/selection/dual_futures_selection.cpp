/*
 * Holds the rules for choosing one or two futures codes and their ratios, apart from any window.
 * The constructor loads the last choice from the profile, Attach supplies the controls, and
 * OnInitDialog then shows the values; it needs Attach first. Control events keep a code and its
 * name list in step, and OnOK checks the entries and writes them back to the same profile section.
 */
#include "common/selection/dual_futures_selection.h"

#include "common/instrument/code_text.h"
#include "common/selection/last_selection.h"
#include "common/selection/number_text.h"

#include <platform/ui/framework_texts.h>

namespace common::selection {

using namespace dual_ids;
namespace texts = platform::ui::framework_texts;

// The profile is kept by reference for OnOK, so it must outlive this object. A missing ratio reads
// as "1", and stored text that parse_number rejects also gives 1.
DualFuturesSelection::DualFuturesSelection(const platform::Profile& profile) : profile_(profile) {
    codeText1 = profile.get_string(LastSelectionSection, "Code1", "");
    codeText2 = profile.get_string(LastSelectionSection, "Code2", "");
    code1 = ledra::StockCode(codeText1.c_str());
    code2 = ledra::StockCode(codeText2.c_str());
    ratio1 = parse_number(profile.get_string(LastSelectionSection, "Ratio1", "1")).value_or(1);
    ratio2 = parse_number(profile.get_string(LastSelectionSection, "Ratio2", "1")).value_or(1);
    dual = profile.get_int(LastSelectionSection, "Dual", 0) != 0;
}

void DualFuturesSelection::Attach(instrument::DialogControls& controls) {
    controls_ = &controls;
    names1_ = std::make_unique<instrument::StockNameComboBox>(controls, Names1);
    names2_ = std::make_unique<instrument::StockNameComboBox>(controls, Names2);
}

void DualFuturesSelection::OnInitDialog() {
    codeText1 = instrument::code_text(code1, 0);
    codeText2 = instrument::code_text(code2, 0);
    // set_text may raise OnTextChanged, which must not look up a name before the lists are filled.
    // The flag mutes the handlers, and ApplyTypedCode is called by hand after Fill instead.
    loading_ = true;
    controls_->set_text(Code1, instrument::code_text(codeText1));
    controls_->set_text(Code2, instrument::code_text(codeText2));
    controls_->set_text(Ratio1, edit_number_text(ratio1));
    controls_->set_text(Ratio2, edit_number_text(ratio2));
    controls_->set_checked(Dual, dual);
    loading_ = false;
    names1_->Fill(instrument::FuturesBit);
    names2_->Fill(instrument::FuturesBit);
    names1_->ApplyTypedCode(Code1);
    names2_->ApplyTypedCode(Code2);
    ApplyDual();
}

void DualFuturesSelection::ApplyDual() {
    dual = controls_->checked(Dual);
    instrument::enable_all(*controls_, {Code2, Names2, Ratio1, Ratio2}, dual);
}

void DualFuturesSelection::OnTextChanged(int id) {
    if (loading_ || !controls_) return;
    if (id == Code1) names1_->ApplyTypedCode(Code1);
    if (id == Code2) names2_->ApplyTypedCode(Code2);
}

void DualFuturesSelection::OnSelectionChanged(int id) {
    if (loading_ || !controls_) return;
    if (id == Names1) names1_->ApplyListChoice(Code1);
    if (id == Names2) names2_->ApplyListChoice(Code2);
}

void DualFuturesSelection::OnClicked(int id) {
    if (controls_ && id == Dual) ApplyDual();
}

bool DualFuturesSelection::Refuse(const std::string& text, int focus) {
    refuse(text, boxCaption);
    controls_->focus(focus);
    return false;
}

bool DualFuturesSelection::OnOK() {
    if (!controls_) return false;
    std::string text1 = controls_->text(Code1), text2 = controls_->text(Code2);
    const int limit = static_cast<int>(instrument::CodeTextLimit);
    if (text1.size() > instrument::CodeTextLimit) return Refuse(texts::text_too_long(limit), Code1);
    if (text2.size() > instrument::CodeTextLimit) return Refuse(texts::text_too_long(limit), Code2);
    // Both ratios are parsed into locals first, so text that is no number leaves the members as
    // they were.
    auto r1 = parse_number(controls_->text(Ratio1));
    if (!r1) return Refuse(texts::NotANumber, Ratio1);
    auto r2 = parse_number(controls_->text(Ratio2));
    if (!r2) return Refuse(texts::NotANumber, Ratio2);
    codeText1 = text1;
    codeText2 = text2;
    code1 = ledra::StockCode(text1.c_str());
    code2 = ledra::StockCode(text2.c_str());
    ratio1 = *r1;
    ratio2 = *r2;
    dual = controls_->checked(Dual);
    // Equal codes matter only for a pair: F01 with F01 is refused while the box is set and passes
    // this check while it is clear.
    if (dual && code1 == code2) return Refuse("2つの銘柄が同じです。", Code2);
    if (ratio1 == 0 || ratio2 == 0) return Refuse("倍率に0は選択できません。", Ratio1);
    // Reached only after every check has passed, so a refused entry leaves the stored choice
    // alone. A ratio of 2 is written as "2.".
    profile_.write_string(LastSelectionSection, "Code1", codeText1);
    profile_.write_string(LastSelectionSection, "Code2", codeText2);
    profile_.write_string(LastSelectionSection, "Ratio1", stored_number_text(ratio1));
    profile_.write_string(LastSelectionSection, "Ratio2", stored_number_text(ratio2));
    profile_.write_int(LastSelectionSection, "Dual", dual ? 1 : 0);
    return true;
}

} // namespace common::selection
