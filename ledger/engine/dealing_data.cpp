/*
 * Turns a deal's two sides into profit, table cells and dialog values, and takes dialog values
 * back. A deal comes in through Parse or CreateFromDialog, and both fill an open deal's closing
 * side with an estimate. The profit and the cells can then read both sides alike, and only the
 * closed flag tells an estimate from a real trade. Amounts are multiplied as doubles, cut to whole
 * 64-bit numbers and combined with saturation.
 */
#include "dealing_data.h"

#include "ledger_dates.h"
#include "ledger_market.h"
#include "lqp_format.h"

#include <cmath>
#include <limits>

namespace tallybook {

namespace {

// Truncated toward zero; values beyond 64 bits (only from a damaged file) saturate, NaN is 0.
std::int64_t Truncated(double value) {
    // NaN has to go first: it fails both range tests below, and casting it to an integer is
    // undefined.
    if (std::isnan(value)) return 0;
    // The literal has no exact double and rounds up to 2^63, one above the largest result. The
    // test therefore uses >=, so that 2^63 itself does not reach the cast.
    constexpr double limit = 9223372036854775807.0; // 2^63
    if (value >= limit) return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Truncates once, after the whole product: price 1234.5, quantity 3 and multiplier 100 give
// 370350.
std::int64_t Amount(const DealSide& side, std::uint32_t multiplier) {
    const double units = static_cast<float>(multiplier);
    return Truncated(static_cast<double>(side.price) * static_cast<double>(side.quantity) * units);
}

// A strike as "%g" writes it, with more digits only where six would not read back.
std::string StrikeText(float strike) {
    // The sign only tells a call from a put, so it is dropped here; GetDisplayName shows it as a
    // letter instead.
    return ShortestFloatText(std::fabs(strike), 6);
}

} // namespace

std::int64_t AddProfits(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SubtractProfits(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    // A difference overflows only when the signs differ: taking away a negative b runs off the
    // top, a positive one off the bottom.
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The fee falls on both sides, also on an open deal whose closing side is estimated. With a sell
// amount of 100000 and a buy amount of 90000, a rate of 0.5 charges 500 + 450 = 950 and leaves
// 9050; a fixed fee of 300 charges 600 and leaves 9400. Adding 0.5 before the cut rounds the fees
// to the nearest yen.
std::int64_t CDealingData::CalcProfit() const {
    const std::int64_t sell = Amount(sides[SellSide], multiplier);
    const std::int64_t buy = Amount(sides[BuySide], multiplier);
    const double rate = static_cast<double>(fee) / 100;
    const double fees = fixedFee ? 2 * static_cast<double>(fee)
                                 : rate * static_cast<double>(sell) + rate * static_cast<double>(buy);
    // Saturating, so that a damaged file's amounts cannot overflow.
    const std::int64_t charged = Truncated(fees + 0.5);
    return SubtractProfits(SubtractProfits(sell, buy), charged);
}

float CDealingData::GetCurrentPrice(ledra::Date& date) const {
    return CurrentClose(InstrumentOf(code, delivery, strike, true), date);
}

std::string CDealingData::GetDisplayName() const {
    std::optional<std::string> name = InstrumentName(InstrumentOf(code, delivery, strike, false));
    if (!name) return "[" + code + "]No Data";
    std::string text = *name;
    if (delivery) {
        text += ' ';
        // A nonzero strike marks an option, which shows its full delivery date; anything else with
        // a delivery shows only the month.
        text += strike != 0 ? DateText(delivery) : MonthText(delivery);
    }
    if (strike != 0) {
        text += ' ';
        text += StrikeText(strike);
        // A strike of -17500 ends the name with "17500C", one of 17500 with "17500P".
        text += strike < 0 ? 'C' : 'P';
    }
    return text;
}

std::string CDealingData::Format() const {
    return FormatLqpLine(*this);
}

void CDealingData::Parse(std::string_view line) {
    // Only the DealRecord part is replaced; sequence, newMark and deletedMark keep their values.
    static_cast<DealRecord&>(*this) = ParseLqpLine(line);
    if (!closed) EstimateClosingSide();
}

// Needs code, delivery, strike and opening side in place, since they select the price and the
// side. The date goes in as the newest trading day and comes back as the day of the close found.
// The quantity is left alone.
void CDealingData::EstimateClosingSide() {
    DealSide& estimate = sides[ClosingSide()];
    estimate.date = NewestTradingDay();
    estimate.price = GetCurrentPrice(estimate.date);
}

ledra::Date CDealingData::GetClosingDate() const {
    // An estimated date is held back, so the filter does not take an open deal for one closed
    // within its period.
    return closed ? sides[ClosingSide()].date : ledra::Date();
}

std::int64_t CDealingData::GetProfitCell(platform::ui::Colorref& colour) const {
    std::int64_t profit = CalcProfit();
    // The colour is written only for a loss, so the caller sets its normal colour before the call;
    // the side cells below work the same way.
    if (profit < 0) colour = kLossColour;
    return profit;
}

ledra::Date CDealingData::GetSideDateCell(int side, platform::ui::Colorref& colour) const {
    if (IsEstimate(side)) colour = kEstimateColour;
    return sides[side == SellSide ? SellSide : BuySide].date;
}

float CDealingData::GetSidePriceCell(int side, platform::ui::Colorref& colour) const {
    if (IsEstimate(side)) colour = kEstimateColour;
    return sides[side == SellSide ? SellSide : BuySide].price;
}

float CDealingData::GetSideQuantityCell(int side, platform::ui::Colorref& colour) const {
    if (IsEstimate(side)) colour = kEstimateColour;
    return sides[side == SellSide ? SellSide : BuySide].quantity;
}

void CDealingData::TakeCommonValues(const DealDialogValues& dialog) {
    // Only options have a strike: a strike left in the disabled list of another kind names no
    // instrument the dialog checked.
    const float number = ReadDecimal(dialog.strikeText);
    // The sign carries the option type: 17500 typed for a call is stored as -17500, for a put as
    // 17500.
    strike = dialog.kind == CallKind ? -number : dialog.kind == PutKind ? number : 0;
    kind = dialog.kind;
    // A deal is one line of the ledger file, so a line break in the remark would split it.
    remark = WithoutLineBreaks(dialog.remark);
    fixedFee = dialog.feeKind != FeeRate ? 1 : 0;
    multiplier = dialog.multiplier;
    fee = dialog.fee;
}

void CDealingData::CreateFromDialog(const DealDialogValues& dialog) {
    sequence = 0;
    newMark = 1;
    deletedMark = 0;
    closed = 0;
    code = dialog.code;
    delivery = DeliveryOf(dialog.deliveryText);
    TakeCommonValues(dialog);
    openingSide = dialog.side != SellSide ? BuySide : SellSide;
    DealSide& entered = sides[OpeningSide()];
    entered = {ledra::Date(dialog.dateText.c_str()), dialog.price, dialog.quantity};
    sides[ClosingSide()].quantity = dialog.quantity;
    EstimateClosingSide();
}

// Code, opening side and the closed flag stay as they were, so this call alone does not mark a
// deal as closed.
void CDealingData::UpdateFromDialog(const DealDialogValues& dialog) {
    delivery = ledra::Date(dialog.deliveryText.c_str());
    TakeCommonValues(dialog);
    const int side = dialog.side == SellSide ? SellSide : BuySide;
    sides[side] = {ledra::Date(dialog.dateText.c_str()), dialog.price, dialog.quantity};
    sides[side == SellSide ? BuySide : SellSide].quantity = dialog.quantity;
}

void CDealingData::FillDialog(int mode, int side, DealDialogValues& dialog) const {
    dialog.code = code;
    dialog.deliveryText = delivery ? DateText(delivery) : std::string();
    // The text has no sign; TakeCommonValues restores it from the kind.
    dialog.strikeText = kind == CallKind || kind == PutKind ? StrikeText(strike) : std::string();
    dialog.kind = kind;
    dialog.remark = remark;
    dialog.fee = fee;
    dialog.feeKind = fixedFee ? FeeFixed : FeeRate;
    dialog.multiplier = multiplier;
    dialog.mode = mode;
    side = side == SellSide ? SellSide : BuySide;
    if (mode == CloseDealMode) {
        dialog.title = kCloseDealTitle;
        ledra::Date newest = NewestTradingDay();
        dialog.price = GetCurrentPrice(newest);
        dialog.quantity = sides[side].quantity;
        // A close is entered on the opposite side: a deal opened by buying 3 opens the dialog on
        // the sell side with quantity 3.
        dialog.side = side == SellSide ? BuySide : SellSide;
    } else {
        dialog.title = kModifyDealTitle;
        dialog.dateText = DateText(sides[side].date);
        dialog.price = sides[side].price;
        dialog.quantity = sides[side].quantity;
        dialog.side = side;
    }
}

} // namespace tallybook
