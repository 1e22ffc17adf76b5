/*
 * Stores and restores the settings block, and turns its code and delivery into the properties by
 * which the underlying and the option series are selected. Write and Read must keep the same
 * fields, widths and order: 8 + 2 + 1 + 1 + 4 + 4 bytes.
 */
#include "option_ledger_settings.h"

#include <cmath>
#include <cstring>

namespace chart {

void OptionLedgerSettings::Write(Archive& ar) const {
    ar.write_bytes(code.data(), code.size());
    ar.write_uint16(delivery.value());
    ar.write_uint8(underlyingHasDelivery);
    // A filler byte that puts volatilityDays at offset 12 of the block; Read skips it.
    ar.write_uint8(0);
    ar.write_int32(volatilityDays);
    ar.write_float(interestRate);
}

OptionLedgerSettings OptionLedgerSettings::Read(Archive& ar) {
    OptionLedgerSettings s;
    ar.read_bytes(s.code.data(), s.code.size());
    s.code[7] = 0;
    s.delivery = ledra::Date::from_value(ar.read_uint16());
    s.underlyingHasDelivery = ar.read_uint8();
    ar.read_uint8();
    s.volatilityDays = ar.read_int32();
    s.interestRate = ar.read_float();
    // Checked before LoadOptions can use the values: 2 and 8192 pass, 1 and 8193 are refused, as
    // is a NaN or infinite rate.
    if (s.volatilityDays < MinVolatilityDays || s.volatilityDays > MaxVolatilityDays || !std::isfinite(s.interestRate))
        throw ArchiveException(ArchiveException::badSchema);
    return s;
}

ledra::StockCode OptionLedgerSettings::Code() const {
    ledra::StockCode result;
    // A raw copy of 8 bytes, which relies on StockCode holding its characters in place.
    std::memcpy(static_cast<void*>(&result), code.data(), code.size());
    return result;
}

void OptionLedgerSettings::SetCode(const ledra::StockCode& value) {
    std::memcpy(code.data(), static_cast<const void*>(&value), code.size());
    code[7] = 0;
}

ledra::StockProperty OptionLedgerSettings::Underlying() const {
    ledra::StockProperty p;
    p.code = Code();
    if (underlyingHasDelivery) p.delivery = delivery;
    return p;
}

ledra::StockProperty OptionLedgerSettings::Series() const {
    ledra::StockProperty p;
    p.code = Code();
    p.delivery = delivery;
    return p;
}

} // namespace chart
