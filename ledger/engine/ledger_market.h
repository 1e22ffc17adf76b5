#pragma once
// What the ledger reads from the price database: the newest trading day, an instrument's name,
// its latest valid close on or before a day, and a day's open price.
#include <ledra/date.h>
#include <ledra/stock.h>

#include <optional>
#include <string>

namespace tallybook {

// The instrument a deal names: its code text ("1301", "1301.t" with a market letter), delivery
// and strike. withMarket: the market letter of a ".X" suffix is kept, else the suffix only goes.
ledra::StockProperty InstrumentOf(const std::string& code, ledra::Date delivery, float strike, bool withMarket);

// The calendar's date at the newest trading-day position (8191).
ledra::Date NewestTradingDay();

bool InstrumentExists(const ledra::StockProperty& instrument);
// The instrument's name in the database; nothing when it is not there.
std::optional<std::string> InstrumentName(const ledra::StockProperty& instrument);

// The close of the latest trading day on or before `date` whose close is valid (neither 0 nor
// the blank 0xFFFF); `date` becomes that day. 0, with the date unchanged, when there is none
// (an unknown instrument, a day before the calendar). The search starts no later than the
// instrument's last trading day, so an expired contract is valued at its last close.
float CurrentClose(const ledra::StockProperty& instrument, ledra::Date& date);

// The open price of the trading day on or before `date` (the oldest kept day excluded), when
// that day's close is valid; else 0.
float OpenPriceOn(const ledra::StockProperty& instrument, ledra::Date date);

} // namespace tallybook
