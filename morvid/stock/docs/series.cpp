#include "stock/docs/series.h"

#include <cmath>
#include <limits>

namespace morvid::stock {

namespace {

// The values of one kind times the scale of that fill; held at the 32-bit limits.
std::vector<std::int32_t> Scaled(PStockHiashiData& source, int kind, int n, int& first) {
    std::vector<std::int32_t> values;
    // Only the rows asked for are filled.
    if (source.FillTailValues(kind, n, first)) {
        values = source.values();
    } else {
        source.FillValues(kind);
        first = source.GetIntTail(values, n);
    }
    const double scale = source.GetScale();
    if (scale == 1.0) return values;
    for (std::int32_t& v : values) {
        const double x = std::round(v * scale);
        v = x >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                          : static_cast<std::int32_t>(x);
    }
    return values;
}

} // namespace

Series ReadSeries(PStockHiashiData& source, int n) {
    Series series;
    series.exrights = Scaled(source, VALUE_EXRIGHTS, n, series.first_row);
    series.opens = Scaled(source, VALUE_OPEN, n, series.first_row);
    series.closes = Scaled(source, VALUE_CLOSE, n, series.first_row);
    series.dates.reserve(source.rows().size());
    for (std::uint16_t p : source.rows())
        series.dates.push_back(ledra::Stock::date(p));
    return series;
}

} // namespace morvid::stock
