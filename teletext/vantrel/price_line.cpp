#include "price_line.h"

#include <cstdio>
#include <cstdlib>

namespace vantrel {

void append_price_line(std::string& text, const PriceRecord& record) {
    Prices prices = record.prices;
    // A page that prints only the close: the day traded at that one price.
    if (!prices.open && !prices.high && !prices.low && prices.close && !prices.volume)
        prices.open = prices.high = prices.low = prices.close;
    char line[160];
    // An unknown name is marked "X" with its position in the unknown list.
    std::snprintf(line, sizeof line, "%s%04lld\t00/00/00\t0\t%d\t%d\t%d\t%d\t%d", record.code <= 0 ? "X" : "",
                  std::llabs(static_cast<long long>(record.code)), prices.open, prices.high, prices.low, prices.close,
                  prices.volume / 1000);
    text += line;
    if (prices.volume % 1000 != 0) {
        std::snprintf(line, sizeof line, ".%03d", prices.volume % 1000);
        std::string fraction = line;
        fraction.erase(fraction.find_last_not_of('0') + 1);
        text += fraction;
    }
    text += "\t0\r\n";
}

} // namespace vantrel
