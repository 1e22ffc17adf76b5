#include "core/engine/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace morvid {

namespace {

constexpr int MAX_DECIMALS = 9; // 10^9 still fits an int scale

} // namespace

void CalcDecimalPlaces(double x, int& decimals, int& scale) {
    scale = 1;
    decimals = 0;
    if (!(x > 0) || x >= 1) return;
    // A scale read from a float table is a hair off its decimal value (0.01f is 0.00999999978):
    // it still needs the decimals of that value, not one more.
    const double places = std::ceil(-std::log10(x) - 1e-6);
    decimals = places > MAX_DECIMALS ? MAX_DECIMALS : static_cast<int>(places);
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
}

std::size_t FormatScaled(std::string& text, unsigned count, double tick) {
    int decimals = 0, scale = 1;
    CalcDecimalPlaces(tick, decimals, scale);
    // The product of a count and a decimal tick lands a hair on either side of the exact value
    // (12737 x 0.01f x 100 = 12736.99997): rounded to the shown decimals, never truncated.
    const double scaled = static_cast<double>(count) * tick * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) return 0;
    const long long units = std::llround(scaled);
    // As "%lld" or "%lld.%0*lld" (the whole units, then the decimals zero-padded to their number)
    // would write them, without the format's parsing: a list writes four figures a row.
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + 32, decimals > 0 ? units / scale : units).ptr;
    if (decimals > 0) {
        *end++ = '.';
        char digits[24];
        char* digits_end = std::to_chars(digits, digits + sizeof digits, std::llabs(units % scale)).ptr;
        for (long long pad = decimals - (digits_end - digits); pad > 0; --pad)
            *end++ = '0';
        end = std::copy(digits, digits_end, end);
    }
    text.assign(buffer, end);
    return text.size();
}

double ScaleOfPowerCode(int code) {
    static constexpr double powers[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1, 1e1, 1e2, 1e3, 1e4, 1e5};
    return code < 0 || code > 10 ? 0 : powers[code];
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
