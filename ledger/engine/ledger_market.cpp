/*
 * Looks instruments up in the price database and reads their closes and opens by calendar
 * position. Existence and name come from the static index lookup, while each price function
 * selects the instrument into a cursor of its own and reads one day at a time. A date first
 * becomes a position, the day itself or the nearest earlier one, and a negative position means
 * there is no such day.
 */
#include "ledger_market.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tallybook {

namespace {

// A cursor holds the whole window of day records: kept off the stack.
std::unique_ptr<ledra::Stock> Select(const ledra::StockProperty& instrument) {
    auto stock = std::make_unique<ledra::Stock>(0, ledra::Stock::Days);
    if (!stock->select(instrument)) return nullptr;
    return stock;
}

bool ValidCloseAt(ledra::Stock& stock, int position) {
    if (!stock.read(position, position + 1)) return false;
    return stock.is_inbound(position) && stock.is_traded(position);
}

} // namespace

ledra::StockProperty InstrumentOf(const std::string& code, ledra::Date delivery, float strike, bool withMarket) {
    ledra::StockProperty instrument;
    instrument.set_code(code.c_str());
    if (!withMarket) instrument.market = 0;
    instrument.delivery = delivery;
    instrument.strike = strike;
    return instrument;
}

ledra::Date NewestTradingDay() {
    return ledra::Stock::date(ledra::Stock::Days - 1);
}

bool InstrumentExists(const ledra::StockProperty& instrument) {
    return ledra::Stock::select_static(instrument, false) != nullptr;
}

std::optional<std::string> InstrumentName(const ledra::StockProperty& instrument) {
    const ledra::StockIndexRec* record = ledra::Stock::select_static(instrument, false);
    if (!record) return std::nullopt;
    const ledra::StockNameRec& name = ledra::Stock::names.get(record->namepos);
    // The length is bounded by the field's size, so a name that fills the field without a closing
    // NUL is not read past its end.
    return std::string(name.name, strnlen(name.name, sizeof name.name));
}

float CurrentClose(const ledra::StockProperty& instrument, ledra::Date& date) {
    auto stock = Select(instrument);
    if (!stock) return 0;
    int position = ledra::Stock::datepos_eq_or_prev(date);
    if (position < 0) return 0;
    // Every read after the instrument's last day fails: start on that day at the latest.
    if (ledra::Date last = stock->last()) position = std::min(position, ledra::Stock::datepos_eq_or_prev(last));
    // `date` is written only when a valid close is found, so on every return of 0 the caller's
    // date stands. A failed read ends the search instead of moving on to an earlier day.
    for (; position >= 0; --position) {
        if (!stock->read(position, position + 1)) return 0;
        if (stock->is_inbound(position) && stock->is_traded(position)) {
            date = ledra::Stock::date(position);
            return stock->c(position);
        }
    }
    return 0;
}

float OpenPriceOn(const ledra::StockProperty& instrument, ledra::Date date) {
    if (!date) return 0;
    auto stock = Select(instrument);
    if (!stock) return 0;
    int position = ledra::Stock::datepos_eq_or_prev(date);
    if (position <= 0) return 0;
    // Unlike CurrentClose, this does not step back to an earlier day when the close is not valid.
    return ValidCloseAt(*stock, position) ? stock->o(position) : 0;
}

} // namespace tallybook
