#include "engine/price_refusal.h"

#include <platform/text_encoding.h>

#include <cstring>

namespace datamanager {

Refusal refusal_of(const ledra::RealP4VE& prices, EncodedDay* encoded) {
    // !(x >= 0) holds for NaN as well.
    for (double x : {prices.open, prices.high, prices.low, prices.close})
        if (!(x >= 0)) return Refusal::price;
    ledra::P4VE scratch{};
    const int flags = prices.put(scratch);
    if (!(flags & ledra::RealP4VE::OutOfRange)) {
        if (encoded) *encoded = {scratch, flags};
        return Refusal::none;
    }
    // The price and the volume units are chosen apart: without volume and open interest the
    // day still fails exactly when a price does.
    ledra::RealP4VE prices_alone = prices;
    prices_alone.volume = prices_alone.oi = 0;
    return (prices_alone.put(scratch) & ledra::RealP4VE::OutOfRange) ? Refusal::price : Refusal::volume;
}

Refusal refusal_of(const ledra::StockProperty& instrument, const ledra::RealP4VE& prices, EncodedDay* encoded) {
    const char* code = instrument.code.c_str();
    const std::size_t length = strnlen(code, sizeof instrument.code);
    if (length == 0 || !platform::text::is_cp932({code, length})) return Refusal::code;
    // The market letter is one letter of the text after '.'.
    if (instrument.market && (instrument.market <= ' ' || instrument.market > '~')) return Refusal::code;
    return refusal_of(prices, encoded);
}

} // namespace datamanager
