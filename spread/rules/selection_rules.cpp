/*
 * Runs the selection dialogs through one cycle: the constructor loads defaults into the public
 * fields, Attach binds the controls, OnInitDialog writes the fields to them, the change handlers
 * keep dependent controls in step, and OnOK reads everything back. OnOK works on local values and
 * assigns fields and profile only after its last check, so a refusal leaves both as they were.
 * Attach must come before OnInitDialog and OnOK, which use the controls unchecked. The dialogs
 * share profile keys such as Code1 and Ratio1, so a choice accepted in one becomes the default of
 * others.
 */
#include "rules/selection_rules.h"

#include "common/instrument/code_text.h"
#include "common/selection/last_selection.h"
#include "common/selection/number_text.h"
#include "rules/program_title.h"

#include <ledra/stock.h>
#include <platform/ui/framework_texts.h>

#include <climits>
#include <sstream>

namespace corspr {

using common::selection::LastSelectionSection;
namespace texts = platform::ui::framework_texts;

namespace {

// Uses the value's own stream output. Months saved in this form are parsed again by the
// ledra::Month constructor when a dialog is next created, so the two forms must agree.
template <class Value> std::string text_of(const Value& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Formats the parsed code, not the typed text, so what is shown or saved through this may differ
// from what the user entered.
std::string code_text(const ledra::StockCode& code) {
    return common::instrument::code_text(code, 0);
}

} // namespace

// Its result is false in every case, so an OnOK can end with "return Refuse(...)" and keep the
// dialog open. The focus moves only after the message call has returned.
bool SelectionRules::Refuse(const std::string& text, int focus) {
    common::selection::refuse(text, boxCaption);
    controls_->focus(focus);
    return false;
}

// Leaves value untouched on failure. Both bounds are allowed; a caller that passes INT_MIN and
// INT_MAX switches the range message off and keeps only the integer check. The messages carry
// ProgramTitle whatever boxCaption holds.
bool SelectionRules::ReadInteger(int id, int low, int high, int& value) {
    std::optional<int> read = common::selection::parse_integer(controls_->text(id));
    if (!read) {
        common::selection::refuse(texts::NotAnInteger, ProgramTitle);
        controls_->focus(id);
        return false;
    }
    if (*read < low || *read > high) {
        common::selection::refuse(texts::integer_out_of_range(low, high), ProgramTitle);
        controls_->focus(id);
        return false;
    }
    value = *read;
    return true;
}

// ---- 102

ContractSelection::ContractSelection(const platform::Profile& profile) : SelectionRules(profile) {
    codeText = profile.get_string(LastSelectionSection, "Code1", "");
    // Any saved number other than 1 counts as spot, so kind is 0 or 1 from here on.
    kind = profile.get_int(LastSelectionSection, "StockType1", 0) == 1 ? 1 : 0;
    code = ledra::StockCode(codeText.c_str());
    month = ledra::Month(profile.get_string(LastSelectionSection, "Month1", "").c_str());
    boxCaption = ProgramTitle;
}

// The base call sets controls_ for the handlers; the two helpers are bound to the same controls
// and are owned by this object. A second Attach replaces them.
void ContractSelection::Attach(common::instrument::DialogControls& controls) {
    SelectionRules::Attach(controls);
    names_ = std::make_unique<common::instrument::StockNameComboBox>(controls, ids::Names1);
    months_ = std::make_unique<common::instrument::DeliveryMonthComboBox>(controls, ids::Month1);
}

// The order matters: the buttons, the name list and the month must be in place before the code is
// written, because CodeChanged looks the code up through names_ and reads the spot button to
// decide whether to fill the months.
void ContractSelection::OnInitDialog() {
    controls_->set_checked(ids::Spot1, kind == 0);
    controls_->set_checked(ids::Futures1, kind == 1);
    names_->Fill(common::instrument::AllKinds);
    if (kind == 0) common::instrument::enable_all(*controls_, {ids::Month1, ids::MonthLabel1}, false);
    controls_->set_text(ids::Month1, text_of(month));
    // Writing the code raises its change: name, kinds and months follow it.
    controls_->set_text(ids::Code1, common::instrument::code_text(codeText));
}

// ApplyTypedCode returns the list entry for the code, and that entry decides the state of the
// buttons. Spot1 is read only after EnableSpotFuturesButtons has been handed the buttons, so a
// change made there already counts. With spot checked the month list is not filled.
void ContractSelection::CodeChanged() {
    const int entry = names_->ApplyTypedCode(ids::Code1);
    names_->EnableSpotFuturesButtons(entry, ids::Spot1, ids::Futures1, ids::Month1, ids::MonthLabel1);
    if (!controls_->checked(ids::Spot1)) months_->Fill(ids::Code1, ids::Spot1, ids::Futures1);
}

void ContractSelection::OnTextChanged(int id) {
    // A notification that arrives before Attach is ignored, as names_ does not exist yet.
    if (controls_ && id == ids::Code1) CodeChanged();
}

void ContractSelection::OnSelectionChanged(int id) {
    if (!controls_ || id != ids::Names1) return;
    const int entry = names_->ApplyListChoice(ids::Code1);
    // A negative entry means that no list entry was applied; the buttons and month controls then
    // stay as they are.
    if (entry >= 0)
        names_->EnableSpotFuturesButtons(entry, ids::Spot1, ids::Futures1, ids::Month1, ids::MonthLabel1);
}

// The month and its label are usable only for futures. Other ids fall through without effect.
void ContractSelection::OnClicked(int id) {
    if (!controls_) return;
    if (id == ids::Spot1) common::instrument::enable_all(*controls_, {ids::Month1, ids::MonthLabel1}, false);
    if (id == ids::Futures1) common::instrument::enable_all(*controls_, {ids::Month1, ids::MonthLabel1}, true);
}

bool ContractSelection::OnOK() {
    const std::string typed = controls_->text(ids::Code1);
    // The length is checked before the text is parsed. It is counted in bytes, and a text of
    // exactly CodeTextLimit bytes passes.
    if (typed.size() > common::instrument::CodeTextLimit)
        return Refuse(texts::text_too_long(static_cast<int>(common::instrument::CodeTextLimit)), ids::Code1);
    const int chosenKind = controls_->checked(ids::Futures1) ? 1 : 0;
    // For spot the month edit is not read at all, so text left in the disabled control can do no
    // harm. The default month takes its place and also overwrites the saved Month1 below.
    const ledra::Month chosenMonth =
        chosenKind == 1 ? ledra::Month(controls_->text(ids::Month1).c_str()) : ledra::Month();
    if (chosenKind == 1 && !chosenMonth) return Refuse(BadMonth, ids::Month1);
    codeText = typed;
    code = ledra::StockCode(typed.c_str());
    kind = chosenKind;
    month = chosenMonth;
    // This dialog saves the code as typed, while 134, 125 and 108 save the form rebuilt from the
    // parsed code.
    profile_.write_string(LastSelectionSection, "Code1", codeText);
    profile_.write_int(LastSelectionSection, "StockType1", kind);
    profile_.write_string(LastSelectionSection, "Month1", text_of(month));
    return true;
}

// ---- 134

CodeDateSelection::CodeDateSelection(const platform::Profile& profile) : SelectionRules(profile) {
    codeText = profile.get_string(LastSelectionSection, "Code1", "");
    code = ledra::StockCode(codeText.c_str());
    // The day does not come from the profile: each new object proposes the newest day in the data.
    date = ledra::Stock::latest_date();
    boxCaption = ProgramTitle;
}

void CodeDateSelection::Attach(common::instrument::DialogControls& controls) {
    SelectionRules::Attach(controls);
    names_ = std::make_unique<common::instrument::StockNameComboBox>(controls, ids::Names1);
}

void CodeDateSelection::OnInitDialog() {
    // DateLabel and DateEdit have the same numbers as MonthLabel1 and Month1 (1006 and 1057), so
    // this text is what marks the field as a date here.
    controls_->set_text(ids::DateLabel, "日付(&D):");
    controls_->set_text(ids::DateEdit, text_of(date));
    // The list is filled for futures only and must be filled before the code is written below,
    // since that write leads to ApplyTypedCode.
    names_->Fill(common::instrument::FuturesBit);
    controls_->set_text(ids::Code1, common::instrument::code_text(codeText));
}

void CodeDateSelection::OnTextChanged(int id) {
    // There are no kind buttons or months here, so the returned entry is not needed.
    if (controls_ && id == ids::Code1) names_->ApplyTypedCode(ids::Code1);
}

void CodeDateSelection::OnSelectionChanged(int id) {
    if (controls_ && id == ids::Names1) names_->ApplyListChoice(ids::Code1);
}

bool CodeDateSelection::OnOK() {
    const std::string typed = controls_->text(ids::Code1);
    if (typed.size() > common::instrument::CodeTextLimit)
        return Refuse(texts::text_too_long(static_cast<int>(common::instrument::CodeTextLimit)), ids::Code1);
    const ledra::Date day(controls_->text(ids::DateEdit).c_str());
    if (!day) return Refuse(BadDate, ids::DateEdit);
    code = ledra::StockCode(typed.c_str());
    // The field takes the rebuilt form of the code, so a later OnInitDialog on this object shows
    // that form.
    codeText = code_text(code);
    date = day;
    profile_.write_string(LastSelectionSection, "Code1", codeText);
    // Only futures can be chosen here, so the shared kind is set to 1 and dialogs 102 and 125 next
    // propose futures for their first code. Month1 keeps its earlier value.
    profile_.write_int(LastSelectionSection, "StockType1", 1);
    return true;
}

// ---- 125

const ContractPairSelection::Side ContractPairSelection::sides_[2] = {
    {ids::Code1, ids::Names1, ids::Spot1, ids::Futures1, ids::MonthLabel1, ids::Month1},
    {ids::Code2, ids::Names2, ids::Spot2, ids::Futures2, ids::MonthLabel2, ids::Month2},
};

// Leaves boxCaption empty, so the refusals of this dialog have no caption, while those of
// ReadInteger still show the program's title. Missing ratios start at 1.
ContractPairSelection::ContractPairSelection(const platform::Profile& profile) : SelectionRules(profile) {
    codeText1 = profile.get_string(LastSelectionSection, "Code1", "");
    codeText2 = profile.get_string(LastSelectionSection, "Code2", "");
    code1 = ledra::StockCode(codeText1.c_str());
    code2 = ledra::StockCode(codeText2.c_str());
    month1 = ledra::Month(profile.get_string(LastSelectionSection, "Month1", "").c_str());
    month2 = ledra::Month(profile.get_string(LastSelectionSection, "Month2", "").c_str());
    kind1 = profile.get_int(LastSelectionSection, "StockType1", 0) == 1 ? 1 : 0;
    kind2 = profile.get_int(LastSelectionSection, "StockType2", 0) == 1 ? 1 : 0;
    ratio1 = profile.get_int(LastSelectionSection, "Ratio1", 1);
    ratio2 = profile.get_int(LastSelectionSection, "Ratio2", 1);
}

void ContractPairSelection::Attach(common::instrument::DialogControls& controls) {
    SelectionRules::Attach(controls);
    for (int i = 0; i < 2; ++i) {
        // Index i means the same side in names_, months_ and sides_, which lets the handlers treat
        // both contracts with one piece of code. Side holds plain ints, so the compiler would not
        // notice two ids in the wrong order in sides_.
        names_[i] = std::make_unique<common::instrument::StockNameComboBox>(controls, sides_[i].names);
        months_[i] = std::make_unique<common::instrument::DeliveryMonthComboBox>(controls, sides_[i].month);
    }
}

void ContractPairSelection::OnInitDialog() {
    // Brings both texts to the rebuilt form, including a text that OnOK left as typed on an
    // earlier run of this object.
    codeText1 = code_text(code1);
    codeText2 = code_text(code2);
    const std::string codes[2] = {codeText1, codeText2};
    const ledra::Month months[2] = {month1, month2};
    const int kinds[2] = {kind1, kind2};
    controls_->set_text(ids::Ratio1, std::to_string(ratio1));
    controls_->set_text(ids::Ratio2, std::to_string(ratio2));
    for (int i = 0; i < 2; ++i) {
        const Side& side = sides_[i];
        controls_->set_checked(side.spot, kinds[i] == 0);
        controls_->set_checked(side.futures, kinds[i] == 1);
        // Sets the month controls either way, enabled for futures and disabled for spot.
        common::instrument::enable_all(*controls_, {side.month, side.monthLabel}, kinds[i] == 1);
        names_[i]->Fill(common::instrument::AllKinds);
        controls_->set_text(side.month, text_of(months[i]));
        // Comes last in each pass: the write raises CodeChanged(i), which relies on this side's
        // buttons and on its filled name list.
        controls_->set_text(side.code, codes[i]);
    }
}

// Does for side i what ContractSelection::CodeChanged does for its single code, with the kind
// again read after the buttons have been updated.
void ContractPairSelection::CodeChanged(int i) {
    const Side& side = sides_[i];
    const int entry = names_[i]->ApplyTypedCode(side.code);
    names_[i]->EnableSpotFuturesButtons(entry, side.spot, side.futures, side.month, side.monthLabel);
    if (!controls_->checked(side.spot)) months_[i]->Fill(side.code, side.spot, side.futures);
}

void ContractPairSelection::OnTextChanged(int id) {
    if (!controls_) return;
    for (int i = 0; i < 2; ++i)
        if (id == sides_[i].code) CodeChanged(i);
}

void ContractPairSelection::OnSelectionChanged(int id) {
    if (!controls_) return;
    for (int i = 0; i < 2; ++i) {
        const Side& side = sides_[i];
        if (id != side.names) continue;
        const int entry = names_[i]->ApplyListChoice(side.code);
        // With a negative entry this side's buttons and month stay unchanged.
        if (entry >= 0) names_[i]->EnableSpotFuturesButtons(entry, side.spot, side.futures, side.month, side.monthLabel);
    }
}

void ContractPairSelection::OnClicked(int id) {
    if (!controls_) return;
    // The four button ids differ, so a click changes the month controls of one side at most.
    for (const Side& side : sides_) {
        if (id == side.spot) common::instrument::enable_all(*controls_, {side.month, side.monthLabel}, false);
        if (id == side.futures) common::instrument::enable_all(*controls_, {side.month, side.monthLabel}, true);
    }
}

bool ContractPairSelection::OnOK() {
    int r1 = 0, r2 = 0;
    // The || stops at the first refused ratio, so the user gets one message and the focus stays on
    // that edit. Any int passes here; zero is refused further down.
    if (!ReadInteger(ids::Ratio1, INT_MIN, INT_MAX, r1) || !ReadInteger(ids::Ratio2, INT_MIN, INT_MAX, r2)) return false;
    const std::string t1 = controls_->text(ids::Code1), t2 = controls_->text(ids::Code2);
    const ledra::StockCode c1(t1.c_str()), c2(t2.c_str());
    const int k1 = controls_->checked(ids::Futures1) ? 1 : 0, k2 = controls_->checked(ids::Futures2) ? 1 : 0;
    // A spot side gets the default month, whatever its month edit still shows. The comparison
    // below depends on this.
    const ledra::Month m1 = k1 ? ledra::Month(controls_->text(ids::Month1).c_str()) : ledra::Month();
    const ledra::Month m2 = k2 ? ledra::Month(controls_->text(ids::Month2).c_str()) : ledra::Month();
    // Compares whole contracts, not just codes. The same code with two different months passes, as
    // does spot against a valid futures month; spot twice with one code has two default months and
    // is refused.
    if (c1 == c2 && m1 == m2) return Refuse("同一の銘柄、限月が指定されています。", ids::Code1);
    if (k1 && !m1) return Refuse(BadMonth, ids::Month1);
    if (k2 && !m2) return Refuse(BadMonth, ids::Month2);
    // The focus goes to the first ratio that is zero: with 0 and 0 to Ratio1, with 3 and 0 to
    // Ratio2. Negative ratios are accepted.
    if (r1 == 0 || r2 == 0) return Refuse(ZeroRatio, r1 == 0 ? ids::Ratio1 : ids::Ratio2);
    codeText1 = t1;
    codeText2 = t2;
    code1 = c1;
    code2 = c2;
    kind1 = k1;
    kind2 = k2;
    month1 = m1;
    month2 = m2;
    ratio1 = r1;
    ratio2 = r2;
    // The profile gets the rebuilt codes, although codeText1 and codeText2 keep the typed text
    // until the next OnInitDialog.
    profile_.write_string(LastSelectionSection, "Code1", code_text(code1));
    profile_.write_string(LastSelectionSection, "Code2", code_text(code2));
    profile_.write_int(LastSelectionSection, "StockType1", kind1);
    profile_.write_int(LastSelectionSection, "StockType2", kind2);
    profile_.write_int(LastSelectionSection, "Ratio1", ratio1);
    profile_.write_int(LastSelectionSection, "Ratio2", ratio2);
    profile_.write_string(LastSelectionSection, "Month1", text_of(month1));
    profile_.write_string(LastSelectionSection, "Month2", text_of(month2));
    return true;
}

// ---- 108

TwoCommoditySelection::TwoCommoditySelection(const platform::Profile& profile) : SelectionRules(profile) {
    ratio1 = profile.get_int(LastSelectionSection, "Ratio1", 1);
    ratio2 = profile.get_int(LastSelectionSection, "Ratio2", 1);
    codeText1 = profile.get_string(LastSelectionSection, "Code1", "");
    codeText2 = profile.get_string(LastSelectionSection, "Code2", "");
    code1 = ledra::StockCode(codeText1.c_str());
    code2 = ledra::StockCode(codeText2.c_str());
    // As in 134 the day starts at the newest one and is not saved by OnOK.
    date = ledra::Stock::latest_date();
}

void TwoCommoditySelection::Attach(common::instrument::DialogControls& controls) {
    SelectionRules::Attach(controls);
    names_[0] = std::make_unique<common::instrument::StockNameComboBox>(controls, ids::Names1);
    names_[1] = std::make_unique<common::instrument::StockNameComboBox>(controls, ids::Names2);
}

void TwoCommoditySelection::OnInitDialog() {
    controls_->set_text(ids::DateEdit, text_of(date));
    controls_->set_text(ids::Ratio1, std::to_string(ratio1));
    controls_->set_text(ids::Ratio2, std::to_string(ratio2));
    // Both lists must be filled before the codes are written, because each write leads to
    // ApplyTypedCode on its list.
    names_[0]->Fill(common::instrument::FuturesBit);
    names_[1]->Fill(common::instrument::FuturesBit);
    controls_->set_text(ids::Code1, code_text(code1));
    controls_->set_text(ids::Code2, code_text(code2));
}

void TwoCommoditySelection::OnTextChanged(int id) {
    if (!controls_) return;
    // Each code edit drives only its own list, so typing one code leaves the other name alone.
    if (id == ids::Code1) names_[0]->ApplyTypedCode(ids::Code1);
    if (id == ids::Code2) names_[1]->ApplyTypedCode(ids::Code2);
}

void TwoCommoditySelection::OnSelectionChanged(int id) {
    if (!controls_) return;
    if (id == ids::Names1) names_[0]->ApplyListChoice(ids::Code1);
    if (id == ids::Names2) names_[1]->ApplyListChoice(ids::Code2);
}

bool TwoCommoditySelection::OnOK() {
    const std::string t1 = controls_->text(ids::Code1), t2 = controls_->text(ids::Code2);
    const int limit = static_cast<int>(common::instrument::CodeTextLimit);
    // The lengths are checked first, so an overlong code is reported before any fault in the
    // ratios, the day or the codes themselves.
    if (t1.size() > common::instrument::CodeTextLimit) return Refuse(texts::text_too_long(limit), ids::Code1);
    if (t2.size() > common::instrument::CodeTextLimit) return Refuse(texts::text_too_long(limit), ids::Code2);
    int r1 = 0, r2 = 0;
    if (!ReadInteger(ids::Ratio1, INT_MIN, INT_MAX, r1) || !ReadInteger(ids::Ratio2, INT_MIN, INT_MAX, r2)) return false;
    const ledra::StockCode c1(t1.c_str()), c2(t2.c_str());
    const ledra::Date day(controls_->text(ids::DateEdit).c_str());
    // Only the codes are compared, as this dialog has no months. The focus goes to the second
    // code, while 125 moves it to the first.
    if (c1 == c2) return Refuse("同一の銘柄が指定されています。", ids::Code2);
    if (!day) return Refuse(BadDate, ids::DateEdit);
    if (r1 == 0 || r2 == 0) return Refuse(ZeroRatio, r1 == 0 ? ids::Ratio1 : ids::Ratio2);
    code1 = c1;
    code2 = c2;
    codeText1 = code_text(c1);
    codeText2 = code_text(c2);
    date = day;
    ratio1 = r1;
    ratio2 = r2;
    // The kinds and months in the profile stay as they were; only the codes and ratios are shared
    // with the other dialogs from here.
    profile_.write_string(LastSelectionSection, "Code1", codeText1);
    profile_.write_string(LastSelectionSection, "Code2", codeText2);
    profile_.write_int(LastSelectionSection, "Ratio1", ratio1);
    profile_.write_int(LastSelectionSection, "Ratio2", ratio2);
    return true;
}

// ---- 128

PeriodSelection::PeriodSelection(const platform::Profile& profile) : SelectionRules(profile) {
    // Starts as a one-day period on the newest day. This dialog neither reads nor writes the
    // profile, so an accepted period lasts only as long as the object.
    first = last = ledra::Stock::latest_date();
}

void PeriodSelection::OnInitDialog() {
    controls_->set_text(ids::FirstDate, text_of(first));
    controls_->set_text(ids::LastDate, text_of(last));
    // The caller must set prompt before this runs, as the constructor leaves it empty.
    controls_->set_text(ids::Prompt, prompt);
}

bool PeriodSelection::OnOK() {
    const ledra::Date a(controls_->text(ids::FirstDate).c_str()), b(controls_->text(ids::LastDate).c_str());
    if (!a) return Refuse("開始日の指定が誤っています。", ids::FirstDate);
    if (!b) return Refuse("終了日の指定が誤っています。", ids::LastDate);
    // Reached only with two valid days, so the comparison is meaningful. Equal days pass and give
    // a one-day period.
    if (b < a) return Refuse("開始日は終了日より前でなければなりません。", ids::FirstDate);
    first = a;
    last = b;
    return true;
}

// ---- 119

TradeRatioSelection::TradeRatioSelection(const platform::Profile& profile) : SelectionRules(profile) {
    ratio1 = profile.get_int(LastSelectionSection, "Ratio1", 1);
    ratio2 = profile.get_int(LastSelectionSection, "Ratio2", 1);
}

void TradeRatioSelection::OnInitDialog() {
    // The names come from the caller, which has to set name1 and name2 before the dialog is
    // initialised.
    controls_->set_text(ids::RatioName1, name1);
    controls_->set_text(ids::RatioName2, name2);
    controls_->set_text(ids::TradeRatio1, std::to_string(ratio1));
    controls_->set_text(ids::TradeRatio2, std::to_string(ratio2));
}

bool TradeRatioSelection::OnOK() {
    int r1 = 0, r2 = 0;
    // Both ends of the range count: 100000 and -100000 pass, 100001 is refused with a message that
    // gives the bounds. If the second ratio fails, the first has been read into r1 only, so
    // neither field changes.
    if (!ReadInteger(ids::TradeRatio1, -Limit, Limit, r1) || !ReadInteger(ids::TradeRatio2, -Limit, Limit, r2))
        return false;
    ratio1 = r1;
    ratio2 = r2;
    // These are the keys that 125 and 108 read, so the ratios set here become their defaults.
    profile_.write_int(LastSelectionSection, "Ratio1", ratio1);
    profile_.write_int(LastSelectionSection, "Ratio2", ratio2);
    return true;
}

} // namespace corspr
