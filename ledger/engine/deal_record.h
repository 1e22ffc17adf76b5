#pragma once
// What a ledger file keeps of one deal: the instrument, the two sides of the trade (sell and
// buy), the multiplier, the fee and whether the deal is closed.
#include <ledra/date.h>

#include <cstdint>
#include <string>

namespace tallybook {

enum DealSideIndex : int { SellSide = 0, BuySide = 1 };

// Kinds of instrument; 2 and 3 are not used.
enum DealKind : int { SpotKind = 0, FuturesKind = 1, CallKind = 4, PutKind = 5 };

struct DealSide {
    ledra::Date date;
    float price = 0;
    float quantity = 0;
    bool operator==(const DealSide&) const = default;
};

struct DealRecord {
    std::string code; // as typed; a market letter may follow a "."
    ledra::Date delivery;
    float strike = 0; // negative for a call, positive for a put
    DealSide sides[2];
    std::string remark;
    std::uint32_t multiplier = 0;
    float fee = 0; // per cent of each side's amount, or yen per side when fixedFee
    int closed = 0;
    int kind = SpotKind;
    int openingSide = BuySide;
    int fixedFee = 1;

    bool operator==(const DealRecord&) const = default;
    // A file may hold any digit in the opening side's column: only 0 means selling.
    int OpeningSide() const { return openingSide == SellSide ? SellSide : BuySide; }
    int ClosingSide() const { return OpeningSide() == SellSide ? BuySide : SellSide; }
};

} // namespace tallybook
