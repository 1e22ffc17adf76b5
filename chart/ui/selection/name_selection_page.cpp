/*
 * Carries an instrument choice between the stored last selection, the public values and the
 * dialog's controls. The constructor reads the profile, Attach binds the controls, and
 * OnInitDialog shows the values and fills the lists; user events then keep the dependent fields in
 * step. On OK, CheckChoice reads the controls back and applies the rules, and StoreChoice writes
 * the result, so it belongs after a successful check. The variant decides whether the indicator
 * part is shown, checked and stored.
 */
#include "selection/name_selection_page.h"

#include "common/instrument/code_text.h"
#include "common/selection/last_selection.h"
#include "common/selection/number_text.h"
#include "model/indicator_catalog.h"
#include "model/number_text.h"

#include <ledra/futures_set.h>
#include <ledra/stock.h>
#include <platform/ui/framework_texts.h>

#include <cfloat>
#include <cmath>
#include <sstream>

namespace chart::selection {

using common::selection::edit_number_text;
using common::selection::fits_single;
using common::selection::LastSelectionSection;
using common::selection::parse_number;
using common::selection::refuse;
using common::selection::single_precision;
using common::selection::stored_number_text;

using namespace page_ids;
namespace texts = platform::ui::framework_texts;

namespace {

constexpr common::instrument::KindRadios Radios{Spot, Futures, Front, Back, Call, Put};
constexpr common::instrument::ContractControls Contract{Delivery, DeliveryLabel, Strike, StrikeLabel};
// The array index is the kind's number: LoadControls and SaveControls translate between radio and
// kind through it, so the order must match InstrumentKind.
constexpr int RadioIds[6] = {Spot, Futures, Front, Back, Call, Put};
constexpr int Edits[3] = {Edit1, Edit2, Edit3};
constexpr ParameterControls Parameters{{Edit1, Edit2, Edit3}, Caption, {Unit1, Unit2, Unit3}};

template <typename T> std::string text_of(const T& value) {
    std::ostringstream os;
    os << value;
    return os.str();
}

} // namespace

NameSelectionPage::NameSelectionPage(const platform::Profile& profile, int step, PageVariant variant,
                                     chart::IndicatorComboBox::Loader loader, chart::UserIndicatorList& users)
    : profile_(profile), step_(step), variant_(variant),
      indicator_(loader ? std::move(loader) : profile_indicator_loader(profile), users) {
    std::string codeText = profile.get_string(LastSelectionSection, "Code1", "");
    code = ledra::StockCode(codeText.c_str());
    // The market comes from a static of StockCode, so it is read directly after the code is built,
    // before another code could replace it.
    market = ledra::StockCode::last_market;
    delivery = ledra::Date(profile.get_string(LastSelectionSection, "Month1", "").c_str());
    kind = profile.get_int(LastSelectionSection, "StockType1", 0);
    // An unknown stored kind falls back to spot, which keeps the kind usable as an index into
    // RadioIds.
    if (kind < KindSpot || kind > KindPut) kind = KindSpot;
    strike = static_cast<float>(single_precision(profile.get_string(LastSelectionSection, "Strike1", "")));
    // The profile keeps the strike as its edit showed it and the kind separately; the sign is put
    // back here, so 15000 stored with a call becomes -15000.
    if (kind == KindCall) strike = -strike;
    for (int k = 0; k < 3; ++k)
        parameters[k] = single_precision(profile.get_string(LastSelectionSection, "Arg" + std::to_string(k + 1), "0"));
    indicator_.SetIndex(profile.get_int(LastSelectionSection, "Indicator", 0));
    // A spread's leg does not take over the stored indicator and first parameter: it starts with a
    // multiplier of 1 and a fixed indicator.
    if (variant == PageVariant::ForSpread) {
        parameters[0] = 1.0;
        indicator_.SetIndex(46);
    }
}

void NameSelectionPage::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    names_ = std::make_unique<common::instrument::StockNameComboBox>(controls, Names);
    deliveries_ = std::make_unique<common::instrument::DeliveryMonthComboBox>(controls, Delivery);
    strikes_ = std::make_unique<common::instrument::StrikePriceComboBox>(controls, Strike);
    indicatorList_ = std::make_unique<IndicatorListAdapter>(indicator_, controls, Indicator);
}

