/*
 * Saves and restores a ledger's settings as one fixed 40-byte record: two 8-byte codes, two
 * doubles and two 32-bit integers. Write and Read must keep the same field order, since nothing in
 * the record labels a field.
 */
#include "spread_ledger_settings.h"

#include <cmath>
#include <cstring>

namespace chart {

void SpreadLedgerSettings::Write(Archive& ar) const {
    ar.write_bytes(code1.data(), code1.size());
    if (legCount > 1)
        ar.write_bytes(code2.data(), code2.size());
    else
        ar.write_zeros(code2.size());
    ar.write_double(ratio1);
    ar.write_double(ratio2);
    ar.write_int32(legCount);
    ar.write_int32(view);
}

SpreadLedgerSettings SpreadLedgerSettings::Read(Archive& ar) {
    SpreadLedgerSettings s;
    ar.read_bytes(s.code1.data(), s.code1.size());
    ar.read_bytes(s.code2.data(), s.code2.size());
    s.code1[7] = 0;
    s.code2[7] = 0;
    s.ratio1 = ar.read_double();
    s.ratio2 = ar.read_double();
    s.legCount = ar.read_int32();
    s.view = ar.read_int32();
    if ((s.legCount != 1 && s.legCount != 2) || !std::isfinite(s.ratio1) || !std::isfinite(s.ratio2))
        throw ArchiveException(ArchiveException::badSchema);
    // The range test comes first, so only -1, 0 or 1 reaches the one-leg test below: a view of 7
    // becomes -1, while 1 with one leg becomes 0.
    if (s.view < BlockView || s.view > 1) s.view = BlockView;
    if (s.view == 1 && s.legCount == 1) s.view = 0;
    return s;
}

ledra::StockCode SpreadLedgerSettings::Code(int leg) const {
    ledra::StockCode result;
    std::memcpy(static_cast<void*>(&result), (leg == 0 ? code1 : code2).data(), 8);
    return result;
}

void SpreadLedgerSettings::SetCode(int leg, const ledra::StockCode& value) {
    auto& code = leg == 0 ? code1 : code2;
    std::memcpy(code.data(), static_cast<const void*>(&value), code.size());
    // At most seven characters are kept, so the code ends in a zero just as one from Read does.
    code[7] = 0;
}

} // namespace chart
