/*
 * Moves a deal between its values and the dialog's controls, proposes a price while the deal takes
 * shape, and checks the whole on OK. PutValues writes the controls and TakeValues reads them back.
 * A new code or kind, a choice of delivery or strike, and leaving the date all end in
 * ProposePrice, which takes the values, looks up a price and puts them back. Three flags steer
 * this: writing_ mutes events from the dialog's own writes, initialising_ holds proposals back
 * during set-up, and priceEdited_ stops them for good.
 */
#include "deal_dialog.h"

#include "deal_record.h"
#include "ledger_dates.h"
#include "ledger_market.h"
#include "ledger_messages.h"
#include "ledger_profile.h"
#include "lqp_format.h"

#include "common/instrument/code_text.h"
#include "common/instrument/instrument_table.h"
#include "common/selection/number_text.h"

#include <platform/message_box.h>
#include <platform/ui/framework_texts.h>

#include <algorithm>
#include <optional>

namespace tallybook {

using namespace deal_ids;
namespace texts = platform::ui::framework_texts;

namespace {

// The position in this array is the kind number kept in the values: PutValues checks the radio at
// that index and TakeValues stores the index found, so reordering would change what a stored kind
// means.
constexpr int kKindRadios[] = {Spot, Futures, Kind2, Kind3, Call, Put};

const common::instrument::KindRadios kRadios{Spot, Futures, Kind2, Kind2, Call, Put};
const common::instrument::ContractControls kContract{Delivery, DeliveryLabel, Strike, StrikeLabel};

bool HasDelivery(int kind) {
    return kind == FuturesKind || kind == CallKind || kind == PutKind;
}

// The sign tells the option side: a strike of 38000 becomes -38000 for a call and 38000 for a put.
// Other kinds give 0, so strike text left over in the control does no harm.
float StrikeOf(const DealDialogValues& values) {
    const float number = ReadDecimal(values.strikeText);
    return values.kind == CallKind ? -number : values.kind == PutKind ? number : 0;
}

// The size is tested before the cast, because converting a double beyond the range of float is
// undefined.
std::optional<float> FloatOf(const std::string& text) {
    std::optional<double> number = common::selection::parse_number(text);
    if (!number || !common::selection::fits_single(*number)) return std::nullopt;
    return static_cast<float>(*number);
}

void ShowFrameworkMessage(const std::string& text) {
    platform::message_box(text, kApplicationTitle, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace

std::string EditNumberText(float value) {
    // From six digits, as "%g" shows a number: "40000", not "4e+04".
    return ShortestFloatText(value, 6);
}

// Gives 0 when the date cannot be read or the instrument is not found. OnOK refuses a price below
// 1, so that 0 cannot be accepted as a real price.
float ProposedPrice(const DealDialogValues& values) {
    const ledra::Date date(values.dateText.c_str());
    if (!date) return 0;
    const ledra::Date delivery = HasDelivery(values.kind) ? DeliveryOf(values.deliveryText) : ledra::Date();
    const ledra::StockProperty instrument = InstrumentOf(values.code, delivery, StrikeOf(values), false);
    if (!InstrumentExists(instrument)) return 0;
    return OpenPriceOn(instrument, date);
}

DealDialog::DealDialog(common::instrument::DialogControls& controls, DealDialogValues& values,
                       platform::Profile profile)
    : controls_(controls), values_(values), profile_(std::move(profile)), names_(controls, NameList),
      deliveries_(controls, Delivery), strikes_(controls, Strike) {}

// Holds writing_ throughout, so the change events of these writes are not taken for the user's.
// The flag is plainly cleared at the end, not restored: a caller that had set it must set it
// again.
void DealDialog::PutValues() {
    writing_ = true;
    // Keeps values and control in step: a kind without delivery shows an empty field.
    if (!HasDelivery(values_.kind)) values_.deliveryText.clear();
    Write(Code, values_.code);
    Write(Delivery, values_.deliveryText);
    Write(Strike, values_.strikeText);
    for (int kind = 0; kind < 6; ++kind)
        controls_.set_checked(kKindRadios[kind], kind == values_.kind);
    // Whatever is not a sale shows as a purchase, and whatever is not a rate as a fixed fee, so
    // one radio of each pair is checked.
    controls_.set_checked(Sell, values_.side == SellSide);
    controls_.set_checked(Buy, values_.side != SellSide);
    controls_.set_checked(RateRadio, values_.feeKind == FeeRate);
    controls_.set_checked(FixedRadio, values_.feeKind != FeeRate);
    Write(Remark, values_.remark);
    Write(Date, values_.dateText);
    Write(Price, EditNumberText(values_.price));
    Write(Multiplier, std::to_string(values_.multiplier));
    Write(Fee, EditNumberText(values_.fee));
    Write(Quantity, EditNumberText(values_.quantity));
    writing_ = false;
}

// Skips text that already matches, so a proposal, which passes all the fields through here, leaves
// the unchanged ones undisturbed. It does not set writing_ itself; callers do.
void DealDialog::Write(int id, const std::string& text) {
    if (controls_.text(id) != text) controls_.set_text(id, text);
}

// All four numbers are parsed before the first value is stored, so a failure leaves values_ as it
// was. With report false it fails silently, for proposals made while a field is half typed; with
// true it shows the message and moves the focus.
bool DealDialog::TakeValues(bool report) {
    auto fail = [&](const std::string& text, int focus) {
        if (report) {
            ShowFrameworkMessage(text);
            controls_.focus(focus);
        }
        return false;
    };
    std::optional<float> price = FloatOf(controls_.text(Price));
    if (!price) return fail(texts::NotANumber, Price);
    std::optional<int> multiplier = common::selection::parse_integer(controls_.text(Multiplier));
    if (!multiplier) return fail(texts::NotAnInteger, Multiplier);
    std::optional<float> fee = FloatOf(controls_.text(Fee));
    if (!fee) return fail(texts::NotANumber, Fee);
    // This range holds for both fee kinds; the narrower one for a rate is left to OnOK.
    if (*fee < 0 || *fee > kLargestFee) return fail(texts::number_out_of_range(0, kLargestFee), Fee);
    std::optional<float> quantity = FloatOf(controls_.text(Quantity));
    if (!quantity) return fail(texts::NotANumber, Quantity);

    values_.code = common::instrument::code_text(controls_.text(Code));
    // When no radio is checked the former kind stays, and likewise the side and fee kind below.
    // The kind must be read before the delivery, which depends on it.
    for (int kind = 0; kind < 6; ++kind)
        if (controls_.checked(kKindRadios[kind])) values_.kind = kind;
    values_.deliveryText = HasDelivery(values_.kind) ? controls_.text(Delivery) : std::string();
    values_.strikeText = controls_.text(Strike);
    if (controls_.checked(Sell)) values_.side = SellSide;
    if (controls_.checked(Buy)) values_.side = BuySide;
    if (controls_.checked(RateRadio)) values_.feeKind = FeeRate;
    if (controls_.checked(FixedRadio)) values_.feeKind = FeeFixed;
    values_.remark = WithoutLineBreaks(controls_.text(Remark));
    values_.dateText = controls_.text(Date);
    values_.price = *price;
    // A negative multiplier is below 1, which OK refuses in its own words.
    values_.multiplier = static_cast<std::uint32_t>(std::max(0, *multiplier));
    values_.fee = *fee;
    values_.quantity = *quantity;
    return true;
}

// The controls are filled first, because the handlers called below read them. Those handlers also
// end in ProposePrice, which initialising_ turns into a no-op until set-up is complete.
void DealDialog::OnInitDialog() {
    PutValues();
    initialising_ = true;
    names_.Fill(common::instrument::AllKinds);
    // Runs the click handler for the stored kind, so the enabled fields and the lists match it
    // just as after a real click.
    switch (values_.kind) {
    case SpotKind:
        OnKindClicked(Spot);
        break;
    case FuturesKind:
        OnKindClicked(Futures);
        break;
    case CallKind:
        OnKindClicked(Call);
        break;
    case PutKind:
        OnKindClicked(Put);
        break;
    default:
        break;
    }
    OnCodeChanged();
    ShowFeeUnit();
    // Modifying or closing a deal keeps its side and instrument, so the opposite side and the
    // instrument fields are locked. This has to follow OnKindClicked, which would enable delivery
    // and strike again.
    if (values_.mode == ModifyDealMode || values_.mode == CloseDealMode) {
        const bool sell = values_.side == SellSide;
        controls_.set_checked(Sell, sell);
        controls_.set_checked(Buy, !sell);
        controls_.enable(sell ? Buy : Sell, false);
        common::instrument::enable_all(controls_, {Code, NameList, Spot, Futures, Call, Put, Delivery, Strike}, false);
    }
    // A correction never proposes a price.
    if (values_.mode == ModifyDealMode) priceEdited_ = true;
    initialising_ = false;
    // The close mode opens with the latest close: only a later change proposes.
    if (values_.mode != CloseDealMode) ProposePrice();
}

void DealDialog::OnCodeChanged() {
    names_.ApplyTypedCode(Code, kRadios, kContract);
    deliveries_.Fill(Code, Spot, Futures, false);
    strikes_.Fill(Code, Spot, Futures);
    ProposePrice();
}

// Spot uses neither delivery nor strike, futures only the delivery, options both. Disabling leaves
// the old text in place; TakeValues and StrikeOf disregard it by kind.
void DealDialog::OnKindClicked(int id) {
    using common::instrument::enable_all;
    if (id == Spot) {
        enable_all(controls_, {Delivery, DeliveryLabel, Strike, StrikeLabel}, false);
    } else if (id == Futures) {
        enable_all(controls_, {Delivery, DeliveryLabel}, true);
        deliveries_.Fill(Code, Spot, Futures, false);
        enable_all(controls_, {Strike, StrikeLabel}, false);
    } else {
        enable_all(controls_, {Delivery, DeliveryLabel, Strike, StrikeLabel}, true);
        deliveries_.Fill(Code, Spot, Futures, true);
        strikes_.Fill(Code, Spot, Futures);
    }
    ProposePrice();
}

void DealDialog::ShowFeeUnit() {
    writing_ = true;
    controls_.set_text(FeeUnit, controls_.checked(RateRadio) ? "%" : "円");
    writing_ = false;
}

// The first edit of the price by the user sets priceEdited_ for the rest of the dialog, so a later
// change of code or date does not overwrite it.
void DealDialog::OnTextChanged(int id) {
    if (writing_) return;
    if (id == Code) OnCodeChanged();
    if (id == Price) priceEdited_ = true;
}

void DealDialog::OnSelectionChanged(int id) {
    if (writing_) return;
    if (id == NameList) {
        names_.ApplyListChoice(Code, kRadios, kContract);
        deliveries_.Fill(Code, Spot, Futures, false);
        strikes_.Fill(Code, Spot, Futures);
        ProposePrice();
    } else if (id == Delivery || id == Strike) {
        // TakeValues reads the control's text and not its selection, so the chosen item is written
        // there before a price is proposed. A negative position means nothing is selected.
        const int position = controls_.selection(id);
        if (position >= 0) {
            writing_ = true;
            controls_.set_text(id, controls_.item_text(id, position));
            writing_ = false;
        }
        ProposePrice();
    }
}

void DealDialog::OnClicked(int id) {
    if (writing_) return;
    if (id == Spot || id == Futures || id == Call || id == Put) OnKindClicked(id);
    if (id == RateRadio || id == FixedRadio) ShowFeeUnit();
}

// The date proposes on leaving the field rather than on each keystroke, so a half-typed date is
// not looked up.
void DealDialog::OnDateLostFocus() {
    ProposePrice();
}

// Stops quietly when a number field cannot be read. Otherwise the price found, or 0, goes into the
// values and everything is written back; PutValues mutes the events, so the proposal does not
// count as an edit by the user.
void DealDialog::ProposePrice() {
    if (initialising_ || priceEdited_) return;
    if (!TakeValues(false)) return;
    values_.price = ProposedPrice(values_);
    PutValues();
}

bool DealDialog::Refuse(int message, int focus) {
    ShowLedgerMessage(message);
    controls_.focus(focus);
    return false;
}

// Checks one rule at a time and stops at the first refusal, with the focus on the field concerned.
// By then TakeValues has already stored the entries, so values_ can hold refused data and the
// caller must go by the result.
bool DealDialog::OnOK() {
    if (!TakeValues(true)) return false;
    const bool contract = HasDelivery(values_.kind);
    const ledra::Month month(values_.deliveryText.c_str());
    if (contract && !month) return Refuse(MsgDeliveryRequired, Delivery);
    const ledra::StockProperty instrument =
        InstrumentOf(values_.code, contract ? month.date() : ledra::Date(), StrikeOf(values_), false);
    if (!InstrumentExists(instrument)) return Refuse(MsgInstrumentNotFound, Code);
    // Every value must fit its columns in the ledger file.
    if (!FitsGeneralField(StrikeOf(values_), kStrikeColumns)) return Refuse(MsgInstrumentNotFound, Strike);
    if (values_.dateText.empty()) return Refuse(MsgDateRequired, Date);
    const ledra::Date date(values_.dateText.c_str());
    // Years outside 1950-2049 would come back from the file as other years.
    if (!SurvivesTheFile(date)) return Refuse(MsgDateForm, Date);
    // The date is rewritten in the standard form, in the values and on screen, so the second
    // TakeValues below reads that form back.
    values_.dateText = DateText(date);
    writing_ = true;
    Write(Date, values_.dateText);
    writing_ = false;
    if (values_.price < 1 || !FitsGeneralField(values_.price, kPriceColumns)) return Refuse(MsgPriceAtLeastOne, Price);
    if (values_.multiplier < 1 || values_.multiplier > kLargestMultiplier)
        return Refuse(MsgMultiplierAtLeastOne, Multiplier);
    if (values_.feeKind == FeeFixed && (values_.fee < 0 || !FitsFeeField(values_.fee)))
        return Refuse(MsgFixedFeeNotNegative, Fee);
    // Both ends are allowed: a rate of 100 passes and 100.5 is refused.
    if (values_.feeKind == FeeRate && (values_.fee < 0 || values_.fee > 100)) return Refuse(MsgFeeRateRange, Fee);
    // 0.001, not 1, whatever the message says: fractions of a unit are traded.
    if (values_.quantity < 0.001f || !FitsGeneralField(values_.quantity, kQuantityColumns))
        return Refuse(MsgQuantityAtLeastOne, Quantity);
    // The ledger file refuses an amount a profit cannot be reckoned from.
    if (!AmountFits(values_.price, values_.quantity, values_.multiplier)) return Refuse(MsgPriceAtLeastOne, Price);
    // Reached only after every check has passed, so refused entries are not remembered.
    RememberDealDialog(profile_, values_);
    return TakeValues(true);
}

} // namespace tallybook