// The helpers work on the attached controls, so they go before the pointer is cleared. With a null
// pointer the event handlers do nothing and CheckChoice returns false.
void NameSelectionPage::Detach() {
    indicatorList_.reset();
    strikes_.reset();
    deliveries_.reset();
    names_.reset();
    controls_ = nullptr;
}

void NameSelectionPage::LoadControls() {
    // Checked again because the owner can set the public kind after construction.
    if (kind < KindSpot || kind > KindPut) kind = KindSpot;
    codeText_ = common::instrument::code_text(code, market);
    deliveryText_ = kind == KindFutures ? text_of(ledra::Month(delivery)) : text_of(delivery);
    // The edit shows the strike without its sign. A strike of -15000 with kind put turns the kind
    // into call, and 15000 with call into put; other kinds stay. A zero strike leaves the former
    // text in place.
    if (strike != 0) {
        strikeText_ = chart::real_text(std::fabs(strike));
        // The strike's sign decides between call and put.
        if (strike < 0 && kind == KindPut) kind = KindCall;
        if (strike > 0 && kind == KindCall) kind = KindPut;
    }
    // While this is set, change events raised by these writes are ignored; otherwise the code's
    // event would refill the lists while the other controls still hold old values.
    loading_ = true;
    controls_->set_text(Code, common::instrument::code_text(codeText_));
    controls_->set_text(Delivery, deliveryText_);
    for (int i = 0; i < 6; ++i)
        controls_->set_checked(RadioIds[i], i == kind);
    for (int k = 0; k < 3; ++k)
        controls_->set_text(Edits[k], edit_number_text(parameters[k]));
    controls_->set_text(Strike, strikeText_);
    loading_ = false;
}

void NameSelectionPage::OnInitDialog() {
    if (!controls_) return;
    LoadControls();
    // The page's window outlives a run of its sheet: each run fills its lists afresh.
    controls_->clear_items(Names);
    names_->Fill(common::instrument::AllKinds);
    // Called directly, since loading_ held back the code's change event. OnKind must follow:
    // OnCodeEdit fills the delivery list with false as its last argument, and a call or put needs
    // the list filled with true.
    OnCodeEdit();
    OnKind(RadioIds[kind]);
    if (variant_ == PageVariant::WithoutIndicator) {
        common::instrument::show_all(
            *controls_, {IndicatorLabel, Indicator, Edit1, Edit2, Edit3, Caption, Unit1, Unit2, Unit3}, false);
        return;
    }
    // The indicator core lives as long as this page object, across several openings and Detach, so
    // the user indicators are added to it once. SyncItems then appends whatever the control lacks.
    if (!userIndicatorsAdded_) indicator_.AddUserIndicators();
    userIndicatorsAdded_ = true;
    indicatorList_->SyncItems();
    indicator_.Exchange(false);
    indicatorList_->ShowSelection();
    // Opening the page asks for no defaults, so the values LoadControls wrote can stand; defaults
    // are asked for when the user picks another indicator.
    ShowIndicatorParameters(false);
    // The spread's row shows its one parameter, the leg's multiplier; the list stays hidden.
    if (variant_ == PageVariant::ForSpread)
        common::instrument::show_all(*controls_, {IndicatorLabel, Indicator}, false);
    if (secondInstrument) common::instrument::enable_all(*controls_, {IndicatorLabel, Indicator}, false);
}

void NameSelectionPage::ShowIndicatorParameters(bool setDefaults) {
    indicatorList_->ShowParameters(setDefaults, step_, Parameters);
}

void NameSelectionPage::OnCodeEdit() {
    int index = names_->ApplyTypedCode(Code);
    // A code without a table entry gives a negative index and leaves the kind buttons as they
    // were; both lists are refilled either way.
    if (index >= 0) names_->EnableKindButtons(index, Radios, Contract);
    deliveries_->Fill(Code, Spot, Futures, false);
    strikes_->Fill(Code, Spot, Futures);
}

// Enables the fields the kind needs: none for spot, front and back, the delivery for futures,
// delivery and strike for options. A list is refilled only where its field is enabled. The kind
// member itself changes later, in SaveControls.
void NameSelectionPage::OnKind(int radio) {
    switch (radio) {
    case Spot:
    case Front:
    case Back:
        common::instrument::enable_all(*controls_, {Delivery, DeliveryLabel, Strike, StrikeLabel}, false);
        break;
    case Futures:
        common::instrument::enable_all(*controls_, {Delivery, DeliveryLabel}, true);
        common::instrument::enable_all(*controls_, {Strike, StrikeLabel}, false);
        deliveries_->Fill(Code, Spot, Futures, false);
        break;
    case Call:
    case Put:
        common::instrument::enable_all(*controls_, {Delivery, DeliveryLabel, Strike, StrikeLabel}, true);
        deliveries_->Fill(Code, Spot, Futures, true);
        strikes_->Fill(Code, Spot, Futures);
        break;
    default:
        break;
    }
}

