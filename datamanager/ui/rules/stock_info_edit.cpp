/*
 * Gathers a code and a new name into a name record for the caller. Whenever the code changes, its
 * current name is looked up and put into the name edit, where the user changes it. OK has no check
 * that refuses: it builds the record from both texts and remembers the code.
 */
#include "rules/stock_info_edit.h"

#include "rules/rules_common.h"

#include <ledra/stock.h>

#include <cstring>

namespace cordtmgr {

using namespace rename_ids;

StockInfoEdit::StockInfoEdit() : code_text(profile().get_string(LastSelection, "Code1", "")) {}

void StockInfoEdit::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    names_ = std::make_unique<common::instrument::StockNameComboBox>(controls, Names);
}

void StockInfoEdit::OnInitDialog() {
    if (!controls_) return;
    names_->Fill(common::instrument::AllKinds);
    controls_->set_text(Code, code_text.substr(0, CodeLimit));
    // Runs the typing reaction by hand, so the preset code shows its current name at once.
    OnText(Code);
}

void StockInfoEdit::OnText(int id) {
    if (!controls_) return;
    if (id == Name) {
        // A paste may bring more than the edit takes.
        std::string text = controls_->text(Name);
        std::string cut = cut_cp932(text, NameLimit);
        // Written back only if something was cut; the shortened text fits the limit, so handling
        // it again changes nothing.
        if (cut != text) controls_->set_text(Name, cut);
        return;
    }
    if (id != Code) return;
    names_->ApplyTypedCode(Code);
    // Read after ApplyTypedCode, so the look-up uses the text the edit holds then.
    code_text = controls_->text(Code);
    code = ledra::StockCode(code_text.c_str());
    // An empty code skips the look-up, and an unknown one finds no record; both empty the name
    // edit. strnlen keeps the read inside the field even if it has no NUL.
    const ledra::StockNameRec* rec = code ? ledra::Stock::namerec(code) : nullptr;
    controls_->set_text(Name, rec ? std::string(rec->name, strnlen(rec->name, sizeof rec->name)) : std::string());
}

void StockInfoEdit::OnSelection(int id) {
    if (controls_ && id == Names) names_->ApplyListChoice(Code);
}

bool StockInfoEdit::OnOK() {
    if (controls_) {
        code_text = controls_->text(Code);
        name_text = controls_->text(Name);
    }
    code = ledra::StockCode(code_text.c_str());
    // Starts from a cleared record, so nothing stays from an earlier OK.
    record = ledra::StockNameRec{};
    record.code = code;
    copy_name(record.name, sizeof record.name, name_text);
    profile().write_string(LastSelection, "Code1", code_text);
    return true;
}

} // namespace cordtmgr
