#include "core/engine/number_format.h"

#include <cmath>
#include <cstdio>

namespace morvid {

namespace {

constexpr int MAX_DECIMALS = 9; // 10^9 still fits an int scale

} // namespace

void CalcDecimalPlaces(double x, int& decimals, int& scale) {
    scale = 1;
    decimals = 0;
    if (!(x > 0) || x >= 1) return;
    const double places = std::ceil(-std::log10(x));
    decimals = places > MAX_DECIMALS ? MAX_DECIMALS : static_cast<int>(places);
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
}

std::size_t FormatScaled(std::string& text, unsigned count, double tick) {
    int decimals = 0, scale = 1;
    CalcDecimalPlaces(tick, decimals, scale);
    // The product of a count and a decimal tick lands a hair on either side of the exact
    // value (29 x 0.01 x 100 = 28.999999999999996): a value within a relative 1e-9 of a whole
    // number is that number, any other is truncated.
    double scaled = static_cast<double>(count) * tick * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) return 0;
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) <= std::fabs(scaled) * 1e-9) scaled = whole;
    const long long units = static_cast<long long>(scaled);
    char buffer[64];
    int length;
    if (decimals > 0)
        length =
            std::snprintf(buffer, sizeof buffer, "%lld.%0*lld", units / scale, decimals, std::llabs(units % scale));
    else
        length = std::snprintf(buffer, sizeof buffer, "%lld", units);
    if (length <= 0) return 0;
    text.assign(buffer, static_cast<std::size_t>(length));
    return text.size();
}

int RatioText(std::string& text, unsigned rate) {
    if (rate == 0 || rate == 100) return 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "1:%u.%02u", rate / 100, rate % 100);
    text.assign(buffer);
    return 1;
}

int RatioTextForCode(std::string& text, std::uint16_t code, unsigned rate) {
    // Futures have no ex-rights.
    if (code >= 1 && code <= 999) return 0;
    return RatioText(text, rate);
}

} // namespace morvid