void NameSelectionPage::OnTextChanged(int id) {
    if (!loading_ && controls_ && id == Code) OnCodeEdit();
}

void NameSelectionPage::OnSelectionChanged(int id) {
    if (loading_ || !controls_) return;
    if (id == Names) {
        int index = names_->ApplyListChoice(Code);
        if (index >= 0) names_->EnableKindButtons(index, Radios, Contract);
    } else if (id == Indicator) {
        ShowIndicatorParameters(true);
    }
}

void NameSelectionPage::OnClicked(int id) {
    if (!controls_) return;
    if (id == NameSearch) {
        if (!searchName) return;
        // loading_ is not set here, so a change event from this write is handled like typed text.
        // A cancelled search leaves the code alone.
        if (auto picked = searchName()) controls_->set_text(Code, *picked);
        return;
    }
    for (int radio : RadioIds)
        if (radio == id) OnKind(id);
}

// Returns false in every case, so a check can show its message, set the focus and fail in one
// statement.
bool NameSelectionPage::Refuse(const std::string& text, int focus) {
    refuse(text, boxCaption);
    controls_->focus(focus);
    return false;
}

// Works in two phases: everything is read and checked in locals first, and the members change only
// once no text has been refused. A refusal in here therefore leaves the previous choice whole.
bool NameSelectionPage::SaveControls() {
    std::string codeText = controls_->text(Code);
    if (codeText.size() > common::instrument::CodeTextLimit)
        return Refuse(texts::text_too_long(static_cast<int>(common::instrument::CodeTextLimit)), Code);
    std::string deliveryText = controls_->text(Delivery);
    std::string strikeText = controls_->text(Strike);
    // If no radio is checked, the current kind stays.
    int newKind = kind;
    for (int i = 0; i < 6; ++i)
        if (controls_->checked(RadioIds[i])) newKind = i;
    double values[3] = {0, 0, 0};
    if (variant_ != PageVariant::WithoutIndicator) {
        for (int k = 0; k < 3; ++k) {
            if (!controls_->shown(Edits[k])) continue; // a hidden edit reads 0
            auto value = parse_number(controls_->text(Edits[k]));
            if (!value) return Refuse(texts::NotANumber, Edits[k]);
            // Series are built from single-precision parameters.
            if (!fits_single(*value)) return Refuse(texts::number_out_of_range(-FLT_MAX, FLT_MAX), Edits[k]);
            values[k] = *value;
        }
    }
    // The strike is parsed only for calls and puts; an empty edit counts as 0, and for the other
    // kinds its text is not checked.
    std::optional<double> strikeValue = 0.0;
    if ((newKind == KindCall || newKind == KindPut) && !strikeText.empty()) {
        strikeValue = parse_number(strikeText);
        if (!strikeValue) return Refuse(texts::NotANumber, Strike);
        if (!fits_single(*strikeValue)) return Refuse(texts::number_out_of_range(-FLT_MAX, FLT_MAX), Strike);
    }
    if (variant_ != PageVariant::WithoutIndicator) {
        // The list's row must reach the core before Exchange(true) runs on it.
        indicatorList_->TakeSelection();
        indicator_.Exchange(true);
    }

    codeText_ = codeText;
    deliveryText_ = deliveryText;
    strikeText_ = strikeText;
    kind = newKind;
    for (int k = 0; k < 3; ++k)
        parameters[k] = values[k];
    code = ledra::StockCode(codeText.c_str());
    market = ledra::StockCode::last_market;
    switch (kind) {
    case KindCall:
    case KindPut:
        delivery = ledra::Date(deliveryText.c_str());
        // The sign carries the kind: a typed 15000 is kept as -15000 for a call and as 15000 for a
        // put. LoadControls undoes this when it shows the strike.
        strike = static_cast<float>(kind == KindCall ? -*strikeValue : *strikeValue);
        break;
    case KindFutures:
        // The text of a futures delivery is read as a month and then turned into a date, matching
        // the month text LoadControls shows.
        delivery = ledra::Month(deliveryText.c_str()).date();
        strike = 0;
        break;
    default:
        // The remaining kinds have neither delivery nor strike, so values left from an earlier
        // choice are cleared.
        delivery = ledra::Date();
        strike = 0;
        break;
    }
    return true;
}

