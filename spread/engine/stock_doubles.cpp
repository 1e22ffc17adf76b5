#include "engine/stock_doubles.h"

#include <algorithm>

namespace corspr {

using ledra::Stock;

double o(const Stock& s, int pos) {
    return scaled_value(s.day(pos).open, s.day(pos).pcode());
}
double h(const Stock& s, int pos) {
    return scaled_value(s.day(pos).high, s.day(pos).pcode());
}
double l(const Stock& s, int pos) {
    return scaled_value(s.day(pos).low, s.day(pos).pcode());
}
double c(const Stock& s, int pos) {
    return scaled_value(s.day(pos).close, s.day(pos).pcode());
}
double v(const Stock& s, int pos) {
    return scaled_value(s.day(pos).volume_mantissa(), s.day(pos).vcode());
}

namespace {

// The part of [first, end) that the stock holds; empty when nothing was read.
bool clip(const Stock& s, int& first, int& end) {
    if (!s) return false;
    first = std::max(first, s.begin());
    end = std::min(end, s.end());
    return first < end;
}

} // namespace

double min_price(const Stock& s, int first, int end) {
    double m = NoMinimum;
    if (!clip(s, first, end)) return m;
    for (int p = first; p < end; ++p)
        if (s.is_traded(p) && s.day(p).low != 0) m = std::min(m, l(s, p));
    return m;
}

double max_price(const Stock& s, int first, int end) {
    double m = NoMaximum;
    if (!clip(s, first, end)) return m;
    for (int p = first; p < end; ++p)
        if (s.is_traded(p)) m = std::max(m, h(s, p));
    return m;
}

double max_volume(const Stock& s, int first, int end) {
    double m = NoMaximum;
    if (!clip(s, first, end)) return m;
    for (int p = first; p < end; ++p)
        if (s.is_traded(p)) m = std::max(m, v(s, p));
    return m;
}

double min_price(const ledra::FuturesSpread& spread) {
    if (spread.get_num_futures() == 0) return 0;
    double m = NoMinimum;
    for (int i = 0; i < spread.get_num_futures(); ++i)
        m = std::min(m, min_price(spread.get_futures(i), 0, Stock::Days));
    return m;
}

double max_price(const ledra::FuturesSpread& spread) {
    double m = NoMaximum;
    for (int i = 0; i < spread.get_num_futures(); ++i)
        m = std::max(m, max_price(spread.get_futures(i), 0, Stock::Days));
    return m;
}

} // namespace corspr
