#pragma once
// Prices and extrema of an instrument in double precision. The library answers in float; the
// program computes spreads and scales in double, from the same day records, so a price of 1234.1
// stays the double nearest 1234.1 instead of a widened float.
#include <ledra/futures_spread.h>
#include <ledra/stock.h>

namespace corspr {

// What the extrema answer when no traded day lies in the range.
constexpr double NoMinimum = 3.4028234663852886e38;
constexpr double NoMaximum = 0;

// mantissa x 10^(code - 5), dividing for codes below 5. Inline: every close of a search's
// contracts passes here.
inline double scaled_value(double mantissa, int code) {
    double factor = 1;
    for (int i = 5; i < code; ++i)
        factor *= 10;
    for (int i = code; i < 5; ++i)
        factor *= 10;
    return code >= 5 ? mantissa * factor : mantissa / factor;
}

// The day's values; the caller makes sure the position is inbound and traded.
double o(const ledra::Stock& stock, int pos);
double h(const ledra::Stock& stock, int pos);
double l(const ledra::Stock& stock, int pos);
double c(const ledra::Stock& stock, int pos);
double v(const ledra::Stock& stock, int pos);

// Over the traded days of [max(first, begin), min(end, stock end)): the lowest non-zero low, the
// highest high, the largest volume; NoMinimum / NoMaximum when there is none.
double min_price(const ledra::Stock& stock, int first, int end);
double max_price(const ledra::Stock& stock, int first, int end);
double max_volume(const ledra::Stock& stock, int first, int end);

// Over every contract of the table (each over the whole window); 0 for an empty table.
double min_price(const ledra::FuturesSpread& spread);
double max_price(const ledra::FuturesSpread& spread);

} // namespace corspr