bool NameSelectionPage::CheckIndicator() {
    const int id = indicator_.GetIndex();
    const char* periodAtLeast0 = "期間は0以上でなければなりません。";
    // An index of -1 alone is no refusal: a user indicator is recognised by its class name, so the
    // choice is missing only when that is empty too.
    if (id == -1 && indicator_.GetUserClassName().empty()) return Refuse("指標を指定してください。", Indicator);
    if (indicator::IsPrice(id) && parameters[0] < 0) return Refuse(periodAtLeast0, Edit1);
    // These two keep the period in their second parameter, hence the second edit gets the focus.
    if ((id == indicator::PeriodHigh || id == indicator::PeriodLow) && parameters[1] < 0)
        return Refuse(periodAtLeast0, Edit2);
    // Both factors must be positive and strictly rising: 0.02 with 0.2 passes, while 0.2 with
    // 0.02, equal factors or a first factor of 0 are refused.
    if (id == indicator::StopAndReverse && !(parameters[0] > 0 && parameters[1] > parameters[0]))
        return Refuse("2つの加速因子は正数で、左側が小さくなければなりません。", Edit1);
    // The strike is compared with 0 and not tested for being positive, because a call's strike is
    // negative here.
    if (indicator::IsOption(id) && ((kind != KindCall && kind != KindPut) || !delivery || strike == 0))
        return Refuse("この指標はオプション用です。", Indicator);
    if (id > indicator::PeriodLow) {
        const IndicatorCatalogEntry* entry = indicator_.GetEntry();
        // Parameter k belongs to captions[k + 1], so parameters[0] is judged by captions[1]. Only
        // parameters whose caption equals the marker must be above 0, and without a catalog entry
        // none is checked.
        for (int k = 0; entry && k < 3; ++k)
            if (entry->captions[k + 1] == StepUnitMarker && !(parameters[k] > 0))
                return Refuse("期間は1以上でなければなりません。", Edit1);
    }
    return true;
}

bool NameSelectionPage::CheckChoice() {
    // The controls are read first because the checks below look at the members. A refusal from
    // those checks comes after the public values have taken the new input.
    if (!controls_ || !SaveControls()) return false;
    if (kind == KindFutures && !delivery) return Refuse("限月の指定が誤っています。", Delivery);
    return variant_ == PageVariant::WithoutIndicator || CheckIndicator();
}

void NameSelectionPage::StoreChoice() {
    const bool withIndicator = variant_ != PageVariant::WithoutIndicator;
    // The texts saved here are those SaveControls took from the edits. The strike goes out without
    // the call's added sign, which the constructor restores from the stored kind.
    profile_.write_string(LastSelectionSection, "Code1", codeText_);
    profile_.write_int(LastSelectionSection, "StockType1", kind);
    profile_.write_string(LastSelectionSection, "Month1", text_of(delivery));
    profile_.write_string(LastSelectionSection, "Strike1", strikeText_);
    // A page without indicator leaves the stored indicator and parameters untouched, so the next
    // page that has one still finds them.
    if (withIndicator) {
        profile_.write_int(LastSelectionSection, "Indicator", indicator_.GetIndex());
        for (int k = 0; k < 3; ++k)
            profile_.write_string(LastSelectionSection, "Arg" + std::to_string(k + 1),
                                  stored_number_text(parameters[k]));
    }
}

bool NameSelectionPage::IsStockAvailable() const {
    ledra::StockProperty property;
    property.code = code;
    property.market = market;
    property.delivery = delivery;
    property.strike = strike;
    // Front and back are looked up through a futures set, where any result from 0 up means found;
    // the other kinds ask for the single stock with the same properties.
    if (kind == KindFront || kind == KindBack) {
        auto set = std::make_unique<ledra::FuturesSet>();
        return set->select_futures(property, 0, ledra::Stock::Days) >= 0;
    }
    auto stock = std::make_unique<ledra::Stock>();
    return static_cast<bool>(stock->select(property));
}

} // namespace chart::selection
