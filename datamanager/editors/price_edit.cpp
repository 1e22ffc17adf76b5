/*
 * Turns the dialog's fields into a day's prices, writes them through a selected writer and reports
 * a refusal to the user. prices_of makes the prices, write_day checks that a record can hold them
 * before it modifies and flushes, and report_write picks the message for the outcome.
 */
#include "editors/price_edit.h"

#include "engine/price_refusal.h"

#include <platform/message_box.h>

namespace datamanager {

ledra::RealP4VE prices_of(const PriceEditFields& fields) {
    ledra::RealP4VE prices;
    // A closed market is tested first, so it wins when both flags are set.
    if (fields.market_closed) {
        // The library stores such a day as having no record.
        prices.open = prices.high = prices.low = prices.close = prices.volume = prices.oi = -1;
        prices.exr = -1;
    } else if (fields.no_trade) {
        // The ex-rights value fits 16 bits because the dialog limits it to -1000 to 1000. The
        // prices and volume typed in the fields are ignored here.
        prices.exr = static_cast<std::int16_t>(fields.exr);
    } else {
        prices.open = fields.open;
        prices.high = fields.high;
        prices.low = fields.low;
        prices.close = fields.close;
        prices.volume = fields.volume;
        prices.exr = static_cast<std::int16_t>(fields.exr);
    }
    return prices;
}

WriteOutcome write_day(ledra::StockModify& writer, int position, const ledra::RealP4VE& prices, bool no_record) {
    if (!writer || !writer.index_rec()) return WriteOutcome::failed;
    ledra::P4VE record;
    if (!no_record) {
        // Decided on the encoding alone: the instrument's units follow only a day that is written.
        const int flags = prices.put(record);
        // Inconsistency is tested before the other flags, so a day with several problems is
        // reported as contradictory, not as out of range.
        if (flags & ledra::RealP4VE::Inconsistent) return WriteOutcome::inconsistent;
        if (flags || refusal_of(prices) != Refusal::none) return WriteOutcome::unrepresentable;
    }
    writer.prepare_modifier(record, prices, false);
    if (writer.modify_price(position, record) < 0) return WriteOutcome::failed;
    if (ledra::Stock::flush_tables() < 0) return WriteOutcome::failed;
    return WriteOutcome::written;
}

void report_write(WriteOutcome outcome) {
    const char* text = nullptr;
    switch (outcome) {
    case WriteOutcome::written:
        return;
    case WriteOutcome::inconsistent:
        text = "四本値が矛盾しています。";
        break;
    case WriteOutcome::unrepresentable:
        text = "桁溢れか桁落ちが発生するため更新できません。";
        break;
    case WriteOutcome::failed:
        text = "データベースに書き込めませんでした。";
        break;
    }
    platform::message_box(text, {}, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace datamanager
