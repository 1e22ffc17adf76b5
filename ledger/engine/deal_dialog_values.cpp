/*
 * Keeps the deal dialog's last accepted entry in the kLastSelection section of the profile and
 * starts a new dialog from it. The reader and the writer share key names and value forms, so a key
 * changed in one must change in the other. Title, price, quantity, strike and remark are not
 * stored and begin at their struct defaults.
 */
#include "deal_dialog_values.h"

#include "ledger_dates.h"
#include "ledger_market.h"
#include "ledger_profile.h"
#include "lqp_format.h"

namespace tallybook {

DealDialogValues DealDialogDefaults(const platform::Profile& profile) {
    DealDialogValues values;
    values.code = profile.get_string(kLastSelection, "PCode");
    values.deliveryText = profile.get_string(kLastSelection, "PMonth");
    values.kind = profile.get_int(kLastSelection, "PStockType", 0);
    values.side = profile.get_int(kLastSelection, "PSellBuy", 0);
    values.feeKind = profile.get_int(kLastSelection, "PChargeType", 0);
    values.multiplier = static_cast<std::uint32_t>(profile.get_int(kLastSelection, "PUnit", 0));
    values.fee = ReadDecimal(profile.get_string(kLastSelection, "PCharge"));
    // A new entry begins on the newest trading day, whatever day the last accepted deal had.
    values.dateText = DateText(NewestTradingDay());
    return values;
}

void RememberDealDialog(const platform::Profile& profile, const DealDialogValues& values) {
    profile.write_string(kLastSelection, "PCode", values.code);
    profile.write_int(kLastSelection, "PStockType", values.kind);
    profile.write_string(kLastSelection, "PMonth", values.deliveryText);
    profile.write_int(kLastSelection, "PSellBuy", values.side);
    profile.write_string(kLastSelection, "PDate", values.dateText);
    profile.write_int(kLastSelection, "PUnit", static_cast<int>(values.multiplier));
    profile.write_int(kLastSelection, "PChargeType", values.feeKind);
    // Kept as text, which ReadDecimal turns back into a number when the next dialog opens.
    profile.write_string(kLastSelection, "PCharge", ShortestFloatText(values.fee, 6));
}

} // namespace tallybook
