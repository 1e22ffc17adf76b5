#pragma once
// The code tables built from the database's instrument index (the futures codes 1..999 with
// their names and kinds, and the contract months of each code), the open value that addresses
// every price source, and the texts that name an instrument and a contract month.
#include <ledra/stock.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace morvid {

// Kinds of a code.
inline constexpr std::uint16_t CODE_KIND_SPOT = 1;      // listed without a delivery date
inline constexpr std::uint16_t CODE_KIND_CONTRACTS = 2; // listed with contracts

// Open value: code in bits 0-15, contract month in bits 16-19, year - 1900 in bits 20-27,
// method mode in bits 28-31.
constexpr std::uint16_t OpenValueCode(std::int32_t ov) {
    return static_cast<std::uint16_t>(ov & 0xFFFF);
}
constexpr int OpenValueMonth(std::int32_t ov) {
    return (ov >> 16) & 0xF;
}
constexpr int OpenValueYear(std::int32_t ov) {
    return (ov >> 20) & 0xFF;
}
constexpr int OpenValueMode(std::int32_t ov) {
    return static_cast<int>((static_cast<std::uint32_t>(ov) >> 28) & 0xF);
}
constexpr bool IsFuturesCode(int code) {
    return code >= 1 && code <= 999;
}
// The open value of a contract month in the per-contract mode.
std::int32_t ContractOpenValue(int code, ledra::Date month);
// The contract month (day 1) of an open value of a futures code; 0 when it has none.
ledra::Date OpenValueContractMonth(std::int32_t ov);

struct CodeEntry {
    std::string name;
    std::uint16_t kinds = 0;
};

// Parts of CodeTables::FormatOpenValueLabel.
inline constexpr int LABEL_CONTRACT_MONTH = 1;
inline constexpr int LABEL_MODE_NAME = 2;

// The code tables of the database as one load read it: the futures codes with their names and
// kinds, the contract months of each code, and the trading-day positions of the days without
// futures trading. Never changed once loaded, so every window and worker holding one reads it
// without a lock; loading again makes new ones while the documents keep those they opened with.
class CodeTables {
public:
    using Names = std::map<std::uint16_t, CodeEntry>;
    using Months = std::map<std::uint16_t, std::vector<ledra::Date>>;

    // Reads the open database's instrument index; the days without futures trading become
    // positions of its calendar.
    static std::shared_ptr<const CodeTables> Load(const std::vector<ledra::Date>& no_futures_days);
    // The tables of an empty database, for what is shown before any was loaded.
    static const CodeTables& Empty();

    const Names& names() const { return names_; }
    // First days of contract months, ascending; a month listed by several records is held once
    // per record.
    const Months& contract_months() const { return months_; }
    // The trading-day positions of the days without futures trading, ascending.
    const std::vector<std::uint16_t>& no_trading_positions() const { return no_trading_; }

    // The kinds of a code sharing a bit with the mask, the name into name; 0 (name untouched)
    // when the code is not in the table or shares no kind.
    std::uint16_t LookupCodeName(std::uint16_t code, std::string& name, std::uint16_t mask) const;
    // Every code of the table sharing a kind with the mask, ascending.
    std::vector<std::uint16_t> CollectCodes(std::uint16_t mask) const;
    // "code  name", then the mode name and the contract month as parts asks.
    std::string FormatOpenValueLabel(std::int32_t ov, int parts) const;

private:
    Names names_;
    Months months_;
    std::vector<std::uint16_t> no_trading_;
};

ledra::StockCode OpenValueToStockCode(std::int32_t ov);
// What a source selects for an open value: the code, market 0, the contract month for a
// futures code (else no delivery), strike 0.
ledra::StockProperty MakeStockProperty(std::int32_t ov);

// "5年 6月限" for June 2005.
std::string FormatContractMonth(ledra::Date month);
// Day 1 of the month of such a text; 0 when the text is not one.
ledra::Date ParseContractMonth(std::string_view text);

// A position of a read Stock on which the instrument traded.
bool IsTradedAt(const ledra::Stock& stock, int p);
// Shrinks [begin, end] to its first and last traded day; false when none is traded.
bool TrimToTradedDays(const ledra::Stock& stock, int& begin, int& end);

} // namespace morvid
