#pragma once
// The stored part of an option ledger: 20 bytes after the document header. Files are outside
// input, so reading refuses settings the ledger could not work with.
#include "model/archive.h"

#include <ledra/date.h>
#include <ledra/stock.h>

#include <array>
#include <cstdint>

namespace chart {

struct OptionLedgerSettings {
    static constexpr int MinVolatilityDays = 2;
    static constexpr int MaxVolatilityDays = 8192;

    std::array<char, 8> code{};
    ledra::Date delivery;
    std::uint8_t underlyingHasDelivery = 0;
    std::int32_t volatilityDays = 20;
    float interestRate = 0.0087f;

    void Write(Archive& ar) const;
    // badSchema for volatility days outside 2..8192 or a rate that is not finite; the code always
    // ends at its eighth byte.
    static OptionLedgerSettings Read(Archive& ar);

    ledra::StockCode Code() const;
    void SetCode(const ledra::StockCode& value);
    // The underlying: the futures contract of the delivery when underlyingHasDelivery, else the
    // code without delivery.
    ledra::StockProperty Underlying() const;
    ledra::StockProperty Series() const;
};

} // namespace chart
