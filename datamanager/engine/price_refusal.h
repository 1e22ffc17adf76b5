#pragma once
// What of a price line neither a day record nor the instrument index can hold. Such a line is
// not written at all: the library would store a blank or a wrong record over the stored day
// (a negative close means "no record", a value too large leaves the record blank).
#include <ledra/real_p4ve.h>
#include <ledra/stock.h>

namespace datamanager {

enum class Refusal {
    none,
    code,   // empty (too long to be one), not code page 932 text, or a market letter that is no letter
    price,  // negative, not a number, or beyond what the record's price units reach
    volume, // volume or open interest not a number or beyond the record's units
};

// The day record as RealP4VE::put encodes it, and put's flags.
struct EncodedDay {
    ledra::P4VE record{};
    int flags = 0;
};

// When nothing is refused and `encoded` is given, it receives the day as it will be stored.
Refusal refusal_of(const ledra::RealP4VE& prices, EncodedDay* encoded = nullptr);
Refusal refusal_of(const ledra::StockProperty& instrument, const ledra::RealP4VE& prices,
                   EncodedDay* encoded = nullptr);

} // namespace datamanager
